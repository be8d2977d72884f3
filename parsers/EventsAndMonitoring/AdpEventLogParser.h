// The controller event log (-AdpEventLog): one option word (show the log's
// sequence numbers, clear it, write the events since a mark or the latest n
// into a file, or the consistency-check inconsistencies of virtual drives),
// the class words that select events and make the result a yes/no answer,
// the event file and the virtual drives.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

namespace eventlog {
// What the command does, as the option word says.
enum Option : uint8_t {
    kClear = 0,
    kSinceReboot = 1,
    kSinceShutdown = 2,
    kLogInfo = 3,
    kSinceClear = 4,
    kIncludeDeleted = 5,
    kLatest = 6,
    kCcInconsistencies = 7,
    kNoOption = 0xFF,
};
// The class words, ORed into one mask.
constexpr uint8_t kClassInfo = 8;
constexpr uint8_t kClassWarning = 16;
constexpr uint8_t kClassCritical = 32;
constexpr uint8_t kClassFatal = 64;
}  // namespace eventlog

class AdpEventLogParser : public LdObjectsParser {
public:
    explicit AdpEventLogParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The option words and the class words; -GetLatest takes the number
    // after it.
    uint32_t handleOption(ArrayList<Token*>* tokens, unsigned char index);
    // -f and the name after it.
    uint32_t handleFileName(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t getOption() const { return option; }
    uint8_t getClassFlags() const { return classFlags; }
    uint16_t getLatestCount() const { return latestCount; }
    const string& getFileName() const { return fileName; }

private:
    uint8_t option = eventlog::kNoOption;
    uint8_t classFlags = 0;
    uint16_t latestCount = 0;
    string fileName;
};

class AdpEventLogPo : public LdParsedObject {
public:
    AdpEventLogPo(uint16_t commandId, const string& fileName, uint8_t option, uint8_t classFlags,
                  uint16_t latestCount, List<unsigned char>* lds, uint8_t append, uint8_t adapterNumber);

    // A copy for one controller of an all-adapters run: the first copy
    // writes the event file as this record would, every later one appends
    // to what the earlier controllers wrote.
    ParsedObject* clone() override;

    string getFileName() const { return fileName; }
    uint8_t getOption() const { return option; }
    uint8_t getClassFlags() const { return classFlags; }
    uint8_t getAppend() const { return append; }
    uint16_t getLatestCount() const { return latestCount; }

private:
    string fileName;
    uint8_t option;
    uint8_t classFlags;
    uint8_t append;
    uint16_t latestCount;
    bool cloned = false;
};
