// The named mutexes of the simulated host (platform/VxSync.h). Runs of the
// program are separate processes, so a mutex is a file lock: the mutex NAME
// is an exclusive lock on "<state file>.NAME.lock" beside the state file
// (the part of the name after its last backslash, other bytes than letters,
// digits, '.', '-' and '_' written as '_'). Within the process ownership is
// counted, so an owner's second wait succeeds at once. With a topology
// installed in-process there is no file and only the count is kept.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sim/os/SimHandleTable.h"
#include "sim/model/SimStateFile.h"

namespace sim {

class SimMutexes {
public:
    // The lock file of a mutex name for the given state file.
    static std::string lockPath(const std::string& statePath, const std::string& name);

    void* open(const std::string& name);
    // 0: owned; 1: held by another process and `block` is false; -1: the lock
    // file cannot be locked (`error` says why). Unknown handles give -2.
    int wait(void* handle, bool block, std::string& error);
    // False when the handle is unknown or the process does not own it.
    bool release(void* handle);
    // False when the handle is unknown. The last handle of a name gives up
    // what the process still owns.
    bool close(void* handle);

    // How many times the process owns the mutex of that name (tests).
    int ownerCount(const std::string& name) const;

private:
    struct Mutex {
        int handles = 0;
        int owned = 0;
        std::unique_ptr<StateFileLock> lock;  // null without a state file
    };
    std::map<std::string, Mutex> byName_;
    SimHandleTable<std::string> handles_{0x7C000000};
};

}  // namespace sim
