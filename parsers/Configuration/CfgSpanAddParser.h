// -CfgSpanAdd: the shared configuration options with two or more arrays,
// each announced by -ArrayN and its drive list, plus -Force and -enblPI.
// Only the spanned RAID levels (10 and above) make a record.
#pragma once

#include <cstdint>

#include "cli/CfgParser.h"
#include "parsers/Configuration/CfgAddParsedObject.h"

class CfgSpanAddParser : public CfgParser {
public:
    explicit CfgSpanAddParser(uint16_t commandId);
    ~CfgSpanAddParser() override;
    CfgSpanAddParser(const CfgSpanAddParser&) = delete;
    CfgSpanAddParser& operator=(const CfgSpanAddParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleFlag(ArrayList<Token*>* tokens, unsigned char index);
    // -ArrayN: the number is consumed and not kept; the drive list that
    // follows is the next array.
    uint32_t handleArray(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
    uint8_t piEnabled = 0;
};
