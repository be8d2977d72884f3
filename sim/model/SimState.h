// The whole state of the simulated host: its controllers (each with the model
// its firmware answers from), the virtual clock and the fault table. One value
// of HostState is what the state file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/model/SimFault.h"
#include "sim/model/SimModel.h"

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

    // Adds a fault and gives it the next free id: ids run up to the largest
    // u32 and then start again at 1, skipping those in use. Returns 0 (and
    // adds nothing) only when every id is taken.
    uint32_t addFault(Fault fault);
    // The first fault that applies to the call at `site` and whose nth
    // matching call this is, used up by one. Faults waiting for a later call
    // count this one. Sets `changed` when the table changed.
    bool takeFault(const FaultSite& site, Fault& out, bool& changed);
};

}  // namespace sim
