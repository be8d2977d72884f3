// The controller's drive-security key: create, change and confirm, verify,
// escrow, destroy, and the key id. Keys and pass phrases go to the firmware in
// fixed fields; a text that does not fit its field is refused here before a
// block is built, never cut short (a shortened key would lock the drives with
// a key nobody typed). Every block that held a secret is wiped before it is
// freed.
#include <cstring>

#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/AdapterDataCbx.h"

namespace {

// The key block of a create or change.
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

// The block of a verify, a confirmation and an escrow key: one key text.
constexpr uint32_t kKeyOnlyBlockSize = 104;
// An escrow key may take the whole block but for its terminator: it opens
// drives secured on another controller, whose keys need not fit our field.
constexpr int32_t kMaxEscrowKeyLength = kKeyOnlyBlockSize - 1;

// A key and a pass phrase keep their terminator inside the field; a key id
// may fill its field.
constexpr int32_t kMaxKeyLength = kKeyFieldSize - 1;
constexpr int32_t kMaxPassPhraseLength = kPassPhraseFieldSize - 1;
constexpr int32_t kMaxKeyIdLength = kKeyIdFieldSize;

// The controller itself, where a command names a device.
constexpr uint32_t kControllerDevice = 0xFFFF;

// Overwrites a secret so that the optimizer cannot drop the stores.
void wipe(uint8_t* block, size_t size) {
    volatile uint8_t* p = block;
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

// A zeroed block that is wiped and freed when it goes.
class SecretBlock {
public:
    explicit SecretBlock(size_t size) : size_(size), data_(static_cast<uint8_t*>(vxAlloc(size))) {
        if (data_ != nullptr) std::memset(data_, 0, size_);
    }
    ~SecretBlock() {
        if (data_ == nullptr) return;
        wipe(data_, size_);
        vxFree(data_);
    }
    SecretBlock(const SecretBlock&) = delete;
    SecretBlock& operator=(const SecretBlock&) = delete;
    uint8_t* get() const { return data_; }

private:
    size_t size_;
    uint8_t* data_;
};

bool fits(const string* text, int32_t maxLength) { return text != nullptr && text->length() <= maxLength; }

void put(uint8_t* field, const string& text) {
    std::memcpy(field, text.c_str(), static_cast<size_t>(text.length()));
}

// The text of a key-id field: up to its first zero byte, never past the field.
string keyIdText(const uint8_t* field) {
    char text[kKeyIdFieldSize + 1] = {};
    std::memcpy(text, field, kKeyIdFieldSize);
    return string(text);
}

}  // namespace

uint32_t AdapterDataCbx::setSecurityKey(string* key, string* passPhrase, string* keyId, uint8_t flags) {
    if (!fits(key, kMaxKeyLength) || !fits(passPhrase, kMaxPassPhraseLength) || !fits(keyId, kMaxKeyIdLength))
        return kFailed;
    SecretBlock block(kKeyBlockSize);
    if (block.get() == nullptr) return kFailed;
    put(block.get() + kKeyField, *key);
    put(block.get() + kPassPhraseField, *passPhrase);
    put(block.get() + kKeyIdField, *keyId);
    return sendDcmd(kDcmdCtrlSetSecurityKey, flags, 0, 0, block.get(), kKeyBlockSize);
}

uint32_t AdapterDataCbx::setEkmSecurityKey(uint8_t flags) {
    SecretBlock block(kKeyBlockSize);
    if (block.get() == nullptr) return kFailed;
    return sendDcmd(kDcmdCtrlSetSecurityKey, flags, 0, 0, block.get(), kKeyBlockSize);
}

uint32_t AdapterDataCbx::sendKeyBlock(uint32_t opcode, const string* key, uint8_t flags, int32_t maxLength) {
    if (key != nullptr && key->length() > maxLength) return kFailed;
    SecretBlock block(kKeyOnlyBlockSize);
    if (block.get() == nullptr) return kFailed;
    if (key != nullptr) put(block.get(), *key);
    return sendDcmd(opcode, flags, 0, 0, block.get(), kKeyOnlyBlockSize);
}

uint32_t AdapterDataCbx::confirmSecurityKeyChange(string* key) {
    if (key == nullptr) return kFailed;
    return sendKeyBlock(kDcmdCtrlConfirmSecurityKeyChange, key, 0, kMaxKeyLength);
}

uint32_t AdapterDataCbx::confirmSecurityKeyChangeNoKey() {
    return sendKeyBlock(kDcmdCtrlConfirmSecurityKeyChange, nullptr, 0, kMaxKeyLength);
}

uint32_t AdapterDataCbx::setEscrowKey(string* key) {
    if (key == nullptr) return kFailed;
    return sendKeyBlock(kDcmdCtrlSetEscrowKey, key, 0, kMaxEscrowKeyLength);
}

uint32_t AdapterDataCbx::verifySecurityKey(string* key, uint8_t flags) {
    if (key == nullptr) return kFailed;
    return sendKeyBlock(kDcmdCtrlVerifySecurityKey, key, flags, kMaxKeyLength);
}

uint32_t AdapterDataCbx::destroySecurityKey() {
    return sendDcmd(kDcmdCtrlDestroySecurityKey, 0, 0, 0, nullptr, 0);
}

uint32_t AdapterDataCbx::getSecurityKeyId(string* out) {
    if (out == nullptr) return kFailed;
    uint8_t field[kKeyIdFieldSize] = {};
    const uint32_t status =
        sendDcmd(kDcmdCtrlGetDeviceSecurityKeyId, kControllerDevice, 0, 0, field, kKeyIdFieldSize);
    if (status == 0) *out = keyIdText(field);
    return status;
}

uint32_t AdapterDataCbx::setSecurityKeyId(string* keyId) {
    if (!fits(keyId, kMaxKeyIdLength)) return kFailed;
    uint8_t field[kKeyIdFieldSize] = {};
    put(field, *keyId);
    return sendDcmd(kDcmdCtrlSetSecurityKeyId, kControllerDevice, 0, 0, field, kKeyIdFieldSize);
}

uint32_t AdapterDataCbx::getSecurityKeyIdDirect(string* out) {
    if (out == nullptr) return kFailed;
    uint8_t field[kKeyIdFieldSize] = {};
    const uint32_t status = sendDcmd(kDcmdCtrlGetSecurityKeyId, 0, 0, 0, field, kKeyIdFieldSize);
    if (status == 0) *out = keyIdText(field);
    return status;
}
