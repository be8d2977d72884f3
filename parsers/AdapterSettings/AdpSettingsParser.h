// The settings file (-AdpSettings -Read|-Write -f FILE -aN): the mode word,
// the file name and one adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

class AdpSettingsParser : public Parser {
public:
    enum Mode : uint8_t { Read = 0, Write = 1 };

    explicit AdpSettingsParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // -Read or -Write: 0, or kFailed for any other word.
    uint32_t handleMode(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t getMode() const { return mode; }

private:
    // The grammar always supplies one of the two words.
    uint8_t mode = Read;
};

class AdpSettingsPo : public CopiedRecord<AdpSettingsPo> {
public:
    AdpSettingsPo(uint16_t commandId, const string& fileName, uint8_t mode, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), fileName(fileName), mode(mode) {}

    string getFileName() const { return fileName; }
    uint8_t getMode() const { return mode; }

private:
    string fileName;
    uint8_t mode;
};
