// -CfgLdAdd and -CfgEachDskRaid0: the shared configuration options, plus
// the hot spares (-Hsp and the drive list after it), -Force and -enblPI.
#pragma once

#include <cstdint>

#include "cli/CfgParser.h"
#include "parsers/Configuration/CfgAddParsedObject.h"

class CfgAddParser : public CfgParser {
public:
    explicit CfgAddParser(uint16_t commandId);
    ~CfgAddParser() override;
    CfgAddParser(const CfgAddParser&) = delete;
    CfgAddParser& operator=(const CfgAddParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleFlag(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
    uint8_t piEnabled = 0;
};
