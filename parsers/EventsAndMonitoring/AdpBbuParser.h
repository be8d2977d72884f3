// The battery backup unit command (-AdpBbuCmd): one option word (the last
// one wins; none shows everything), with the words some options take, then
// the adapter selection.
#pragma once

#include <array>
#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

// Holds what the battery command line asks for until records can be made from it. The parser's
// fields start at values meaning "not given", the handlers are there to fill them from tokens, and
// AdpBbuPo carries one adapter's copy of the result. The record stores its own file name, numbers
// and schedule bytes, so it does not point back into the parser.
class AdpBbuParser : public Parser {
public:
    enum Option : uint8_t {
        NoOption = 0,
        GetStatus = 1,
        GetCapacity = 2,
        GetDesign = 3,
        Learn = 4,
        GetProperties = 5,
        SetProperties = 6,
        MfgSleep = 7,
        MfgSeal = 8,
        GetGasGauge = 9,
        Everything = 10,
        GetModes = 11,
        ScheduleLearn = 12,
    };
    enum ScheduleOption : uint8_t {
        ScheduleNone = 0,
        ScheduleDisable = 1,
        ScheduleInfo = 2,
        ScheduleStart = 3
    };
    // The schedule bytes: the hour at byte 4; unset bytes as below.
    using Schedule = std::array<uint8_t, 8>;
    static constexpr uint32_t kScheduleHour = 4;
    // Weekday indexes run 0 to 6 and 0 is Sunday, so an unset day needs a value outside that
    // range.
    static constexpr uint8_t kNoDay = 0xFF;
    static constexpr uint8_t kHoursPerDay = 24;
    // The gas gauge's offsets are 16 bits wide.
    static constexpr uint32_t kMaxGasGaugeOffset = 0xFFFF;

    explicit AdpBbuParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t handleOption(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleScheduleLearn(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleOffset(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleNumBytes(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleFileName(ArrayList<Token*>* tokens, unsigned char index);

    // "SUN" .. "SAT", the index being the weekday (0 Sunday).
    static const char* const kWeekdays[7];

private:
    string fileName;
    uint8_t option = NoOption;
    uint8_t scheduleOption = ScheduleNone;
    // Bytes 0, 1 and 4 start at 0xFF. Byte 4 is the hour, so an hour never given stays distinct
    // from hour 0, midnight.
    Schedule schedule = {0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    uint8_t scheduleDay = kNoDay;
    uint32_t offset = 0;
    uint32_t numBytes = 0;
};

class AdpBbuPo : public CopiedRecord<AdpBbuPo> {
public:
    // Inside the initializer list the name in brackets is the parameter, not the member of the
    // same name. The list follows the declaration order of the members, which is the order they
    // are built in.
    AdpBbuPo(uint16_t commandId, const string& fileName, uint8_t option, uint32_t offset, uint32_t numBytes,
             uint8_t adapterNumber, uint8_t scheduleOption, const AdpBbuParser::Schedule& schedule,
             uint8_t scheduleDay)
        : CopiedRecord(commandId, adapterNumber),
          scheduleDay(scheduleDay),
          fileName(fileName),
          option(option),
          offset(offset),
          numBytes(numBytes),
          scheduleOption(scheduleOption),
          schedule(schedule) {}

    string getFileName() const { return fileName; }
    uint8_t getOption() const { return option; }
    uint32_t getOffset() const { return offset; }
    uint32_t getNumBytes() const { return numBytes; }
    uint8_t getScheduleOption() const { return scheduleOption; }
    // Returns a reference into the record, so it must not be used after the record is gone.
    const AdpBbuParser::Schedule& getSchedule() const { return schedule; }
    // Gives 0xFF while the schedule still has its default bytes.
    uint8_t getScheduleHour() const { return schedule[AdpBbuParser::kScheduleHour]; }
    uint8_t getScheduleDay() const { return scheduleDay; }

private:
    uint8_t scheduleDay;
    string fileName;
    uint8_t option;
    uint32_t offset;
    uint32_t numBytes;
    uint8_t scheduleOption;
    AdpBbuParser::Schedule schedule;
};
