// What the controller keeps of its making and of its surroundings: the
// manufacturing data (dates, serial number, board revision), the battery's
// FRU code, the firmware variables and the controller's clock. Each is built
// from the controller's named fields on every request; none is written here.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/os/SimClock.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {
namespace {

// ---- Manufacturing data ----

constexpr uint32_t kMfgDataSize = 32;
constexpr uint32_t kMfgDate = 0;  // u16, packed
constexpr uint32_t kSerial = 2;
constexpr uint32_t kSerialSize = 16;  // filled without a NUL when the serial is that long
constexpr uint32_t kReworkDate = 18;  // u16, packed
constexpr uint32_t kRevision = 20;
constexpr uint32_t kRevisionSize = 8;
static_assert(kSerial + kSerialSize == kReworkDate && kRevision + kRevisionSize <= kMfgDataSize);

// ---- Battery FRU ----

constexpr uint32_t kFruBlockSize = 32;
constexpr uint32_t kFruSize = 8;

// ---- Firmware variables ----

constexpr uint32_t kVariablesSize = 1024;
constexpr uint32_t kVariables = 4;  // NUL-terminated texts from here, an empty one last
constexpr char kVariableSeparator = ';';

// ---- Controller time ----

constexpr uint32_t kTimeSize = 8;
constexpr uint32_t kYear = 0;  // u16
constexpr uint32_t kMonth = 2;
constexpr uint32_t kDay = 3;
constexpr uint32_t kHour = 4;
constexpr uint32_t kMinute = 5;
constexpr uint32_t kSecond = 6;
static_assert(kSecond < kTimeSize);

void putText(uint8_t* field, uint32_t size, const std::string& text) {
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), size));
}

// "YYYY-MM-DD" as the firmware packs a date: the day in bits 0-4, the
// month in bits 5-8 and the year within its century in bits 9-15. Anything
// else (an empty text: no date) packs as 0.
uint16_t packDate(const std::string& date) {
    unsigned year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(date.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &tail) != 3) return 0;
    return static_cast<uint16_t>(((year % 100) << 9) | ((month & 0x0F) << 5) | (day & 0x1F));
}

template <uint32_t N>
void reply(FwRequest& r, const uint8_t (&block)[N]) {
    std::memcpy(r.data, block, std::min(r.length, N));
}

uint8_t readMfgData(FwRequest& r) {
    const ControllerModel& c = r.controller;
    uint8_t block[kMfgDataSize] = {};
    putLe16(block + kMfgDate, packDate(c.mfgDate));
    putText(block + kSerial, kSerialSize, c.serial);
    putLe16(block + kReworkDate, packDate(c.mfgReworkDate));
    putText(block + kRevision, kRevisionSize, c.mfgRevision);
    reply(r, block);
    return kFwOk;
}

// A controller without a battery has no battery to describe.
uint8_t readBatteryFru(FwRequest& r) {
    const BatteryModel* battery = batteryOf(r.controller);
    if (battery == nullptr) return kFwNoDevice;
    uint8_t block[kFruBlockSize] = {};
    putText(block, kFruSize, battery->fru);
    reply(r, block);
    return kFwOk;
}

// The variables as the list holds them: each text ends with a NUL, and the
// zeroed rest of the block supplies the empty text that ends the list.
uint8_t readFirmwareVariables(FwRequest& r) {
    std::fill(r.data, r.data + r.length, 0);
    uint8_t block[kVariablesSize] = {};
    std::string list = r.controller.firmwareVariables;
    std::replace(list.begin(), list.end(), kVariableSeparator, '\0');
    putText(block + kVariables, kVariablesSize - kVariables - 1, list);
    std::memcpy(r.data, block, std::min(r.length, kVariablesSize));
    return kFwOk;
}

// The controller's clock runs with the host's, its own offset ahead.
uint8_t readTime(FwRequest& r) {
    const ControllerModel& c = r.controller;
    uint8_t block[kTimeSize] = {};
    if (c.timeSet) {
        const time_t now = static_cast<time_t>(SimClock::instance().nowMs() / 1000 + c.timeOffset);
        std::tm t{};
        if (gmtime_r(&now, &t) != nullptr) {
            putLe16(block + kYear, static_cast<uint16_t>(t.tm_year + 1900));
            block[kMonth] = static_cast<uint8_t>(t.tm_mon + 1);
            block[kDay] = static_cast<uint8_t>(t.tm_mday);
            block[kHour] = static_cast<uint8_t>(t.tm_hour);
            block[kMinute] = static_cast<uint8_t>(t.tm_min);
            block[kSecond] = static_cast<uint8_t>(t.tm_sec);
        }
    }
    reply(r, block);
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetMfgData, readMfgData},
    {kDcmdCtrlGetBatteryFru, readBatteryFru},
    {kDcmdCtrlGetFirmwareVariables, readFirmwareVariables},
    {kDcmdCtrlGetDateTime, readTime},
};

}  // namespace
}  // namespace sim
