#include "sim/SimPresets.h"

#include <cstdio>

#include "sim/SimAdapters.h"
#include "sim/SimEntityKinds.h"

namespace sim {

namespace {

HostState noController() {
    HostState s;
    s.preset = "none";
    s.adapters.push_back(SimAdapters::plain(0, 2));
    return s;
}

DriveModel drive(uint16_t id, uint16_t enclosure, uint8_t slot, DriveInterface interface, DriveMedia media,
                 DriveState state) {
    DriveModel d = newEntity<DriveModel>();
    d.id = id;
    d.enclosure = enclosure;
    d.slot = slot;
    d.interface = static_cast<uint8_t>(interface);
    d.media = static_cast<uint8_t>(media);
    d.state = static_cast<uint8_t>(state);
    const bool ssd = media == DriveMedia::Ssd;
    d.blocks = ssd ? 937703088ull : 3907029168ull;  // 480 GB, 2 TB
    d.product =
        std::string(interface == DriveInterface::Sas ? "SAS" : "SATA") + (ssd ? " SSD 480G" : " HDD 2T");
    char serial[24];
    std::snprintf(serial, sizeof serial, "VX%04X%02X%02X", 0x5000u + id, enclosure & 0xFF, slot);
    d.serial = serial;
    d.sasAddress =
        0x5000c50000000000ull | static_cast<uint64_t>(enclosure) << 16 | static_cast<uint64_t>(id) << 4;
    // Disks leave the factory with a primary defect list, flash drives
    // without; the drives run a few degrees apart.
    d.primaryDefects = ssd ? 0 : static_cast<uint16_t>(96 + id % 16 * 9);
    d.temperature = static_cast<uint8_t>((ssd ? 27 : 31) + id % 6);
    return d;
}

EnclosureModel enclosure(uint16_t id, uint8_t slots) {
    EnclosureModel e = newEntity<EnclosureModel>();
    e.id = id;
    e.slots = slots;
    e.product = "Backplane " + std::to_string(slots);
    e.serial = "VXE" + std::to_string(10000 + id);
    return e;
}

VirtualDriveModel virtualDrive(uint16_t target, RaidLevel level, std::vector<uint32_t> spans, uint64_t blocks,
                               const std::string& name) {
    VirtualDriveModel v = newEntity<VirtualDriveModel>();
    v.target = target;
    v.level = static_cast<uint8_t>(level);
    v.spans = std::move(spans);
    v.blocks = blocks;
    v.name = name;
    return v;
}

SpareModel globalSpare(uint16_t drive) {
    SpareModel s = newEntity<SpareModel>();
    s.drive = drive;
    s.type = static_cast<uint8_t>(SpareType::Global);
    return s;
}

// Two connectors; behind the first, one enclosure of eight: a RAID 1 of two
// SAS disks, a RAID 5 of three SATA disks, two unconfigured SSDs (one SAS,
// one SATA) and a global hot spare.
HostState oneController() {
    HostState s;
    s.preset = "default";
    ControllerModel c = SimPresets::makeController(0, 3, 0, 0);
    c.connectors.push_back({0, "Port 0 - 3"});
    c.connectors.push_back({1, "Port 4 - 7"});
    c.enclosures.push_back(enclosure(252, 8));
    using I = DriveInterface;
    using M = DriveMedia;
    using St = DriveState;
    const struct {
        I interface;
        M media;
        St state;
    } slots[] = {
        {I::Sas, M::Hdd, St::Online},
        {I::Sas, M::Hdd, St::Online},
        {I::Sata, M::Hdd, St::Online},
        {I::Sata, M::Hdd, St::Online},
        {I::Sata, M::Hdd, St::Online},
        {I::Sas, M::Ssd, St::UnconfiguredGood},
        {I::Sata, M::Ssd, St::UnconfiguredGood},
        {I::Sas, M::Hdd, St::HotSpare},
    };
    for (uint8_t slot = 0; slot < 8; ++slot)
        c.drives.push_back(
            drive(slot, 252, slot, slots[slot].interface, slots[slot].media, slots[slot].state));
    c.drives[4].grownDefects = 3;  // a disk of the RAID 5 has begun to wear
    c.arrays.push_back({0, {0, 1}});
    c.arrays.push_back({1, {2, 3, 4}});
    c.virtualDrives.push_back(virtualDrive(0, RaidLevel::Raid1, {0}, 3907029168ull, "system"));
    c.virtualDrives.push_back(virtualDrive(1, RaidLevel::Raid5, {1}, 2 * 3907029168ull, "data"));
    c.spares.push_back(globalSpare(7));
    s.controllers.push_back(std::move(c));
    s.adapters.push_back(SimAdapters::forController(s.controllers[0]));
    s.adapters.push_back(SimAdapters::plain(0, 2));
    return s;
}

// Two controllers with five enclosures of 24 drives each; on each, 32 RAID 5
// virtual drives of three disks, two global spares, the rest unconfigured;
// 10,000 events on the first. Enclosures and drives share the device ids, so
// the enclosures take theirs from the top of the range.
HostState largeHost() {
    HostState s;
    s.preset = "large";
    for (unsigned index = 0; index < 2; ++index) {
        ControllerModel c = SimPresets::makeController(index, static_cast<uint8_t>(5 + index), 0, 0);
        uint16_t id = 0;
        // Enclosures and drives share one device-id space: the enclosures
        // take ids above the drives'.
        for (uint16_t e = 0; e < 5; ++e) {
            const uint16_t enclosureId = static_cast<uint16_t>(248 + e);
            c.enclosures.push_back(enclosure(enclosureId, 24));
            for (uint8_t slot = 0; slot < 24; ++slot, ++id) {
                const bool ssd = slot >= 20;
                c.drives.push_back(
                    drive(id, enclosureId, slot, slot % 2 ? DriveInterface::Sata : DriveInterface::Sas,
                          ssd ? DriveMedia::Ssd : DriveMedia::Hdd, DriveState::UnconfiguredGood));
            }
        }
        for (uint16_t a = 0; a < 32; ++a) {
            ArrayModel array{a, {}};
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t d = a * 3u + k;
                array.drives.push_back(d);
                c.drives[d].state = static_cast<uint8_t>(DriveState::Online);
            }
            c.arrays.push_back(std::move(array));
            c.virtualDrives.push_back(
                virtualDrive(a, RaidLevel::Raid5, {a}, 2 * 3907029168ull, "vd" + std::to_string(a)));
        }
        for (uint16_t d : {96, 97}) {
            c.drives[d].state = static_cast<uint8_t>(DriveState::HotSpare);
            c.spares.push_back(globalSpare(d));
        }
        s.controllers.push_back(std::move(c));
    }
    for (uint32_t seq = 1; seq <= 10000; ++seq) {
        EventModel e = newEntity<EventModel>();
        e.sequence = seq;
        e.time = 700000000 + seq * 60;
        e.code = static_cast<uint16_t>(seq % 2 ? 0x0071 : 0x0072);
        e.description = seq % 2 ? "Patrol Read started" : "Patrol Read complete";
        s.controllers[0].events.push_back(std::move(e));
    }
    for (const ControllerModel& c : s.controllers) s.adapters.push_back(SimAdapters::forController(c));
    return s;
}

// The default host with the storage library installed, reporting two
// controllers of its own.
HostState libraryControllers() {
    HostState s = oneController();
    s.preset = "library";
    s.library.present = true;
    s.library.controllerIds = {5, 9};
    return s;
}

// Port 0 sits on a higher PCI bus than port 1, so discovery must sort them.
HostState twoControllers() {
    HostState s;
    s.preset = "two-controllers";
    s.controllers.push_back(SimPresets::makeController(0, 4, 0, 0));
    s.controllers.push_back(SimPresets::makeController(1, 2, 0, 0));
    for (const ControllerModel& c : s.controllers) s.adapters.push_back(SimAdapters::forController(c));
    return s;
}

}  // namespace

const std::vector<SimPreset>& SimPresets::all() {
    static const std::vector<SimPreset> presets = {
        {"none", "a host without controllers", noController},
        {"default", "one controller: 8 drives, a RAID 1, a RAID 5 and a global spare", oneController},
        {"two-controllers", "two controllers, found out of PCI order", twoControllers},
        {"library", "one controller and the storage library with two", libraryControllers},
        {"large", "two controllers, 240 drives in ten enclosures, 64 virtual drives, 10000 events",
         largeHost},
    };
    return presets;
}

bool SimPresets::build(const std::string& name, HostState& out) {
    for (const SimPreset& p : all()) {
        if (name == p.name) {
            out = p.build();
            return true;
        }
    }
    return false;
}

ControllerModel SimPresets::makeController(unsigned index, uint8_t bus, uint8_t device, uint8_t function) {
    ControllerModel c = newEntity<ControllerModel>();
    c.devicePath = SimAdapters::controllerPath(index);
    c.subDeviceId = static_cast<uint16_t>(0x9A00 + index);
    c.bus = bus;
    c.device = device;
    c.function = function;
    c.serial = "SV" + std::to_string(52000000 + index);
    c.sasAddress += static_cast<uint64_t>(index) << 8;
    return c;
}

}  // namespace sim
