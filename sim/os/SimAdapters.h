// What the device enumeration of the simulated host shows: the SCSI adapters
// with their storage ports, and the inquiry data a port answers with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/VxDevice.h"
#include "sim/os/SimHandleTable.h"
#include "sim/model/SimState.h"

namespace sim {

class SimAdapters {
public:
    // The adapter of a controller: PCI hardware id from its PCI ids, an
    // instance id from its location, its device path as the storage port and
    // its pseudo device at path 1 / target 64 beside two disks on path 0.
    static AdapterModel forController(const ControllerModel& c);
    // The device path of the controller behind storage port `port`.
    static std::string controllerPath(unsigned port);
    // A plain adapter that is no RAID controller: `disks` devices on path 0.
    static AdapterModel plain(unsigned index, unsigned disks);

    // The answer to IOCTL_SCSI_GET_INQUIRY_DATA for an adapter's port.
    static std::vector<uint8_t> inquiryData(const AdapterModel& a);
    // The 36 standard inquiry bytes of one of its devices.
    static std::vector<uint8_t> inquiryOf(const InquiryRecord& r);

    // Ports are numbered 0, 1, 2 ... over the adapters that have one.
    static const AdapterModel* portNumbered(const HostState& state, unsigned number);
    // The keys of the SCSI device map under HARDWARE\DEVICEMAP\Scsi, each as
    // its path below that key, parents before children:
    // Scsi Port N \ Scsi Bus B \ {Initiator Id 7, Target Id T \ Logical Unit Id L}.
    static std::vector<std::string> deviceMapKeys(const HostState& state);
};

// Storage ports that are not also controller devices get handles of their
// own; ports of controllers are opened as the controller's device. One host
// owns one SimPorts (SimHost::ports()).
class SimPorts {
public:
    // For a name that is no controller device: opens it when it names a
    // storage port, or a port by number ("\\.\Scsi<N>:"); false when it
    // names neither.
    bool open(const char* name, HANDLE& out);
    bool close(HANDLE handle);
    // The control codes a port answers itself.
    static bool answers(DWORD ioControlCode);
    // IOCTL_SCSI_GET_INQUIRY_DATA on a port or controller handle, or
    // IOCTL_SCSI_PASS_THROUGH_DIRECT (an INQUIRY) on a port handle.
    BOOL deviceControl(HANDLE handle, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize,
                       void* outBuffer, DWORD outBufferSize, DWORD* bytesReturned);

private:
    // Open port handles and the port path each one names.
    SimHandleTable<std::string> handles_{0x7F000000};
};

}  // namespace sim
