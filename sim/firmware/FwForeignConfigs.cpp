// Foreign configurations: drives that come from another controller carry
// the configuration they were part of. A foreign drive names its foreign
// configuration by number (`foreign.config`, 0 for a foreign drive outside
// any configuration). Each configuration is one array of its drives with one
// virtual drive across it, of the RAID level and protection information its
// first member records (`foreign.level`, `foreign.pi`); the firmware lists them in order of their
// numbers. A member the controller cannot read (pulled, or still locked with
// its foreign key until an escrow key opens it) keeps its row as a missing
// one, its virtual drive is degraded (offline without redundancy), and the configuration cannot be
// imported; a configuration none of whose drives can be read is not seen.
//
// Shown as stored, a configuration keeps the numbering it had on its old
// controller (array and target id = its number less one). Previewed or
// imported, it is renumbered as the controller would number it: the smallest
// array ids and target ids not in use, in the configurations' order. An
// import makes the members online members of the controller's own
// configuration; a clear leaves them unconfigured and no longer foreign
// (clearing all of them clears every foreign drive, those outside any
// configuration too).
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwLdRecord.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kScanLength = 196;
constexpr uint32_t kScanCount = 0;  // u32
constexpr uint8_t kAll = 0xFF;

// The drives do not form a complete configuration.
constexpr uint8_t kFwIncompleteForeignConfig = 0x3B;

constexpr uint16_t kEventImported = 0x0068;
constexpr uint16_t kEventCleared = 0x0069;

bool readable(const DriveModel& d) { return !d.pulled && !d.locked; }

// The foreign configurations by number, each with its members in drive
// order; only those with a member the controller can read.
std::map<uint8_t, std::vector<uint16_t>> foreignConfigs(const ControllerModel& c) {
    std::map<uint8_t, std::vector<uint16_t>> configs;
    std::set<uint8_t> seen;
    for (const DriveModel& d : c.drives) {
        if (!d.foreign || d.foreignConfig == 0) continue;
        configs[d.foreignConfig].push_back(d.id);
        if (readable(d)) seen.insert(d.foreignConfig);
    }
    std::map<uint8_t, std::vector<uint16_t>> out;
    for (auto& [number, members] : configs) {
        if (seen.count(number) == 0) continue;
        std::sort(members.begin(), members.end());
        out.emplace(number, std::move(members));
    }
    return out;
}

// Whether a member of the array cannot be read.
bool incomplete(const ControllerModel& c, const std::vector<uint32_t>& members) {
    for (const DriveModel& d : c.drives)
        if (!readable(d) && std::find(members.begin(), members.end(), d.id) != members.end()) return true;
    return false;
}

// The configurations that `index` names (all of them for kAll); none when
// it names no configuration.
std::vector<std::pair<uint8_t, std::vector<uint16_t>>> chosen(const ControllerModel& c, uint8_t index) {
    std::vector<std::pair<uint8_t, std::vector<uint16_t>>> all;
    for (auto& entry : foreignConfigs(c)) all.emplace_back(entry);
    if (index == kAll) return all;
    if (index >= all.size()) return {};
    return {all[index]};
}

template <class Used>
uint16_t smallestFree(const Used& used, uint16_t from) {
    while (used.count(from) != 0) ++from;
    return from;
}

struct Imported {
    std::vector<ArrayModel> arrays;
    std::vector<VirtualDriveModel> virtualDrives;
};

// The arrays and virtual drives of the chosen configurations, numbered as
// stored or, with `renumber`, as the controller would number them.
Imported compose(const ControllerModel& c, uint8_t index, bool renumber) {
    std::set<uint16_t> arrayIds;
    std::set<uint16_t> targets;
    if (renumber) {
        for (const ArrayModel& a : c.arrays) arrayIds.insert(a.id);
        for (const VirtualDriveModel& v : c.virtualDrives) targets.insert(v.target);
    }
    const FwDevices devices(c);
    Imported made;
    uint16_t nextArray = 0;
    uint16_t nextTarget = 0;
    for (const auto& [number, members] : chosen(c, index)) {
        ArrayModel a = newEntity<ArrayModel>();
        a.id = renumber ? smallestFree(arrayIds, nextArray) : static_cast<uint16_t>(number - 1);
        a.drives.assign(members.begin(), members.end());
        arrayIds.insert(a.id);
        nextArray = a.id;
        uint64_t smallest = UINT64_MAX;
        for (uint16_t id : members)
            if (const DriveModel* d = devices.heldDrive(id))
                smallest = std::min(smallest, devices.coercedBlocks(*d));
        VirtualDriveModel v = newEntity<VirtualDriveModel>();
        v.target = renumber ? smallestFree(targets, nextTarget) : static_cast<uint16_t>(number - 1);
        targets.insert(v.target);
        nextTarget = v.target;
        v.name = "Foreign" + std::to_string(number);
        const DriveModel* first = devices.heldDrive(members.front());
        v.level = first != nullptr ? first->foreignLevel : static_cast<uint8_t>(RaidLevel::Raid0);
        v.piType = first != nullptr ? first->foreignPi : 0;
        v.stripKb = 64;
        v.spans = {a.id};
        const FwLevel& level = fwLevel(v);
        const size_t drives = members.size();
        const size_t dataDrives = level.mirrorCopies == 2       ? drives / 2
                                  : drives > level.parityDrives ? drives - level.parityDrives
                                                                : 0;
        v.blocks = smallest == UINT64_MAX ? 0 : smallest * dataDrives;
        const bool redundant = level.mirrorCopies == 2 || level.parityDrives != 0;
        v.state = static_cast<uint8_t>(!incomplete(c, a.drives) ? VdState::Optimal
                                       : redundant              ? VdState::Degraded
                                                                : VdState::Offline);
        made.arrays.push_back(std::move(a));
        made.virtualDrives.push_back(std::move(v));
    }
    return made;
}

uint8_t scan(FwRequest& r) {
    std::vector<uint8_t> reply(kScanLength);
    putLe32(reply.data() + kScanCount, static_cast<uint32_t>(foreignConfigs(r.controller).size()));
    return answerWith(r, reply);
}

// The image of the chosen configurations: the controller's model with only
// them in its configuration, their members shown online as they were.
uint8_t readForeign(FwRequest& r, bool renumber) {
    const uint8_t index = static_cast<uint8_t>(r.mbox[0] & 0xFF);
    Imported made = compose(r.controller, index, renumber);
    if (index != kAll && made.arrays.empty()) return kFwInvalidArgs;
    ControllerModel shown = r.controller;
    shown.spares.clear();
    shown.arrays = std::move(made.arrays);
    shown.virtualDrives = std::move(made.virtualDrives);
    // A member it cannot read is shown as a missing row.
    for (const ArrayModel& a : shown.arrays)
        for (DriveModel& d : shown.drives) {
            if (std::find(a.drives.begin(), a.drives.end(), d.id) == a.drives.end()) continue;
            if (readable(d)) d.state = static_cast<uint8_t>(DriveState::Online);
            else d.pulled = true;
        }
    return answerWith(r, composeConfiguration(shown));
}

uint8_t display(FwRequest& r) { return readForeign(r, false); }
uint8_t preview(FwRequest& r) { return readForeign(r, true); }

uint8_t import(FwRequest& r) {
    ControllerModel& c = r.controller;
    const uint8_t index = static_cast<uint8_t>(r.mbox[0] & 0xFF);
    if (!c.foreignImportSupported || (index == kAll && !c.importAllForeignSupported))
        return kFwInvalidCommand;
    Imported made = compose(c, index, true);
    if (made.arrays.empty()) return kFwInvalidArgs;
    for (const ArrayModel& a : made.arrays)
        if (incomplete(c, a.drives)) return kFwIncompleteForeignConfig;
    for (const ArrayModel& a : made.arrays) {
        for (DriveModel& d : c.drives) {
            if (std::find(a.drives.begin(), a.drives.end(), d.id) == a.drives.end()) continue;
            d.foreign = false;
            d.foreignConfig = 0;
            d.state = static_cast<uint8_t>(DriveState::Online);
        }
    }
    for (const VirtualDriveModel& v : made.virtualDrives)
        FwEventLog::log(c, kEventImported, EventClass::Info, EventLocale::kConfiguration,
                        "Foreign configuration imported as VD " + std::to_string(v.target));
    c.arrays.insert(c.arrays.end(), made.arrays.begin(), made.arrays.end());
    c.virtualDrives.insert(c.virtualDrives.end(), made.virtualDrives.begin(), made.virtualDrives.end());
    r.changed = true;
    return kFwOk;
}

uint8_t clear(FwRequest& r) {
    ControllerModel& c = r.controller;
    const uint8_t index = static_cast<uint8_t>(r.mbox[0] & 0xFF);
    std::set<uint16_t> members;
    for (const auto& [number, ids] : chosen(c, index)) members.insert(ids.begin(), ids.end());
    if (index != kAll && members.empty()) return kFwInvalidArgs;
    for (DriveModel& d : c.drives) {
        if (!d.foreign || (index != kAll && members.count(d.id) == 0)) continue;
        d.foreign = false;
        d.foreignConfig = 0;
    }
    FwEventLog::log(c, kEventCleared, EventClass::Info, EventLocale::kConfiguration,
                    "Foreign configuration cleared");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCfgScanForeign, scan},
    {kDcmdCfgGetForeign, display},
    {kDcmdCfgPreviewForeign, preview},
    {kDcmdCfgImportForeign, import, FwNeeds::ModelAndNewEvents},
    {kDcmdCfgClearForeign, clear, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
