// The operating-system disks of the host: every virtual drive a controller
// exposes appears as one numbered disk ("\\.\PhysicalDrive<N>"), or as
// several when it is reached over more than one path, or as none. Disks are
// numbered from 0 as the host finds them: controller by controller, and on a
// controller by target id, each path in turn.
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

private:
    SimHandleTable<unsigned long> handles_{0x7E000000};
};

}  // namespace sim
