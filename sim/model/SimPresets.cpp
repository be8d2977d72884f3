#include "sim/model/SimPresets.h"

#include <cstdio>

#include "sim/os/SimAdapters.h"
#include "sim/model/SimEntityKinds.h"

namespace sim {

namespace {

// What a virtual drive may use of a 2 TB hard disk and of a 480 GB SSD: their
// blocks rounded down to the controller's default coercion unit of 128 MiB,
// as the controller sizes its arrays.
constexpr uint64_t k2TbCoerced = 3906994176ull;
constexpr uint64_t k480GbCoerced = 937689088ull;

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
    c.connectors.push_back(newConnector(0, "Port 0 - 3"));
    c.connectors.push_back(newConnector(1, "Port 4 - 7"));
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
    c.arrays.push_back(newArray(0, {0, 1}));
    c.arrays.push_back(newArray(1, {2, 3, 4}));
    c.virtualDrives.push_back(virtualDrive(0, RaidLevel::Raid1, {0}, k2TbCoerced, "system"));
    c.virtualDrives.push_back(virtualDrive(1, RaidLevel::Raid5, {1}, 2 * k2TbCoerced, "data"));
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
            ArrayModel made = newArray(a, {});
            // An array with an SSD among its disks holds what the SSD holds.
            bool ssdMember = false;
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t d = a * 3u + k;
                made.drives.push_back(d);
                c.drives[d].state = static_cast<uint8_t>(DriveState::Online);
                ssdMember = ssdMember || c.drives[d].media == static_cast<uint8_t>(DriveMedia::Ssd);
            }
            c.arrays.push_back(std::move(made));
            const uint64_t perDrive = ssdMember ? k480GbCoerced : k2TbCoerced;
            c.virtualDrives.push_back(
                virtualDrive(a, RaidLevel::Raid5, {a}, 2 * perDrive, "vd" + std::to_string(a)));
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

// Drives of the `levels` host: interface, media and size.
struct DriveKind {
    DriveInterface interface;
    DriveMedia media;
    uint64_t blocks;
    const char* product;
};
constexpr DriveKind kSasHdd1T{DriveInterface::Sas, DriveMedia::Hdd, 1953525168ull, "SAS HDD 1T"};
constexpr DriveKind kSasHdd2T{DriveInterface::Sas, DriveMedia::Hdd, 3907029168ull, "SAS HDD 2T"};
constexpr DriveKind kSasHdd4T{DriveInterface::Sas, DriveMedia::Hdd, 7814037168ull, "SAS HDD 4T"};
constexpr DriveKind kSataHdd1T{DriveInterface::Sata, DriveMedia::Hdd, 1953525168ull, "SATA HDD 1T"};
constexpr DriveKind kSataHdd2T{DriveInterface::Sata, DriveMedia::Hdd, 3907029168ull, "SATA HDD 2T"};
constexpr DriveKind kSataHdd4T{DriveInterface::Sata, DriveMedia::Hdd, 7814037168ull, "SATA HDD 4T"};
constexpr DriveKind kSasSsd240G{DriveInterface::Sas, DriveMedia::Ssd, 468862128ull, "SAS SSD 240G"};
constexpr DriveKind kSasSsd960G{DriveInterface::Sas, DriveMedia::Ssd, 1875385008ull, "SAS SSD 960G"};
constexpr DriveKind kSataSsd240G{DriveInterface::Sata, DriveMedia::Ssd, 468862128ull, "SATA SSD 240G"};
constexpr DriveKind kSataSsd480G{DriveInterface::Sata, DriveMedia::Ssd, 937703088ull, "SATA SSD 480G"};

// Virtual-drive sizes in decimal gigabytes, as 512-byte blocks.
constexpr uint64_t gb(uint64_t n) { return n * 1953125ull; }

// Fills the slots of the controller's enclosures in order (the first
// enclosure first) and builds arrays and virtual drives over the drives it
// placed; ids count up from 0 in each list.
class Rack {
public:
    explicit Rack(ControllerModel& c) : c_(c) {}

    DriveModel& add(const DriveKind& kind, DriveState state) {
        const uint16_t id = static_cast<uint16_t>(c_.drives.size());
        size_t slot = id, e = 0;
        for (; slot >= c_.enclosures[e].slots; ++e) slot -= c_.enclosures[e].slots;
        DriveModel d =
            drive(id, c_.enclosures[e].id, static_cast<uint8_t>(slot), kind.interface, kind.media, state);
        d.blocks = kind.blocks;
        d.product = kind.product;
        c_.drives.push_back(std::move(d));
        return c_.drives.back();
    }

    // An array of `count` new online drives of one kind; its id.
    uint32_t newArray(unsigned count, const DriveKind& kind) {
        ArrayModel a = newEntity<ArrayModel>();
        a.id = static_cast<uint16_t>(c_.arrays.size());
        for (unsigned i = 0; i < count; ++i) a.drives.push_back(add(kind, DriveState::Online).id);
        c_.arrays.push_back(std::move(a));
        return c_.arrays.back().id;
    }

    VirtualDriveModel& vd(RaidLevel level, std::vector<uint32_t> spans, uint64_t blocks, const char* name) {
        const uint16_t target = static_cast<uint16_t>(c_.virtualDrives.size());
        c_.virtualDrives.push_back(virtualDrive(target, level, std::move(spans), blocks, name));
        return c_.virtualDrives.back();
    }

    void spare(uint16_t drive, SpareType type, std::vector<uint32_t> arrays) {
        SpareModel s = globalSpare(drive);
        s.type = static_cast<uint8_t>(type);
        s.arrays = std::move(arrays);
        c_.spares.push_back(std::move(s));
    }

private:
    ControllerModel& c_;
};

// One controller whose configuration has a bit of everything, in two
// enclosures of 24 slots (one per connector): a virtual drive of each RAID
// level (RAID 5 with two on one array; 10, 50 and 60 over two arrays each),
// a RAID 1 with a pulled member, degraded, two SSD cache volumes (write back
// and write through), a global and a dedicated hot spare, a JBOD and a
// shielded drive, unconfigured drives of every kind and size, a failed one
// and a foreign one. Members are larger than their virtual drives need.
// Both spares are smaller than the degraded array's members, so nothing
// rebuilds it.
HostState levelsHost() {
    HostState s;
    s.preset = "levels";
    ControllerModel c = SimPresets::makeController(0, 3, 0, 0);
    c.jbod = true;
    c.connectors.push_back(newConnector(0, "Port 0 - 3"));
    c.connectors.push_back(newConnector(1, "Port 4 - 7"));
    c.enclosures.push_back(enclosure(252, 24));
    c.enclosures.push_back(enclosure(253, 24));
    c.enclosures.back().connector0 = 1;
    Rack rack(c);
    using L = RaidLevel;

    rack.vd(L::Raid0, {rack.newArray(2, kSasHdd2T)}, gb(3600), "scratch");
    const uint32_t mirror = rack.newArray(2, kSasHdd2T);
    rack.vd(L::Raid1, {mirror}, gb(1000), "boot");
    const uint32_t parity = rack.newArray(3, kSataHdd2T);
    rack.vd(L::Raid5, {parity}, gb(1200), "home");
    rack.vd(L::Raid5, {parity}, gb(2000), "share");
    rack.vd(L::Raid6, {rack.newArray(4, kSasHdd2T)}, gb(3600), "archive");
    rack.vd(L::Raid10, {rack.newArray(2, kSasHdd1T), rack.newArray(2, kSasHdd1T)}, gb(1800), "db");
    rack.vd(L::Raid50, {rack.newArray(3, kSataHdd1T), rack.newArray(3, kSataHdd1T)}, gb(3600), "media");
    rack.vd(L::Raid60, {rack.newArray(4, kSasHdd1T), rack.newArray(4, kSasHdd1T)}, gb(3600), "vault");

    const uint32_t broken = rack.newArray(2, kSataHdd4T);
    c.drives[c.arrays[broken].drives[1]].pulled = true;
    rack.vd(L::Raid1, {broken}, gb(3600), "backup").state = static_cast<uint8_t>(VdState::Degraded);

    VirtualDriveModel& writeBack = rack.vd(L::Raid1, {rack.newArray(2, kSasSsd240G)}, gb(200), "cache-wb");
    writeBack.ssdCache = true;
    writeBack.writePolicy = static_cast<uint8_t>(WritePolicy::WriteBack);
    VirtualDriveModel& writeThrough =
        rack.vd(L::Raid0, {rack.newArray(1, kSataSsd240G)}, gb(200), "cache-wt");
    writeThrough.ssdCache = true;
    writeThrough.writePolicy = static_cast<uint8_t>(WritePolicy::WriteThrough);
    c.currentSsdCacheGb = 400;

    rack.spare(rack.add(kSasHdd2T, DriveState::HotSpare).id, SpareType::Global, {});
    rack.spare(rack.add(kSasHdd2T, DriveState::HotSpare).id, SpareType::Dedicated, {mirror});
    rack.add(kSasHdd1T, DriveState::Jbod);
    rack.add(kSataHdd1T, DriveState::Shield);
    for (const DriveKind* kind : {&kSasHdd4T, &kSataHdd1T, &kSasSsd960G, &kSataSsd480G})
        rack.add(*kind, DriveState::UnconfiguredGood);
    rack.add(kSataHdd2T, DriveState::UnconfiguredBad);
    rack.add(kSasHdd2T, DriveState::UnconfiguredGood).foreign = true;

    s.controllers.push_back(std::move(c));
    s.adapters.push_back(SimAdapters::forController(s.controllers[0]));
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
        {"levels",
         "one controller: every RAID level, spanned and degraded arrays, spares, JBOD, SSD cache, foreign",
         levelsHost},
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
    c.batteries.push_back(newEntity<BatteryModel>());
    return c;
}

}  // namespace sim
