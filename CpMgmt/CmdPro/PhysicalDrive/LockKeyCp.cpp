#include "CpMgmt/CmdPro/PhysicalDrive/LockKeyCp.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/SecretText.h"
#include "core/VxMessage.h"
#include "core/messages/SecurityMessages.h"
#include "raid/Adapter.h"

namespace {

constexpr int32_t kMinKeyLength = 8;
constexpr int32_t kMaxKeyLength = 32;
// A key id may fill its 256-byte field.
constexpr int32_t kMaxKeyIdLength = 256;
// The key of a verify or of a change's confirmation goes in a 104-byte block
// with its terminator.
constexpr int32_t kMaxKeyBlockText = 103;

// Mailbox modes of a create or change.
constexpr uint8_t kModeCreate = 0;
constexpr uint8_t kModeChange = 4;
constexpr uint8_t kModeEkmCreate = 16;
constexpr uint8_t kModeEkmChange = 20;
// The key management mode in which a change is confirmed without the current key.
constexpr uint8_t kKeyModeNoCurrentKey = 4;
// Key agents the controller reports on the host.
constexpr uint8_t kAgentKeyClient = 1u << 0;
constexpr uint8_t kAgentBootAgent = 1u << 4;

const char* const kInvalidInput = "Invalid input\n";

// The texts of one run, wiped however the run ends.
struct Secrets {
    string key;
    string passPhrase;
    string currentKey;
    string working;
    string passPhraseToSend;
    ~Secrets() {
        wipeSecret(key);
        wipeSecret(passPhrase);
        wipeSecret(currentKey);
        wipeSecret(working);
        wipeSecret(passPhraseToSend);
    }
};

uint32_t refuse() {
    printMessage(msg::kLiteral, kInvalidInput);
    return kFailed;
}

// Confirms a change that the controller holds pending: without a key in key
// management mode 4, else with the current key or pass phrase.
uint32_t confirmChange(Adapter* adapter, string* currentKey) {
    uint8_t mode = 0;
    // A mode that cannot be read asks for the key: the safer confirmation.
    if (adapter->getKeyManagementMode(&mode) != 0) mode = 0;
    if (mode == kKeyModeNoCurrentKey) return adapter->confirmSecurityKeyChangeNoKey();
    return adapter->confirmSecurityKeyChange(currentKey);
}

uint32_t reportResult(uint32_t status, int adapterNumber) {
    printMessage(status == 0 ? msg::kKeyOperationDone : msg::kKeyOperationFailed, adapterNumber);
    return status;
}

uint32_t externalKeyManagement(const CpContext& cp, uint16_t command, Secrets& s) {
    Adapter* adapter = cp.adapter;
    uint8_t supported = 0;
    if (adapter->getEkmSupported(&supported) != 0 || supported == 0) {
        printMessage(msg::kEkmNotSupported);
        return kFailed;
    }
    uint8_t agents = 0;
    if (adapter->getKeyAgentFlags(&agents) != 0 || (agents & (kAgentKeyClient | kAgentBootAgent)) == 0) {
        printMessage(msg::kNoKeyAgent);
        return kFailed;
    }
    uint32_t status = 0;
    if (command == TOKEN_CREATESECURITYKEY) {
        status = adapter->setEkmSecurityKey(kModeEkmCreate);
    } else {
        status = adapter->setEkmSecurityKey(kModeEkmChange);
        if (status != 0) return reportResult(status, cp.adapterNumber);
        status = confirmChange(adapter, &s.currentKey);
    }
    if (status != 0) return reportResult(status, cp.adapterNumber);
    uint8_t reboot = 0;
    if (adapter->getRebootRequired(&reboot) == 0 && reboot == 1) printMessage(msg::kRebootNeeded);
    else printMessage(msg::kKeyOperationDone, cp.adapterNumber);
    return 0;
}

}  // namespace

namespace lockkey {

bool passesFormRule(const string& text, const char* field) {
    const int32_t length = text.length();
    bool digit = false, lower = false, upper = false, special = false;
    for (int32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9') digit = true;
        else if (c >= 'a' && c <= 'z') lower = true;
        else if (c >= 'A' && c <= 'Z') upper = true;
        else if ((c >= 33 && c <= 126) || (c >= 128 && c <= 254)) special = true;
        // Control characters, the blank, 127 and 255 count in no class.
    }
    if (length < kMinKeyLength || length > kMaxKeyLength || !digit || !lower || !upper || !special) {
        printMessage(msg::kKeyFormRule, field);
        return false;
    }
    return true;
}

}  // namespace lockkey

uint32_t LockKeyCp::run(const CpContext& cp, LockKeyParsedObject& record) {
    Adapter* adapter = cp.adapter;
    const uint16_t command = record.getCommandId();
    // A failed query is taken as a controller of no special OEM.
    uint32_t oemId = 0;
    if (adapter->getOemId(&oemId) != 0) oemId = 0;
    const bool oemPassPhrase = oemId == lockkey::kOemPassPhraseIsKey;

    Secrets s;
    s.key = record.getKey();
    s.passPhrase = record.getPassPhrase();
    s.currentKey = record.getCurrentKey();
    const bool hasKey = s.key.length() > 0;
    const bool hasPassPhrase = s.passPhrase.length() > 0;
    const bool useEkm = record.getUseEkm() == 1;

    if (command == TOKEN_CREATESECURITYKEY && hasPassPhrase && (hasKey == oemPassPhrase)) return refuse();
    if (hasKey && oemPassPhrase) return refuse();
    if (command == TOKEN_CHANGESECURITYKEY) {
        if (record.getCurrentIsPassPhrase() == 1 && !oemPassPhrase) return refuse();
        if (record.getCurrentIsPassPhrase() == 0 && oemPassPhrase && !hasPassPhrase && !useEkm)
            return refuse();
    }
    s.working = oemPassPhrase ? s.passPhrase : s.key;
    // What goes in the 104-byte key block must fit it with its terminator.
    if (command == TOKEN_VERIFYSECURITYKEY && s.working.length() > kMaxKeyBlockText) return refuse();
    if (command == TOKEN_CHANGESECURITYKEY && s.currentKey.length() > kMaxKeyBlockText) return refuse();

    uint8_t supported = 0;
    if (adapter->getSecuritySupported(&supported) != 0 || supported == 0) {
        printMessage(msg::kEncryptionDisabled, cp.adapterNumber);
        return kFailed;
    }
    uint8_t assigned = 0;
    // A state that cannot be read counts as no key, which only a create accepts;
    // the firmware refuses a create over an existing key itself.
    if (adapter->getSecurityKeyAssigned(&assigned) != 0) assigned = 0;
    if (command == TOKEN_CREATESECURITYKEY && assigned == 1) {
        printMessage(msg::kKeyAlreadyAssigned);
        return kFailed;
    }
    if (command != TOKEN_CREATESECURITYKEY && assigned == 0) {
        printMessage(msg::kKeyNotAssigned);
        return kFailed;
    }

    if (command != TOKEN_VERIFYSECURITYKEY && useEkm) return externalKeyManagement(cp, command, s);

    if (command == TOKEN_VERIFYSECURITYKEY) {
        const uint32_t status = adapter->verifySecurityKey(&s.working, 0);
        printMessage(status == 0 ? msg::kKeyVerified : msg::kKeyVerifyFailed, cp.adapterNumber);
        return status;
    }

    string keyId = record.getKeyId();
    if (keyId.length() > kMaxKeyIdLength) {
        printMessage(msg::kKeyIdTooLong);
        return kFailed;
    }
    if (!lockkey::passesFormRule(s.working, "Security Key")) return kFailed;
    if (!oemPassPhrase) {
        s.passPhraseToSend = s.passPhrase;
        if (hasPassPhrase && !lockkey::passesFormRule(s.passPhraseToSend, "Passphrase")) return kFailed;
    }

    uint32_t status = 0;
    if (command == TOKEN_CREATESECURITYKEY) {
        status = adapter->setSecurityKey(&s.working, &s.passPhraseToSend, &keyId, kModeCreate);
    } else {
        status = adapter->setSecurityKey(&s.working, &s.passPhraseToSend, &keyId, kModeChange);
        if (status == 0) status = confirmChange(adapter, &s.currentKey);
    }
    return reportResult(status, cp.adapterNumber);
}
