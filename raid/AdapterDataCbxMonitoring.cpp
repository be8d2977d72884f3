// Advanced event capture, drive performance monitoring, the performance mode
// and the firmware downgrade permission.
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/AdapterDataCbx.h"
#include "raid/CbxListFormats.h"

namespace {

// Event-capture actions, in mailbox word 0.
constexpr uint32_t kAecDisable = 0;
// The numbers are what the controller receives in word 0, so they must stay as they are. aecAction
// is the one place that sends them.
constexpr uint32_t kAecStop = 1;
constexpr uint32_t kAecStart = 2;
constexpr uint32_t kAecMode = 3;
constexpr uint32_t kAecSetMask = 4;
constexpr uint32_t kAecClearMask = 5;
// Every segment read asks for this many bytes, whatever the record count turns out to be.
constexpr uint32_t kAecSegmentSize = 32768;
constexpr uint32_t kAecSettingsSize = 40;
// The one status after which a segment read leaves no record count.
constexpr uint32_t kInvalidArgs = 3;

// Drive performance monitoring.
constexpr uint32_t kDpmConfigSize = 16;
constexpr uint32_t kDpmState = 0;
constexpr uint32_t kDpmWords = 4;
static_assert(kDpmWords * 4 == kDpmConfigSize);
constexpr uint8_t kDpmClear = 2;  // modes 0 off, 1 on, 2 clear

// The performance mode: the property block keeps it, the controller
// information (which holds a copy of the property block) reports it.
constexpr uint32_t kPropPerfMode = 47;    // low two bits
// Mode n has its pair at 48 + 2n: mode 3 uses bytes 54 and 55, mode 7 uses 62 and 63, the last two
// of the block.
constexpr uint32_t kPropPerfTuning = 48;  // two bytes per mode
constexpr uint8_t kPerfModeBits = 0x03;
constexpr uint8_t kPerfModes = 8;
constexpr uint32_t kPropertySize = 64;
static_assert(kPropPerfTuning + 2 * kPerfModes == kPropertySize);
// Adding a property offset to this gives its place in the controller information: the mode byte is
// at 1536 + 47 = 1583.
constexpr uint32_t kInfoProperties = 1536;
static_assert(kInfoProperties + kPropertySize <= cbxctrlinfo::kLength);

}  // namespace

// ---- Advanced event capture ----

uint32_t AdapterDataCbx::aecAction(uint32_t action, uint32_t word1, uint32_t word2, uint32_t* returnedMask) {
    DcmdCbxDpParams params(kDcmdCtrlEventCapture, action, word1, word2, nullptr, 0, 0, 0);
    const uint32_t status = getController()->execute(&params);
    // The mask comes back in mailbox word 2, the same word that carried it out, and is copied only
    // on success. Callers that don't need it pass null.
    if (status == 0 && returnedMask != nullptr) *returnedMask = params.getReturnedMbox2();
    return status;
}

uint32_t AdapterDataCbx::startAdvancedEventCapture(uint32_t events) {
    return aecAction(kAecStart, events, 0, nullptr);
}
uint32_t AdapterDataCbx::stopAec() { return aecAction(kAecStop, 0, 0, nullptr); }
uint32_t AdapterDataCbx::disableAec() { return aecAction(kAecDisable, 0, 0, nullptr); }
uint32_t AdapterDataCbx::setAecMode(uint8_t mode) { return aecAction(kAecMode, mode, 0, nullptr); }

uint32_t AdapterDataCbx::setAecFilterMask(int32_t mask, uint8_t which) {
    uint32_t result = 0;
    // The selector travels in word 1 and the mask in word 2. result starts at 0.
    const uint32_t status = aecAction(kAecSetMask, which, static_cast<uint32_t>(mask), &result);
    if (status != 0) return status;
    // The firmware reports the mask it now holds: anything else was not set.
    return result == static_cast<uint32_t>(mask) ? 0 : kFailed;
}

uint32_t AdapterDataCbx::clearAecFilterMask(int32_t mask, uint8_t which) {
    // Unlike the set action, clearing doesn't compare the mask that comes back; the command status
    // is the whole answer.
    return aecAction(kAecClearMask, which, static_cast<uint32_t>(mask), nullptr);
}

uint32_t AdapterDataCbx::readAecData(void* buffer, uint8_t which, uint32_t* count) {
    if (buffer == nullptr || count == nullptr) return kFailed;
    // The caller's buffer must have room for 32768 bytes, since no length is passed in.
    DcmdCbxDpParams params(kDcmdCtrlReadEventCapture, which, 0, 0, buffer, kAecSegmentSize, 0, 0);
    const uint32_t status = getController()->execute(&params);
    // The count is also stored for failures other than status 3, so check the status before using
    // it.
    if (status != kInvalidArgs) *count = params.getReturnedMbox1();
    return status;
}

uint32_t AdapterDataCbx::getAecSettings(void* buffer) {
    if (buffer == nullptr) return kFailed;
    // The caller must provide at least 40 bytes; zeroing them first keeps old contents from
    // passing for settings.
    std::memset(buffer, 0, kAecSettingsSize);
    return sendDcmd(kDcmdCtrlGetEventCaptureSettings, 0, 0, 0, buffer, kAecSettingsSize);
}

// ---- Drive performance monitoring ----

uint32_t AdapterDataCbx::getDpmConfig(uint8_t* state, uint32_t* config) {
    if (state == nullptr) return kFailed;
    // Reading into a local block leaves both outputs untouched when the command fails.
    uint8_t block[kDpmConfigSize] = {};
    const uint32_t status = sendDcmd(kDcmdDpmGetConfig, 0, 0, 0, block, kDpmConfigSize);
    if (status != 0) return status;
    *state = block[kDpmState];
    // config is optional but needs room for four words. The state is also the low byte of
    // config[0]: leading bytes 01 02 00 00 give state 1 and config[0] 0x201.
    if (config != nullptr)
        for (uint32_t i = 0; i < kDpmWords; ++i) config[i] = getLe32(block + 4 * i);
    return 0;
}

uint32_t AdapterDataCbx::setDpmConfig(uint8_t mode, uint8_t value) {
    if (mode > kDpmClear) return 0;
    // Only the clear mode sends value; modes 0 and 1 send 0 in its place.
    return sendDcmd(kDcmdDpmSetConfig, mode, mode == kDpmClear ? value : 0u, 0, nullptr, 0);
}

// ---- Performance mode ----

uint32_t AdapterDataCbx::getPerfMode(uint8_t* mode) {
    uint8_t byte = 0;
    const uint32_t status =
        mode != nullptr ? getU8(Block::ControllerInfo, kInfoProperties + kPropPerfMode, &byte) : kFailed;
    // This reads the controller information, not the property block that setPerfMode changes, so a
    // change not yet committed doesn't show here.
    if (status == 0) *mode = byte & kPerfModeBits;
    return status;
}

uint32_t AdapterDataCbx::setPerfMode(uint8_t mode) {
    // The block must be loaded before held() is used, because the upper six bits of the byte are
    // kept.
    const uint32_t status = loadForChange(Block::Properties);
    if (status != 0) return status;
    uint8_t& byte = held(Block::Properties)[kPropPerfMode];
    // With byte 0xF5 and mode 2 the result is 0xF4 | 2 = 0xF6. Only the low two bits of mode
    // count, so 5 is stored as 1.
    byte = static_cast<uint8_t>((byte & ~kPerfModeBits) | (mode & kPerfModeBits));
    // The byte was changed directly through held(), so the block has to be marked by hand or a
    // commit would not know of it.
    markChanged(Block::Properties);
    return 0;
}

uint32_t AdapterDataCbx::getPerfModeTuning(uint8_t mode, uint8_t* first, uint8_t* second) {
    if (first == nullptr || second == nullptr || mode >= kPerfModes) return kFailed;
    // Mode 3 gives 1536 + 48 + 6 = 1590, with the second value at 1591.
    const uint32_t at = kInfoProperties + kPropPerfTuning + 2u * mode;
    uint8_t a = 0;
    uint8_t b = 0;
    // Both bytes go into locals first, so the caller gets either the full pair or nothing.
    uint32_t status = getU8(Block::ControllerInfo, at, &a);
    if (status == 0) status = getU8(Block::ControllerInfo, at + 1, &b);
    if (status != 0) return status;
    *first = a;
    *second = b;
    return 0;
}

uint32_t AdapterDataCbx::setPerfModeTuning(uint8_t mode, uint8_t first, uint8_t second) {
    if (mode >= kPerfModes) return kFailed;
    // Here the offset is relative to the property block itself, so kInfoProperties is not added.
    const uint32_t at = kPropPerfTuning + 2u * mode;
    const uint32_t status = setU8(Block::Properties, at, first);
    // The second byte is tried only after the first was accepted, and the first failure is what
    // the caller sees.
    return status != 0 ? status : setU8(Block::Properties, at + 1, second);
}

// ---- Downgrade ----

uint32_t AdapterDataCbx::downgradeController() {
    // The command carries no data and no mailbox arguments; its status is the only result.
    return sendDcmd(kDcmdCtrlAllowDowngrade, 0, 0, 0, nullptr, 0);
}
