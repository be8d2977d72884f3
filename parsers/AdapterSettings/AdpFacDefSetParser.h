// Factory defaults (-AdpFacDefSet): the command word and the adapter
// selection, nothing else.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpFacDefSetParser : public Parser {
public:
    explicit AdpFacDefSetParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpFacDefSetPo : public CopiedRecord<AdpFacDefSetPo> {
public:
    AdpFacDefSetPo(uint16_t commandId, uint8_t adapterNumber) : CopiedRecord(commandId, adapterNumber) {}
};
