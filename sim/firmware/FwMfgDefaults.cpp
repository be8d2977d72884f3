// The manufacturing defaults a new configuration and a reset to defaults
// start from, and the PCI identity programmed at manufacture. The defaults
// block is read and written whole; a write changes the fields whose bytes
// differ from what the controller holds, and only when every one of them
// is a value the controller can keep. The firmware owns the block's valid
// length and the bytes it does not define: a write that changes them is
// refused, so is one whose values are out of range, and nothing changes.
#include <algorithm>
#include <cstring>
#include <string>
#include <variant>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

using C = ControllerModel;

// ---- Manufacturing defaults ----

constexpr uint32_t kMfgSize = 72;
constexpr uint32_t kMfgSasAddress = 0;  // u64
constexpr uint32_t kMfgStripCode = 10;
constexpr uint32_t kMfgAlarmEnabled = 17;
constexpr uint32_t kMfgCoercion = 18;
constexpr uint32_t kMfgSpinDownMode = 22;
constexpr uint32_t kMfgMixSasSataHdd = 25;
constexpr uint32_t kMfgPrebootCliDisabled = 38;
constexpr uint32_t kMfgBackplane = 41;
constexpr uint32_t kMfgMixSasSataSsd = 44;
constexpr uint32_t kMfgMixSsdHdd = 45;
constexpr uint32_t kMfgVdsPerArray = 51;   // 0 sixteen, 1 sixty-four
constexpr uint32_t kMfgSpinDownTime = 56;  // u16
constexpr uint32_t kMfgValidLength = 62;
constexpr uint32_t kMfgExtendedFlags = 64;    // u32
constexpr uint32_t kMfgBreakMirrorShift = 2;  // two bits of the extended flags
constexpr uint32_t kMfgBreakMirrorMask = 0x03;
constexpr uint32_t kMfgCacheErrorDetectTime = 68;
static_assert(kMfgCacheErrorDetectTime < kMfgSize);
// Bytes the block does not define: always zero.
constexpr uint32_t kMfgUndefinedBytes[] = {61, 69, 70, 71};

constexpr uint32_t kVdsPerArraySmall = 16;
constexpr uint32_t kVdsPerArrayLarge = 64;
// The widest strip a code may name before the model's range refuses it.
constexpr uint8_t kMaxStripCode = 20;

struct MfgByteAt {
    uint32_t offset;
    std::variant<uint8_t C::*, bool C::*> member;
};

constexpr MfgByteAt kMfgBytes[] = {
    {8, &C::mfgPhyPolarity},
    {9, &C::mfgBackgroundRate},
    {11, &C::mfgFlushTime},
    {12, &C::mfgWritePolicy},
    {13, &C::mfgReadPolicy},
    {14, &C::mfgCacheWhenBbuBad},
    {15, &C::mfgCachedIo},
    {16, &C::mfgSmartMode},
    {kMfgCoercion, &C::mfgCoercion},
    {19, &C::mfgZeroChannelRaid},
    {20, &C::mfgDirtyLedActivity},
    {21, &C::mfgBiosContinueOnError},
    {23, &C::mfgAllowedDeviceTypes},
    {24, &C::mfgMixInEnclosure},
    {kMfgMixSasSataHdd, &C::mixSasSataHdd},
    {26, &C::mfgSataInCluster},
    {27, &C::mfgMaxChainedEnclosures},
    {28, &C::mfgBootUtilityFlagA},
    {29, &C::mfgBootUtilityFlagB},
    {30, &C::mfgPhyPolaritySplit},
    {31, &C::mfgDirectMapping},
    {32, &C::mfgBiosEnumeratesVds},
    {33, &C::mfgRestoreHotSpare},
    {34, &C::mfgExposeEnclosures},
    {35, &C::mfgFailHistory},
    {36, &C::mfgPuncturingDisabled},
    {37, &C::mfgZeroBasedEnclosures},
    {39, &C::mfgQuadPortMap},
    {40, &C::mfgLedActivity},
    {42, &C::mfgFdeOnly},
    {43, &C::mfgLedHeader},
    {kMfgMixSasSataSsd, &C::mixSasSataSsd},
    {kMfgMixSsdHdd, &C::mixSsdHdd},
    {46, &C::mfgPostDelay},
    {47, &C::mfgCrashDump},
    {48, &C::mfgVdBbm},
    {49, &C::mfgUncertifiedHdd},
    {50, &C::mfgPrl11AsRaid10},
    {52, &C::mfgFailPdOnSmarter},
    {53, &C::mfgNonRevertibleSpares},
    {54, &C::mfgOnlineResetDisabled},
    {55, &C::mfgPowerSaving},
    {58, &C::mfgSnapVdSpace},
    {59, &C::mfgAutoSnapVdSpace},
    {60, &C::mfgViewSpace},
    {63, &C::mfgJbod},
    {kMfgCacheErrorDetectTime, &C::mfgCacheErrorDetectTime},
    {kMfgSpinDownMode, &C::mfgSpinDownMode},
    {kMfgBackplane, &C::mfgBackplane},
};

struct MfgFlagBit {
    uint8_t bit;
    bool C::*member;
};

constexpr MfgFlagBit kMfgExtendedBits[] = {
    {0, &C::mfgTerminalLogInFlash},
    {1, &C::mfgAutoEnhancedImport},
    {4, &C::mfgJoinMirrorDisabled},
    {5, &C::mfgPiEnabled},
    {6, &C::mfgPreventPiImport},
    {7, &C::mfgShieldState},
    {8, &C::mfgDriveWriteCacheForRebuild},
    {9, &C::mfgEmergencySpare},
    {10, &C::mfgEmergencyGlobalSpares},
    {11, &C::mfgEmergencyUnconfiguredGood},
    {12, &C::mfgBlockSsdWriteCacheChange},
    {13, &C::mfgHiiDisabled},
    {14, &C::mfgSmarter},
    {15, &C::mfgSsdSmarter},
};

// The extended flags the controller defines; the others stay clear.
constexpr uint32_t definedExtendedBits() {
    uint32_t bits = kMfgBreakMirrorMask << kMfgBreakMirrorShift;
    for (const MfgFlagBit& f : kMfgExtendedBits) bits |= 1u << f.bit;
    return bits;
}

// A strip size as the firmware codes it: the power of two of its 512-byte
// blocks.
uint8_t stripCode(uint32_t kb) {
    uint8_t code = 0;
    for (uint32_t blocks = kb * 2; blocks > 1; blocks >>= 1) ++code;
    return code;
}

void composeMfgDefaults(const C& c, uint8_t* out) {
    std::memset(out, 0, kMfgSize);
    for (const MfgByteAt& b : kMfgBytes) {
        if (auto m = std::get_if<uint8_t C::*>(&b.member)) out[b.offset] = c.**m;
        else out[b.offset] = c.*std::get<bool C::*>(b.member) ? 1 : 0;
    }
    putLe64(out + kMfgSasAddress, c.sasAddress);
    // The block keeps these two the other way round from the model's names.
    out[kMfgAlarmEnabled] = c.mfgAlarmDisabled ? 0 : 1;
    out[kMfgPrebootCliDisabled] = c.mfgPrebootCli ? 0 : 1;
    out[kMfgStripCode] = stripCode(c.mfgStripKb);
    out[kMfgVdsPerArray] = c.maxVdsPerArray > kVdsPerArraySmall ? 1 : 0;
    putLe16(out + kMfgSpinDownTime, c.mfgSpinDownTime);
    out[kMfgValidLength] = c.mfgValidLength;
    uint32_t extended = static_cast<uint32_t>(c.mfgBreakMirror & kMfgBreakMirrorMask) << kMfgBreakMirrorShift;
    for (const MfgFlagBit& f : kMfgExtendedBits)
        if (c.*f.member) extended |= 1u << f.bit;
    putLe32(out + kMfgExtendedFlags, extended);
}

// A byte that keeps a yes or no: 0 or 1, nothing else.
bool takeSwitch(uint8_t value, bool& to) {
    if (value > 1) return false;
    to = value == 1;
    return true;
}

// Writes into `c` every field whose bytes in `sent` differ from `held` (the
// block as `held` composes it); false when a changed byte holds what the
// field cannot keep. `limits` gives the strip sizes the controller offers.
bool applyChanged(const uint8_t* sent, const uint8_t* held, const C& limits, C& c) {
    auto changed = [&](uint32_t offset, uint32_t size = 1) {
        return std::memcmp(sent + offset, held + offset, size) != 0;
    };
    for (const MfgByteAt& b : kMfgBytes) {
        if (!changed(b.offset)) continue;
        if (auto m = std::get_if<uint8_t C::*>(&b.member)) c.** m = sent[b.offset];
        else if (!takeSwitch(sent[b.offset], c.*std::get<bool C::*>(b.member))) return false;
    }
    if (changed(kMfgSasAddress, 8)) c.sasAddress = getLe64(sent + kMfgSasAddress);
    bool on = false;
    if (changed(kMfgAlarmEnabled)) {
        if (!takeSwitch(sent[kMfgAlarmEnabled], on)) return false;
        c.mfgAlarmDisabled = !on;
    }
    if (changed(kMfgPrebootCliDisabled)) {
        if (!takeSwitch(sent[kMfgPrebootCliDisabled], on)) return false;
        c.mfgPrebootCli = !on;
    }
    if (changed(kMfgStripCode)) {
        const uint8_t code = sent[kMfgStripCode];
        if (code == 0 || code > kMaxStripCode) return false;
        const uint32_t kb = (1u << code) / 2;
        if (kb < limits.minStripKb || kb > limits.maxStripKb) return false;
        c.mfgStripKb = static_cast<uint16_t>(std::min<uint32_t>(kb, UINT16_MAX));
    }
    if (changed(kMfgVdsPerArray)) {
        if (!takeSwitch(sent[kMfgVdsPerArray], on)) return false;
        c.maxVdsPerArray = static_cast<uint8_t>(on ? kVdsPerArrayLarge : kVdsPerArraySmall);
    }
    if (changed(kMfgSpinDownTime, 2)) c.mfgSpinDownTime = getLe16(sent + kMfgSpinDownTime);
    const uint32_t extended = getLe32(sent + kMfgExtendedFlags);
    const uint32_t heldExtended = getLe32(held + kMfgExtendedFlags);
    for (const MfgFlagBit& f : kMfgExtendedBits)
        if (((extended ^ heldExtended) >> f.bit & 1) != 0) c.*f.member = (extended >> f.bit & 1) != 0;
    c.mfgBreakMirror = static_cast<uint8_t>(extended >> kMfgBreakMirrorShift & kMfgBreakMirrorMask);
    return true;
}

// What the controller owns in the block: its valid length, the bytes and
// extended flags it does not define.
bool ownBytesKept(const uint8_t* sent, const uint8_t* held) {
    if (sent[kMfgValidLength] != held[kMfgValidLength]) return false;
    for (uint32_t offset : kMfgUndefinedBytes)
        if (sent[offset] != held[offset]) return false;
    return (getLe32(sent + kMfgExtendedFlags) & ~definedExtendedBits()) == 0;
}

// ---- Manufacturing PCI identity ----

constexpr uint32_t kPciSize = 8;
constexpr uint32_t kPciSubVendorId = 0;  // u16 each
constexpr uint32_t kPciSubDeviceId = 2;
constexpr uint32_t kPciVendorId = 4;
constexpr uint32_t kPciDeviceId = 6;
static_assert(kPciDeviceId + 2 == kPciSize);

template <uint32_t N>
void reply(FwRequest& r, const uint8_t (&block)[N]) {
    std::memcpy(r.data, block, std::min(r.length, N));
}

uint8_t readMfgDefaults(FwRequest& r) {
    uint8_t block[kMfgSize];
    composeMfgDefaults(r.controller, block);
    reply(r, block);
    return kFwOk;
}

uint8_t writeMfgDefaults(FwRequest& r) {
    uint8_t held[kMfgSize];
    composeMfgDefaults(r.controller, held);
    if (!ownBytesKept(r.data, held)) return kFwInvalidArgs;
    if (std::memcmp(r.data, held, kMfgSize) == 0) return kFwOk;
    // Tried on a fresh controller first, whose every other field is valid:
    // a value outside a field's declared range refuses the whole block.
    C probe = newEntity<C>();
    std::string why;
    if (!applyChanged(r.data, held, r.controller, probe) || !SimEntityKinds::valid(probe, why))
        return kFwInvalidArgs;
    applyChanged(r.data, held, r.controller, r.controller);
    FwEventLog::log(r.controller, SettingEvent::kMfgDefaultsChanged, EventClass::Info,
                    EventLocale::kController, "Manufacturing defaults changed");
    r.changed = true;
    return kFwOk;
}

uint8_t readMfgPciData(FwRequest& r) {
    const C& c = r.controller;
    uint8_t block[kPciSize] = {};
    putLe16(block + kPciSubVendorId, c.subVendorId);
    putLe16(block + kPciSubDeviceId, c.subDeviceId);
    putLe16(block + kPciVendorId, c.vendorId);
    putLe16(block + kPciDeviceId, c.deviceId);
    reply(r, block);
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetMfgPciData, readMfgPciData},
    {kDcmdCtrlGetMfgDefaults, readMfgDefaults},
    {kDcmdCtrlSetMfgDefaults, writeMfgDefaults, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
