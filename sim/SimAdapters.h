// What the device enumeration of the simulated host shows: the SCSI adapters
// with their storage ports, and the inquiry data a port answers with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/VxDevice.h"
#include "sim/SimState.h"

namespace sim {

class SimAdapters {
public:
    // The adapter of a controller: PCI hardware id from its PCI ids, an
    // instance id from its location, its device path as the storage port and
    // its pseudo device at path 1 / target 64 beside two disks on path 0.
    static AdapterModel forController(const ControllerModel& c);
    // A plain adapter that is no RAID controller: `disks` devices on path 0.
    static AdapterModel plain(unsigned index, unsigned disks);

    // The answer to IOCTL_SCSI_GET_INQUIRY_DATA for an adapter's port.
    static std::vector<uint8_t> inquiryData(const AdapterModel& a);
};

// Storage ports that are not also controller devices get handles of their
// own; ports of controllers are opened as the controller's device.
class SimPorts {
public:
    // Opens `name` when it names a port that is no controller device; false
    // leaves the name to the controller table.
    static bool open(const char* name, HANDLE& out);
    static bool close(HANDLE handle);
    // IOCTL_SCSI_GET_INQUIRY_DATA on a port or controller handle.
    static BOOL getInquiryData(HANDLE handle, void* outBuffer, DWORD outBufferSize,
                               DWORD* bytesReturned);
    // Drops every port handle (a fresh process).
    static void reset();
};

}  // namespace sim
