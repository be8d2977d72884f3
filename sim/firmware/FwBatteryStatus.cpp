// The battery's status: its type, the type's variant, its readings, its
// status bits and its charge. A controller without a battery has no status
// to give.
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kStatusSize = 64;
constexpr uint32_t kBatteryType = 0;
constexpr uint32_t kTypeDetail = 1;
constexpr uint32_t kVoltage = 2;           // u16, mV
constexpr uint32_t kCurrent = 4;           // i16, mA
constexpr uint32_t kTemperature = 6;       // u16, degrees Celsius
constexpr uint32_t kStatusBits = 8;        // u32
constexpr uint32_t kRelativeCharge = 34;   // u16, percent
constexpr uint32_t kChargingCurrent = 40;  // u16, mA
constexpr uint32_t kAbsoluteCharge = 42;   // u16, percent
static_assert(kAbsoluteCharge + 2 <= kStatusSize);

uint8_t readBatteryStatus(FwRequest& r) {
    const BatteryModel* battery = batteryOf(r.controller);
    if (battery == nullptr) return kFwHardwareAbsent;
    std::vector<uint8_t> reply(kStatusSize, 0);
    reply[kBatteryType] = battery->type;
    reply[kTypeDetail] = battery->typeDetail;
    putLe16(reply.data() + kVoltage, battery->voltage);
    putLe16(reply.data() + kCurrent, static_cast<uint16_t>(static_cast<int16_t>(battery->current)));
    putLe16(reply.data() + kTemperature, battery->temperature);
    putLe32(reply.data() + kStatusBits, battery->status);
    putLe16(reply.data() + kRelativeCharge, battery->relativeCharge);
    putLe16(reply.data() + kChargingCurrent, battery->chargingCurrent);
    putLe16(reply.data() + kAbsoluteCharge, battery->absoluteCharge);
    return answerWith(r, reply);
}

const FwRegistration registration(kDcmdBbuGetStatus, readBatteryStatus);

}  // namespace
}  // namespace sim
