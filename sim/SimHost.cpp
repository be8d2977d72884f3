#include "sim/SimHost.h"

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

#include "sim/SimClock.h"
#include "sim/SimPresets.h"
#include "sim/SimStateFile.h"

namespace sim {

SimHost& SimHost::instance() {
    static SimHost host;
    return host;
}

std::string SimHost::stateFilePath() {
    const char* env = std::getenv(kStateEnv);
    if (env != nullptr && env[0] != '\0') return env;
    return kDefaultStateFile;
}

void SimHost::install(const HostState& state) {
    installed_ = true;
    state_ = state;
    clockApplied_ = true;  // tests set the clock themselves
}

void SimHost::reset() {
    installed_ = false;
    clockApplied_ = false;
    state_ = HostState();
    handles_.clear();
    lastError_ = 0;
    trace_.clear();
    reportedError_.clear();
    cacheValid_ = false;
    cached_ = HostState();
}

void SimHost::applyClock(const HostState& state) {
    if (clockApplied_) return;
    clockApplied_ = true;
    SimClock& clock = SimClock::instance();
    if (state.clockPinned) clock.pin(state.clockMs);
    else clock.advanceMs(state.clockMs);
}

SimHost::FileStamp SimHost::stampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.valid = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.mtimeSec = st.st_mtim.tv_sec;
    stamp.mtimeNsec = st.st_mtim.tv_nsec;
    return stamp;
}

bool SimHost::transact(const std::function<void(HostState&, bool&)>& fn, std::string& error) {
    bool changed = false;
    if (installed_) {
        fn(state_, changed);
        return true;
    }
    const std::string path = stateFilePath();
    StateFileLock lock(path);
    if (!lock.held()) {
        error = lock.error();
        return false;
    }
    const FileStamp stamp = stampOf(path);
    if (!cacheValid_ || cachePath_ != path || !stamp.valid || !(stamp == cacheStamp_)) {
        cacheValid_ = false;
        HostState state;
        bool missing = false;
        if (!SimStateFile::load(path, state, missing, error)) {
            if (!missing) return false;
            SimPresets::build(SimPresets::kDefault, state);
            changed = true;
        }
        cached_ = std::move(state);
        cachePath_ = path;
        cacheStamp_ = stamp;
        cacheValid_ = true;
    }
    applyClock(cached_);
    fn(cached_, changed);
    if (changed) {
        if (!SimStateFile::save(path, cached_, error)) {
            cacheValid_ = false;  // the file no longer matches what we hold
            return false;
        }
        cacheStamp_ = stampOf(path);
    }
    return true;
}

bool SimHost::applyStateClock(std::string& error) {
    return transact([](HostState&, bool&) {}, error);
}

HANDLE SimHost::openHandle(int controller) {
    uintptr_t value = nextHandle_;
    nextHandle_ += 4;
    handles_[value] = controller;
    return reinterpret_cast<HANDLE>(value);
}

int SimHost::controllerOf(HANDLE handle) const {
    auto it = handles_.find(reinterpret_cast<uintptr_t>(handle));
    return it == handles_.end() ? -1 : it->second;
}

bool SimHost::closeHandle(HANDLE handle) {
    return handles_.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

void SimHost::addTrace(const TraceRecord& record) {
    if (trace_.size() >= kTraceLimit) trace_.pop_front();
    trace_.push_back(record);
}

void SimHost::reportStateError(const std::string& error) {
    if (error == reportedError_) return;
    reportedError_ = error;
    std::fprintf(stderr, "vxsim: %s\n", error.c_str());
}

}  // namespace sim
