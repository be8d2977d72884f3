// SSD-cache associations: which virtual drives an SSD cache volume caches.
// The list has the target-id list's layout (size, count, then one target id
// a byte from byte 11). Read for one drive, it names the drives associated
// with it: for a cache volume those it caches; for a cached drive each cache
// volume that caches it followed by the drives that volume caches, the asked
// drive among them (which is how a report tells that a drive is cached);
// target 255 names every cached drive. A write, for
// target 255, makes its ids the drives the controller's cache volume caches.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"
#include "sim/firmware/FwVdRef.h"

namespace sim {
namespace {

constexpr uint8_t kFwNoCacheVolume = 0x3D;  // no SSD cache volume to associate with

constexpr uint32_t kListSize = 0;   // u32
constexpr uint32_t kListCount = 4;  // u32
constexpr uint32_t kListIds = 11;
constexpr uint32_t kListRoom = 255;
constexpr uint8_t kAllTargets = 255;

bool contains(const std::vector<uint32_t>& list, uint32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

uint8_t readAssociations(FwRequest& r) {
    const ControllerModel& c = r.controller;
    const uint8_t target = vdTargetOf(r.mbox[0]);
    const VirtualDriveModel* asked = target == kAllTargets ? nullptr : findVd(r.controller, target);
    if (target != kAllTargets && asked == nullptr) return kFwNoDevice;
    std::vector<uint8_t> ids;
    bool listed[kListRoom + 1] = {};
    auto add = [&ids, &listed](uint32_t id) {
        if (id > kListRoom || listed[id] || ids.size() >= kListRoom) return;
        listed[id] = true;
        ids.push_back(static_cast<uint8_t>(id));
    };
    for (const VirtualDriveModel& v : c.virtualDrives) {
        if (!v.ssdCache) continue;
        if (asked == nullptr || asked == &v) {
            for (uint32_t id : v.cachedTargets) add(id);
        } else if (contains(v.cachedTargets, asked->target)) {
            add(v.target);
            for (uint32_t id : v.cachedTargets) add(id);
        }
    }
    std::vector<uint8_t> list(kListIds + ids.size());
    putLe32(list.data() + kListSize, static_cast<uint32_t>(list.size()));
    putLe32(list.data() + kListCount, static_cast<uint32_t>(ids.size()));
    std::copy(ids.begin(), ids.end(), list.begin() + kListIds);
    return answerWith(r, list);
}

uint8_t writeAssociations(FwRequest& r) {
    ControllerModel& c = r.controller;
    if (!c.ssdCacheAssociationSupported) return kFwInvalidCommand;
    if (vdTargetOf(r.mbox[0]) != kAllTargets || r.length < kListIds) return kFwInvalidArgs;
    const uint32_t count = getLe32(r.data + kListCount);
    if (count > r.length - kListIds || count > kListRoom) return kFwInvalidArgs;
    auto cache = std::find_if(c.virtualDrives.begin(), c.virtualDrives.end(),
                              [](const VirtualDriveModel& v) { return v.ssdCache; });
    if (cache == c.virtualDrives.end()) return kFwNoCacheVolume;
    std::vector<uint32_t> targets;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t id = r.data[kListIds + i];
        const VirtualDriveModel* v = findVd(c, id);
        if (v == nullptr) return kFwNoDevice;
        if (v->ssdCache || contains(targets, id)) return kFwInvalidArgs;
        targets.push_back(id);
    }
    if (cache->cachedTargets == targets) return kFwOk;
    cache->cachedTargets = std::move(targets);
    FwEventLog::log(c, SettingEvent::kCacheAssociationsChanged, EventClass::Info, EventLocale::kVirtualDrive,
                    "SSD cache associations of VD " + std::to_string(cache->target) + " changed");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdLdSetCacheAssociation, writeAssociations, FwNeeds::ModelAndNewEvents},
    {kDcmdLdGetCacheAssociations, readAssociations},
};

}  // namespace
}  // namespace sim
