/*
 * Destroys the controller's security key after a chain of checks, each with its own message: the
 * delete word against the OEM id, security support, an assigned key, and then Force. Only when all
 * pass is the adapter asked to destroy the key.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/DestroyLockKeyCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/LockKeyCp.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/CfgClearDeleteMessages.h"
#include "core/messages/SecurityMessages.h"
#include "raid/Adapter.h"

namespace {

// The firmware's answer while secure virtual drives exist.
constexpr uint32_t kSecureVdsExist = 75;

}  // namespace

uint32_t DestroyLockKeyCp::run(const CpContext& cp, DestroyLockKeyParsedObject& record) {
    Adapter* adapter = cp.adapter;
    // A failed query is taken as a controller of no special OEM.
    uint32_t oemId = 0;
    if (adapter->getOemId(&oemId) != 0) oemId = 0;
    // The two sides must agree: OEM id 2 needs the delete word, and other ids must come without
    // it. A failed OEM query gives 0, so the word is then refused.
    if ((record.getDeleteWord() == 1) != (oemId == lockkey::kOemPassPhraseIsKey)) {
        printMessage(msg::kLiteral, "Invalid input\n");
        return kFailed;
    }
    uint8_t supported = 0;
    if (adapter->getSecuritySupported(&supported) != 0 || supported == 0) {
        printMessage(msg::kEncryptionDisabled, cp.adapterNumber);
        return kFailed;
    }
    uint8_t assigned = 0;
    // An unreadable state counts as no key, which ends the command.
    if (adapter->getSecurityKeyAssigned(&assigned) != 0) assigned = 0;
    if (assigned == 0) {
        printMessage(msg::kNoKeyToDestroy);
        return kFailed;
    }
    if (record.getForce() != 1) {
        printMessage(msg::kUseForceAdvice);
        return kFailed;
    }
    const uint32_t status = adapter->destroySecurityKey();
    if (status == 0) printMessage(msg::kKeyDestroyed, cp.adapterNumber);
    else if (status == kSecureVdsExist) printMessage(msg::kSecureVdsPresent);
    else printMessage(msg::kDestroyFailed, cp.adapterNumber);
    return status;
}
