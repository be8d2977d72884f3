// The controller information, the manufacturing defaults and the OEM id:
// what the controller can do, its limits per RAID level, the defaults of a
// new virtual drive, its versions, and the checks of firmware and program
// levels that run before every command.
#include "raid/AdapterDataCbx.h"

#include "ctrl/CbxOpcodes.h"

namespace {

// Offsets in the controller information.
constexpr uint32_t kInfoForwardLevel = 1532;
constexpr uint32_t kInfoBackwardLevel = 1534;
// The OEM reply: the id is its first byte.
constexpr uint32_t kOemReplySize = 24;
constexpr uint32_t kOemId = 0;
// The program's own compatibility level in both directions.
constexpr uint16_t kAppCompatibilityLevel = 0;

}  // namespace

uint32_t AdapterDataCbx::getOemId(uint32_t* oemId) {
    if (oemId == nullptr) return kFailed;
    uint8_t reply[kOemReplySize] = {};
    const uint32_t status = sendDcmd(kDcmdCtrlGetOemInfo, 0, 0, 0, reply, sizeof reply);
    if (status == 0) *oemId = reply[kOemId];
    return status;
}

uint32_t AdapterDataCbx::checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                     uint16_t* appLevel) {
    if (updateNeeded == nullptr || fwLevel == nullptr || appLevel == nullptr) return kFailed;
    uint16_t level = 0;
    const uint32_t status = getU16(Block::ControllerInfo, kInfoForwardLevel, &level);
    if (status != 0) return status;
    *fwLevel = level;
    *appLevel = kAppCompatibilityLevel;
    *updateNeeded = level > kAppCompatibilityLevel ? 1 : 0;
    return 0;
}

// The program never asks for newer firmware: the check reports the
// firmware's level and never a mismatch.
uint32_t AdapterDataCbx::checkFwBackwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                      uint16_t* appLevel) {
    if (updateNeeded == nullptr || fwLevel == nullptr || appLevel == nullptr) return kFailed;
    uint16_t level = 0;
    const uint32_t status = getU16(Block::ControllerInfo, kInfoBackwardLevel, &level);
    if (status != 0) return status;
    *fwLevel = level;
    *appLevel = kAppCompatibilityLevel;
    *updateNeeded = 0;
    return 0;
}
