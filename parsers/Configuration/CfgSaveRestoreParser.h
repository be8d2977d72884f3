// Saving the configuration to a file and restoring it from one (-CfgSave,
// -CfgRestore): the command word, -f with the file name, and exactly one
// adapter. One record per adapter, carrying the file name.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

class CfgSaveRestoreParser : public Parser {
public:
    explicit CfgSaveRestoreParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // -f and the word after it, which must be a free word: a name the
    // scanner reads as a number or a keyword is refused.
    uint32_t parseFileName(ArrayList<Token*>* tokens, unsigned char index);

private:
    string fileName;
};

class CfgSaveRestorePo : public CopiedRecord<CfgSaveRestorePo> {
public:
    CfgSaveRestorePo(uint16_t commandId, const string& fileName, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), fileName(fileName) {}

    string getFileName() const { return fileName; }

private:
    string fileName;
};
