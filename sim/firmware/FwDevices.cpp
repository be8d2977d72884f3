/*
 * Answers questions about a controller model's drives, enclosures and spares in the firmware's
 * terms: state and interface codes, array membership, connectors and coerced sizes. With
 * Lookups::Many the constructor builds sorted tables once, and drive, membership and
 * enclosure-count queries then search those; otherwise the tables stay empty and the same queries
 * walk the model's lists. Drive lookups all go through findDrive, which yields a position in the
 * model's drive list, and firmwareState builds on the membership and spare queries. The tables are
 * not refreshed after construction, so they describe the lists as they stood then.
 */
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
    drives_.reserve(c.drives.size());
    for (size_t i = 0; i < c.drives.size(); ++i) {
        const DriveModel& d = c.drives[i];
        // Absent drives are entered too, since heldDrive has to find them. The position is the
        // second half of the pair, so drives sharing an id sort in model order.
        drives_.emplace_back(d.id, static_cast<uint32_t>(i));
        // Only present drives count towards an enclosure, as in the walk in drivesIn.
        if (!present(d)) continue;
        auto in = std::find_if(drivesPerEnclosure_.begin(), drivesPerEnclosure_.end(),
                               [&](const auto& e) { return e.first == d.enclosure; });
        if (in == drivesPerEnclosure_.end()) drivesPerEnclosure_.emplace_back(d.enclosure, 1);
        else ++in->second;
    }
    // Most models hold their drives by id already.
    if (!std::is_sorted(drives_.begin(), drives_.end())) std::sort(drives_.begin(), drives_.end());
    // Must follow the sort above: heldDrive already runs a binary search over drives_ here. An id
    // with no drive record stays a member; one whose record is marked missing does not.
    for (const ArrayModel& a : c.arrays)
        for (uint32_t id : a.drives)
            if (const DriveModel* d = heldDrive(id); d == nullptr || !d->missing) members_.push_back(id);
    std::sort(members_.begin(), members_.end());
    members_.erase(std::unique(members_.begin(), members_.end()), members_.end());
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

}  // namespace

ptrdiff_t FwDevices::findDrive(uint32_t deviceId, bool presentOnly) const {
    if (!indexed_) return find(c_.drives, deviceId, presentOnly);
    // Position 0 is the lowest possible second half, so this lands on the first entry for the id.
    // Going on from there meets duplicates in model order and gives the same drive as the plain
    // walk.
    auto it = std::lower_bound(drives_.begin(), drives_.end(), std::make_pair(deviceId, uint32_t{0}));
    for (; it != drives_.end() && it->first == deviceId; ++it)
        if (!presentOnly || present(c_.drives[it->second])) return static_cast<ptrdiff_t>(it->second);
    return -1;
}

const DriveModel* FwDevices::drive(uint32_t deviceId) const {
    const ptrdiff_t i = findDrive(deviceId, true);
    return i < 0 ? nullptr : &c_.drives[static_cast<size_t>(i)];
}

// Unlike drive(), also returns a record whose drive is not present, which the membership checks
// need to see its missing flag. The pointer leads into the model's drive list and lasts only as
// long as that list is left alone.
const DriveModel* FwDevices::heldDrive(uint32_t deviceId) const {
    const ptrdiff_t i = findDrive(deviceId, false);
    return i < 0 ? nullptr : &c_.drives[static_cast<size_t>(i)];
}

// A controller has few enclosures: a walk finds one.
const EnclosureModel* FwDevices::enclosure(uint32_t deviceId) const {
    const ptrdiff_t i = find(c_.enclosures, deviceId);
    return i < 0 ? nullptr : &c_.enclosures[static_cast<size_t>(i)];
}

uint8_t FwDevices::enclosureIndex(uint16_t enclosureId) const {
    const ptrdiff_t i = find(c_.enclosures, enclosureId);
    // A position of kNoIndex or above is reported as kNoIndex, because the narrowing cast could
    // otherwise turn it into another enclosure's index.
    return i < 0 || i >= kNoIndex ? kNoIndex : static_cast<uint8_t>(i);
}

uint16_t FwDevices::enclosureOf(const DriveModel& d) const {
    return enclosure(d.enclosure) != nullptr ? d.enclosure : kNoEnclosure;
}

uint8_t FwDevices::drivesIn(uint16_t enclosureId) const {
    uint32_t count = 0;
    if (indexed_) {
        for (const auto& [id, drives] : drivesPerEnclosure_)
            if (id == enclosureId) count = drives;
    } else {
        for (const DriveModel& d : c_.drives) count += present(d) && d.enclosure == enclosureId ? 1 : 0;
    }
    // Held at 255 so that a larger count does not wrap: 256 would otherwise read as 0.
    return static_cast<uint8_t>(std::min<uint32_t>(count, 0xFF));
}

bool FwDevices::isArrayMember(uint16_t deviceId) const {
    if (indexed_) return std::binary_search(members_.begin(), members_.end(), deviceId);
    const DriveModel* d = heldDrive(deviceId);
    if (d != nullptr && d->missing) return false;
    for (const ArrayModel& a : c_.arrays)
        if (std::find(a.drives.begin(), a.drives.end(), deviceId) != a.drives.end()) return true;
    return false;
}

// Spares are few: a walk (the indexed one as its table was, the last entry
// for a drive deciding).
uint8_t FwDevices::spareKind(uint16_t deviceId) const {
    if (indexed_) {
        // The type is shifted up by one so that 0 is left to mean "not a spare".
        for (auto s = c_.spares.rbegin(); s != c_.spares.rend(); ++s)
            if (s->drive == deviceId) return static_cast<uint8_t>(1 + s->type);
        return 0;
    }
    for (const SpareModel& s : c_.spares)
        if (s.drive == deviceId) return static_cast<uint8_t>(1 + s.type);
    return 0;
}

uint16_t FwDevices::firmwareState(const DriveModel& d) const {
    // A state beyond the table reads as code 0.
    if (d.state != static_cast<uint8_t>(DriveState::Shield))
        return d.state < std::size(kStateCodes) ? kStateCodes[d.state] : 0;
    // Membership is asked first, so a shielded drive that is both an array member and listed as a
    // spare reports as configured.
    if (isArrayMember(d.id)) return kConfiguredShielded;
    return spareKind(d.id) != 0 ? kHotSpareShielded : kUnconfiguredShielded;
}

uint8_t FwDevices::interfaceCode(const DriveModel& d) {
    return d.interface < std::size(kInterfaceCodes) ? kInterfaceCodes[d.interface] : 0;
}

uint8_t FwDevices::connectorOf(const EnclosureModel& e) {
    const uint8_t connectors[] = {e.connector0, e.connector1};
    // Takes the first path that is neither broken nor without a connector. With two paths and
    // brokenPaths 1, path 0 is skipped and connector1 is the answer.
    for (uint8_t n = 0; n < e.paths && n < std::size(connectors); ++n)
        if ((e.brokenPaths & (1u << n)) == 0 && connectors[n] != kNoIndex) return connectors[n];
    return kNoIndex;
}

uint64_t FwDevices::coercedBlocks(const DriveModel& d) const {
    const uint64_t unit = c_.coercion < std::size(kCoercionUnits) ? kCoercionUnits[c_.coercion] : 0;
    const uint64_t unitBlocks = d.blockSize != 0 ? unit / d.blockSize : 0;
    // Rounds down to whole coercion units. With the 128 MiB unit and 512-byte blocks a unit is
    // 262144 blocks, so 1000000 blocks become 786432. No coercion, an unknown mode or a zero block
    // size leaves the size as it is.
    return unitBlocks == 0 ? d.blocks : d.blocks - d.blocks % unitBlocks;
}

}  // namespace sim
