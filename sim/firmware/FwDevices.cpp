#include "sim/firmware/FwDevices.h"

#include <algorithm>
#include <iterator>

namespace sim {

namespace {

// Firmware state codes, in the order of DriveState; a shielded drive's code
// depends on what it does in the configuration.
constexpr uint16_t kStateCodes[] = {0x00, 0x01, 0x02, 0x10, 0x11, 0x14, 0x18, 0x20, 0x40};
constexpr uint16_t kUnconfiguredShielded = 0x80;
constexpr uint16_t kHotSpareShielded = 0x82;
constexpr uint16_t kConfiguredShielded = 0x90;

// Interface codes: 2 SAS, 3 SATA; the firmware has none for NVMe.
constexpr uint8_t kInterfaceCodes[] = {2, 3, 0};

// Coercion units in bytes, in the order of the controller's coercion names.
constexpr uint64_t kCoercionUnits[] = {0, 128ull << 20, 1ull << 30};

}  // namespace

FwDevices::FwDevices(const ControllerModel& c) : c_(c) {
    for (size_t i = 0; i < c.enclosures.size(); ++i) enclosures_.emplace(c.enclosures[i].id, i);
    for (size_t i = 0; i < c.drives.size(); ++i) {
        held_.emplace(c.drives[i].id, i);
        if (!present(c.drives[i])) continue;
        drives_.emplace(c.drives[i].id, i);
        ++drivesPerEnclosure_[c.drives[i].enclosure];
    }
    for (const ArrayModel& a : c.arrays)
        for (uint32_t id : a.drives) members_[id] = true;
    for (const SpareModel& s : c.spares) spares_[s.drive] = static_cast<uint8_t>(1 + s.type);
}

const DriveModel* FwDevices::drive(uint32_t deviceId) const {
    auto it = drives_.find(deviceId);
    return it == drives_.end() ? nullptr : &c_.drives[it->second];
}

const DriveModel* FwDevices::heldDrive(uint32_t deviceId) const {
    auto it = held_.find(deviceId);
    return it == held_.end() ? nullptr : &c_.drives[it->second];
}

const EnclosureModel* FwDevices::enclosure(uint32_t deviceId) const {
    auto it = enclosures_.find(deviceId);
    return it == enclosures_.end() ? nullptr : &c_.enclosures[it->second];
}

uint8_t FwDevices::enclosureIndex(uint16_t enclosureId) const {
    auto it = enclosures_.find(enclosureId);
    return it == enclosures_.end() || it->second >= kNoIndex ? kNoIndex : static_cast<uint8_t>(it->second);
}

uint16_t FwDevices::enclosureOf(const DriveModel& d) const {
    return enclosures_.count(d.enclosure) != 0 ? d.enclosure : kNoEnclosure;
}

uint8_t FwDevices::drivesIn(uint16_t enclosureId) const {
    auto it = drivesPerEnclosure_.find(enclosureId);
    return it == drivesPerEnclosure_.end() ? 0 : static_cast<uint8_t>(std::min<uint32_t>(it->second, 0xFF));
}

uint8_t FwDevices::spareKind(uint16_t deviceId) const {
    auto it = spares_.find(deviceId);
    return it == spares_.end() ? 0 : it->second;
}

uint16_t FwDevices::firmwareState(const DriveModel& d) const {
    if (d.state != static_cast<uint8_t>(DriveState::Shield))
        return d.state < std::size(kStateCodes) ? kStateCodes[d.state] : 0;
    if (isArrayMember(d.id)) return kConfiguredShielded;
    return spareKind(d.id) != 0 ? kHotSpareShielded : kUnconfiguredShielded;
}

uint8_t FwDevices::interfaceCode(const DriveModel& d) {
    return d.interface < std::size(kInterfaceCodes) ? kInterfaceCodes[d.interface] : 0;
}

uint8_t FwDevices::connectorOf(const EnclosureModel& e) {
    const uint8_t connectors[] = {e.connector0, e.connector1};
    for (uint8_t n = 0; n < e.paths && n < std::size(connectors); ++n)
        if ((e.brokenPaths & (1u << n)) == 0 && connectors[n] != kNoIndex) return connectors[n];
    return kNoIndex;
}

uint64_t FwDevices::coercedBlocks(const DriveModel& d) const {
    const uint64_t unit = c_.coercion < std::size(kCoercionUnits) ? kCoercionUnits[c_.coercion] : 0;
    const uint64_t unitBlocks = d.blockSize != 0 ? unit / d.blockSize : 0;
    return unitBlocks == 0 ? d.blocks : d.blocks - d.blocks % unitBlocks;
}

}  // namespace sim
