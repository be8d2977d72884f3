// The controller's date and time (-AdpSetTime, -AdpGetTime): setting takes a
// date written yyyymmdd and a time hh:mm:ss, in either order.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

// The date and time as the firmware exchanges them, 8 bytes; the last one
// is always 0.
struct ControllerTime {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved;
};

class AdpTimeParser : public Parser {
public:
    // What the fields hold until the command line gives them.
    static constexpr uint16_t kNoYear = 0xFFFF;
    static constexpr uint8_t kNoHour = 255;

    explicit AdpTimeParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The command word and, for setting, the date and the time after it.
    uint32_t handleDateTime(ArrayList<Token*>* tokens, unsigned char index);

private:
    // The number at `index`, marked used; false when there is none.
    static bool takeNumber(ArrayList<Token*>* tokens, unsigned index, uint32_t* value);
    bool takeDate(uint32_t number);

    uint16_t code = 0;
    uint16_t year = kNoYear;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = kNoHour;
    uint8_t minute = 0;
    uint8_t second = 0;
};

class AdpTimeParsedObject : public CopiedRecord<AdpTimeParsedObject> {
public:
    AdpTimeParsedObject(uint16_t commandId, uint8_t adapterNumber, const ControllerTime& time)
        : CopiedRecord(commandId, adapterNumber), time(time) {}

    // Copies the date and time into `out` and returns 0; returns 1 and
    // copies nothing when no date was given.
    uint32_t getDateTime(ControllerTime* out) const;

private:
    ControllerTime time;
};
