// The controller's performance monitor (-PerfMon): starts a collection with
// an interval in minutes (5 when none is given), stops it, or appends its
// results to a comma-separated file (-GetResults [-Format CSV] -f FILE).
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

namespace perfmon {
enum Action : uint8_t { kStart = 0, kStop = 1, kGetResults = 2 };
enum OptionKind : uint8_t { kNoOption = 0, kInterval = 3, kFormat = 4 };
constexpr uint16_t kMinInterval = 1;
constexpr uint16_t kMaxInterval = 1440;  // minutes: one day
constexpr uint16_t kFormatCsv = 5;       // the option value after -Format CSV
}  // namespace perfmon

class PerfMonParser : public Parser {
public:
    explicit PerfMonParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // Start, Stop, GetResults, Interval n, Format CSV.
    uint32_t handleSubOption(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t action = perfmon::kStart;
    uint8_t optionKind = perfmon::kNoOption;
    uint16_t optionValue = 0;
};

class PerfMonParsedObject : public CopiedRecord<PerfMonParsedObject> {
public:
    PerfMonParsedObject(uint16_t commandId, uint8_t action, uint8_t optionKind, uint16_t value,
                        const string& fileName, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber),
          action(action),
          optionKind(optionKind),
          value(value),
          fileName(fileName) {}
    uint8_t getAction() const { return action; }
    uint8_t getOptionKind() const { return optionKind; }
    // The interval in minutes (0: none given), or the format's code.
    uint16_t getValue() const { return value; }
    string getFileName() const { return fileName; }

private:
    uint8_t action;
    uint8_t optionKind;
    uint16_t value;
    string fileName;
};
