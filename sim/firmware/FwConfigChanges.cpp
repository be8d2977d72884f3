// Configuration changes: an image added, the configuration cleared, one
// virtual drive deleted.
//
// An added image has the layout of the configuration read. Its arrays are
// either arrays the controller has (same reference, same members in the same
// rows, same size) or new ones made of unconfigured good drives; its
// logical-drive records are the new virtual drives; its spare records make
// hot spares. The whole image is checked before anything changes: a refused
// image leaves the model as it was. A virtual drive's span may start
// anywhere in its array's free space: it must lie inside the array and
// overlap no span of another virtual drive there. One that starts where the
// array's last listed span ends is kept without an offset (packed, as the
// firmware lays out drives made one after the other); otherwise the new drive
// keeps its start as its offset, which its spans must then share.
//
// Clearing and deleting return the members of the arrays that no virtual
// drive uses any more to unconfigured good (a failed member to unconfigured
// bad); dedicated spares follow their arrays.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwVirtualDriveOperations.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwConfigLayout.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwDriveStates.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwLdRecord.h"
#include "sim/firmware/FwVdRef.h"

namespace sim {
namespace {

using namespace fwcfg;

// Logical-drive record: the head of sim/firmware/FwLdRecord.h (what is
// taken of it is read here), then the span records.
constexpr uint32_t kLdTarget = 0;
constexpr uint32_t kDefaultCache = 20;
constexpr uint8_t kWriteBack = 0x01;
constexpr uint8_t kBadBatteryWriteBack = 0x10;
constexpr uint32_t kPrimary = 32;
constexpr uint32_t kQualifier = 33;
constexpr uint32_t kSecondary = 34;
constexpr uint32_t kStripe = 35;
constexpr uint32_t kPerSpan = 36;
constexpr uint32_t kDepth = 37;
constexpr uint32_t kEncryption = 42;
constexpr uint32_t kSsdCacheVolume = 47;

// Spare record.
constexpr uint32_t kSpareReference = 0;  // u32: device id, sequence number
constexpr uint8_t kKnownSpareBits = kSpareDedicated | kSpareRevertible | kSpareEnclosureAffinity;

// Level codes of the parameters.
constexpr uint8_t kLevel0 = 0;
constexpr uint8_t kLevel1 = 1;
constexpr uint8_t kLevel1ManyDrives = 17;  // a mirror of three or more drives per span
constexpr uint8_t kLevel5 = 5;
constexpr uint8_t kLevel6 = 6;
constexpr uint8_t kParityQualifier = 3;
constexpr uint8_t kSpannedSecondary = 3;
constexpr uint8_t kDriveEncryption = 1;
constexpr uint8_t kForceClear = 1;  // mailbox byte 0 of the clear

constexpr uint16_t kEventVdCreated = 0x0050;
constexpr uint16_t kEventVdDeleted = 0x0051;
constexpr uint16_t kEventCleared = 0x0052;

// An array of the image, new or one the controller has.
struct ImageArray {
    uint16_t ref = 0;
    uint64_t blocks = 0;
    std::vector<uint16_t> drives;
    bool existing = false;
    uint64_t end = 0;               // where the last listed span ends, spans of the image included
    std::vector<SpanExtent> taken;  // the spans on it, the image's included
};

struct Added {
    std::vector<ImageArray> arrays;
    std::vector<VirtualDriveModel> virtualDrives;
    std::vector<SpareModel> spares;
};

std::string vdName(uint32_t target) {
    char text[16];
    std::snprintf(text, sizeof text, "VD %02x", static_cast<unsigned>(target & 0xFF));
    return text;
}

bool isFreeDrive(const FwDevices& devices, const DriveModel& d) {
    return d.state == static_cast<uint8_t>(DriveState::UnconfiguredGood) && !d.foreign &&
           !devices.isArrayMember(d.id) && devices.spareKind(d.id) == 0 && !FwDriveStates::busy(d);
}

class ImageCheck {
public:
    ImageCheck(ControllerModel& c, const uint8_t* image) : c_(c), image_(image), devices_(c) {}

    uint8_t run(uint32_t length, Added& out) {
        if (uint8_t status = header(length); status != kFwOk) return status;
        const uint8_t* p = image_ + kHeader;
        for (uint32_t i = 0; i < arrays_; ++i, p += kArrayRecord)
            if (uint8_t status = array(p, out); status != kFwOk) return status;
        for (const VirtualDriveModel& v : c_.virtualDrives) targets_.insert(v.target);
        for (uint32_t i = 0; i < lds_; ++i, p += kLdRecord)
            if (uint8_t status = logicalDrive(p, out); status != kFwOk) return status;
        for (uint32_t i = 0; i < spares_; ++i, p += kSpareRecord)
            if (uint8_t status = spare(p, out); status != kFwOk) return status;
        // A new array that no virtual drive spans would hold drives for nothing.
        for (const ImageArray& a : out.arrays)
            if (!a.existing && a.end == 0) return kFwInvalidArgs;
        return kFwOk;
    }

private:
    uint8_t header(uint32_t length) {
        if (length < kHeader) return kFwInvalidArgs;
        const uint32_t size = getLe32(image_ + kSize);
        arrays_ = getLe16(image_ + kArrayCount);
        lds_ = getLe16(image_ + kLdCount);
        spares_ = getLe16(image_ + kSpareCount);
        if (getLe16(image_ + kArrayRecordSize) != kArrayRecord ||
            getLe16(image_ + kLdRecordSize) != kLdRecord ||
            getLe16(image_ + kSpareRecordSize) != kSpareRecord)
            return kFwInvalidArgs;
        const uint64_t records = kHeader + uint64_t{kArrayRecord} * arrays_ + uint64_t{kLdRecord} * lds_ +
                                 uint64_t{kSpareRecord} * spares_;
        if (size != records || size > length || lds_ + spares_ == 0) return kFwInvalidArgs;
        if (c_.maxVirtualDrives != 0 && c_.virtualDrives.size() + lds_ > c_.maxVirtualDrives)
            return kFwInvalidArgs;
        ends_ = arraySpanEnds(c_);
        extents_ = spanExtents(c_, c_.virtualDrives);
        return kFwOk;
    }

    uint8_t array(const uint8_t* r, Added& out) {
        ImageArray a;
        a.ref = getLe16(r + kArrayRef);
        a.blocks = getLe64(r + kArrayBlocks);
        const uint32_t count = r[kArrayDrives];
        if (count == 0 || count > kMemberRoom || a.blocks == 0) return kFwInvalidArgs;
        if (refs_.count(a.ref) != 0) return kFwInvalidArgs;
        refs_.emplace(a.ref, out.arrays.size());
        const ArrayModel* known = findArray(c_, a.ref);
        a.existing = known != nullptr;
        if (a.existing) {
            auto end = ends_.find(a.ref);
            a.end = end == ends_.end() ? 0 : end->second;
            for (const SpanExtent& e : extents_)
                if (e.array == a.ref) a.taken.push_back(e);
            if (known->drives.size() != count || arrayBlocks(c_, *known) != a.blocks) return kFwInvalidArgs;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* m = r + kMembers + kMemberSize * i;
            const uint16_t id = getLe16(m + kMemberId);
            const DriveModel* d = devices_.drive(id);
            if (d == nullptr) return kFwNoDevice;
            if (!used_.insert(id).second) return kFwInvalidArgs;
            if (a.existing && known->drives[i] != id) return kFwInvalidArgs;
            if (!a.existing && !isFreeDrive(devices_, *d)) return kFwWrongState;
            if (getLe16(m + kMemberSequence) != d->sequence) return kFwSequenceMismatch;
            if (!a.existing && a.blocks > devices_.coercedBlocks(*d)) return kFwDriveTooSmall;
            a.drives.push_back(id);
        }
        out.arrays.push_back(std::move(a));
        return kFwOk;
    }

    // The model's level for the parameters, or false when they name no level
    // that `perSpan` drives per span can have.
    static bool levelOf(const uint8_t* r, uint32_t perSpan, uint32_t depth, uint8_t& level) {
        const uint8_t primary = r[kPrimary];
        const uint8_t qualifier = r[kQualifier];
        const bool spanned = depth > 1;
        if (r[kSecondary] != 0 && r[kSecondary] != kSpannedSecondary) return false;
        RaidLevel l;
        if (primary == kLevel0 && qualifier == 0) l = RaidLevel::Raid0;
        else if (primary == kLevel1 && qualifier == 0 && perSpan == 2)
            l = spanned ? RaidLevel::Raid10 : RaidLevel::Raid1;
        else if (primary == kLevel1ManyDrives && qualifier == 0 && perSpan >= 4 && perSpan % 2 == 0)
            l = spanned ? RaidLevel::Raid10 : RaidLevel::Raid1;
        else if (primary == kLevel5 && qualifier == kParityQualifier && perSpan >= 3)
            l = spanned ? RaidLevel::Raid50 : RaidLevel::Raid5;
        else if (primary == kLevel6 && qualifier == kParityQualifier && perSpan >= 4)
            l = spanned ? RaidLevel::Raid60 : RaidLevel::Raid6;
        else return false;
        level = static_cast<uint8_t>(l);
        return true;
    }

    // Whether the stripe exponent gives a strip the controller allows.
    // The exponent counts the drives' own blocks (512 bytes when unknown).
    bool stripOf(uint8_t exponent, uint32_t blockSize, uint16_t& stripKb) const {
        if (exponent < 1 || exponent > 16) return false;
        const uint64_t kb = (uint64_t{1} << exponent) * (blockSize != 0 ? blockSize : 512) / 1024;
        if (kb == 0 || kb > UINT16_MAX) return false;
        stripKb = static_cast<uint16_t>(kb);
        if (c_.minStripKb != 0 && stripKb < c_.minStripKb) return false;
        return c_.maxStripKb == 0 || stripKb <= c_.maxStripKb;
    }

    uint8_t logicalDrive(const uint8_t* r, Added& out) {
        VirtualDriveModel v = newEntity<VirtualDriveModel>();
        v.target = r[kLdTarget];
        if (!targets_.insert(v.target).second) return kFwInvalidArgs;
        if (c_.maxVirtualDrives != 0 && v.target >= c_.maxVirtualDrives) return kFwInvalidArgs;
        const uint32_t depth = r[kDepth];
        const uint32_t perSpan = r[kPerSpan];
        if (depth < 1 || depth > kSpanRoom) return kFwInvalidArgs;
        if (!levelOf(r, perSpan, depth, v.level)) return kFwInvalidArgs;
        // A new write-through drive may come with the bad-battery bit of
        // its planner's policy; it has no write back to keep.
        uint8_t head[kLdHeadSize];
        std::copy(r, r + kLdHeadSize, head);
        if ((head[kDefaultCache] & kWriteBack) == 0)
            head[kDefaultCache] &= static_cast<uint8_t>(~kBadBatteryWriteBack);
        if (!applyLdProperties(head, v)) return kFwInvalidArgs;
        if (r[kEncryption] > kDriveEncryption) return kFwInvalidArgs;
        const FwLevel& level = fwLevel(v);
        const uint32_t dataDrives = level.mirrorCopies == 2 ? perSpan / 2 : perSpan - level.parityDrives;
        std::unordered_set<uint16_t> spanned;
        bool packed = true;
        std::vector<uint64_t> starts;
        for (uint32_t s = 0; s < depth; ++s) {
            const uint8_t* span = r + kLdSpans + kSpanSize * s;
            const uint16_t ref = getLe16(span + kSpanArray);
            auto it = refs_.find(ref);
            if (it == refs_.end()) return kFwNoSuchArray;
            ImageArray& a = out.arrays[it->second];
            const uint64_t start = getLe64(span + kSpanStart);
            const uint64_t blocks = getLe64(span + kSpanBlocks);
            if (!spanned.insert(ref).second || a.drives.size() != perSpan) return kFwInvalidArgs;
            if (blocks == 0 || blocks > a.blocks || start > a.blocks - blocks) return kFwInvalidArgs;
            for (const SpanExtent& other : a.taken)
                if (start < other.start + other.blocks && other.start < start + blocks) return kFwInvalidArgs;
            packed = packed && start == a.end;
            starts.push_back(start);
            a.taken.push_back({ref, v.target, start, blocks, true});
            a.end = start + blocks;
            v.spans.push_back(ref);
            v.blocks += blocks * dataDrives;
            if (r[kEncryption] == kDriveEncryption)
                for (uint16_t id : a.drives)
                    if (!devices_.drive(id)->securityCapable) return kFwWrongState;
        }
        // The model keeps one offset per virtual drive.
        v.offset = packed ? -1 : static_cast<int64_t>(starts.front());
        if (!packed &&
            std::any_of(starts.begin(), starts.end(), [&](uint64_t s) { return s != starts.front(); }))
            return kFwInvalidArgs;
        const ImageArray& first = out.arrays[refs_.find(v.spans.front())->second];
        const DriveModel* member = first.drives.empty() ? nullptr : devices_.drive(first.drives.front());
        if (!stripOf(r[kStripe], member != nullptr ? member->blockSize : 0, v.stripKb)) return kFwInvalidArgs;
        v.secured = r[kEncryption] == kDriveEncryption;
        v.ssdCache = r[kSsdCacheVolume] != 0;
        v.osDisks = v.ssdCache ? 0 : 1;
        v.state = static_cast<uint8_t>(VdState::Optimal);
        v.sequence = 1;
        // Nothing has checked or initialised it yet.
        v.consistent = false;
        v.init = static_cast<uint8_t>(VdInit::None);
        v.allowedOps = offeredVdOps(c_, v);
        out.virtualDrives.push_back(std::move(v));
        return kFwOk;
    }

    uint8_t spare(const uint8_t* r, Added& out) {
        DriveModel* d = nullptr;
        if (uint8_t status = FwDriveStates::referenced(c_, getLe32(r + kSpareReference), &d); status != kFwOk)
            return status;
        if (!isFreeDrive(devices_, *d)) return kFwWrongState;
        if (!used_.insert(d->id).second) return kFwInvalidArgs;
        const uint8_t type = r[kSpareType];
        const uint32_t count = r[kSpareArrays];
        const bool dedicated = (type & kSpareDedicated) != 0;
        if ((type & ~kKnownSpareBits) != 0 || count > kSpareRoom || dedicated != (count != 0))
            return kFwInvalidArgs;
        if ((type & kSpareRevertible) != 0 && !c_.revertibleSparesSupported) return kFwInvalidArgs;
        SpareModel s = newEntity<SpareModel>();
        s.drive = d->id;
        s.type = static_cast<uint8_t>(dedicated ? SpareType::Dedicated : SpareType::Global);
        s.revertible = (type & kSpareRevertible) != 0;
        s.enclosureAffinity = (type & kSpareEnclosureAffinity) != 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t ref = getLe16(r + kSpareRefs + 2 * i);
            if (refs_.count(ref) == 0 && findArray(c_, ref) == nullptr) return kFwNoSuchArray;
            s.arrays.push_back(ref);
        }
        out.spares.push_back(std::move(s));
        return kFwOk;
    }

    ControllerModel& c_;
    const uint8_t* image_;
    FwDevices devices_;
    uint32_t arrays_ = 0;
    uint32_t lds_ = 0;
    uint32_t spares_ = 0;
    std::unordered_map<uint32_t, uint64_t> ends_;  // of the model's arrays
    std::vector<SpanExtent> extents_;              // the model's spans
    std::unordered_map<uint16_t, size_t> refs_;    // the image's arrays by reference
    std::unordered_set<uint16_t> used_;            // drives the image gives a place
    std::unordered_set<uint32_t> targets_;         // target ids taken
};

// What an SSD cache volume adds to the controller's SSD cache size, in
// whole GB (a part of one counts whole).
uint16_t cacheGb(const VirtualDriveModel& v) {
    constexpr uint64_t kBlocksPerGb = uint64_t{1} << 21;
    return static_cast<uint16_t>(std::min<uint64_t>((v.blocks + kBlocksPerGb - 1) / kBlocksPerGb, 0xFFFF));
}

void takeCacheSize(ControllerModel& c, const VirtualDriveModel& v) {
    if (!v.ssdCache) return;
    c.currentSsdCacheGb =
        static_cast<uint16_t>(c.currentSsdCacheGb - std::min(c.currentSsdCacheGb, cacheGb(v)));
}

uint8_t addConfiguration(FwRequest& r) {
    ControllerModel& c = r.controller;
    Added added;
    if (uint8_t status = ImageCheck(c, r.data).run(r.length, added); status != kFwOk) return status;
    for (const ImageArray& a : added.arrays) {
        if (a.existing) continue;
        for (uint16_t id : a.drives)
            FwDriveStates::change(c, *FwDriveStates::present(c, id), DriveState::Online);
        ArrayModel made = newEntity<ArrayModel>();
        made.id = a.ref;
        made.drives.assign(a.drives.begin(), a.drives.end());
        made.blocks = a.blocks;
        c.arrays.push_back(std::move(made));
    }
    for (VirtualDriveModel& v : added.virtualDrives) {
        FwEventLog::log(c, kEventVdCreated, EventClass::Info, EventLocale::kConfiguration,
                        "Created " + vdName(v.target));
        if (v.ssdCache)
            c.currentSsdCacheGb = static_cast<uint16_t>(std::min(c.currentSsdCacheGb + cacheGb(v), 0xFFFF));
        c.virtualDrives.push_back(std::move(v));
        beginBackgroundInit(c, c.virtualDrives.back());
    }
    for (SpareModel& s : added.spares) {
        DriveModel& d = *FwDriveStates::present(c, s.drive);
        FwDriveStates::log(c, DriveEvent::kSpareCreated, "Hot spare created on " + FwDriveStates::name(d));
        FwDriveStates::change(c, d, DriveState::HotSpare);
        c.spares.push_back(std::move(s));
    }
    r.changed = true;
    return kFwOk;
}

// A drive that leaves the configuration: a failed one stays bad, the others
// are free again; an operation it ran on a virtual drive's behalf ends.
void release(ControllerModel& c, uint32_t deviceId) {
    DriveModel* d = FwDriveStates::present(c, static_cast<uint16_t>(deviceId));
    if (d == nullptr) return;
    const bool failed = d->state == static_cast<uint8_t>(DriveState::Failed);
    if (d->state != static_cast<uint8_t>(DriveState::Failed) &&
        d->state != static_cast<uint8_t>(DriveState::Online) &&
        d->state != static_cast<uint8_t>(DriveState::Offline) &&
        d->state != static_cast<uint8_t>(DriveState::Rebuild) &&
        d->state != static_cast<uint8_t>(DriveState::Copyback) &&
        d->state != static_cast<uint8_t>(DriveState::HotSpare))
        return;
    if (d->operation == static_cast<uint8_t>(DriveOp::Rebuild) ||
        d->operation == static_cast<uint8_t>(DriveOp::Copyback))
        d->operation = static_cast<uint8_t>(DriveOp::None);
    FwDriveStates::change(c, *d, failed ? DriveState::UnconfiguredBad : DriveState::UnconfiguredGood);
}

uint8_t clearConfiguration(FwRequest& r) {
    ControllerModel& c = r.controller;
    if ((r.mbox[0] & 0xFF) > kForceClear) return kFwInvalidArgs;
    // Data an SSD cache volume holds for the drives it caches would be lost:
    // only a forced clear goes ahead.
    const bool cacheInUse =
        std::any_of(c.virtualDrives.begin(), c.virtualDrives.end(),
                    [](const VirtualDriveModel& v) { return v.ssdCache && !v.cachedTargets.empty(); });
    if (cacheInUse && (r.mbox[0] & 0xFF) != kForceClear) return kFwCacheHoldsData;
    for (const ArrayModel& a : c.arrays)
        for (uint32_t id : a.drives) release(c, id);
    for (const SpareModel& s : c.spares) release(c, s.drive);
    c.arrays.clear();
    c.virtualDrives.clear();
    c.currentSsdCacheGb = 0;
    c.spares.clear();
    FwEventLog::log(c, kEventCleared, EventClass::Info, EventLocale::kConfiguration, "Configuration cleared");
    r.changed = true;
    return kFwOk;
}

uint8_t deleteVirtualDrive(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (uint8_t status = resolveVd(c, r.mbox[0], v); status != kFwOk) return status;
    removeVirtualDrive(c, *v);
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdLdDelete, deleteVirtualDrive, FwNeeds::ModelAndNewEvents},
    {kDcmdCfgAdd, addConfiguration, FwNeeds::ModelAndNewEvents},
    {kDcmdCfgClear, clearConfiguration, FwNeeds::ModelAndNewEvents},
};

}  // namespace

void removeVirtualDrive(ControllerModel& c, VirtualDriveModel& deleted) {
    VirtualDriveModel* v = &deleted;
    const uint16_t target = v->target;
    const std::vector<uint32_t> spans = v->spans;
    takeCacheSize(c, *v);
    c.virtualDrives.erase(c.virtualDrives.begin() + (v - c.virtualDrives.data()));
    FwEventLog::log(c, kEventVdDeleted, EventClass::Info, EventLocale::kConfiguration,
                    "Deleted " + vdName(target));
    for (VirtualDriveModel& other : c.virtualDrives) {
        auto& cached = other.cachedTargets;
        cached.erase(std::remove(cached.begin(), cached.end(), target), cached.end());
    }
    // The arrays no other virtual drive spans go, with their members and
    // the spares dedicated to them alone.
    std::unordered_set<uint32_t> stillUsed;
    for (const VirtualDriveModel& other : c.virtualDrives)
        stillUsed.insert(other.spans.begin(), other.spans.end());
    std::unordered_set<uint32_t> gone;
    for (uint32_t id : spans)
        if (stillUsed.count(id) == 0) gone.insert(id);
    for (const ArrayModel& a : c.arrays)
        if (gone.count(a.id) != 0)
            for (uint32_t id : a.drives) release(c, id);
    c.arrays.erase(std::remove_if(c.arrays.begin(), c.arrays.end(),
                                  [&gone](const ArrayModel& a) { return gone.count(a.id) != 0; }),
                   c.arrays.end());
    for (SpareModel& s : c.spares) {
        if (s.type != static_cast<uint8_t>(SpareType::Dedicated)) continue;
        s.arrays.erase(std::remove_if(s.arrays.begin(), s.arrays.end(),
                                      [&gone](uint32_t id) { return gone.count(id) != 0; }),
                       s.arrays.end());
        if (s.arrays.empty()) release(c, s.drive);
    }
    c.spares.erase(std::remove_if(c.spares.begin(), c.spares.end(),
                                  [](const SpareModel& s) {
                                      return s.type == static_cast<uint8_t>(SpareType::Dedicated) &&
                                             s.arrays.empty();
                                  }),
                   c.spares.end());
}

}  // namespace sim
