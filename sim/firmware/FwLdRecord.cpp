/*
 * Translates a virtual drive between its model and the firmware's fixed byte layout, in both
 * directions. putLdHead writes the properties and the parameters behind them into a caller's
 * buffer, taking the level's codes from one table and working out which cache and access policies
 * are in effect. applyLdProperties goes the other way for the settable properties only, and
 * changes the drive only when every byte it checks is acceptable. ldEventPolicies encodes through
 * putLdHead and picks its bytes out of the result, so both report the same policy codes.
 */
#include "sim/firmware/FwLdRecord.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/ByteOrder.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

// Properties.
constexpr uint32_t kTarget = 0;
constexpr uint32_t kSequence = 2;  // u16
constexpr uint32_t kName = 4;
constexpr uint32_t kNameSize = 16;  // NUL-terminated
constexpr uint32_t kDefaultCache = 20;
constexpr uint32_t kAccess = 21;
constexpr uint32_t kDiskCache = 22;
constexpr uint32_t kCurrentCache = 23;
constexpr uint32_t kBgiDisabled = 24;
constexpr uint32_t kSnapshotProps = 25;  // bit 0 automatic snapshots, bit 1 the oldest is kept
constexpr uint8_t kAutoSnapshot = 0x01;
constexpr uint8_t kKeepOldest = 0x02;
constexpr uint32_t kPowerSaveDefault = 26;
constexpr uint32_t kPowerSaveCurrent = 27;
static_assert(kName + kNameSize == kDefaultCache);
// The highest property offset, so this one check keeps all of them inside the properties block.
static_assert(kPowerSaveCurrent < kLdPropertiesSize);

// Parameters.
constexpr uint32_t kPrimary = 32;
constexpr uint32_t kQualifier = 33;
constexpr uint32_t kSecondary = 34;
constexpr uint32_t kStripe = 35;
constexpr uint32_t kPerSpan = 36;
constexpr uint32_t kDepth = 37;
constexpr uint32_t kState = 38;
constexpr uint32_t kInit = 39;
constexpr uint32_t kConsistent = 40;
constexpr uint32_t kEncryption = 42;  // 1: the member drives encrypt
constexpr uint32_t kBadBlocks = 44;
constexpr uint32_t kSnapshots = 45;
constexpr uint32_t kSsdCacheVolume = 47;
constexpr uint32_t kPiType = 49;
constexpr uint32_t kCacheOffline = 50;   // 1: blocked because its SSD cache volume is offline
constexpr uint32_t kCurrentAccess = 51;  // the access policy in effect
// The highest offset putLdHead writes; a field added beyond it has to move this check along.
static_assert(kCurrentAccess < kLdHeadSize);
constexpr uint8_t kDriveEncryption = 1;

// Cache policy bits.
constexpr uint8_t kWriteBack = 0x01;
constexpr uint8_t kReadMask = 0x0C;
constexpr uint8_t kReadAhead = 0x04;
// Adaptive sets both bits of the read mask and so contains read ahead: compare the masked value as
// a whole, since testing the 0x04 bit alone would match both policies.
constexpr uint8_t kAdaptive = 0x0C;
constexpr uint8_t kBadBatteryWriteBack = 0x10;
constexpr uint8_t kIoMask = 0x60;
constexpr uint8_t kCachedIo = 0x60;
constexpr uint8_t kKnownCacheBits = kWriteBack | kReadMask | kBadBatteryWriteBack | kIoMask;

// Codes by RaidLevel: 0, 1, 5, 6, 10, 50, 60, 1E.
constexpr FwLevel kLevels[] = {
    {0, 0, 0, 1, 0}, {1, 0, 0, 2, 0}, {5, 3, 0, 1, 1}, {6, 3, 0, 1, 2},
    {1, 0, 3, 2, 0}, {5, 3, 3, 1, 1}, {6, 3, 3, 1, 2}, {17, 0, 0, 2, 0},
};
constexpr uint8_t kLevelOneManyDrives = 17;  // level 1 with three or more drives per span

// Indexed by the model's value, so the order must follow the enum; the entries are the codes put
// in the record.
constexpr uint8_t kVdStateCodes[] = {3, 1, 2, 0};  // by VdState
constexpr uint8_t kAccessCodes[] = {0, 2, 3};      // by AccessPolicy
constexpr uint8_t kBlockedCode = 3;
constexpr uint8_t kPowerSaveCodes[] = {0, 1, 2, 5, 6, 254};

// The battery can keep the write cache: there is one, it names its type,
// and it neither needs replacing nor is low; a learn cycle discharges it,
// except on a battery type that does not learn.
bool batteryBacksCache(const ControllerModel& c) {
    // Bit numbers in the battery's status word, not masks.
    constexpr unsigned kLearnActive = 6;
    constexpr unsigned kReplace = 10;
    constexpr unsigned kCapacityLow = 11;
    constexpr uint8_t kNoLearnType = 2;
    const BatteryModel* b = batteryOf(c);
    if (b == nullptr || b->type == 0) return false;
    const auto bit = [b](unsigned n) { return ((b->status >> n) & 1u) != 0; };
    if (bit(kReplace) || bit(kCapacityLow)) return false;
    return b->type == kNoLearnType || !bit(kLearnActive);
}

// Expects enum values in the model: a policy value matching none of the cases sets no bits, which
// reads as write through, no read ahead and direct I/O. Write back with adaptive read ahead and
// cached I/O gives 0x01 | 0x0C | 0x60 = 0x6D.
uint8_t cachePolicy(const VirtualDriveModel& v) {
    uint8_t p = 0;
    if (v.writePolicy == static_cast<uint8_t>(WritePolicy::WriteBack)) p |= kWriteBack;
    if (v.writePolicy == static_cast<uint8_t>(WritePolicy::AlwaysWriteBack))
        p |= kWriteBack | kBadBatteryWriteBack;
    if (v.readPolicy == static_cast<uint8_t>(ReadPolicy::ReadAhead)) p |= kReadAhead;
    if (v.readPolicy == static_cast<uint8_t>(ReadPolicy::AdaptiveReadAhead)) p |= kAdaptive;
    if (v.ioPolicy == static_cast<uint8_t>(IoPolicy::Cached)) p |= kCachedIo;
    return p;
}

// A policy byte with bits the firmware gives no meaning is refused. The
// bad-battery bit of a write-through drive has no write back to keep: the
// drive stays write through.
bool takeCachePolicy(uint8_t p, VirtualDriveModel& v) {
    // The known bits add up to 0x7D, so 0x02 or 0x80 refuses the byte.
    if ((p & ~kKnownCacheBits) != 0) return false;
    if ((p & kWriteBack) == 0) p = static_cast<uint8_t>(p & ~kBadBatteryWriteBack);
    const uint8_t read = p & kReadMask;
    const uint8_t io = p & kIoMask;
    // Two-bit fields with unassigned values: a read field of 0x08 is refused, and so is an I/O
    // field of 0x20 or 0x40. The drive is written only after these checks.
    if (read != 0 && read != kReadAhead && read != kAdaptive) return false;
    if (io != 0 && io != kCachedIo) return false;
    // The bad-battery bit is tested first because it survives above only together with write back;
    // 0x11 becomes always write back, 0x01 plain write back, and 0x10 alone write through.
    v.writePolicy = static_cast<uint8_t>((p & kBadBatteryWriteBack) != 0 ? WritePolicy::AlwaysWriteBack
                                         : (p & kWriteBack) != 0         ? WritePolicy::WriteBack
                                                                         : WritePolicy::WriteThrough);
    v.readPolicy = static_cast<uint8_t>(read == kAdaptive    ? ReadPolicy::AdaptiveReadAhead
                                        : read == kReadAhead ? ReadPolicy::ReadAhead
                                                             : ReadPolicy::NoReadAhead);
    v.ioPolicy = static_cast<uint8_t>(io == kCachedIo ? IoPolicy::Cached : IoPolicy::Direct);
    return true;
}

// Turns a wire code back into the model's value, its position in the table; `index` is left alone
// when the code is not listed.
template <size_t N>
bool indexOf(const uint8_t (&codes)[N], uint8_t code, uint8_t& index) {
    const uint8_t* it = std::find(codes, codes + N, code);
    if (it == codes + N) return false;
    index = static_cast<uint8_t>(it - codes);
    return true;
}

// The stripe as a power of two of 512-byte blocks.
uint8_t stripeExponent(uint16_t stripKb) {
    // 64 KB is 128 blocks and gives 7. A size that is no power of two rounds down, and 0 gives 0.
    uint8_t n = 0;
    for (uint32_t blocks = stripKb * 2u; blocks > 1; blocks >>= 1) ++n;
    return n;
}

}  // namespace

// A level outside the table is treated as its first entry. The reference points into a constant
// table, so it stays valid.
const FwLevel& fwLevel(const VirtualDriveModel& v) {
    return kLevels[v.level < std::size(kLevels) ? v.level : 0];
}

// The buffer must hold kLdHeadSize bytes. Offsets without a field are not written, so the caller
// clears it beforehand if they matter.
void putLdHead(const ControllerModel& c, const VirtualDriveModel& v, size_t drivesPerSpan, size_t spans,
               uint8_t* r) {
    const FwLevel& level = fwLevel(v);
    r[kTarget] = static_cast<uint8_t>(v.target);
    putLe16(r + kSequence, v.sequence);
    putCString(r + kName, kNameSize, v.name);
    // Write back takes effect only while the battery can keep the cache,
    // unless the drive asked to keep it with a bad battery too.
    const uint8_t policy = cachePolicy(v);
    // With policy 0x0D and no usable battery, the default byte stays 0x0D while the current one
    // drops to 0x0C; 0x1D is reported unchanged in both.
    const bool unbacked =
        (policy & kWriteBack) != 0 && (policy & kBadBatteryWriteBack) == 0 && !batteryBacksCache(c);
    r[kDefaultCache] = policy;
    r[kCurrentCache] = unbacked ? static_cast<uint8_t>(policy & ~kWriteBack) : policy;
    r[kAccess] = v.access < std::size(kAccessCodes) ? kAccessCodes[v.access] : 0;
    r[kCacheOffline] = v.cacheBlocked ? 1 : 0;
    // Reads back the access byte stored above, so it must come after it.
    r[kCurrentAccess] = v.cacheBlocked ? kBlockedCode : r[kAccess];
    r[kDiskCache] = v.diskCache;
    r[kBgiDisabled] = v.bgiDisabled ? 1 : 0;
    r[kSnapshotProps] =
        static_cast<uint8_t>((v.autoSnapshot ? kAutoSnapshot : 0) | (v.keepOldest ? kKeepOldest : 0));
    r[kPowerSaveDefault] = v.powerSave;
    r[kPowerSaveCurrent] = v.powerSaveCurrent;
    const size_t perSpan = std::min<size_t>(drivesPerSpan, 0xFF);
    // A mirrored level changes its code with the span width: RAID 10 reports 1 with two drives per
    // span and 17 with four. The width is capped at 255 to fit its byte.
    r[kPrimary] = level.mirrorCopies == 2 && perSpan >= 3 ? kLevelOneManyDrives : level.primary;
    r[kQualifier] = level.qualifier;
    r[kSecondary] = level.secondary;
    r[kStripe] = stripeExponent(v.stripKb);
    r[kPerSpan] = static_cast<uint8_t>(perSpan);
    r[kDepth] = static_cast<uint8_t>(std::min<size_t>(spans, 0xFF));
    r[kState] = v.state < std::size(kVdStateCodes) ? kVdStateCodes[v.state] : 0;
    r[kInit] = v.init;
    r[kSsdCacheVolume] = v.ssdCache ? 1 : 0;
    r[kConsistent] = v.consistent ? 1 : 0;
    r[kEncryption] = v.secured ? kDriveEncryption : 0;
    r[kBadBlocks] = v.badBlocks != 0 ? 1 : 0;
    r[kSnapshots] = v.snapshots ? 1 : 0;
    r[kPiType] = v.piType;
}

bool applyLdProperties(const uint8_t* in, VirtualDriveModel& v) {
    // Changes collect in a copy, so a refusal at any later byte leaves the caller's drive as it
    // was.
    VirtualDriveModel next = v;
    const char* name = reinterpret_cast<const char*>(in + kName);
    // The terminator must lie within the 16 bytes, which limits a name to 15 characters; an empty
    // name passes.
    const void* end = std::memchr(name, 0, kNameSize);
    if (end == nullptr) return false;
    next.name.assign(name, static_cast<const char*>(end) - name);
    if (!takeCachePolicy(in[kDefaultCache], next)) return false;
    // Stores the position, not the code: 2 becomes 1, and code 1 is refused because the table
    // lacks it.
    if (!indexOf(kAccessCodes, in[kAccess], next.access)) return false;
    if (in[kDiskCache] > static_cast<uint8_t>(DiskCachePolicy::Disabled)) return false;
    next.diskCache = in[kDiskCache];
    if (in[kBgiDisabled] > 1) return false;
    next.bgiDisabled = in[kBgiDisabled] != 0;
    if ((in[kSnapshotProps] & ~(kAutoSnapshot | kKeepOldest)) != 0) return false;
    next.autoSnapshot = (in[kSnapshotProps] & kAutoSnapshot) != 0;
    next.keepOldest = (in[kSnapshotProps] & kKeepOldest) != 0;
    // The power-save code is kept in the model as it is, so the lookup only checks that it is
    // listed.
    uint8_t unused = 0;
    if (!indexOf(kPowerSaveCodes, in[kPowerSaveDefault], unused)) return false;
    next.powerSave = in[kPowerSaveDefault];
    v = std::move(next);
    return true;
}

std::vector<uint32_t> ldEventPolicies(const ControllerModel& c, const VirtualDriveModel& v) {
    uint8_t head[kLdHeadSize] = {};
    // Zero drives and spans are enough here: they affect only the level and span bytes, none of
    // which is returned.
    putLdHead(c, v, 0, 0, head);
    return {head[kDefaultCache], head[kAccess], head[kDiskCache], head[kCurrentCache], head[kBgiDisabled]};
}

}  // namespace sim
