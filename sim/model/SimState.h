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

// A key that the console hands out once the run that reads it has waited
// `atMs` (its Sleep calls, from its start); taken when it is read.
struct ScriptedKey {
    int64_t atMs = 0;
    int code = 0;
};

struct HostState {
    // Virtual clock at process start: pinned to `clockMs`, or real time moved
    // on by `clockMs`.
    bool clockPinned = false;
    int64_t clockMs = 0;
    // A pinned clock kept as a local time of day: the file holds the wall
    // clock, and each process reads it back in its own time zone, so that a
    // run shows the local time that was pinned whatever zone it runs in.
    bool clockLocal = false;

    // Keys for later runs, in the order they come (by time, then as scripted).
    std::vector<ScriptedKey> keys;

    std::string preset;  // the preset the state was created from
    std::vector<ControllerModel> controllers;
    std::vector<AdapterModel> adapters;  // in enumeration order
    LibraryModel library;
    std::vector<HostCacheModel> hostCaches;  // none or one
    std::vector<HostDeviceModel> hostDevices;
    std::vector<LibControllerModel> libControllers;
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

    // Adds a key after those that come no later.
    void addKey(ScriptedKey key);
    // The index of the first key due once a run has waited `waitedMs`
    // (the earliest, and of those the first scripted); keys.size() when none is.
    size_t dueKey(int64_t waitedMs) const;
};

// A local wall-clock time as milliseconds since 1970-01-01 00:00 of that wall
// clock (no zone offset in it), against milliseconds since the epoch in this
// process's time zone. A wall time that the zone skips (a daylight-saving
// gap) gives the epoch it moves to, and `exists` false.
bool epochOfLocalWall(int64_t wallMs, int64_t& epochMs, bool* exists = nullptr);
bool localWallOfEpoch(int64_t epochMs, int64_t& wallMs);

// The days of a month (1 to 12) of the Gregorian calendar.
uint32_t daysInMonth(uint32_t year, uint32_t month);

}  // namespace sim
