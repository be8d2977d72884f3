// The settings verification (-AdpSetVerify -f FILE -aN|-a0,1|-aALL): the
// file name and the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

class AdpVerifyParser : public Parser {
public:
    explicit AdpVerifyParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class AdpSetVerifyPo : public CopiedRecord<AdpSetVerifyPo> {
public:
    AdpSetVerifyPo(uint16_t commandId, const string& fileName, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), fileName(fileName) {}

    string getFileName() const { return fileName; }

private:
    string fileName;
};
