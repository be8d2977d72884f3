// The controller's devices as its firmware numbers and describes them: where
// each drive sits (enclosure device id and index), what it does in the
// configuration, and the codes the replies carry (firmware state, interface,
// coerced size). Built once per request from the model: indexed, so that a
// reply over every drive stays linear, or (for a request about one device)
// without indexes, each question a walk over the model, so that such a
// request costs no more than a few walks and allocates nothing. The indexes
// are sorted lists, built with a handful of allocations and one sort: a
// request costs what it asks, not a table of nodes per drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/model/SimModel.h"

namespace sim {

class FwDevices {
public:
    static constexpr uint16_t kNoEnclosure = 0xFFFF;
    static constexpr uint8_t kNoIndex = 0xFF;
    // SCSI peripheral device types.
    static constexpr uint8_t kDiskType = 0x00;
    static constexpr uint8_t kEnclosureType = 0x0D;

    enum class Lookups : uint8_t {
        Many,  // a reply over every device: indexes first
        Few,   // a reply about one device
    };
    explicit FwDevices(const ControllerModel& c, Lookups lookups = Lookups::Many);

    // Whether the controller sees the drive: every reply that lists, counts,
    // describes or addresses drives asks this, so a pulled drive is absent
    // from all of them alike.
    static bool present(const DriveModel& d) { return !d.pulled; }

    // The drive the controller sees with that device id, or null.
    const DriveModel* drive(uint32_t deviceId) const;
    // The drive the model holds with that device id, seen or pulled, or
    // null: an array keeps the size its members had when it was made.
    const DriveModel* heldDrive(uint32_t deviceId) const;
    const EnclosureModel* enclosure(uint32_t deviceId) const;
    // The position of the enclosure in the controller's list, kNoIndex when
    // there is none with that device id.
    uint8_t enclosureIndex(uint16_t enclosureId) const;
    // The drive's enclosure device id, kNoEnclosure when it sits in none.
    uint16_t enclosureOf(const DriveModel& d) const;
    // How many drives the controller sees in the enclosure (at most 255).
    uint8_t drivesIn(uint16_t enclosureId) const;

    // A drive marked missing has left its row, which waits for a replacement.
    bool isArrayMember(uint16_t deviceId) const;
    // 0 not a spare, else 1 + SpareType.
    uint8_t spareKind(uint16_t deviceId) const;

    uint16_t firmwareState(const DriveModel& d) const;
    static uint8_t interfaceCode(const DriveModel& d);
    // The connector an enclosure is reached through: that of its first path
    // that works and has one, else kNoIndex.
    static uint8_t connectorOf(const EnclosureModel& e);
    // The drive's blocks rounded down to the controller's coercion unit.
    uint64_t coercedBlocks(const DriveModel& d) const;

private:
    // The first drive the model holds with a device id (and the first it
    // holds present): -1 when there is none.
    ptrdiff_t findDrive(uint32_t deviceId, bool presentOnly) const;

    const ControllerModel& c_;
    bool indexed_;
    // (device id, position in the model), by id and then position.
    std::vector<std::pair<uint32_t, uint32_t>> drives_;
    // (enclosure id, drives seen in it), in the order first met.
    std::vector<std::pair<uint32_t, uint32_t>> drivesPerEnclosure_;
    // The device ids of array members, sorted, each once.
    std::vector<uint32_t> members_;
};

}  // namespace sim
