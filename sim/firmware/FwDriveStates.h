// What the firmware does to a drive on its own account, shared by the drive
// commands and by the background operations that end with the clock: a state
// change (which moves the drive's sequence number, so that a reference taken
// before it is refused), the states of the virtual drives that follow their
// members, and the end of a drive's background operation. Each change is
// logged as the firmware's event.
#pragma once

#include <cstdint>
#include <string>

#include "sim/model/SimModel.h"

namespace sim {

// Event codes of the drive's changes.
namespace DriveEvent {
constexpr uint16_t kStateChange = 0x0100;
constexpr uint16_t kVirtualDriveState = 0x0101;
constexpr uint16_t kRebuildStarted = 0x0102;
constexpr uint16_t kRebuildDone = 0x0103;
constexpr uint16_t kRebuildStopped = 0x0104;
constexpr uint16_t kClearStarted = 0x0105;
constexpr uint16_t kClearDone = 0x0106;
constexpr uint16_t kClearStopped = 0x0107;
constexpr uint16_t kCopybackStarted = 0x0108;
constexpr uint16_t kCopybackDone = 0x0109;
constexpr uint16_t kCopybackStopped = 0x010A;
constexpr uint16_t kEraseStarted = 0x010B;
constexpr uint16_t kEraseDone = 0x010C;
constexpr uint16_t kEraseStopped = 0x010D;
constexpr uint16_t kPaused = 0x010E;
constexpr uint16_t kResumed = 0x010F;
constexpr uint16_t kMarkedMissing = 0x0110;
constexpr uint16_t kPreparedForRemoval = 0x0111;
constexpr uint16_t kRemovalUndone = 0x0112;
constexpr uint16_t kSecureErased = 0x0113;
constexpr uint16_t kReprovisioned = 0x0114;
constexpr uint16_t kSpareCreated = 0x0115;
constexpr uint16_t kSpareRemoved = 0x0116;
constexpr uint16_t kMissingReplaced = 0x0117;
constexpr uint16_t kLocateStarted = 0x0118;
constexpr uint16_t kLocateStopped = 0x0119;
constexpr uint16_t kFirmwareDownloadPrepared = 0x011A;
constexpr uint16_t kFirmwareUpdated = 0x011B;
}  // namespace DriveEvent

class FwDriveStates {
public:
    // A copyback's target when there is none.
    static constexpr uint16_t kNoDrive = 0xFFFF;

    // The drive the controller sees with that device id, or null.
    static DriveModel* present(ControllerModel& c, uint16_t deviceId);
    // The drive a reference names (device id in the low half, sequence
    // number in the high half): kFwOk with `out` set, kFwNoDevice, or
    // kFwSequenceMismatch when the drive has changed since the reference
    // was taken.
    static uint8_t referenced(ControllerModel& c, uint32_t reference, DriveModel** out);

    // The drive's name in event descriptions: "PD 05".
    static std::string name(const DriveModel& d);
    static const char* stateName(uint8_t state);

    // Logs a drive event with the class Info.
    static void log(ControllerModel& c, uint16_t code, const std::string& description);

    // Gives the drive a new state: its sequence number moves and the change
    // is logged.
    static void change(ControllerModel& c, DriveModel& d, DriveState to);

    // The array that holds the drive in a row, or null.
    static ArrayModel* arrayHolding(ControllerModel& c, uint16_t deviceId);
    // The state a virtual drive has by the states of its members: a span
    // loses what its level's redundancy covers (one member of a mirror, the
    // parity drives' count of a parity level) before it goes offline.
    static VdState stateOf(const ControllerModel& c, const VirtualDriveModel& v);
    // Gives the virtual drives that span the array the state of their
    // members, logging each that changes.
    static void recomputeVirtualDrives(ControllerModel& c, uint32_t arrayId);

    // Whether the drive runs a background operation (paused or not).
    static bool busy(const DriveModel& d) { return d.operation != static_cast<uint8_t>(DriveOp::None); }
    // Starts a background operation from its beginning.
    static void startOperation(ControllerModel& c, DriveModel& d, DriveOp op);
    // Ends the drive's background operation: `completed` by the clock, with
    // its effect (a rebuilt member is online, a copyback's target takes the
    // source's row), or stopped, without it.
    static void endOperation(ControllerModel& c, DriveModel& d, bool completed);
};

}  // namespace sim
