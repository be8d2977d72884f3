// The battery design information, as far as the program reads it: the
// module's device name and the flash-backed cache module's firmware version.
// A controller without a battery has none.
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kDesignInfoSize = 64;
constexpr uint32_t kDeviceName = 26;  // NUL-terminated
constexpr uint32_t kDeviceNameSize = 8;
constexpr uint32_t kFwVersion = 49;  // eight characters, NUL-terminated only when shorter
constexpr uint32_t kFwVersionSize = 8;
static_assert(kDeviceName + kDeviceNameSize + 1 <= kFwVersion);
static_assert(kFwVersion + kFwVersionSize <= kDesignInfoSize);

uint8_t readDesignInfo(FwRequest& r) {
    const BatteryModel* battery = batteryOf(r.controller);
    if (battery == nullptr) return kFwHardwareAbsent;
    std::vector<uint8_t> reply(kDesignInfoSize, 0);
    putCString(reply.data() + kDeviceName, kDeviceNameSize + 1, battery->deviceName);
    putFilling(reply.data() + kFwVersion, kFwVersionSize, r.controller.moduleFwVersion);
    return answerWith(r, reply);
}

const FwRegistration registration(kDcmdBbuGetDesignInfo, readDesignInfo);

}  // namespace
}  // namespace sim
