// How the virtual-drive commands name their drive: mailbox byte 0 the target
// id, bytes 2-3 the sequence number the host last saw. A command that changes
// the drive is refused when the sequence number is stale, so that it never
// lands on a drive the configuration has since replaced.
#pragma once

#include <algorithm>
#include <cstdint>

#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimModel.h"

namespace sim {

inline uint8_t vdTargetOf(uint32_t word) { return static_cast<uint8_t>(word); }
inline uint16_t vdSequenceOf(uint32_t word) { return static_cast<uint16_t>(word >> 16); }

inline VirtualDriveModel* findVd(ControllerModel& c, uint32_t target) {
    auto it = std::find_if(c.virtualDrives.begin(), c.virtualDrives.end(),
                           [target](const VirtualDriveModel& v) { return v.target == target; });
    return it == c.virtualDrives.end() ? nullptr : &*it;
}

inline ArrayModel* findArray(ControllerModel& c, uint32_t id) {
    auto it =
        std::find_if(c.arrays.begin(), c.arrays.end(), [id](const ArrayModel& a) { return a.id == id; });
    return it == c.arrays.end() ? nullptr : &*it;
}

inline DriveModel* findDrive(ControllerModel& c, uint32_t id) {
    auto it =
        std::find_if(c.drives.begin(), c.drives.end(), [id](const DriveModel& d) { return d.id == id; });
    return it == c.drives.end() ? nullptr : &*it;
}

// The drive a reference word names: kFwOk with `out` set, or the status that
// refuses the command.
inline uint8_t resolveVd(ControllerModel& c, uint32_t word, VirtualDriveModel*& out) {
    out = findVd(c, vdTargetOf(word));
    if (out == nullptr) return kFwNoDevice;
    if (out->sequence != vdSequenceOf(word)) return kFwSequenceMismatch;
    return kFwOk;
}

}  // namespace sim
