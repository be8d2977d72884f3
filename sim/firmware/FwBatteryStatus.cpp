// The battery's status: its type (0 when the controller has no battery) and
// its status bits. Measurements (voltage, current, temperature, charge) read
// as zero.
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/SimFirmware.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kStatusSize = 64;
constexpr uint32_t kBatteryType = 0;
constexpr uint32_t kStatusBits = 8;  // u32
static_assert(kStatusBits + 4 <= kStatusSize);

uint8_t readBatteryStatus(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> reply(kStatusSize, 0);
    if (c.batteryPresent) {
        reply[kBatteryType] = c.batteryType;
        putLe32(reply.data() + kStatusBits, c.batteryStatus);
    }
    return answerWith(r, reply);
}

const FwRegistration registration(kDcmdBbuGetStatus, readBatteryStatus);

}  // namespace
}  // namespace sim
