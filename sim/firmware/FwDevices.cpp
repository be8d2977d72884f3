#include "sim/firmware/FwDevices.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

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

FwDevices::FwDevices(const ControllerModel& c, Lookups lookups) : c_(c), indexed_(lookups == Lookups::Many) {
    if (!indexed_) return;
    for (size_t i = 0; i < c.enclosures.size(); ++i) enclosures_.emplace(c.enclosures[i].id, i);
    for (size_t i = 0; i < c.drives.size(); ++i) {
        held_.emplace(c.drives[i].id, i);
        if (!present(c.drives[i])) continue;
        drives_.emplace(c.drives[i].id, i);
        ++drivesPerEnclosure_[c.drives[i].enclosure];
    }
    for (const ArrayModel& a : c.arrays)
        for (uint32_t id : a.drives)
            if (const DriveModel* d = heldDrive(id); d == nullptr || !d->missing) members_[id] = true;
    for (const SpareModel& s : c.spares) spares_[s.drive] = static_cast<uint8_t>(1 + s.type);
}

namespace {

// The position of the first element of `list` with `id` (present, for
// drives, when asked), or -1.
template <class T>
ptrdiff_t find(const std::vector<T>& list, uint32_t id, bool presentOnly = false) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id) continue;
        if constexpr (std::is_same_v<T, DriveModel>) {
            if (presentOnly && !FwDevices::present(list[i])) continue;
        }
        return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

template <class Map>
ptrdiff_t at(const Map& map, uint32_t key) {
    auto it = map.find(key);
    return it == map.end() ? -1 : static_cast<ptrdiff_t>(it->second);
}

}  // namespace

const DriveModel* FwDevices::drive(uint32_t deviceId) const {
    const ptrdiff_t i = indexed_ ? at(drives_, deviceId) : find(c_.drives, deviceId, true);
    return i < 0 ? nullptr : &c_.drives[static_cast<size_t>(i)];
}

const DriveModel* FwDevices::heldDrive(uint32_t deviceId) const {
    const ptrdiff_t i = indexed_ ? at(held_, deviceId) : find(c_.drives, deviceId);
    return i < 0 ? nullptr : &c_.drives[static_cast<size_t>(i)];
}

const EnclosureModel* FwDevices::enclosure(uint32_t deviceId) const {
    const ptrdiff_t i = indexed_ ? at(enclosures_, deviceId) : find(c_.enclosures, deviceId);
    return i < 0 ? nullptr : &c_.enclosures[static_cast<size_t>(i)];
}

uint8_t FwDevices::enclosureIndex(uint16_t enclosureId) const {
    const ptrdiff_t i = indexed_ ? at(enclosures_, enclosureId) : find(c_.enclosures, enclosureId);
    return i < 0 || i >= kNoIndex ? kNoIndex : static_cast<uint8_t>(i);
}

uint16_t FwDevices::enclosureOf(const DriveModel& d) const {
    return enclosure(d.enclosure) != nullptr ? d.enclosure : kNoEnclosure;
}

uint8_t FwDevices::drivesIn(uint16_t enclosureId) const {
    uint32_t count = 0;
    if (indexed_) {
        auto it = drivesPerEnclosure_.find(enclosureId);
        count = it == drivesPerEnclosure_.end() ? 0 : it->second;
    } else {
        for (const DriveModel& d : c_.drives) count += present(d) && d.enclosure == enclosureId ? 1 : 0;
    }
    return static_cast<uint8_t>(std::min<uint32_t>(count, 0xFF));
}

bool FwDevices::isArrayMember(uint16_t deviceId) const {
    if (indexed_) return members_.count(deviceId) != 0;
    const DriveModel* d = heldDrive(deviceId);
    if (d != nullptr && d->missing) return false;
    for (const ArrayModel& a : c_.arrays)
        if (std::find(a.drives.begin(), a.drives.end(), deviceId) != a.drives.end()) return true;
    return false;
}

uint8_t FwDevices::spareKind(uint16_t deviceId) const {
    if (indexed_) {
        auto it = spares_.find(deviceId);
        return it == spares_.end() ? 0 : it->second;
    }
    for (const SpareModel& s : c_.spares)
        if (s.drive == deviceId) return static_cast<uint8_t>(1 + s.type);
    return 0;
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
