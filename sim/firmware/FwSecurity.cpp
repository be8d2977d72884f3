// The controller's drive-security key. The key, the pass phrase and the
// escrow key arrive in the clear, as on the real interface, and are kept only
// as salted hashes: the firmware compares what it is given against those,
// never against a stored text. A create gives the controller its key; a
// change waits until it is confirmed with the current key (or pass phrase,
// or with none when the key management mode allows it); a verify with the
// right key unlocks the drives locked with it, and an escrow key those
// secured on another controller whose key it is; destroy takes the key away
// unless a secure virtual drive still needs it. A wrong key is refused with
// 0x48 and changes nothing. No event text carries a key.
#include <cstring>
#include <string>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimHash.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

// Statuses.
constexpr uint8_t kFwKeyExists = 0x43;
constexpr uint8_t kFwAuthenticationFailed = 0x48;
constexpr uint8_t kFwSecureVdPresent = 0x4B;

// The block of a create or change.
constexpr uint32_t kKeyBlockSize = 364;
constexpr uint32_t kKeyField = 0;
constexpr uint32_t kKeyFieldSize = 36;
constexpr uint32_t kPassPhraseField = 36;
constexpr uint32_t kPassPhraseFieldSize = 72;
constexpr uint32_t kKeyIdField = 108;
constexpr uint32_t kKeyIdFieldSize = 256;
static_assert(kKeyField + kKeyFieldSize == kPassPhraseField);
static_assert(kPassPhraseField + kPassPhraseFieldSize == kKeyIdField);
static_assert(kKeyIdField + kKeyIdFieldSize == kKeyBlockSize);
// The block of a verify, a confirmation and an escrow key.
constexpr uint32_t kKeyOnlyBlockSize = 104;

// Mailbox byte 0 of a create or change.
constexpr uint8_t kFlagChange = 0x04;
constexpr uint8_t kFlagExternal = 0x10;
constexpr uint8_t kKnownFlags = kFlagChange | kFlagExternal;

// A change confirmed without a key in this key management mode.
constexpr uint8_t kModeNoCurrentKey = 4;

// The controller itself, where a command names a device.
constexpr uint32_t kControllerDevice = 0xFFFF;

// Event codes.
constexpr uint16_t kEventKeyCreated = 0x0182;
constexpr uint16_t kEventKeyChanged = 0x0183;
constexpr uint16_t kEventKeyDestroyed = 0x0184;
constexpr uint16_t kEventEscrowKeySet = 0x0185;
constexpr uint16_t kEventKeyIdSet = 0x0186;
constexpr uint16_t kEventDriveUnlocked = 0x0187;
constexpr uint16_t kEventKeyChangeRequested = 0x0188;

// A text of a request field: up to its terminator, which a key and a pass
// phrase must have inside the field; a key id may fill its field.
bool fieldText(const uint8_t* field, size_t size, bool mayFill, std::string& out) {
    const void* end = std::memchr(field, 0, size);
    if (end == nullptr && !mayFill) return false;
    const size_t length =
        end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : size;
    out.assign(reinterpret_cast<const char*>(field), length);
    return true;
}

// Overwrites a copy of a secret before it is freed.
void wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

struct Secret {
    std::string text;
    ~Secret() { wipe(text); }
};

// Hash and salt of `secret`, both empty for an empty secret.
void store(const std::string& secret, std::string& hash, std::string& salt) {
    if (secret.empty()) {
        hash.clear();
        salt.clear();
        return;
    }
    salt = SimHash::newSalt();
    hash = SimHash::saltedHash(salt, secret.data(), secret.size());
}

// Whether `secret` is the controller's key or its pass phrase.
bool isCurrentKey(const ControllerModel& c, const std::string& secret) {
    if (secret.empty()) return false;
    return SimHash::matches(c.keyHash, c.keySalt, secret.data(), secret.size()) ||
           SimHash::matches(c.passPhraseHash, c.passPhraseSalt, secret.data(), secret.size());
}

void clearPending(ControllerModel& c) {
    c.keyChangePending = false;
    c.pendingKeyHash.clear();
    c.pendingKeySalt.clear();
    c.pendingPassPhraseHash.clear();
    c.pendingPassPhraseSalt.clear();
    c.pendingKeyId.clear();
}

uint8_t setKey(FwRequest& r) {
    ControllerModel& c = r.controller;
    const uint8_t flags = static_cast<uint8_t>(r.mbox[0] & 0xFF);
    if (!c.securitySupported) return kFwInvalidCommand;
    if ((flags & ~kKnownFlags) != 0 || (r.mbox[0] & 0xFFFFFF00u) != 0 || r.mbox[1] != 0 || r.mbox[2] != 0)
        return kFwInvalidArgs;
    const bool change = (flags & kFlagChange) != 0;
    const bool external = (flags & kFlagExternal) != 0;
    if (external && !c.ekmSupported) return kFwInvalidCommand;
    if (!change && c.keyAssigned) return kFwKeyExists;
    if (change && !c.keyAssigned) return kFwInvalidArgs;

    // With external key management the manager holds the key: the block is
    // empty and nothing of it is kept.
    Secret key, passPhrase;
    std::string keyId;
    if (!external) {
        if (!fieldText(r.data + kKeyField, kKeyFieldSize, false, key.text) ||
            !fieldText(r.data + kPassPhraseField, kPassPhraseFieldSize, false, passPhrase.text) ||
            !fieldText(r.data + kKeyIdField, kKeyIdFieldSize, true, keyId) || key.text.empty())
            return kFwInvalidArgs;
    }
    if (change) {
        clearPending(c);
        c.keyChangePending = true;
        store(key.text, c.pendingKeyHash, c.pendingKeySalt);
        store(passPhrase.text, c.pendingPassPhraseHash, c.pendingPassPhraseSalt);
        c.pendingKeyId = keyId;
        FwEventLog::log(c, kEventKeyChangeRequested, EventClass::Info, EventLocale::kController,
                        "Security key change waits for confirmation");
    } else {
        store(key.text, c.keyHash, c.keySalt);
        store(passPhrase.text, c.passPhraseHash, c.passPhraseSalt);
        c.keyId = keyId;
        c.keyAssigned = true;
        c.keyFailed = false;
        FwEventLog::log(
            c, kEventKeyCreated, EventClass::Info, EventLocale::kController,
            external ? "Security key created by the external key manager" : "Security key created");
    }
    r.changed = true;
    return kFwOk;
}

uint8_t confirmChange(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.securitySupported) return kFwInvalidCommand;
    if (!c.keyChangePending) return kFwInvalidArgs;
    Secret current;
    if (!fieldText(r.data, kKeyOnlyBlockSize, false, current.text)) return kFwInvalidArgs;
    const bool withoutKey = current.text.empty() && c.keyManagementMode == kModeNoCurrentKey;
    if (!withoutKey && !isCurrentKey(c, current.text)) return kFwAuthenticationFailed;
    c.keyHash = c.pendingKeyHash;
    c.keySalt = c.pendingKeySalt;
    c.passPhraseHash = c.pendingPassPhraseHash;
    c.passPhraseSalt = c.pendingPassPhraseSalt;
    if (!c.pendingKeyId.empty()) c.keyId = c.pendingKeyId;
    clearPending(c);
    FwEventLog::log(c, kEventKeyChanged, EventClass::Info, EventLocale::kController, "Security key changed");
    r.changed = true;
    return kFwOk;
}

uint8_t verifyKey(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.securitySupported) return kFwInvalidCommand;
    if (!c.keyAssigned) return kFwInvalidArgs;
    Secret key;
    if (!fieldText(r.data, kKeyOnlyBlockSize, false, key.text)) return kFwInvalidArgs;
    if (!isCurrentKey(c, key.text)) return kFwAuthenticationFailed;
    // The drives locked with the controller's key open with it; those
    // secured by another key stay locked.
    for (DriveModel& d : c.drives) {
        if (!d.locked || d.foreignKey) continue;
        d.locked = false;
        FwEventLog::log(c, kEventDriveUnlocked, EventClass::Info, EventLocale::kDrive,
                        "Drive " + std::to_string(d.id) + " unlocked");
        r.changed = true;
    }
    return kFwOk;
}

uint8_t setEscrowKey(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.securitySupported) return kFwInvalidCommand;
    if (!c.keyAssigned) return kFwInvalidArgs;
    Secret escrow;
    if (!fieldText(r.data, kKeyOnlyBlockSize, false, escrow.text) || escrow.text.empty())
        return kFwInvalidArgs;
    store(escrow.text, c.escrowHash, c.escrowSalt);
    FwEventLog::log(c, kEventEscrowKeySet, EventClass::Info, EventLocale::kController, "Escrow key set");
    // Drives secured on another controller open with their own key; their
    // foreign configurations then come into view.
    for (DriveModel& d : c.drives) {
        if (!d.locked || !d.foreignKey ||
            !SimHash::matches(d.foreignKeyHash, d.foreignKeySalt, escrow.text.data(), escrow.text.size()))
            continue;
        d.locked = false;
        FwEventLog::log(c, kEventDriveUnlocked, EventClass::Info, EventLocale::kDrive,
                        "Drive " + std::to_string(d.id) + " unlocked");
    }
    r.changed = true;
    return kFwOk;
}

uint8_t destroyKey(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.securitySupported) return kFwInvalidCommand;
    if (!c.keyAssigned) return kFwInvalidArgs;
    for (const VirtualDriveModel& v : c.virtualDrives)
        if (v.secured) return kFwSecureVdPresent;
    c.keyHash.clear();
    c.keySalt.clear();
    c.passPhraseHash.clear();
    c.passPhraseSalt.clear();
    c.escrowHash.clear();
    c.escrowSalt.clear();
    c.keyId.clear();
    clearPending(c);
    c.keyAssigned = false;
    c.keyFailed = false;
    FwEventLog::log(c, kEventKeyDestroyed, EventClass::Info, EventLocale::kController,
                    "Security key destroyed");
    r.changed = true;
    return kFwOk;
}

uint8_t readKeyId(FwRequest& r) {
    std::vector<uint8_t> field(kKeyIdFieldSize);
    putFilling(field.data(), field.size(), r.controller.keyId);
    return answerWith(r, field);
}

// Only the controller's own key id is set here: a drive takes the id of the
// key it is secured with.
uint8_t setKeyId(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.securitySupported) return kFwInvalidCommand;
    if ((r.mbox[0] & 0xFFFF) != kControllerDevice) return kFwInvalidArgs;
    std::string keyId;
    fieldText(r.data, kKeyIdFieldSize, true, keyId);
    c.keyId = keyId;
    FwEventLog::log(c, kEventKeyIdSet, EventClass::Info, EventLocale::kController, "Security key id set");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlSetSecurityKey, setKey, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlGetSecurityKeyId, readKeyId},
    {kDcmdCtrlSetSecurityKeyId, setKeyId, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlVerifySecurityKey, verifyKey, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlConfirmSecurityKeyChange, confirmChange, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlSetEscrowKey, setEscrowKey, FwNeeds::ModelAndNewEvents},
    {kDcmdCtrlDestroySecurityKey, destroyKey, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
