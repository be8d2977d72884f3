// Snapshots of a virtual drive: enabled with a repository (another virtual
// drive that holds the saved blocks), taken by name at the controller's time,
// deleted, and viewed. The repository answers which drives it serves and the
// views it holds.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwVdRef.h"

namespace sim {
namespace {

constexpr uint8_t kFwNotSupported = 0x3A;   // the controller takes no snapshots
constexpr uint8_t kFwSnapshotState = 0x3B;  // snapshots are (not) enabled on the drive
constexpr uint8_t kFwNoSnapshot = 0x3C;     // no snapshot or view with that time

constexpr uint16_t kEventEnabled = 0x0130;
constexpr uint16_t kEventDisabled = 0x0131;
constexpr uint16_t kEventTaken = 0x0132;
constexpr uint16_t kEventDeleted = 0x0133;
constexpr uint16_t kEventViewCreated = 0x0134;
constexpr uint16_t kEventViewDeleted = 0x0135;

constexpr uint16_t kNoRepository = 255;
constexpr uint32_t kNameField = 16;

// Enable request.
constexpr uint32_t kEnableSize = 16;
constexpr uint32_t kEnableRepository = 8;  // target id of the repository

// Snapshot request.
constexpr uint32_t kSnapshotSize = 72;
constexpr uint32_t kSnapshotRef = 0;  // u32, the reference word
constexpr uint32_t kSnapshotName = 12;
constexpr uint32_t kTakeWord = 1;  // mailbox word 0 of a snapshot request
static_assert(kSnapshotName + kNameField + 1 <= kSnapshotSize);

// View request.
constexpr uint32_t kViewSize = 72;
constexpr uint32_t kViewRef = 0;    // u32
constexpr uint32_t kViewTime = 32;  // i64, the snapshot it shows; negative: the newest
constexpr uint32_t kViewName = 40;  // 16 bytes
static_assert(kViewName + kNameField <= kViewSize);

// Delete requests: the u64 time of the snapshot (or of the view's snapshot).
constexpr uint32_t kDeleteSize = 8;

// Repository mapping: a target-id list.
constexpr uint32_t kListSize = 0;   // u32
constexpr uint32_t kListCount = 4;  // u32
constexpr uint32_t kListIds = 11;
constexpr uint32_t kListRoom = 255;

// View information: a header, then a record per view.
constexpr uint32_t kViewInfoSize = 0;  // u32
constexpr uint32_t kViewInfoCount = 8;
constexpr uint32_t kViewInfoRecords = 16;
constexpr uint32_t kViewRecordSize = 24;
constexpr uint32_t kViewRecordTarget = 0;
constexpr uint32_t kViewRecordTime = 4;  // u32
constexpr uint32_t kViewRecordName = 8;  // 16 bytes
static_assert(kViewRecordName + kNameField == kViewRecordSize);
constexpr uint32_t kViewInfoMinimum = 40;
static_assert(kViewInfoRecords + kViewRecordSize == kViewInfoMinimum);

// Snapshot mapping of a drive: a head with the number of its snapshots and
// of its views, then an item per snapshot and one per view, each led by the
// controller time of the snapshot.
constexpr uint32_t kMappingHead = 288;
constexpr uint32_t kMappingSnapshots = 32;  // u8
constexpr uint32_t kMappingViews = 33;      // u8
constexpr uint32_t kMappingSnapshotItem = 88;
constexpr uint32_t kMappingViewItem = 144;
constexpr uint32_t kMappingItemTime = 0;  // u32
constexpr size_t kMappingRoom = 255;

// Repository information: a record per repository (the first one even
// without any), its target id first; the first record tells how many
// records follow it.
constexpr uint32_t kRepositoryRecord = 152;
constexpr uint32_t kRepositoryTarget = 0;  // u8
constexpr uint32_t kRepositoryMore = 4;    // u32, in the first record
constexpr uint32_t kRepositoryServes = 8;  // u32, drives whose snapshots it holds
static_assert(kRepositoryServes + 4 <= kRepositoryRecord);

void logSnap(ControllerModel& c, uint16_t code, const std::string& what, const VirtualDriveModel& v) {
    FwEventLog::log(c, code, EventClass::Info, EventLocale::kVirtualDrive,
                    what + " on VD " + std::to_string(v.target));
}

// A name of at most 16 characters in a field of `room` bytes.
bool takeName(const uint8_t* field, size_t room, std::string& out) {
    const void* end = std::memchr(field, 0, room);
    const size_t length = end != nullptr ? static_cast<const uint8_t*>(end) - field : room;
    if (length > kNameField) return false;
    out.assign(reinterpret_cast<const char*>(field), length);
    return true;
}

uint8_t enabledVd(FwRequest& r, uint32_t word, VirtualDriveModel*& v) {
    if (const uint8_t s = resolveVd(r.controller, word, v); s != kFwOk) return s;
    return v->snapshots ? kFwOk : kFwSnapshotState;
}

uint8_t enableSnapshots(FwRequest& r) {
    ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(c, r.mbox[0], v); s != kFwOk) return s;
    if (!c.snapshotSupported) return kFwNotSupported;
    if (r.length < kEnableSize) return kFwInvalidArgs;
    if (v->snapshots) return kFwSnapshotState;
    const uint8_t target = r.data[kEnableRepository];
    VirtualDriveModel* repository = findVd(c, target);
    if (repository == nullptr || repository == v || repository->snapshots) return kFwInvalidArgs;
    repository->wholeSize = true;
    v->snapshots = true;
    v->repository = target;
    logSnap(c, kEventEnabled, "Snapshots enabled", *v);
    r.changed = true;
    return kFwOk;
}

uint8_t disableSnapshots(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    v->snapshots = false;
    v->repository = kNoRepository;
    v->snapshotTimes.clear();
    v->snapshotName.clear();
    v->viewTimes.clear();
    v->viewName.clear();
    logSnap(r.controller, kEventDisabled, "Snapshots disabled", *v);
    r.changed = true;
    return kFwOk;
}

// The request names the drive in its data; the mailbox carries 1.
uint8_t takeSnapshot(FwRequest& r) {
    if (r.length < kSnapshotSize || r.mbox[0] != kTakeWord) return kFwInvalidArgs;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, getLe32(r.data + kSnapshotRef), v); s != kFwOk) return s;
    std::string name;
    if (!takeName(r.data + kSnapshotName, kNameField + 1, name)) return kFwInvalidArgs;
    v->snapshotTimes.push_back(FwEventLog::controllerTime(r.controller));
    v->snapshotName = name;
    logSnap(r.controller, kEventTaken, "Snapshot " + name + " taken", *v);
    r.changed = true;
    return kFwOk;
}

uint8_t deleteSnapshot(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    if (r.length < kDeleteSize) return kFwInvalidArgs;
    const uint64_t time = getLe64(r.data);
    auto it = std::find(v->snapshotTimes.begin(), v->snapshotTimes.end(), time);
    if (it == v->snapshotTimes.end()) return kFwNoSnapshot;
    v->snapshotTimes.erase(it);
    std::erase(v->viewTimes, static_cast<uint32_t>(time));
    if (v->snapshotTimes.empty()) v->snapshotName.clear();
    logSnap(r.controller, kEventDeleted, "Snapshot deleted", *v);
    r.changed = true;
    return kFwOk;
}

uint8_t createView(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    if (r.length < kViewSize || getLe32(r.data + kViewRef) != r.mbox[0]) return kFwInvalidArgs;
    if (v->snapshotTimes.empty()) return kFwNoSnapshot;
    const auto wanted = static_cast<int64_t>(getLe64(r.data + kViewTime));
    uint32_t time = v->snapshotTimes.back();
    if (wanted >= 0) {
        auto it = std::find(v->snapshotTimes.begin(), v->snapshotTimes.end(), static_cast<uint64_t>(wanted));
        if (it == v->snapshotTimes.end()) return kFwNoSnapshot;
        time = *it;
    }
    std::string name;
    takeName(r.data + kViewName, kNameField, name);
    v->viewTimes.push_back(time);
    v->viewName = name;
    logSnap(r.controller, kEventViewCreated, "View " + name + " created", *v);
    r.changed = true;
    return kFwOk;
}

uint8_t deleteView(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = enabledVd(r, r.mbox[0], v); s != kFwOk) return s;
    if (r.length < kDeleteSize) return kFwInvalidArgs;
    const uint64_t time = getLe64(r.data);
    auto it = std::find(v->viewTimes.begin(), v->viewTimes.end(), time);
    if (it == v->viewTimes.end()) return kFwNoSnapshot;
    v->viewTimes.erase(it);
    if (v->viewTimes.empty()) v->viewName.clear();
    logSnap(r.controller, kEventViewDeleted, "View deleted", *v);
    r.changed = true;
    return kFwOk;
}

// Commands whose effect the model does not keep: the drive must take
// snapshots, and nothing changes.
uint8_t acceptOnEnabled(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    return enabledVd(r, r.mbox[0], v);
}

// Addressed by target id alone (mailbox byte 0), without a sequence number.
uint8_t readSnapshotMapping(FwRequest& r) {
    const VirtualDriveModel* v = findVd(r.controller, vdTargetOf(r.mbox[0]));
    if (v == nullptr) return kFwNoDevice;
    if (!v->snapshots) return kFwSnapshotState;
    const size_t snapshots = std::min(v->snapshotTimes.size(), kMappingRoom);
    const size_t views = std::min(v->viewTimes.size(), kMappingRoom);
    std::vector<uint8_t> reply(kMappingHead + kMappingSnapshotItem * snapshots + kMappingViewItem * views);
    reply[kMappingSnapshots] = static_cast<uint8_t>(snapshots);
    reply[kMappingViews] = static_cast<uint8_t>(views);
    uint8_t* item = reply.data() + kMappingHead;
    for (size_t i = 0; i < snapshots; ++i, item += kMappingSnapshotItem)
        putLe32(item + kMappingItemTime, v->snapshotTimes[i]);
    for (size_t i = 0; i < views; ++i, item += kMappingViewItem)
        putLe32(item + kMappingItemTime, v->viewTimes[i]);
    return answerWith(r, reply);
}

uint8_t readRepositoryInfo(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> reply(kRepositoryRecord);
    uint32_t records = 0;
    for (const VirtualDriveModel& repository : c.virtualDrives) {
        if (!repository.wholeSize) continue;
        if (records != 0) reply.resize(reply.size() + kRepositoryRecord);
        uint8_t* record = reply.data() + kRepositoryRecord * records;
        record[kRepositoryTarget] = static_cast<uint8_t>(repository.target);
        const auto serves = std::count_if(c.virtualDrives.begin(), c.virtualDrives.end(),
                                          [&repository](const VirtualDriveModel& v) {
                                              return v.snapshots && v.repository == repository.target;
                                          });
        putLe32(record + kRepositoryServes, static_cast<uint32_t>(serves));
        ++records;
    }
    putLe32(reply.data() + kRepositoryMore, records == 0 ? 0 : records - 1);
    return answerWith(r, reply);
}

// Garbage collection of a repository: it must be one.
uint8_t cleanRepository(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    return v->wholeSize ? kFwOk : kFwInvalidArgs;
}

uint8_t readRepositoryMapping(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const uint8_t target = vdTargetOf(r.mbox[0]);
    if (findVd(r.controller, target) == nullptr) return kFwNoDevice;
    std::vector<uint8_t> ids;
    for (const VirtualDriveModel& v : c.virtualDrives)
        if (v.snapshots && v.repository == target && ids.size() < kListRoom)
            ids.push_back(static_cast<uint8_t>(v.target));
    std::vector<uint8_t> list(kListIds + ids.size());
    putLe32(list.data() + kListSize, static_cast<uint32_t>(list.size()));
    putLe32(list.data() + kListCount, static_cast<uint32_t>(ids.size()));
    std::copy(ids.begin(), ids.end(), list.begin() + kListIds);
    return answerWith(r, list);
}

uint8_t readViewInfo(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const uint8_t target = vdTargetOf(r.mbox[0]);
    if (findVd(r.controller, target) == nullptr) return kFwNoDevice;
    std::vector<uint8_t> info(kViewInfoMinimum);
    uint32_t count = 0;
    for (const VirtualDriveModel& v : c.virtualDrives) {
        if (!v.snapshots || v.repository != target) continue;
        for (size_t i = 0; i < v.viewTimes.size() && count < 0xFF; ++i, ++count) {
            info.resize(std::max<size_t>(info.size(), kViewInfoRecords + kViewRecordSize * (count + 1)));
            uint8_t* record = info.data() + kViewInfoRecords + kViewRecordSize * count;
            record[kViewRecordTarget] = static_cast<uint8_t>(v.target);
            putLe32(record + kViewRecordTime, v.viewTimes[i]);
            if (i + 1 == v.viewTimes.size())
                std::memcpy(record + kViewRecordName, v.viewName.data(),
                            std::min<size_t>(v.viewName.size(), kNameField));
        }
    }
    putLe32(info.data() + kViewInfoSize, static_cast<uint32_t>(info.size()));
    info[kViewInfoCount] = static_cast<uint8_t>(count);
    return answerWith(r, info);
}

constexpr FwNeeds kLogs = FwNeeds::ModelAndNewEvents;
const FwRegistration registrations[] = {
    {kDcmdLdEnableSnapshot, enableSnapshots, kLogs},  {kDcmdLdDisableSnapshot, disableSnapshots, kLogs},
    {kDcmdLdTakeSnapshot, takeSnapshot, kLogs},       {kDcmdLdDeleteSnapshot, deleteSnapshot, kLogs},
    {kDcmdLdCreateView, createView, kLogs},           {kDcmdLdDeleteView, deleteView, kLogs},
    {kDcmdLdSnapshotOp0700, acceptOnEnabled},         {kDcmdLdGetRepositoryMapping, readRepositoryMapping},
    {kDcmdLdGetSnapshotMapping, readSnapshotMapping}, {kDcmdLdGetRepositoryInfo, readRepositoryInfo},
    {kDcmdLdGetRepositorySpace, readViewInfo},        {kDcmdLdCleanRepository, cleanRepository},
};

}  // namespace
}  // namespace sim
