// Hot spares made and removed. A spare is made from an unconfigured good
// drive with the 40-byte spare record the host sends: the drive's reference,
// the type bits and, for a dedicated spare, the references of the arrays it
// serves (the ids the configuration image gives its arrays). Removing one
// takes the drive's reference in mailbox word 0; the drive becomes
// unconfigured good again.
#include <algorithm>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwDriveStates.h"

namespace sim {
namespace {

// Spare record.
constexpr uint32_t kRecordSize = 40;
constexpr uint32_t kReference = 0;  // u32: device id, sequence number
constexpr uint32_t kType = 4;
constexpr uint32_t kArrayCount = 7;
constexpr uint32_t kArrays = 8;  // u16 each
constexpr uint32_t kArrayRoom = 16;
static_assert(kArrays + 2 * kArrayRoom == kRecordSize);
constexpr uint8_t kDedicated = 0x01;
constexpr uint8_t kRevertible = 0x02;
constexpr uint8_t kEnclosureAffinity = 0x04;
constexpr uint8_t kKnownTypeBits = kDedicated | kRevertible | kEnclosureAffinity;

bool arrayExists(const ControllerModel& c, uint32_t id) {
    return std::any_of(c.arrays.begin(), c.arrays.end(), [id](const ArrayModel& a) { return a.id == id; });
}

uint8_t makeHotSpare(FwRequest& r) {
    ControllerModel& c = r.controller;
    const uint8_t* p = r.data;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, getLe32(p + kReference), &d); status != kFwOk)
        return status;
    const uint8_t type = p[kType];
    const uint8_t count = p[kArrayCount];
    const bool dedicated = (type & kDedicated) != 0;
    if ((type & ~kKnownTypeBits) != 0 || count > kArrayRoom || dedicated != (count != 0))
        return kFwInvalidArgs;
    if ((type & kRevertible) != 0 && !c.revertibleSparesSupported) return kFwInvalidArgs;
    const FwDevices devices(c, FwDevices::Lookups::Few);
    if (d->state != static_cast<uint8_t>(DriveState::UnconfiguredGood) || d->foreign ||
        devices.isArrayMember(d->id) || devices.spareKind(d->id) != 0 || FwDriveStates::busy(*d))
        return kFwWrongState;
    SpareModel spare = newEntity<SpareModel>();
    spare.drive = d->id;
    spare.type = static_cast<uint8_t>(dedicated ? SpareType::Dedicated : SpareType::Global);
    spare.revertible = (type & kRevertible) != 0;
    spare.enclosureAffinity = (type & kEnclosureAffinity) != 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t ref = getLe16(p + kArrays + 2 * i);
        if (!arrayExists(c, ref)) return kFwNoSuchArray;
        spare.arrays.push_back(ref);
    }
    c.spares.push_back(std::move(spare));
    FwDriveStates::log(
        c, DriveEvent::kSpareCreated,
        std::string(dedicated ? "Dedicated" : "Global") + " hot spare created on " + FwDriveStates::name(*d));
    FwDriveStates::change(c, *d, DriveState::HotSpare);
    r.changed = true;
    return kFwOk;
}

uint8_t removeHotSpare(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = nullptr;
    if (const uint8_t status = FwDriveStates::referenced(c, r.mbox[0], &d); status != kFwOk) return status;
    const uint16_t id = d->id;
    auto spare =
        std::find_if(c.spares.begin(), c.spares.end(), [id](const SpareModel& s) { return s.drive == id; });
    // A spare that is taking a member's place (a copyback to it) is not a spare to remove.
    if (spare == c.spares.end() || d->state != static_cast<uint8_t>(DriveState::HotSpare))
        return kFwWrongState;
    c.spares.erase(spare);
    FwDriveStates::log(c, DriveEvent::kSpareRemoved, "Hot spare removed from " + FwDriveStates::name(*d));
    FwDriveStates::change(c, *d, DriveState::UnconfiguredGood);
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCfgMakeHotSpare, makeHotSpare, FwNeeds::ModelAndNewEvents},
    {kDcmdCfgRemoveHotSpare, removeHotSpare, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
