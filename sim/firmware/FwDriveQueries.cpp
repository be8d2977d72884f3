// Two questions about one drive, addressed by the device id in mailbox bytes
// 0-1: the operations the firmware allows on it now (a u32 of permission
// bits), and the id of the security key it is secured with (a 256-byte
// NUL-terminated text; the key itself never leaves the firmware), or the
// controller's own.
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kAllowedOpsSize = 4;
constexpr uint32_t kKeyIdSize = 256;
constexpr uint32_t kControllerDevice = 0xFFFF;

const DriveModel* addressedDrive(const FwRequest& r) {
    return FwDevices(r.controller, FwDevices::Lookups::Few).drive(r.mbox[0] & 0xFFFF);
}

// A controller that does not offer the allowed-operations queries does not
// know the command.
uint8_t readAllowedOps(FwRequest& r) {
    if (!r.controller.allowedOpsSupported) return kFwUnknownOpcode;
    const DriveModel* d = addressedDrive(r);
    if (d == nullptr) return kFwNoDevice;
    std::vector<uint8_t> word(kAllowedOpsSize);
    putLe32(word.data(), d->allowedOps);
    return answerWith(r, word);
}

// Device id 0xFFFF names the controller itself. An id of the field's full
// width fills it without a terminator.
uint8_t readKeyId(FwRequest& r) {
    const std::string* keyId = &r.controller.keyId;
    if ((r.mbox[0] & 0xFFFF) != kControllerDevice) {
        const DriveModel* d = addressedDrive(r);
        if (d == nullptr) return kFwNoDevice;
        keyId = &d->keyId;
    }
    std::vector<uint8_t> text(kKeyIdSize);
    putFilling(text.data(), text.size(), *keyId);
    return answerWith(r, text);
}

const FwRegistration registrations[] = {
    {kDcmdPdGetAllowedOps, readAllowedOps},
    {kDcmdCtrlGetDeviceSecurityKeyId, readKeyId},
};

}  // namespace
}  // namespace sim
