// JBOD (-PDMakeJBOD -PhysDrv[E:S,...]): records of the offline command's kind.
#pragma once

#include <cstdint>

#include "parsers/PhysicalDrive/PdCmdParser.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"

class PdMakeSystemParser : public PdCmdParser {
public:
    explicit PdMakeSystemParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};
