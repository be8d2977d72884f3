#include "sim/SimHost.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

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
    taken_ = false;
    clockApplied_ = true;  // tests set the clock themselves
}

void SimHost::applyClock(const HostState& state) {
    if (clockApplied_) return;
    clockApplied_ = true;
    if (state.clockPinned) clock_.pin(state.clockMs);
    else clock_.advanceMs(state.clockMs);
}

bool SimHost::refreshLocked(const std::string& path, bool& reread, std::string& error) {
    reread = false;
    std::string text;
    bool missing = false;
    if (!SimStateFile::read(path, text, missing, error)) {
        if (!missing) return false;
        HostState created;
        SimPresets::build(SimPresets::kDefault, created);
        state_ = std::move(created);
        reread = true;
        return saveLocked(path, error);
    }
    if (taken_ && takenPath_ == path && text == takenText_) return true;
    HostState parsed;
    if (!SimStateFile::parse(text, parsed, error)) {
        error = path + ": " + error;
        taken_ = false;
        return false;
    }
    state_ = std::move(parsed);
    takenPath_ = path;
    takenText_ = std::move(text);
    taken_ = true;
    reread = true;
    return true;
}

bool SimHost::saveLocked(const std::string& path, std::string& error) {
    std::string text = SimStateFile::format(state_);
    if (!SimStateFile::saveText(path, text, error)) {
        taken_ = false;  // what we hold is no longer what the file holds
        return false;
    }
    takenPath_ = path;
    takenText_ = std::move(text);
    taken_ = true;
    return true;
}

bool SimHost::transact(const std::function<void(HostState&, bool&)>& fn, std::string& error) {
    bool changed = false;
    if (installed_) {
        fn(state_, changed);
        return true;
    }
    const std::string path = stateFilePath();
    if (!taken_ || takenPath_ != path) {
        StateFileLock lock(path);
        if (!lock.held()) {
            error = lock.error();
            return false;
        }
        bool reread = false;
        if (!refreshLocked(path, reread, error)) return false;
    }
    applyClock(state_);
    fn(state_, changed);
    if (!changed) return true;

    StateFileLock lock(path);
    if (!lock.held()) {
        error = lock.error();
        taken_ = false;
        return false;
    }
    bool reread = false;
    if (!refreshLocked(path, reread, error)) return false;
    if (reread) {
        // Another run wrote since this one read: its change stays, ours is made again on top.
        changed = false;
        fn(state_, changed);
        if (!changed) return true;
    }
    return saveLocked(path, error);
}

bool SimHost::update(const std::function<void(HostState&, bool&)>& fn, std::string& error) {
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
    bool reread = false;
    if (!refreshLocked(path, reread, error)) return false;
    applyClock(state_);
    fn(state_, changed);
    return !changed || saveLocked(path, error);
}

bool SimHost::applyStateClock(std::string& error) {
    return transact([](HostState&, bool&) {}, error);
}

namespace {

// The end of a process is the end of its run: its waits go to the state file.
void finishRunAtExit() {
    SimHost& host = SimHost::instance();
    std::string error;
    if (!host.finishRun(error)) host.reportStateError(error);
}

}  // namespace

void SimHost::wait(DWORD milliseconds) {
    clock_.waitMs(milliseconds);
    if (installed_) return;
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(finishRunAtExit); });
}

bool SimHost::finishRun(std::string& error) {
    const int64_t waited = clock_.unsavedWaitMs();
    if (installed_ || waited == 0) return true;
    // The file keeps the clock within half the range of its field.
    constexpr int64_t kLimit = INT64_MAX / 2;
    const bool ok = update(
        [&](HostState& state, bool& changed) {
            state.clockMs = state.clockMs > kLimit - waited ? kLimit : state.clockMs + waited;
            changed = true;
        },
        error);
    if (ok) clock_.markWaitSaved(waited);
    return ok;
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

bool SimHost::closeHandle(HANDLE handle) { return handles_.erase(reinterpret_cast<uintptr_t>(handle)) != 0; }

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
