// The operating-system disks of the host: every virtual drive a controller
// exposes appears as one numbered disk ("\\.\PhysicalDrive<N>"), or as
// several when it is reached over more than one path, or as none. Disks are
// numbered from 0 as the host finds them: controller by controller, and on a
// controller by target id (virtual drives and snapshot views alike), each
// path in turn.
//
// A disk also takes the volume lock, its unlock and a flush. How a lock is
// answered is the virtual drive's `os.lock` (granted at once, pending until
// the caller's wait has lasted kLockDelayMs, pending beyond any wait, or
// refused); every lock, wait, flush and unlock is traced, so that a test can
// see their order among the controller commands. Waits take simulated time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/VxScsiPassThrough.h"
#include "sim/os/SimHandleTable.h"
#include "sim/model/SimState.h"

namespace sim {

struct OsDisk {
    size_t controller = 0;
    uint16_t target = 0;
    bool view = false;  // a snapshot view, not a virtual drive
};

class SimDisks {
public:
    // The host's disks, index = disk number.
    static std::vector<OsDisk> list(const HostState& state);

    // Opens "\\.\PhysicalDrive<N>" when disk N exists; false when the name
    // names no disk.
    bool open(const char* name, HANDLE& out);
    bool close(HANDLE handle);
    bool isDisk(HANDLE handle) { return handles_.find(handle) != nullptr; }
    // IOCTL_SCSI_GET_ADDRESS, or IOCTL_SCSI_PASS_THROUGH with an INQUIRY.
    BOOL deviceControl(HANDLE handle, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize,
                       void* outBuffer, DWORD outBufferSize, DWORD* bytesReturned);

    // How long a pending lock takes to be granted.
    static constexpr DWORD kLockDelayMs = 1500;

    // FSCTL_LOCK_VOLUME / FSCTL_UNLOCK_VOLUME, overlapped or not.
    BOOL volumeControl(HANDLE handle, DWORD ioControlCode, void* overlapped);
    BOOL flush(HANDLE handle);

    // Manual-reset events, which overlapped requests signal.
    HANDLE createEvent(bool signalled);
    bool isEvent(HANDLE handle) { return events_.find(handle) != nullptr; }
    // WAIT_OBJECT_0 or WAIT_TIMEOUT, after the simulated time it took.
    DWORD waitEvent(HANDLE handle, DWORD milliseconds);
    bool closeEvent(HANDLE handle) { return events_.erase(handle); }

private:
    struct OpenDisk {
        unsigned long number = 0;
        bool locked = false;
    };
    struct Event {
        bool signalled = false;
        // The lock request that signals it when it ends: its disk's handle,
        // and whether it ends at all.
        HANDLE pendingDisk = nullptr;
        bool ends = false;
    };
    void trace(unsigned long disk, uint8_t call, DWORD error);
    // The virtual drive (or view) behind disk `number`; false when none.
    bool lockAnswerOf(unsigned long number, uint8_t& answer, int& controller);

    SimHandleTable<OpenDisk> handles_{0x7E000000};
    SimHandleTable<Event> events_{0x7A000000};
};

}  // namespace sim
