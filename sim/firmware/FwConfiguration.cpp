// The configuration image: a header, one record per array, one per virtual
// drive (with a span record per array it spans) and one per spare, composed
// from the model on every read. A member the controller does not see (a
// pulled drive), or one marked missing, keeps its row as the missing id; a
// spare it does not see serves nothing and has no record. A virtual drive's
// spans start at its offset on their arrays, or, without one, where the
// span of the virtual drive listed before it on that array ends; so
// drives without offsets take their arrays' space one after the other.
// An array's size is what its smallest member holds until the host sets it.
#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwConfigLayout.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwLdRecord.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

using namespace fwcfg;

// A member slot whose drive is gone.
constexpr uint16_t kMissing = 0xFFFF;

// Blocks each drive of a span gives to the virtual drive.
uint64_t blocksPerDrive(const VirtualDriveModel& v, const FwLevel& level, size_t spans, size_t drives) {
    if (spans == 0 || drives <= level.parityDrives) return 0;
    const uint64_t perSpan = v.blocks / spans;
    if (level.mirrorCopies == 2) return perSpan / drives * 2;
    return perSpan / (drives - level.parityDrives);
}

// Places the spans of `v` (as many as a record holds) on their arrays;
// `nextFree` holds, by array id, where a span without an offset starts.
template <typename DrivesOf>
void placeSpans(const VirtualDriveModel& v, DrivesOf drivesOf,
                std::unordered_map<uint32_t, uint64_t>& nextFree, std::vector<SpanExtent>& out) {
    const FwLevel& level = fwLevel(v);
    const size_t spans = std::min<size_t>(v.spans.size(), kSpanRoom);
    for (size_t s = 0; s < spans; ++s) {
        uint64_t& next = nextFree[v.spans[s]];
        const bool placed = v.offset >= 0;
        const uint64_t start = placed ? static_cast<uint64_t>(v.offset) : next;
        const uint64_t blocks = blocksPerDrive(v, level, spans, drivesOf(v.spans[s]));
        out.push_back({v.spans[s], v.target, start, blocks, placed});
        next = start + blocks;
    }
}

// The span records of a virtual drive's record, as placed.
void putSpanRecords(const std::vector<SpanExtent>& placed, uint8_t* spans) {
    for (size_t s = 0; s < placed.size(); ++s) {
        uint8_t* span = spans + kSpanSize * s;
        putLe64(span + kSpanStart, placed[s].start);
        putLe64(span + kSpanBlocks, placed[s].blocks);
        putLe16(span + kSpanArray, static_cast<uint16_t>(placed[s].array));
    }
}

class Composer {
public:
    explicit Composer(const ControllerModel& c) : c_(c), devices_(c) {
        for (size_t i = 0; i < c.arrays.size(); ++i) arrays_.emplace(c.arrays[i].id, i);
        for (const SpareModel& s : c.spares)
            if (devices_.drive(s.drive) != nullptr) spares_.push_back(&s);
    }

    std::vector<uint8_t> compose() {
        nextFree_.clear();
        const size_t length = kHeader + kArrayRecord * c_.arrays.size() +
                              kLdRecord * c_.virtualDrives.size() + kSpareRecord * spares_.size();
        std::vector<uint8_t> image(length);
        uint8_t* p = image.data();
        putLe32(p + kSize, static_cast<uint32_t>(length));
        putLe16(p + kArrayCount, static_cast<uint16_t>(c_.arrays.size()));
        putLe16(p + kArrayRecordSize, kArrayRecord);
        putLe16(p + kLdCount, static_cast<uint16_t>(c_.virtualDrives.size()));
        putLe16(p + kLdRecordSize, kLdRecord);
        putLe16(p + kSpareCount, static_cast<uint16_t>(spares_.size()));
        putLe16(p + kSpareRecordSize, kSpareRecord);
        p += kHeader;
        for (const ArrayModel& a : c_.arrays) {
            putArray(a, p);
            p += kArrayRecord;
        }
        for (const VirtualDriveModel& v : c_.virtualDrives) {
            putVirtualDrive(v, p);
            p += kLdRecord;
        }
        for (const SpareModel* s : spares_) {
            putSpare(*s, p);
            p += kSpareRecord;
        }
        return image;
    }

    // What the smallest member of the array holds; a pulled member counts,
    // since the array keeps the size it was made with. 0 without members.
    uint64_t memberBlocks(const ArrayModel& a) const {
        const size_t count = std::min<size_t>(a.drives.size(), kMemberRoom);
        uint64_t smallest = 0;
        bool first = true;
        for (size_t i = 0; i < count; ++i) {
            const DriveModel* d = devices_.heldDrive(a.drives[i]);
            if (d == nullptr) continue;
            const uint64_t blocks = devices_.coercedBlocks(*d);
            smallest = first ? blocks : std::min(smallest, blocks);
            first = false;
        }
        return smallest;
    }

    // The first block of the array past every span of a virtual drive on it.
    uint64_t spansEnd(uint32_t arrayId) {
        uint64_t end = 0;
        for (const SpanExtent& e : extents(c_.virtualDrives))
            if (e.array == arrayId) end = std::max(end, e.start + e.blocks);
        return end;
    }
    std::unordered_map<uint32_t, uint64_t> spanEnds() {
        compose();
        return nextFree_;
    }
    std::vector<SpanExtent> extents(const std::vector<VirtualDriveModel>& virtualDrives) const {
        std::unordered_map<uint32_t, uint64_t> nextFree;
        std::vector<SpanExtent> out;
        for (const VirtualDriveModel& v : virtualDrives)
            placeSpans(
                v, [this](uint32_t id) { return drivesOf(id); }, nextFree, out);
        return out;
    }

private:
    void putArray(const ArrayModel& a, uint8_t* r) const {
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>(a.drives.size(), kMemberRoom));
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* m = r + kMembers + kMemberSize * i;
            const DriveModel* d = devices_.drive(a.drives[i]);
            if (d == nullptr || d->missing) {
                putLe16(m + kMemberId, kMissing);
                continue;
            }
            putLe16(m + kMemberId, d->id);
            putLe16(m + kMemberSequence, d->sequence);
            putLe16(m + kMemberState, devices_.firmwareState(*d));
        }
        putLe64(r + kArrayBlocks, a.blocks != 0 ? a.blocks : memberBlocks(a));
        r[kArrayDrives] = static_cast<uint8_t>(count);
        putLe16(r + kArrayRef, a.id);
    }

    size_t drivesOf(uint32_t arrayId) const {
        auto it = arrays_.find(arrayId);
        return it == arrays_.end() ? 0 : c_.arrays[it->second].drives.size();
    }

    void putVirtualDrive(const VirtualDriveModel& v, uint8_t* r) {
        const size_t spans = std::min<size_t>(v.spans.size(), kSpanRoom);
        putLdHead(c_, v, spans != 0 ? drivesOf(v.spans[0]) : 0, spans, r);
        std::vector<SpanExtent> placed;
        placeSpans(
            v, [this](uint32_t id) { return drivesOf(id); }, nextFree_, placed);
        putSpanRecords(placed, r + kLdSpans);
    }

    void putSpare(const SpareModel& s, uint8_t* r) const {
        putLe16(r + kSpareId, s.drive);
        if (const DriveModel* d = devices_.drive(s.drive)) putLe16(r + kSpareSequence, d->sequence);
        uint8_t type = 0;
        if (s.type == static_cast<uint8_t>(SpareType::Dedicated)) type |= kSpareDedicated;
        if (s.revertible) type |= kSpareRevertible;
        if (s.enclosureAffinity) type |= kSpareEnclosureAffinity;
        r[kSpareType] = type;
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>(s.arrays.size(), kSpareRoom));
        r[kSpareArrays] = static_cast<uint8_t>(count);
        for (uint32_t i = 0; i < count; ++i)
            putLe16(r + kSpareRefs + 2 * i, static_cast<uint16_t>(s.arrays[i]));
    }

    const ControllerModel& c_;
    FwDevices devices_;
    std::unordered_map<uint32_t, size_t> arrays_;
    std::vector<const SpareModel*> spares_;            // those whose drive the controller sees
    std::unordered_map<uint32_t, uint64_t> nextFree_;  // by array id: the first block no span took yet
};

uint8_t readConfiguration(FwRequest& r) { return answerWith(r, Composer(r.controller).compose()); }

// The host sends the array's record with a new size per member drive; only
// the size is taken. It must fit the array's smallest member, and
// leave room for the spans its virtual drives have on it.
uint8_t setArraySize(FwRequest& r) {
    const uint16_t id = getLe16(r.data + kArrayRef);
    const uint64_t blocks = getLe64(r.data + kArrayBlocks);
    std::vector<ArrayModel>& arrays = r.controller.arrays;
    auto array = std::find_if(arrays.begin(), arrays.end(), [id](const ArrayModel& a) { return a.id == id; });
    if (array == arrays.end()) return kFwNoSuchArray;
    Composer composer(r.controller);
    if (blocks == 0 || blocks < composer.spansEnd(id)) return kFwInvalidArgs;
    if (blocks > composer.memberBlocks(*array)) return kFwDriveTooSmall;
    if (blocks == (array->blocks != 0 ? array->blocks : composer.memberBlocks(*array))) return kFwOk;
    array->blocks = blocks;
    FwEventLog::log(r.controller, SettingEvent::kArraySizeChanged, EventClass::Info,
                    EventLocale::kConfiguration,
                    "Size of array " + std::to_string(id) + " set to " + std::to_string(blocks) + " blocks");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCfgRead, readConfiguration},
    {kDcmdCfgSetArraySize, setArraySize, FwNeeds::ModelAndNewEvents},
};

}  // namespace

std::vector<uint8_t> composeConfiguration(const ControllerModel& c) { return Composer(c).compose(); }

std::unordered_map<uint32_t, uint64_t> arraySpanEnds(const ControllerModel& c) {
    return Composer(c).spanEnds();
}

std::vector<SpanExtent> spanExtents(const ControllerModel& c,
                                    const std::vector<VirtualDriveModel>& virtualDrives) {
    return Composer(c).extents(virtualDrives);
}

void putSpanRecords(const ControllerModel& c, size_t index, uint8_t* out) {
    if (index >= c.virtualDrives.size()) return;
    // The drives listed before it place theirs first; nothing else of the
    // image is needed, so none of it is composed.
    std::unordered_map<uint32_t, size_t> members;
    for (const ArrayModel& a : c.arrays) members.emplace(a.id, a.drives.size());
    auto drivesOf = [&members](uint32_t id) {
        auto it = members.find(id);
        return it == members.end() ? size_t{0} : it->second;
    };
    std::unordered_map<uint32_t, uint64_t> nextFree;
    std::vector<SpanExtent> placed;
    for (size_t i = 0; i <= index; ++i) {
        placed.clear();
        placeSpans(c.virtualDrives[i], drivesOf, nextFree, placed);
    }
    putSpanRecords(placed, out);
}

uint64_t arrayBlocks(const ControllerModel& c, const ArrayModel& a) {
    return a.blocks != 0 ? a.blocks : Composer(c).memberBlocks(a);
}

}  // namespace sim
