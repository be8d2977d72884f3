// The consistency-check schedule (-AdpCcSched): the information, disabling
// it, a mode (sequential or concurrent) with the virtual drives left out, a
// start time and a delay riding along, or a start time or a delay alone;
// then the adapter selection.
#pragma once

#include <cstdint>
#include <ctime>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class AdpCCSchedParser : public LdObjectsParser {
public:
    enum Action : uint32_t { Info = 0, SetMode = 1, SetStartTime = 2, SetDelay = 3, NoAction = 4 };
    enum Mode : uint32_t { Disabled = 0, Sequential = 1, Concurrent = 2, NoMode = 3 };
    static constexpr uint32_t kNoDelay = 0xFFFFFFFF;
    // The most hours whose seconds fit in 32 bits.
    static constexpr uint32_t kMaxDelayHours = 1193046;

    explicit AdpCCSchedParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleMode(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleStartTime(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleDelay(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleExcludeLd(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint32_t action = NoAction;
    uint32_t mode = NoMode;
    uint32_t delay = kNoDelay;
    tm startTime{};
};

class AdpCCSchedParsedObject : public ParsedObject {
public:
    // The start time is copied only when it has a year; the list only when
    // it has numbers.
    AdpCCSchedParsedObject(uint16_t commandId, uint32_t action, uint32_t mode, uint32_t delay,
                           const tm* startTime, List<unsigned char>* excludedLds, uint8_t adapterNumber);
    ~AdpCCSchedParsedObject() override;
    AdpCCSchedParsedObject(const AdpCCSchedParsedObject&) = delete;
    AdpCCSchedParsedObject& operator=(const AdpCCSchedParsedObject&) = delete;

    ParsedObject* clone() override;

    uint32_t getAction() const { return action; }
    uint32_t getMode() const { return mode; }
    uint32_t getDelay() const { return delay; }
    const tm* getStartTime() const { return &startTime; }
    // The -L numbers in the order given, or null when none were given.
    ArrayList<unsigned char>* getExcludedLds() { return excludedLds; }

private:
    uint32_t action;
    uint32_t mode;
    uint32_t delay;
    tm startTime{};
    ArrayList<unsigned char>* excludedLds = nullptr;
};
