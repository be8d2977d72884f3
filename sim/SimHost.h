// The simulated host: one object behind every call of platform/. It owns
// where the state comes from (the state file or a topology installed
// in-process), the handle tables, the last-error value, the request trace, the
// virtual clock, the console, the storage library, the system services, the
// storage ports, the device information sets, the registry keys and the named mutexes. The free
// functions of platform/ forward to the current host; a test resets it whole,
// so nothing one test did reaches the next.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/VxDevice.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/os/SimAdapters.h"
#include "sim/os/SimDisks.h"
#include "sim/os/SimClock.h"
#include "sim/os/SimConsole.h"
#include "sim/os/SimLibrary.h"
#include "sim/os/SimMutexes.h"
#include "sim/os/SimRegistry.h"
#include "sim/os/SimSetupApi.h"
#include "sim/model/SimState.h"
#include "sim/model/SimStateFile.h"
#include "sim/model/SimStateImage.h"
#include "sim/os/SimSystem.h"
#include "sim/passthrough/SimPassThrough.h"

namespace sim {

// One request as the driver saw it. Data bytes never enter the trace, so the
// security keys and pass phrases that travel in data areas cannot leak here.
struct TraceRecord {
    int controller = -1;
    uint32_t controlCode = 0;
    uint8_t frameCommand = 0;
    uint32_t opcode = 0;  // controller and driver commands; CDB byte 0 for SCSI
    uint32_t mbox[3] = {0, 0, 0};
    uint32_t dataLength = 0;
    uint8_t status = 0;  // the frame status returned
    uint32_t error = 0;  // the device-call error, 0 when the call succeeded
    // A call on an operating-system disk instead: its number and the call.
    int disk = -1;
    uint8_t diskCall = 0;  // DiskCall
};

// The calls on an operating-system disk that the trace keeps.
enum DiskCall : uint8_t { kDiskLock = 1, kDiskLockWait, kDiskFlush, kDiskUnlock };

// How much of the state a call reaches. The event log stays the file's text
// until a call that may read or change it comes: on a large host it is most
// of the file, and most calls (device enumeration, opening a device, the
// registry, the clock, a change to a drive) never look at it.
enum class StateParts : uint8_t {
    All,
    WithoutEvents,  // the call neither reads nor changes any controller's events
    // The call logs events without reading them: the log on file stays
    // unread, and what is logged is appended after it
    // (ControllerModel::unreadEvents).
    NewEvents,
    // The call reads only the newest and oldest sequence numbers of the
    // logs: they are taken from the first and last records on file.
    LogEnds,
};

class SimHost {
public:
    static constexpr const char* kStateEnv = "VXSIM_STATE";
    static constexpr const char* kDefaultStateFile = "vxsim.state";
    static constexpr size_t kTraceLimit = 1000;

    // The host that the platform calls reach.
    static SimHost& instance();

    // The state file in use: $VXSIM_STATE, else vxsim.state in the current directory.
    static std::string stateFilePath();

    // The whole host as a fresh process finds it: no installed topology, no
    // state taken from the file, no open handles of any kind, no last error,
    // the clock, console, library and system as they start, no trace, no
    // request observer and no handler overrides. Tests start from here.
    void reset() { *this = SimHost(); }

    // In-process topology: later calls use `state` and never touch a file.
    void install(const HostState& state);
    bool isInstalled() const { return installed_; }
    // The installed topology (tests inspect and change it between calls).
    HostState& installedState() { return state_; }

    // Runs `fn` on the run's state: the state file is read once, at the first
    // call of the run (creating it from the default preset when it is
    // missing); later calls that change nothing never touch the file again.
    // When `fn` sets `changed`, the change is written back under the lock; if
    // another run replaced the file since this run read it, the file is read
    // again and `fn` runs again on what it holds, so that no run's change is
    // lost. `fn` may therefore run twice and must set its results, not add to
    // them. Returns false with `error` set when the state cannot be read or
    // written; a failed write discards what `fn` changed. Only what differs
    // is written: a change to one drive costs one drive record. With
    // StateParts::WithoutEvents the events are not read for `fn`; should it
    // add or drop a controller or change events anyway, it runs again on
    // the whole state.
    bool transact(const std::function<void(HostState&, bool& changed)>& fn, std::string& error,
                  StateParts parts = StateParts::All);

    // Runs `fn` under the lock, on the state as the file holds it now, and
    // writes it back when `fn` set `changed`: for tools whose whole run is
    // one change to the state.
    bool update(const std::function<void(HostState&, bool& changed)>& fn, std::string& error,
                StateParts parts = StateParts::All);

    // The next call looks at the file again before it reads the state: a run
    // that has just been given a named mutex sees what the run before it
    // wrote, as a device read after a lock would.
    void recheckState() { recheck_ = true; }

    // Sets the virtual clock from the state (pinned time or offset), once per
    // process; the first device call does the same. A program that reads the
    // time before its first device call calls this at start.
    bool applyStateClock(std::string& error);

    // Sleep(): moves the virtual clock at once. A run on the state file adds
    // what it waited to the file's clock when it ends (finishRun, called at
    // process exit), so a later run sees the time pass, as after `vxsim
    // advance`.
    void wait(DWORD milliseconds);
    // Adds the run's unsaved waits to the state's clock, as a change on top
    // of whatever the file holds now (another run may have moved it too).
    // Nothing is written when the clock did not move or the topology is
    // installed in-process.
    bool finishRun(std::string& error);

    // Handles of opened controller devices.
    HANDLE openHandle(int controller);
    int controllerOf(HANDLE handle) const;  // -1 when the handle is not open
    bool closeHandle(HANDLE handle);
    size_t openHandleCount() const { return handles_.size(); }

    DWORD lastError() const { return lastError_; }
    void setLastError(DWORD error) { lastError_ = error; }

    // Keeps the record (the last kTraceLimit of them), and appends its line
    // to the trace file when one is named (SimTraceFile).
    void addTrace(const TraceRecord& record);
    const std::deque<TraceRecord>& trace() const { return trace_; }
    void clearTrace() { trace_.clear(); }

    // Test hook: sees every request buffer as it reaches the driver.
    void setRequestObserver(std::function<void(const uint8_t* request, DWORD size)> observer) {
        observer_ = std::move(observer);
    }
    void observeRequest(const uint8_t* request, DWORD size) const {
        if (observer_) observer_(request, size);
    }

    // Handlers this host answers with in place of the built-in ones: a test
    // replaces a command's answer here, and the replacement ends with the
    // host (every test starts on a fresh one).
    FwOverrides& firmwareOverrides() { return firmwareOverrides_; }
    const FwOverrides& firmwareOverrides() const { return firmwareOverrides_; }
    PtOverrides& passThroughOverrides() { return passThroughOverrides_; }
    const PtOverrides& passThroughOverrides() const { return passThroughOverrides_; }

    // Whether this run has read the event log of the state file in.
    bool eventLogRead() const { return eventsTaken_; }

    // Reports a state problem once per process on standard error.
    void reportStateError(const std::string& error);

    // The parts of the host behind the other platform calls.
    SimClock& clock() { return clock_; }
    SimConsole& console() { return console_; }
    SimLibrary& library() { return library_; }
    SimSystem& system() { return system_; }
    SimPorts& ports() { return ports_; }
    SimDisks& disks() { return disks_; }
    SimSetupApi& setupApi() { return setupApi_; }
    SimRegistry& registry() { return registry_; }
    SimMutexes& mutexes() { return mutexes_; }

private:
    SimHost() = default;
    void applyClock(const HostState& state);
    // With the lock held: makes the run's state what the file holds, unless
    // it already is (reading only what other runs appended when it can).
    // `reread` tells whether the state was built again.
    bool refreshLocked(const std::string& path, bool& reread, std::string& error);
    bool loadLocked(const std::string& path, std::string& error);
    bool createLocked(const std::string& path, std::string& error);
    // The run's state has just been built from the records: it is what they make.
    void tookState();
    // Makes takenState_ the copy a save left waiting (takenIsState_).
    void settleTaken();
    // Gives the run's state the parts `parts` needs.
    bool takeParts(StateParts parts, std::string& error);
    // Tells each controller where its unread log lies and its newest (and,
    // when it can be known, oldest) sequence number; false when that cannot
    // be known without reading the log, which is then read whole.
    bool markUnreadEvents(std::string& error);
    // Whether every controller's oldest sequence number is known without its log.
    bool oldestEventsKnown() const;
    // The file the trace goes to (SimTraceFile::path), the look for one
    // beside the state file made once per read of that file.
    const std::string& traceFile();
    // Leaves the unread mode: the events logged in it are appended to the
    // whole log just read (keeping it within its capacity) unless they are
    // already part of it (`saved`).
    void dropUnreadEvents(bool saved);
    // Reads the event log on file into the run's state.
    bool takeWholeLog(std::string& error);
    // Runs `fn`, and again on the whole state if it reached the events
    // without having them.
    bool runOnState(const std::function<void(HostState&, bool&)>& fn, bool& changed, std::string& error);
    // Moves the background operations up to the clock (SimBackground).
    void settleBackground(bool& changed);
    // With the lock held: writes what the run's state changed.
    bool saveLocked(const std::string& path, std::string& error);

    bool installed_ = false;
    bool clockApplied_ = false;
    HostState state_;  // the installed topology, or the run's state
    // The run's state as taken from the file: the file it came from, that
    // file's stamp and records as this run last read or wrote them, and
    // whether the state holds the events yet.
    bool taken_ = false;
    std::string takenPath_;
    FileStamp takenStamp_;
    SimStateImage image_;
    // The state the image's records make, to find what a change altered
    // without writing what it did not; its events only once taken.
    HostState takenState_;
    bool takenKnown_ = false;
    // The state has just been saved: takenState_ is to be state_ as it is
    // now, copied only when a call may change state_ again.
    bool takenIsState_ = false;
    bool eventsTaken_ = false;
    bool recheck_ = false;

    // Nothing runs in the background of the run's state, as the last
    // settlement found, and nothing changed since: the settlements that
    // follow have nothing to do. Never set for an installed topology, which
    // tests change in place.
    bool idle_ = false;

    std::map<uintptr_t, int> handles_;
    uintptr_t nextHandle_ = 0x1000;
    DWORD lastError_ = 0;
    std::deque<TraceRecord> trace_;
    std::function<void(const uint8_t*, DWORD)> observer_;
    FwOverrides firmwareOverrides_;
    PtOverrides passThroughOverrides_;
    std::string reportedError_;
    bool traceChecked_ = false;
    std::string besideTrace_;
    std::string traceFile_;

    SimClock clock_;
    SimConsole console_;
    SimLibrary library_;
    SimSystem system_;
    SimPorts ports_;
    SimDisks disks_;
    SimSetupApi setupApi_;
    SimRegistry registry_;
    SimMutexes mutexes_;
};

}  // namespace sim
