// Unconfigured good (-PDMakeGood -PhysDrv[E:S,...] [-Force]): records of
// the offline command's kind with the Force word.
#pragma once

#include <cstdint>

#include "parsers/PhysicalDrive/PdCmdParser.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"

class PdMakeGoodParser : public PdCmdParser {
public:
    explicit PdMakeGoodParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
};
