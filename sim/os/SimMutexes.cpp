// The calls of platform/VxSync.h on the simulated host.
#include "sim/os/SimMutexes.h"

#include <cctype>

#include "platform/VxSync.h"
#include "sim/SimHost.h"

namespace sim {

// The result keeps the state path and only the last part of the name: "s.json" with "Global\Vx
// Run" gives "s.json.Vx_Run.lock".
std::string SimMutexes::lockPath(const std::string& statePath, const std::string& name) {
    const size_t slash = name.rfind('\\');
    std::string own = slash == std::string::npos ? name : name.substr(slash + 1);
    // The cast matters because isalnum is undefined for a negative char, which bytes above 127 can
    // be.
    for (char& c : own)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
    return statePath + "." + own + ".lock";
}

void* SimMutexes::open(const std::string& name) {
    // The first open of a name creates its entry; later opens share that entry and its ownership
    // count, though each gets its own handle to close.
    ++byName_[name].handles;
    return handles_.add(name);
}

int SimMutexes::wait(void* handle, bool block, std::string& error) {
    const std::string* name = handles_.find(handle);
    if (name == nullptr) return -2;
    Mutex& m = byName_[*name];
    // Only the step from unowned to owned takes the file lock. A nested wait goes straight to the
    // count, as does every wait with a topology installed.
    if (m.owned == 0 && !SimHost::instance().isInstalled()) {
        // StateFileLock adds ".lock" itself.
        std::string path = lockPath(SimHost::stateFilePath(), *name);
        // Cuts the five characters of ".lock" off again, so "s.json.Run.lock" goes in as
        // "s.json.Run".
        path.resize(path.size() - 5);
        auto lock = std::make_unique<StateFileLock>(path, block);
        // Both failure returns come before the count is raised, so a wait that fails leaves the
        // mutex unowned and the local lock object is destroyed.
        if (lock->busy()) return 1;
        if (!lock->held()) {
            error = lock->error();
            return -1;
        }
        m.lock = std::move(lock);
        // Another process may have changed the state file before this one got the lock, so the
        // recheck comes after the lock is held.
        SimHost::instance().recheckState();
    }
    ++m.owned;
    return 0;
}

bool SimMutexes::release(void* handle) {
    const std::string* name = handles_.find(handle);
    if (name == nullptr) return false;
    Mutex& m = byName_[*name];
    if (m.owned == 0) return false;
    // Waits and releases must pair up: after two waits the first release only lowers the count to
    // 1, and the second drops the file lock.
    if (--m.owned == 0) m.lock.reset();
    return true;
}

bool SimMutexes::close(void* handle) {
    const std::string* name = handles_.find(handle);
    if (name == nullptr) return false;
    // The entry is looked up before the handle is erased because `name` points into the handle
    // table.
    auto it = byName_.find(*name);
    handles_.erase(handle);
    // Erasing the entry destroys its lock too, whatever the ownership count still is. While other
    // handles of the name are open, ownership stays as it was.
    if (it != byName_.end() && --it->second.handles <= 0) byName_.erase(it);
    return true;
}

int SimMutexes::ownerCount(const std::string& name) const {
    // Uses find rather than operator[], so asking about an unknown name does not create an entry
    // for it.
    auto it = byName_.find(name);
    return it == byName_.end() ? 0 : it->second.owned;
}

}  // namespace sim

namespace {

BOOL failWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

HANDLE CreateMutexA(void*, BOOL initialOwner, const char* name) {
    // Ownership cannot be taken at creation; a caller creates the mutex first and then waits on
    // it.
    if (name == nullptr || name[0] == '\0' || initialOwner) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return sim::SimHost::instance().mutexes().open(name);
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, const char* name) {
    // Only unnamed manual-reset events are offered.
    if (!manualReset || name != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return sim::SimHost::instance().disks().createEvent(initialState != FALSE);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    sim::SimHost& host = sim::SimHost::instance();
    // Events are tried first; any other handle is taken for a mutex, and the mutex table then
    // decides whether it is known.
    if (host.disks().isEvent(object)) return host.disks().waitEvent(object, milliseconds);
    std::string error;
    // Only INFINITE blocks on a mutex. Any other timeout makes a single attempt, so 5000 returns
    // WAIT_TIMEOUT at once when another process holds the lock.
    switch (host.mutexes().wait(object, milliseconds == INFINITE, error)) {
        case 0: return WAIT_OBJECT_0;
        case 1: return WAIT_TIMEOUT;
        case -1:
            host.reportStateError(error);
            SetLastError(ERROR_GEN_FAILURE);
            return WAIT_FAILED;
        default: SetLastError(ERROR_INVALID_HANDLE); return WAIT_FAILED;
    }
}

BOOL ReleaseMutex(HANDLE mutex) {
    // An unknown handle and a mutex that is not owned both end in ERROR_NOT_OWNER.
    return sim::SimHost::instance().mutexes().release(mutex) ? TRUE : failWith(ERROR_NOT_OWNER);
}
