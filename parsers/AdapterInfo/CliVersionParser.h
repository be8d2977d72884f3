// The version report (-Version): one option word chooses what is reported
// (the last one given wins), then the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class CliVersionParser : public Parser {
public:
    // What the option word asks for; None when no option word was given.
    enum VersionOption : uint8_t { None = 0, Ctrl = 1, Cli = 2, Uefi = 3, Driver = 4, Pd = 5 };

    explicit CliVersionParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleVersionOption(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t getVersionOption() const { return versionOption; }

private:
    uint8_t versionOption = None;
};

class CliVersionPo : public CopiedRecord<CliVersionPo> {
public:
    CliVersionPo(uint16_t commandId, uint8_t versionOption, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), versionOption(versionOption) {}
    uint8_t getVersionOption() const { return versionOption; }

private:
    uint8_t versionOption;
};
