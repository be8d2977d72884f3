// The summary report (-ShowSummary [-f filename] -aN|-a0,1|-aALL): the
// adapter selection and, with -f, the file the report goes to.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

class ShowSummaryParser : public LdObjectsParser {
public:
    explicit ShowSummaryParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The command word; -f directly after it sends the report to a file.
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t getWriteToFile() const { return writeToFile; }

private:
    uint8_t writeToFile = 0;
};

class ShowSummaryPo : public CopiedRecord<ShowSummaryPo> {
public:
    ShowSummaryPo(uint16_t commandId, const string& fileName, uint8_t writeToFile, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), writeToFile(writeToFile), fileName(fileName) {}

    string getFileName() const { return fileName; }

    uint8_t writeToFile;

private:
    string fileName;
};
