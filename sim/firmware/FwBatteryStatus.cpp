// The battery's status: its type, the type's variant and its status bits.
// Measurements (voltage, current, temperature, charge) read as zero. A
// controller without a battery has no status to give.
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
constexpr uint32_t kStatusBits = 8;  // u32
static_assert(kStatusBits + 4 <= kStatusSize);

uint8_t readBatteryStatus(FwRequest& r) {
    const BatteryModel* battery = batteryOf(r.controller);
    if (battery == nullptr) return kFwHardwareAbsent;
    std::vector<uint8_t> reply(kStatusSize, 0);
    reply[kBatteryType] = battery->type;
    reply[kTypeDetail] = battery->typeDetail;
    putLe32(reply.data() + kStatusBits, battery->status);
    return answerWith(r, reply);
}

const FwRegistration registration(kDcmdBbuGetStatus, readBatteryStatus);

}  // namespace
}  // namespace sim
