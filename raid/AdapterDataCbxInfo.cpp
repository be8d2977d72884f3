// The controller information, the manufacturing defaults and the OEM id:
// what the controller can do, its limits per RAID level, the defaults of a
// new virtual drive, its versions, and the checks of firmware and program
// levels that run before every command.
#include "raid/AdapterDataCbx.h"
#include "raid/CbxListFormats.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"

namespace {

using Block = AdapterDataCbx::Block;
// The getters below name one of these two blocks and an offset or bit in it. A return of 0 is
// success; a failed read's status is passed on, except where a getter returns the flag itself.
constexpr Block kInfo = Block::ControllerInfo;
constexpr Block kMfg = Block::MfgDefaults;

// Offsets in the controller information.
constexpr uint32_t kInfoSize = cbxctrlinfo::kLength;
constexpr uint32_t kInfoImageTable = cbxctrlinfo::kImageTable;
constexpr uint32_t kImageSlots = cbxctrlinfo::kImageSlots;
constexpr uint32_t kImageEntrySize = cbxctrlinfo::kImageEntrySize;
constexpr uint32_t kImageVersion = cbxctrlinfo::kImageVersion;
constexpr uint32_t kInfoMaxSpans = cbxctrlinfo::kMaxSpans;
constexpr uint32_t kInfoMaxVds = cbxctrlinfo::kMaxLds;
constexpr uint32_t kInfoProductName = cbxctrlinfo::kProductName;
constexpr uint32_t kProductNameSize = cbxctrlinfo::kProductNameSize;
constexpr uint32_t kInfoHardware = cbxctrlinfo::kHardwarePresent;
constexpr uint32_t kInfoRaidLevels = cbxctrlinfo::kRaidLevels;
constexpr uint32_t kInfoAdapterOps = cbxctrlinfo::kAdapterOperations;
constexpr uint32_t kInfoVdOps = cbxctrlinfo::kVdOperations;
constexpr uint32_t kInfoMinStrip = cbxctrlinfo::kMinStripSizeExponent;
constexpr uint32_t kInfoMaxStrip = cbxctrlinfo::kMaxStripSizeExponent;
constexpr uint32_t kInfoPdOps = cbxctrlinfo::kPdOperations;
constexpr uint32_t kInfoDriveMixing = cbxctrlinfo::kDriveSupport;
constexpr uint32_t kInfoEccBucketCount = cbxctrlinfo::kEccBucketCount;
constexpr uint32_t kInfoSecurityStatus = cbxctrlinfo::kStatusFlags;
// Two 16-bit levels side by side, 1532 + 2 = 1534. The two compatibility checks read one each.
constexpr uint32_t kInfoForwardLevel = 1532;
constexpr uint32_t kInfoBackwardLevel = 1534;
constexpr uint32_t kInfoPackageVersion = cbxctrlinfo::kPackageVersion;
constexpr uint32_t kPackageVersionSize = cbxctrlinfo::kPackageVersionSize;
constexpr uint32_t kInfoWord1926 = 1926;
constexpr uint32_t kInfoVdsPerArray = cbxctrlinfo::kMaxLdsPerArray;
constexpr uint32_t kInfoByte1929 = 1929;
constexpr uint32_t kInfoKeyMode = 1930;
constexpr uint32_t kInfoMaxSscd = cbxctrlinfo::kMaxSscdSizeGb;
constexpr uint32_t kInfoCurrentSscd = cbxctrlinfo::kCurrentSscdSizeGb;
constexpr uint32_t kInfoAdapterOps2 = cbxctrlinfo::kAdapterOperations2;
constexpr uint32_t kInfoRocTemperature = cbxctrlinfo::kRocTemperature;
constexpr uint32_t kInfoBoardTemperature = cbxctrlinfo::kControllerTemperature;
constexpr uint32_t kInfoWord1996 = 1996;
// Each assert keeps one field from running into the next one used here, so a changed length in the
// shared layout stops the build instead of giving text mixed with a neighbour's bytes.
static_assert(kInfoImageTable + kImageSlots * kImageEntrySize <= kInfoMaxSpans);
static_assert(kInfoProductName + kProductNameSize <= kInfoHardware);
static_assert(kInfoPackageVersion + kPackageVersionSize <= kInfoWord1926);
// This also covers the drive-count limit words: the last of them is at 1906 and ends at 1908, well
// below 1998.
static_assert(kInfoWord1996 + 2 <= kInfoSize);

// Bits of the information's flag words.
constexpr unsigned kSpanningBit = 8;  // of the adapter operations
constexpr unsigned kAllowedOpsBit = 22;
constexpr unsigned kKeyAssignedBit = 1;  // of the security status
// Means something only together with the assigned bit; getSecurityKeyState combines the two.
constexpr unsigned kKeyFailedBit = 2;
constexpr unsigned kRebootRequiredBit = 6;

// Offsets in the manufacturing defaults.
constexpr uint32_t kMfgSize = cbxmfgdefaults::kLength;
constexpr uint32_t kMfgStripSize = cbxmfgdefaults::kStripSizeExponent;
constexpr uint32_t kMfgWritePolicy = cbxmfgdefaults::kWritePolicy;
constexpr uint32_t kMfgReadPolicy = cbxmfgdefaults::kReadPolicy;
constexpr uint32_t kMfgCacheWhenBbuBad = cbxmfgdefaults::kCacheWhenBbuBad;
constexpr uint32_t kMfgCachedIo = cbxmfgdefaults::kCachedIo;
constexpr uint32_t kMfgUncertifiedHdd = cbxmfgdefaults::kUncertifiedHddPolicy;
constexpr uint32_t kMfgPrl11AsRaid10 = cbxmfgdefaults::kTreatR1eAsR10;
constexpr uint32_t kMfgPowerSaving = cbxmfgdefaults::kPowerSavingOptions;
constexpr uint32_t kMfgExtendedFlags = cbxmfgdefaults::kExtendedFlags;
// The bit is set when joining is disabled, so getJoinMirrorAllowed has to turn it round.
constexpr unsigned kJoinMirrorDisabledBit = 4;
static_assert(kMfgExtendedFlags + 4 <= kMfgSize);

// The OEM reply: the id is its first byte.
constexpr uint32_t kOemReplySize = 24;
// Only this one byte of the 24 is used, so an id lies between 0 and 255 although it is handed out
// as 32 bits.
constexpr uint32_t kOemId = 0;
// OEMs whose controllers follow rules of their own.
constexpr uint32_t kOemDualParityMin4 = 2;
constexpr uint32_t kOemDiskCacheOffA = 7;
constexpr uint32_t kOemDiskCacheOffB = 9;
// Replaces the firmware's minimum for RAID 6 and RAID 60, for the one OEM named above; for RAID 60
// it counts per span.
constexpr uint8_t kDualParityMinDrives = 4;
constexpr uint8_t kDiskCacheOff = 2;

constexpr uint32_t kCfgAllowedOpsSize = 4;
// The program's own compatibility level in both directions.
constexpr uint16_t kAppCompatibilityLevel = 0;

// RAID level codes.
constexpr uint8_t kRaid0 = 0;
constexpr uint8_t kRaid1 = 1;
constexpr uint8_t kRaid5 = 5;
constexpr uint8_t kRaid6 = 6;
constexpr uint8_t kRaid10 = 32;
constexpr uint8_t kRaid50 = 33;
constexpr uint8_t kRaid60 = 34;
constexpr uint8_t kPrl11 = 35;
// Marks a level without a spanned form in kLevelBits. It must stay different from every real level
// code.
constexpr uint8_t kNoLevel = 255;

// Each level's drive-count limit word: the maximum in bits 4 to 15; the
// minimum in bits 0 to 3, or per span in bits 1 to 3 for a spanned level,
// whose maximum counts all spans. With PRL 11 supported, RAID 1 and RAID 10
// take their maximum from the PRL 11 words.
struct LevelLimit {
    uint8_t level;
    // Both words are byte offsets into the controller information, not the limits themselves, so 0
    // is free to mean that there is no second word.
    uint32_t word;
    uint32_t prl11Word;  // 0: none
    bool spanned;
};

// For RAID 5 a word of 0x0203 gives a minimum of 3 and a maximum of 0x20, which is 32. For RAID 50
// a word of 0x1006 gives a minimum of 3 per span, from bits 1 to 3, and a maximum of 0x100, 256
// drives over all spans; with 8 spans that is 32 per span.
constexpr LevelLimit kLevelLimits[] = {
    {kRaid0, 1888, 0, false}, {kRaid1, 1890, 1904, false}, {kRaid5, 1892, 0, false}, {kRaid6, 1896, 0, false},
    {kPrl11, 1904, 0, false}, {kRaid10, 1898, 1906, true}, {kRaid50, 1900, 0, true}, {kRaid60, 1902, 0, true},
};

// The pointer goes into the constant table, so it stays valid and is not to be freed. Null means
// an unknown level: the drive-count getters fail on it, and isSpannedRaidLevel answers false.
const LevelLimit* levelLimit(uint8_t level) {
    for (const LevelLimit& l : kLevelLimits)
        if (l.level == level) return &l;
    return nullptr;
}

// The RAID-level bits and the levels they offer, plain and spanned.
struct LevelBit {
    // Bit number in the information's RAID-level word, not a mask.
    unsigned bit;
    uint8_t level;
    // Offered only when the adapter operations also have the spanning bit; kNoLevel when there is
    // no such level.
    uint8_t spanned;
};

// The order here is the order of the list the caller gets. PRL 11 has no row: its bits, 10 and 11,
// are read by getPrl11Supported, so it never shows up in the list of supported levels.
constexpr LevelBit kLevelBits[] = {
    {0, kRaid0, kNoLevel},
    {1, kRaid1, kRaid10},
    {2, kRaid5, kRaid50},
    {4, kRaid6, kRaid60},
};

// Factory policy codes as the codes of a new virtual drive.
constexpr uint8_t kWritePolicyOf[] = {1, 0, 2};  // through, back, adaptive
// The index is the factory code and the entry is the code handed out: factory 0, none, becomes 2,
// and factory 1, ahead, becomes 0. The getters take their range check from the table's length, so
// a new code needs only a new last entry.
constexpr uint8_t kReadPolicyOf[] = {2, 0, 1};   // none, ahead, adaptive
// The choices offered to the caller, already in the codes of a virtual drive. Adaptive write, code
// 2, is not among them, though getDefaultWritePolicy can return it.
constexpr uint8_t kWritePolicies[] = {1, 0};
constexpr uint8_t kReadPolicies[] = {2, 0, 1};
constexpr uint8_t kIoPolicies[] = {1, 0};

// Gives exactly 0 or 1, so results can be combined with bitwise operators. The bit must be below
// 32, since a wider shift is undefined.
uint8_t bitOf(uint32_t word, unsigned bit) { return static_cast<uint8_t>((word >> bit) & 1u); }

// A new list of `values`, or null.
template <size_t N>
ArrayList<unsigned char>* newList(const uint8_t (&values)[N]) {
    auto* list = vxNew<ArrayList<unsigned char>>();
    if (list == nullptr) return nullptr;
    for (uint8_t v : values) list->add(v);
    return list;
}

// The output is written only once a list exists, so on failure the caller's pointer keeps its old
// value. Nothing here keeps the list afterwards: it belongs to the caller.
template <size_t N>
uint32_t giveList(const uint8_t (&values)[N], ArrayList<unsigned char>** out) {
    if (out == nullptr) return kFailed;
    ArrayList<unsigned char>* list = newList(values);
    if (list == nullptr) return kFailed;
    *out = list;
    return 0;
}

// The text of a fixed-size field: up to its terminator, never beyond the
// field.
constexpr uint32_t kLongestText = kPackageVersionSize;
// takeText copies into a buffer of kLongestText characters plus a terminator. A new field passed
// to it needs its size covered here too, or the copy could run past the buffer.
static_assert(kProductNameSize <= kLongestText && kImageEntrySize - kImageVersion <= kLongestText);

// The output must not be null; both callers check that first.
void takeText(const uint8_t* field, uint32_t size, string* out) {
    char text[kLongestText + 1];
    // When the field has no terminator, find returns its end and the length is the whole size. A
    // field of 16 bytes holding ABC and a zero gives 3; one filled to the last byte gives 16,
    // which still leaves room for the terminator added below.
    const uint32_t length = static_cast<uint32_t>(std::find(field, field + size, 0) - field);
    std::memcpy(text, field, length);
    text[length] = '\0';
    *out = text;
}

}  // namespace

uint32_t AdapterDataCbx::getOemId(uint32_t* oemId) {
    if (oemId == nullptr) return kFailed;
    uint8_t reply[kOemReplySize] = {};
    // The id is not kept: every call sends the command again. A caller in a loop should ask once
    // and remember the answer.
    const uint32_t status = sendDcmd(kDcmdCtrlGetOemInfo, 0, 0, 0, reply, sizeof reply);
    if (status == 0) *oemId = reply[kOemId];
    return status;
}

uint32_t AdapterDataCbx::checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                     uint16_t* appLevel) {
    if (updateNeeded == nullptr || fwLevel == nullptr || appLevel == nullptr) return kFailed;
    uint16_t level = 0;
    // The program's own level is 0, so any firmware level from 1 up reports that an update is
    // needed. The three outputs are written only after a good read.
    const uint32_t status = getU16(kInfo, kInfoForwardLevel, &level);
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
    // The level is still read although the verdict is fixed, so the caller gets the real number,
    // and a block that cannot be read still fails the check.
    const uint32_t status = getU16(kInfo, kInfoBackwardLevel, &level);
    if (status != 0) return status;
    *fwLevel = level;
    *appLevel = kAppCompatibilityLevel;
    *updateNeeded = 0;
    return 0;
}

// ---- Versions and names ----

uint32_t AdapterDataCbx::imageVersion(const char* name, uint32_t compared, string* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = load(kInfo);
    if (status != 0) return status;
    const uint8_t* info = held(kInfo);
    // The table has room for eight: a count beyond that is not believed.
    const uint32_t count = cbxctrlinfo::imageCount(info);
    // If no entry matches, the loop ends in a failure and the output string is left as it was.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = cbxctrlinfo::imageEntry(info, i);
        // Compares only the leading bytes and no terminator, so a longer name with the same start
        // matches too, and the first such entry wins. The count passed must not exceed the length
        // of the name given.
        if (std::memcmp(entry, name, compared) == 0) {
            // The version may use the rest of the entry; the size passed keeps an unterminated one
            // from running into the next entry.
            takeText(entry + kImageVersion, kImageEntrySize - kImageVersion, out);
            return 0;
        }
    }
    return kFailed;
}

// The caller answers for the range: offset plus size has to lie inside the block, and size may not
// exceed kLongestText. The asserts near the top hold this for the fields in use.
uint32_t AdapterDataCbx::infoText(uint32_t offset, uint32_t size, string* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = load(kInfo);
    if (status == 0) takeText(held(kInfo) + offset, size, out);
    return status;
}

uint32_t AdapterDataCbx::getFirmwareVersion(string* out) { return imageVersion("APP", 3, out); }
uint32_t AdapterDataCbx::getBiosVersion(string* out) { return imageVersion("BIOS", 4, out); }
uint32_t AdapterDataCbx::getBootBlockVersion(string* out) { return imageVersion("BTBL", 4, out); }
uint32_t AdapterDataCbx::getProductName(string* out) {
    return infoText(kInfoProductName, kProductNameSize, out);
}
uint32_t AdapterDataCbx::getPackageVersion(string* out) {
    return infoText(kInfoPackageVersion, kPackageVersionSize, out);
}

// ---- RAID levels and their limits ----

uint32_t AdapterDataCbx::getSupportedRaidLevels(ArrayList<unsigned char>** out) {
    if (out == nullptr) return kFailed;
    uint32_t levels = 0;
    uint32_t ops = 0;
    // Both words are read before the list is created, so a failed read has nothing to free.
    uint32_t status = getU32(kInfo, kInfoRaidLevels, &levels);
    if (status == 0) status = getU32(kInfo, kInfoAdapterOps, &ops);
    if (status != 0) return status;
    auto* list = vxNew<ArrayList<unsigned char>>();
    if (list == nullptr) return kFailed;
    for (const LevelBit& l : kLevelBits)
        if (bitOf(levels, l.bit)) list->add(l.level);
    // Spanned levels follow all the plain ones. With bits 1 and 2 set and spanning supported the
    // list is 1, 5, 32, 33; without spanning it is 1, 5.
    if (bitOf(ops, kSpanningBit)) {
        for (const LevelBit& l : kLevelBits)
            if (bitOf(levels, l.bit) && l.spanned != kNoLevel) list->add(l.spanned);
    }
    *out = list;
    return 0;
}

// An unknown level counts as not spanned, so both span-count getters answer 1 for it instead of
// failing.
bool AdapterDataCbx::isSpannedRaidLevel(uint8_t level) {
    const LevelLimit* limit = levelLimit(level);
    return limit != nullptr && limit->spanned;
}

uint32_t AdapterDataCbx::getMinPdCount(uint8_t* out, uint8_t level) {
    const LevelLimit* limit = levelLimit(level);
    if (out == nullptr || limit == nullptr) return kFailed;
    uint16_t word = 0;
    const uint32_t status = getU16(kInfo, limit->word, &word);
    if (status != 0) return status;
    // For a spanned level bit 0 is not part of the number and is shifted out: a low digit of 6
    // means 3 drives per span. For a plain level the same 6 means 6 drives.
    uint8_t min = static_cast<uint8_t>(limit->spanned ? (word >> 1) & 0x07 : word & 0x0F);
    uint32_t oemId = 0;
    // The OEM is asked only for the two dual-parity levels, which spares the others a command. A
    // failed query is not an error here: the firmware's minimum then stands.
    if ((level == kRaid6 || level == kRaid60) && getOemId(&oemId) == 0 && oemId == kOemDualParityMin4)
        min = kDualParityMinDrives;
    *out = min;
    return 0;
}

// A maximum beyond what the output holds is given as the most it holds.
uint32_t AdapterDataCbx::getMaxPdCount(uint8_t* out, uint8_t level) {
    const LevelLimit* limit = levelLimit(level);
    if (out == nullptr || limit == nullptr) return kFailed;
    uint32_t offset = limit->word;
    // Only RAID 1 and RAID 10 have a second word. The switch concerns the maximum alone;
    // getMinPdCount keeps to the first word.
    if (limit->prl11Word != 0) {
        uint8_t prl11 = 0;
        const uint32_t status = getPrl11Supported(&prl11);
        if (status != 0) return status;
        if (prl11 != 0) offset = limit->prl11Word;
    }
    uint16_t word = 0;
    uint32_t status = getU16(kInfo, offset, &word);
    if (status != 0) return status;
    uint32_t max = word >> 4;
    // The word counts the drives of all spans, while the answer is per span, rounded down: 256
    // drives over 8 spans give 32. This must come before the cut to 255, or 256 would first become
    // 255 and give 31.
    if (limit->spanned) {
        uint8_t spans = 0;
        status = getU8(kInfo, kInfoMaxSpans, &spans);
        if (status != 0) return status;
        // A controller that reports no spans has no maximum per span.
        if (spans == 0) return kFailed;
        max /= spans;
    }
    *out = static_cast<uint8_t>(std::min<uint32_t>(max, UINT8_MAX));
    return 0;
}

uint32_t AdapterDataCbx::getMinSpanCount(uint8_t* out, uint8_t level) {
    if (out == nullptr) return kFailed;
    *out = isSpannedRaidLevel(level) ? 2 : 1;
    return 0;
}

uint32_t AdapterDataCbx::getMaxSpanCount(uint8_t* out, uint8_t level) {
    if (out == nullptr) return kFailed;
    // Here a span count of 0 from the controller is passed on as it is, whereas getMaxPdCount
    // fails on it.
    if (isSpannedRaidLevel(level)) return getU8(kInfo, kInfoMaxSpans, out);
    *out = 1;
    return 0;
}

uint32_t AdapterDataCbx::getMaxVdCount(uint8_t* out) { return getU8(kInfo, kInfoMaxVds, out); }

// 0 stands for sixteen.
uint32_t AdapterDataCbx::getMaxVdsPerArray(uint8_t* out) {
    const uint32_t status = getU8(kInfo, kInfoVdsPerArray, out);
    if (status == 0 && *out == 0) *out = 16;
    return status;
}

// 0 stands for the byte before it, the most virtual drives per array.
uint32_t AdapterDataCbx::getInfoByte1929(uint8_t* out) {
    const uint32_t status = getU8(kInfo, kInfoByte1929, out);
    // Reads the neighbouring byte directly and not through getMaxVdsPerArray, so when both bytes
    // are 0 the answer is 0 and not 16.
    if (status == 0 && *out == 0) return getU8(kInfo, kInfoVdsPerArray, out);
    return status;
}

// SRL 3 is never offered, whatever the controller says; span slicing always is.
uint32_t AdapterDataCbx::getSrl3Supported(uint8_t* out) {
    // The answer is fixed and no block is read, so this succeeds even when the controller
    // information cannot be loaded.
    if (out == nullptr) return kFailed;
    *out = 0;
    return 0;
}

uint32_t AdapterDataCbx::getSpanSlicingSupported(uint8_t* out) {
    if (out == nullptr) return kFailed;
    *out = 1;
    return 0;
}

// Plain or spanned.
uint32_t AdapterDataCbx::getPrl11Supported(uint8_t* out) {
    uint32_t levels = 0;
    // A null output becomes a failed status, which also keeps the store below from running.
    // Several getters further down use the same form.
    const uint32_t status = out != nullptr ? getU32(kInfo, kInfoRaidLevels, &levels) : kFailed;
    if (status == 0) *out = bitOf(levels, 10) | bitOf(levels, 11);
    return status;
}

// ---- Strip sizes ----

uint32_t AdapterDataCbx::getMinStripSize(uint8_t* out) { return getU8(kInfo, kInfoMinStrip, out); }
uint32_t AdapterDataCbx::getMaxStripSize(uint8_t* out) { return getU8(kInfo, kInfoMaxStrip, out); }

uint32_t AdapterDataCbx::getSupportedStripSizes(ArrayList<unsigned char>** out) {
    if (out == nullptr) return kFailed;
    uint8_t min = 0;
    uint8_t max = 0;
    uint32_t status = getU8(kInfo, kInfoMinStrip, &min);
    if (status == 0) status = getU8(kInfo, kInfoMaxStrip, &max);
    if (status != 0) return status;
    auto* list = vxNew<ArrayList<unsigned char>>();
    if (list == nullptr) return kFailed;
    // The counter is wider than the codes on purpose: with a maximum of 255 an 8-bit counter would
    // wrap to 0 and the loop would never end. A minimum of 3 and a maximum of 7 give five codes; a
    // minimum above the maximum gives an empty list and still succeeds.
    for (unsigned code = min; code <= max; ++code) {
        if (!list->add(static_cast<unsigned char>(code))) {
            // The half-filled list has not been handed out yet, so it must be freed here.
            vxDelete(list);
            return kFailed;
        }
    }
    *out = list;
    return 0;
}

// ---- Policies of a new virtual drive ----

uint32_t AdapterDataCbx::getSupportedWritePolicies(ArrayList<unsigned char>** out) {
    // The three policy lists are fixed in the program; the controller is not asked what it
    // supports.
    return giveList(kWritePolicies, out);
}
uint32_t AdapterDataCbx::getSupportedReadPolicies(ArrayList<unsigned char>** out) {
    return giveList(kReadPolicies, out);
}
uint32_t AdapterDataCbx::getSupportedIoPolicies(ArrayList<unsigned char>** out) {
    return giveList(kIoPolicies, out);
}

uint32_t AdapterDataCbx::getDefaultWritePolicy(uint8_t* out) {
    uint8_t code = 0;
    const uint32_t status = out != nullptr ? getU8(kMfg, kMfgWritePolicy, &code) : kFailed;
    if (status != 0) return status;
    // Factory codes 0, 1 and 2 become 1, 0 and 2. A code of 3 or more fails and leaves the output
    // alone, unlike the read policy below.
    if (code >= std::size(kWritePolicyOf)) return kFailed;
    *out = kWritePolicyOf[code];
    return 0;
}

// An unknown code fails, and is handed out as it is.
uint32_t AdapterDataCbx::getDefaultReadPolicy(uint8_t* out) {
    uint8_t code = 0;
    const uint32_t status = out != nullptr ? getU8(kMfg, kMfgReadPolicy, &code) : kFailed;
    if (status != 0) return status;
    if (code >= std::size(kReadPolicyOf)) {
        *out = code;
        return kFailed;
    }
    *out = kReadPolicyOf[code];
    return 0;
}

uint32_t AdapterDataCbx::getDefaultIoPolicy(uint8_t* out) {
    const uint32_t status = getU8(kMfg, kMfgCachedIo, out);
    // The stored flag and the policy code run opposite ways: a stored 1 gives 0, and anything
    // else, 0 or an unexpected 2, gives 1.
    if (status == 0) *out = *out == 1 ? 0 : 1;
    return status;
}

uint32_t AdapterDataCbx::getDefaultCacheWhenBbuBad(uint8_t* out) {
    uint8_t value = 0;
    const uint32_t status = out != nullptr ? getU8(kMfg, kMfgCacheWhenBbuBad, &value) : kFailed;
    if (status != 0) return status;
    // A value other than 0 or 1 is refused, not rounded to 1 as getTreatSingleSpanR1eAsR10 does.
    if (value > 1) return kFailed;
    *out = value;
    return 0;
}

uint32_t AdapterDataCbx::getDefaultStripeSize(uint8_t* out) { return getU8(kMfg, kMfgStripSize, out); }

uint32_t AdapterDataCbx::getDefaultDiskCachePolicy(uint8_t* out) {
    if (out == nullptr) return kFailed;
    uint32_t oemId = 0;
    // The answer rests on the OEM id alone, so a failed query fails the call, unlike in
    // getMinPdCount, where the firmware's number remains to fall back on.
    const uint32_t status = getOemId(&oemId);
    if (status != 0) return status;
    *out = oemId == kOemDiskCacheOffA || oemId == kOemDiskCacheOffB ? kDiskCacheOff : 0;
    return 0;
}

uint32_t AdapterDataCbx::getUncertifiedHddPolicy(uint8_t* out) {
    return getU8(kMfg, kMfgUncertifiedHdd, out);
}

uint32_t AdapterDataCbx::getTreatSingleSpanR1eAsR10(uint8_t* out) {
    const uint32_t status = getU8(kMfg, kMfgPrl11AsRaid10, out);
    if (status == 0) *out = *out != 0 ? 1 : 0;
    return status;
}

uint32_t AdapterDataCbx::getPowerSavingOptions(uint8_t* out) { return getU8(kMfg, kMfgPowerSaving, out); }

uint32_t AdapterDataCbx::getJoinMirrorAllowed(uint8_t* out) {
    const uint32_t status = getBit(kMfg, kMfgExtendedFlags, kJoinMirrorDisabledBit, out);
    // Turns the disabled bit into an allowed flag, 1 into 0 and 0 into 1. It runs only after a
    // good read, when the output holds the bit.
    if (status == 0) *out ^= 1;
    return status;
}

// ---- Capabilities ----

// One line each, so that the flags read as the table of offsets and bits
// they are.
// clang-format off
uint32_t AdapterDataCbx::getDiskCachePolicySupported(uint8_t* out) { return getBit(kInfo, kInfoVdOps, 4, out); }
uint32_t AdapterDataCbx::getSsdHddMixInVdAllowed(uint8_t* out) { return getBit(kInfo, kInfoDriveMixing, 6, out); }
uint32_t AdapterDataCbx::getSasSataSsdMixInVdAllowed(uint8_t* out) { return getBit(kInfo, kInfoDriveMixing, 5, out); }
uint32_t AdapterDataCbx::getSasSataHddMixInVdAllowed(uint8_t* out) { return getBit(kInfo, kInfoDriveMixing, 3, out); }
// The only flag here with a 16-bit output; the other getBit lines fill a byte.
uint32_t AdapterDataCbx::getRevertibleHspSupported(uint16_t* out) { return getBit(kInfo, kInfoAdapterOps, 10, out); }
uint32_t AdapterDataCbx::getPhyErrorCountersExtSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 27, out); }
uint32_t AdapterDataCbx::getMultipathSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 18, out); }
// cfgAllowedOpBit asks this before it sends its command.
uint32_t AdapterDataCbx::getAllowedOpsSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, kAllowedOpsBit, out); }
uint32_t AdapterDataCbx::getImportAllForeignSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 20, out); }
uint32_t AdapterDataCbx::getConnectorNameSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 21, out); }
uint32_t AdapterDataCbx::getAdapterOpsBit24(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 24, out); }
uint32_t AdapterDataCbx::getSecuritySupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 26, out); }
uint32_t AdapterDataCbx::getOceWithoutDrivesSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 28, out); }
uint32_t AdapterDataCbx::getEkmSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, 29, out); }
uint32_t AdapterDataCbx::getSnapshotSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps, cbxctrlinfo::kSnapshotsBit, out); }
uint32_t AdapterDataCbx::getSpinDownSupported(uint8_t* out) { return getBit(kInfo, kInfoPdOps, 8, out); }
uint32_t AdapterDataCbx::getPdSpinUpSupported(uint8_t* out) { return getBit(kInfo, kInfoPdOps, 9, out); }
uint32_t AdapterDataCbx::getPdTemperatureSupported(uint8_t* out) { return getBit(kInfo, kInfoPdOps, 11, out); }
uint32_t AdapterDataCbx::getLdBbmSupported(uint8_t* out) { return getBit(kInfo, kInfoVdOps, 9, out); }
uint32_t AdapterDataCbx::getLdPowerSaveSupported(uint8_t* out) { return getBit(kInfo, kInfoVdOps, 12, out); }
uint32_t AdapterDataCbx::getPowerSaveMaxNoCacheSupported(uint8_t* out) { return getBit(kInfo, kInfoVdOps, 13, out); }
uint32_t AdapterDataCbx::getLdMirrorSupported(uint8_t* out) { return getBit(kInfo, kInfoVdOps, 14, out); }
uint32_t AdapterDataCbx::getSscWriteBackSupported(uint8_t* out) { return getBit(kInfo, kInfoVdOps, 15, out); }
uint32_t AdapterDataCbx::getSscAssociationSupported(uint8_t* out) { return getBit(kInfo, kInfoVdOps, 16, out); }
// This flag and the next sit in the RAID-level word, not with the other SSC flags in the
// virtual-drive operations.
uint32_t AdapterDataCbx::getSscRaid5Supported(uint8_t* out) { return getBit(kInfo, kInfoRaidLevels, 14, out); }
uint32_t AdapterDataCbx::getRaidLevelBit15(uint8_t* out) { return getBit(kInfo, kInfoRaidLevels, 15, out); }
uint32_t AdapterDataCbx::getPiSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps2, 0, out); }
uint32_t AdapterDataCbx::getBlockSsdWriteCacheChange(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps2, 6, out); }
uint32_t AdapterDataCbx::getBgOpSuspendResumeAllowed(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps2, 7, out); }
uint32_t AdapterDataCbx::getEmergencySpareSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps2, 8, out); }
uint32_t AdapterDataCbx::getLogicalSectorSizeSupported(uint8_t* out) { return getBit(kInfo, kInfoAdapterOps2, 17, out); }
uint32_t AdapterDataCbx::getMaxSscdSize(uint16_t* out) { return getU16(kInfo, kInfoMaxSscd, out); }
uint32_t AdapterDataCbx::getCurrentSscdSize(uint16_t* out) { return getU16(kInfo, kInfoCurrentSscd, out); }
uint32_t AdapterDataCbx::getAlarmPresent(uint8_t* out) { return getBit(kInfo, kInfoHardware, 1, out); }
uint32_t AdapterDataCbx::getMemoryPresent(uint8_t* out) { return getBit(kInfo, kInfoHardware, 4, out); }
uint32_t AdapterDataCbx::getEccBucketCount(uint16_t* out) { return getU16(kInfo, kInfoEccBucketCount, out); }
uint32_t AdapterDataCbx::getInfoWord1926(uint16_t* out) { return getU16(kInfo, kInfoWord1926, out); }
uint32_t AdapterDataCbx::getSecurityKeyAssigned(uint8_t* out) { return getBit(kInfo, kInfoSecurityStatus, kKeyAssignedBit, out); }
uint32_t AdapterDataCbx::getSecurityKeyFailed(uint8_t* out) { return getBit(kInfo, kInfoSecurityStatus, kKeyFailedBit, out); }
uint32_t AdapterDataCbx::getSecurityStatusBit9(uint8_t* out) { return getBit(kInfo, kInfoSecurityStatus, 9, out); }
uint32_t AdapterDataCbx::getKeyManagementMode(uint8_t* out) { return getU8(kInfo, kInfoKeyMode, out); }
// clang-format on

// These four answer the flag itself; a failed read leaves it 0.
bool AdapterDataCbx::getRealTimeSchedulingSupported() {
    uint8_t flag = 0;
    // The status is dropped, so the caller cannot tell a flag that is off from one that could not
    // be read.
    getBit(kInfo, kInfoAdapterOps2, 15, &flag);
    return flag != 0;
}

bool AdapterDataCbx::getBbuCapabilityFlag() {
    uint8_t flag = 0;
    getBit(kInfo, kInfoHardware, 0, &flag);
    return flag != 0;
}

bool AdapterDataCbx::getAdapterOps2Bit18() {
    uint8_t flag = 0;
    getBit(kInfo, kInfoAdapterOps2, 18, &flag);
    return flag != 0;
}

uint8_t AdapterDataCbx::getSecurityStatusBit10() {
    uint8_t flag = 0;
    getBit(kInfo, kInfoSecurityStatus, 10, &flag);
    return flag;
}

uint32_t AdapterDataCbx::getQuickstackSupported(uint8_t* out) {
    uint16_t size = 0;
    const uint32_t status = out != nullptr ? getU16(kInfo, kInfoMaxSscd, &size) : kFailed;
    // There is no flag of its own for this: any maximum SSCD size above 0 counts as support.
    if (status == 0) *out = size > 0 ? 1 : 0;
    return status;
}

// 0 stands for sixteen.
uint32_t AdapterDataCbx::getInfoWord1996(uint16_t* out) {
    const uint32_t status = getU16(kInfo, kInfoWord1996, out);
    if (status == 0 && *out == 0) *out = 16;
    return status;
}

// ---- Temperatures ----

uint32_t AdapterDataCbx::infoTemperature(unsigned sensorBit, uint32_t offset, uint8_t* present,
                                         uint8_t* degrees) {
    // Both values go into locals first, so the caller gets both or neither. The degrees are
    // written even when the sensor bit is 0, so present has to be looked at before the number is
    // used.
    if (present == nullptr || degrees == nullptr) return kFailed;
    uint8_t sensor = 0;
    uint8_t value = 0;
    uint32_t status = getBit(kInfo, kInfoHardware, sensorBit, &sensor);
    if (status == 0) status = getU8(kInfo, offset, &value);
    if (status != 0) return status;
    *present = sensor;
    *degrees = value;
    return 0;
}

uint32_t AdapterDataCbx::getControllerTemperature(uint8_t* present, uint8_t* degrees) {
    // The sensors have their own bits in the hardware word, 11 for the board and 10 for the ROC.
    return infoTemperature(11, kInfoBoardTemperature, present, degrees);
}

uint32_t AdapterDataCbx::getRocTemperature(uint8_t* present, uint8_t* degrees) {
    return infoTemperature(10, kInfoRocTemperature, present, degrees);
}

// ---- Security state ----

uint32_t AdapterDataCbx::getSecurityKeyState(uint8_t* out) {
    uint32_t word = 0;
    const uint32_t status = out != nullptr ? getU32(kInfo, kInfoSecurityStatus, &word) : kFailed;
    // The answer is 0 only for a key that is assigned and has not failed. A status word of 2 gives
    // 0; 6, assigned and failed, gives 1; and 0 or 4, no key assigned, gives 1. Both bits come
    // from one read, so they belong to the same moment.
    if (status == 0) *out = bitOf(word, kKeyAssignedBit) ? bitOf(word, kKeyFailedBit) : 1;
    return status;
}

uint32_t AdapterDataCbx::getRebootRequired(uint8_t* out) {
    if (out == nullptr) return kFailed;
    // Drops the held copy so that the bit comes from a new read and not from an earlier state. A
    // pointer taken from held(kInfo) before this call must not be used after it.
    drop(kInfo);
    return getBit(kInfo, kInfoSecurityStatus, kRebootRequiredBit, out);
}

// ---- The configuration's allowed operations ----

uint32_t AdapterDataCbx::cfgAllowedOpBit(unsigned bit, uint8_t* out) {
    if (out == nullptr) return kFailed;
    uint8_t supported = 0;
    uint32_t status = getAllowedOpsSupported(&supported);
    if (status != 0) return status;
    // A controller that does not report allowed operations restricts none: the answer is 1, no
    // command is sent, and cfgAllowedOps keeps its old value.
    if (supported == 0) {
        *out = 1;
        return 0;
    }
    // Cleared before the command, so that a failed one leaves no operations allowed in the member
    // instead of an outdated word.
    cfgAllowedOps = 0;
    uint8_t word[kCfgAllowedOpsSize] = {};
    status = sendDcmd(kDcmdCfgGetAllowedOps, 0, 0, 0, word, sizeof word);
    if (status != 0) return status;
    // The reply is little-endian: bytes 2, 0, 0, 0 give the word 2, so bit 0 is 0 and bit 1 is 1.
    // The whole word stays in the member, though the caller gets one bit.
    cfgAllowedOps = getLe32(word);
    *out = bitOf(cfgAllowedOps, bit);
    return 0;
}

// Each of these two sends the command anew, so asking for both bits takes two commands, and the
// two answers may reflect different moments.
uint32_t AdapterDataCbx::getCfgAllowedOpBit0(uint8_t* out) { return cfgAllowedOpBit(0, out); }
uint32_t AdapterDataCbx::getCfgAllowedOpBit1(uint8_t* out) { return cfgAllowedOpBit(1, out); }
