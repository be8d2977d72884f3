/*
 * Sets the controller's security key id, or prints the id of the controller or of listed drives.
 * run first requires security support, then takes one of three paths: the set command, a show
 * without a drive list, and a show that passes each listed drive to a callback.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/AdpPdKeyIDSetGetCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "cli/TokenCodes.h"
#include "core/VxMessage.h"
#include "core/messages/SecurityMessages.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"

namespace {

// A key id may fill its 256-byte field.
constexpr int32_t kMaxKeyIdLength = 256;

}  // namespace

uint32_t AdpPdKeyIDSetGetCp::run(const CpContext& cp, AdPdKeyIDGetSetParsedObject& record) {
    Adapter* adapter = cp.adapter;
    const int adapterNumber = cp.adapterNumber;
    uint8_t supported = 0;
    // A failed query counts as no support, so nothing below runs on an unknown answer.
    if (adapter->getSecuritySupported(&supported) != 0 || supported == 0) {
        printMessage(msg::kEncryptionDisabled, adapterNumber);
        return kFailed;
    }
    if (record.getCommandId() == TOKEN_SET_KEYID) {
        string keyId = record.getKeyId();
        // An id of 256 characters passes and one of 257 is refused before anything reaches the
        // adapter.
        if (keyId.length() > kMaxKeyIdLength) {
            printMessage(msg::kKeyIdTooLong);
            return kFailed;
        }
        if (adapter->setSecurityKeyId(&keyId) != 0) {
            printMessage(msg::kKeyIdSetFailed, adapterNumber);
            return kFailed;
        }
        printMessage(msg::kKeyIdSet, adapterNumber);
        return 0;
    }
    // A null list, not an empty one, selects the controller's own id.
    if (record.getPdList() == nullptr) {
        string keyId;
        if (adapter->getSecurityKeyId(&keyId) != 0) {
            printMessage(msg::kAdapterKeyIdFailed, adapterNumber);
            return kFailed;
        }
        printMessage(msg::kAdapterKeyId, adapterNumber, keyId.c_str());
        return 0;
    }
    return pdframe::forEachDrive(
        *this, cp, record.getPdList(), pdframe::OnMissing::Stop,
        [](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            // Declared inside the callback, so no drive's id carries over to the next.
            string keyId;
            if (pd->getSecurityKeyId(&keyId) != 0) {
                printMessage(msg::kPdKeyIdFailed, formatEnclosureId(enclosure), static_cast<int>(slot));
                return kFailed;
            }
            printMessage(msg::kPdKeyId, formatEnclosureId(enclosure), static_cast<int>(slot), keyId.c_str());
            return 0;
        });
}
