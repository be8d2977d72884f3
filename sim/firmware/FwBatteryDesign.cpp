// The battery design information, as far as the firmware flash reads it: the
// cache module's firmware version. A controller without a battery has none.
#include "ctrl/CbxOpcodes.h"
#include "sim/SimFirmware.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kDesignInfoSize = 64;
constexpr uint32_t kFwVersion = 49;  // eight characters, NUL-terminated only when shorter
constexpr uint32_t kFwVersionSize = 8;
static_assert(kFwVersion + kFwVersionSize <= kDesignInfoSize);

uint8_t readDesignInfo(FwRequest& r) {
    if (!r.controller.batteryPresent) return kFwNoDevice;
    std::vector<uint8_t> reply(kDesignInfoSize, 0);
    putFilling(reply.data() + kFwVersion, kFwVersionSize, r.controller.moduleFwVersion);
    return answerWith(r, reply);
}

const FwRegistration registration(kDcmdBbuGetDesignInfo, readDesignInfo);

}  // namespace
}  // namespace sim
