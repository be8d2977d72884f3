// The whole state of the simulated host: its controllers (each with the model
// its firmware answers from), the virtual clock and the fault table. One value
// of HostState is what the state file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimModel.h"

namespace sim {

// One device as a storage port's inquiry data lists it.
struct InquiryRecord {
    uint8_t pathId = 0;
    uint8_t targetId = 0;
    uint8_t lun = 0;
};

// One SCSI adapter as the device enumeration shows it: a controller's
// adapter has the controller's device path as its storage port and lists the
// controller's pseudo device among its inquiry records.
struct AdapterModel {
    std::string instanceId;
    bool hasHardwareId = true;
    std::string hardwareId;
    std::string portPath;  // storage-port interface; empty when it has none
    std::vector<InquiryRecord> inquiry;
};

// The built-in storage library: whether it is installed and the controller
// ids it reports, in its order.
struct LibraryModel {
    bool present = false;
    std::vector<uint32_t> controllerIds;
};

enum class FaultKind : uint8_t {
    DeviceOpen,          // CreateFileA on a controller fails with `error`
    DeviceCall,          // DeviceIoControl fails with `error`
    SignatureUnchanged,  // the driver returns the request without handling it
    FirmwareStatus,      // the firmware answers `opcode` with `status`, doing nothing
    SetupClassSet,       // the device-enumeration class set cannot be made (`error`)
};

struct Fault {
    static constexpr int32_t kAlways = -1;
    static constexpr int32_t kAnyController = -1;

    uint32_t id = 0;
    FaultKind kind = FaultKind::DeviceCall;
    int32_t remaining = 1;                // times left to fire; kAlways never runs out
    int32_t controller = kAnyController;  // index into HostState::controllers
    uint32_t error = 0;                   // DeviceOpen, DeviceCall
    uint32_t opcode = 0;                  // FirmwareStatus
    uint8_t status = 0;                   // FirmwareStatus
};

const char* faultKindName(FaultKind kind);
bool faultKindFromName(const std::string& name, FaultKind& out);

struct HostState {
    // Virtual clock at process start: pinned to `clockMs`, or real time moved
    // on by `clockMs`.
    bool clockPinned = false;
    int64_t clockMs = 0;

    std::string preset;  // the preset the state was created from
    std::vector<ControllerModel> controllers;
    std::vector<AdapterModel> adapters;  // in enumeration order
    LibraryModel library;
    std::vector<Fault> faults;
    uint32_t nextFaultId = 1;
    std::vector<PendingChange> pending;  // changes waiting for `vxsim reboot`

    // Adds a fault and gives it the next id.
    uint32_t addFault(Fault fault);
    // The first fault of `kind` that applies to `controller` (and `opcode` for
    // firmware statuses), used up by one; null when none applies. Sets `changed`
    // when the table changed.
    bool takeFault(FaultKind kind, int controller, uint32_t opcode, Fault& out, bool& changed);
};

}  // namespace sim
