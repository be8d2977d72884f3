// The core of the simulated host: where its state comes from (the state file or
// a topology installed in-process), the handle table, the last-error value and
// the request trace. The device calls of platform/VxDevice.h run on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/VxDevice.h"
#include "sim/SimState.h"

namespace sim {

// One request as the driver saw it. Data bytes never enter the trace, so the
// security keys and pass phrases that travel in data areas cannot leak here.
struct TraceRecord {
    int controller = -1;
    uint32_t controlCode = 0;
    uint8_t frameCommand = 0;
    uint32_t opcode = 0;    // controller and driver commands; CDB byte 0 for SCSI
    uint32_t mbox[3] = {0, 0, 0};
    uint32_t dataLength = 0;
    uint8_t status = 0;     // the frame status returned
    uint32_t error = 0;     // the device-call error, 0 when the call succeeded
};

class SimHost {
public:
    static constexpr const char* kStateEnv = "VXSIM_STATE";
    static constexpr const char* kDefaultStateFile = "vxsim.state";
    static constexpr size_t kTraceLimit = 1000;

    static SimHost& instance();

    // The state file in use: $VXSIM_STATE, else vxsim.state in the current directory.
    static std::string stateFilePath();

    // In-process topology: later calls use `state` and never touch a file.
    void install(const HostState& state);
    // Back to the state file, as in a fresh process: drops the installed
    // topology, open handles, the trace and the last error.
    void reset();
    bool isInstalled() const { return installed_; }
    // The installed topology (tests inspect and change it between calls).
    HostState& installedState() { return state_; }

    // Runs `fn` on the current state. With a state file: takes the lock, loads
    // (creating the file from the default preset when it is missing), runs
    // `fn`, and saves when `fn` set its `changed` argument. Returns false with
    // `error` set when the state cannot be loaded or saved; a failed save
    // discards what `fn` changed.
    bool transact(const std::function<void(HostState&, bool& changed)>& fn, std::string& error);

    // Sets the virtual clock from the state (pinned time or offset), once per
    // process; the first device call does the same. A program that reads the
    // time before its first device call calls this at start.
    bool applyStateClock(std::string& error);

    // Handles of opened controller devices.
    HANDLE openHandle(int controller);
    int controllerOf(HANDLE handle) const;  // -1 when the handle is not open
    bool closeHandle(HANDLE handle);
    size_t openHandleCount() const { return handles_.size(); }

    DWORD lastError() const { return lastError_; }
    void setLastError(DWORD error) { lastError_ = error; }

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

    // Reports a state problem once per process on standard error.
    void reportStateError(const std::string& error);

private:
    SimHost() = default;
    void applyClock(const HostState& state);

    // Identity of the state file as last loaded or saved by this process. A
    // run sends many requests; the file is parsed again only when another
    // process has replaced it since (every save renames a new file in).
    struct FileStamp {
        bool valid = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const std::string& path);

    bool installed_ = false;
    bool cacheValid_ = false;
    std::string cachePath_;
    FileStamp cacheStamp_;
    HostState cached_;
    bool clockApplied_ = false;
    HostState state_;
    std::map<uintptr_t, int> handles_;
    uintptr_t nextHandle_ = 0x1000;
    DWORD lastError_ = 0;
    std::deque<TraceRecord> trace_;
    std::function<void(const uint8_t*, DWORD)> observer_;
    std::string reportedError_;
};

}  // namespace sim
