#include "sim/SimHost.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/SimBackground.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"
#include "sim/SimTraceFile.h"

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
    idle_ = false;
    clockApplied_ = true;  // tests set the clock themselves
}

void SimHost::applyClock(const HostState& state) {
    if (clockApplied_) return;
    clockApplied_ = true;
    if (state.clockPinned) clock_.pin(state.clockMs);
    else clock_.advanceMs(state.clockMs);
}

bool SimHost::createLocked(const std::string& path, std::string& error) {
    HostState created;
    SimPresets::build(SimPresets::kDefault, created);
    const std::string text = SimStateFile::format(created);
    FileStamp stamp;
    SimStateImage image;
    if (!SimStateFile::saveText(path, text, stamp, error) || !image.load(text, error)) return false;
    state_ = std::move(created);
    tookState();
    image_ = std::move(image);
    eventsTaken_ = true;
    takenPath_ = path;
    takenStamp_ = stamp;
    taken_ = true;
    return true;
}

bool SimHost::loadLocked(const std::string& path, std::string& error) {
    taken_ = false;
    FileStamp stamp;
    bool missing = false;
    const int fd = SimStateFile::open(path, stamp, missing, error);
    if (fd < 0) return false;
    SimStateImage image;
    HostState state;
    if (!image.loadFile(fd, static_cast<size_t>(stamp.size), error) || !image.build(state, false, error)) {
        error = path + ": " + error;
        return false;
    }
    state_ = std::move(state);
    tookState();
    image_ = std::move(image);
    eventsTaken_ = false;
    takenPath_ = path;
    takenStamp_ = stamp;
    taken_ = true;
    return true;
}

bool SimHost::refreshLocked(const std::string& path, bool& reread, std::string& error) {
    reread = false;
    traceChecked_ = false;
    FileStamp now;
    bool missing = false;
    if (!SimStateFile::stampOf(path, now, missing, error)) {
        taken_ = false;
        if (!missing) return false;
        reread = true;
        return createLocked(path, error);
    }
    if (taken_ && takenPath_ == path && now == takenStamp_) return true;
    reread = true;
    // Other runs appended changes: read only those.
    if (taken_ && takenPath_ == path && now.device == takenStamp_.device && now.inode == takenStamp_.inode &&
        now.size > takenStamp_.size && !image_.torn()) {
        StateText tail;
        std::string ignored;
        FileStamp grown;
        HostState state;
        if (SimStateFile::readTail(path, takenStamp_, image_.bytes(), tail, grown) &&
            image_.extend(std::move(tail), ignored) && image_.build(state, eventsTaken_, ignored)) {
            state_ = std::move(state);
            tookState();
            takenStamp_ = grown;
            return true;
        }
    }
    return loadLocked(path, error);
}

bool SimHost::markUnreadEvents(std::string& error) {
    size_t section = 0;
    while (section < SimStateFile::sectionCount() && !SimStateFile::isDeferred(section)) ++section;
    if (section == SimStateFile::sectionCount()) return false;
    const size_t controllers = state_.controllers.size();
    std::vector<SimStateImage::ControllerRecords> where;
    if (!image_.recordsByController(section, controllers, where, error)) return false;
    // Only the newest record of each log is read, for its sequence number.
    HostState newest;
    newest.controllers.assign(controllers, newEntity<ControllerModel>());
    StateRecord scratch;
    std::vector<UnreadEventLog> marks(controllers);
    for (size_t c = 0; c < controllers; ++c) {
        UnreadEventLog& u = marks[c];
        u.active = true;
        u.first = where[c].first;
        u.count = where[c].count;
        if (u.count == 0) continue;
        std::vector<EventModel>& read = newest.controllers[c].events;
        if (!where[c].firstLine.empty()) {
            if (!SimStateFile::readRecord(section, where[c].firstLine, newest, scratch, error) ||
                read.empty())
                return false;
            u.oldest = read.back().sequence;
            u.oldestKnown = true;
        }
        if (!SimStateFile::readRecord(section, where[c].last, newest, scratch, error) || read.empty())
            return false;
        u.newest = read.back().sequence;
    }
    for (size_t c = 0; c < controllers; ++c) {
        ControllerModel& controller = state_.controllers[c];
        // A controller already marked this run keeps what it logged since.
        if (!controller.unreadEvents.active) controller.unreadEvents = marks[c];
    }
    return true;
}

void SimHost::dropUnreadEvents(bool saved) {
    for (ControllerModel& c : state_.controllers) {
        if (!c.unreadEvents.active) continue;
        c.unreadEvents = UnreadEventLog();
        if (saved) c.events.clear();
    }
}

bool SimHost::oldestEventsKnown() const {
    for (const ControllerModel& c : state_.controllers) {
        const UnreadEventLog& u = c.unreadEvents;
        // The oldest record on file that stays, when some stay.
        if (!u.active || (u.count > u.dropped && (u.dropped > 0 || !u.oldestKnown))) return false;
    }
    return true;
}

bool SimHost::takeParts(StateParts parts, std::string& error) {
    if (parts == StateParts::WithoutEvents || eventsTaken_) return true;
    if (parts == StateParts::NewEvents || parts == StateParts::LogEnds) {
        std::string why;
        if (markUnreadEvents(why) && (parts == StateParts::NewEvents || oldestEventsKnown())) return true;
        // What cannot be known without the log is found by reading it.
    }
    // Events logged on top of the unread log and not saved yet go on top of
    // the log as read.
    std::vector<std::vector<EventModel>> logged(state_.controllers.size());
    for (size_t c = 0; c < state_.controllers.size(); ++c) {
        ControllerModel& controller = state_.controllers[c];
        if (!controller.unreadEvents.active) continue;
        logged[c] = std::move(controller.events);
        controller.events.clear();
        controller.unreadEvents = UnreadEventLog();
    }
    if (!takeWholeLog(error)) return false;
    for (size_t c = 0; c < logged.size() && c < state_.controllers.size(); ++c) {
        std::vector<EventModel>& events = state_.controllers[c].events;
        for (EventModel& e : logged[c]) {
            if (events.size() >= FwEventLog::kCapacity) events.erase(events.begin());
            events.push_back(std::move(e));
        }
    }
    return true;
}

bool SimHost::takeWholeLog(std::string& error) {
    settleTaken();
    if (!image_.buildDeferred(state_, error)) {
        error = takenPath_ + ": " + error;
        return false;
    }
    eventsTaken_ = true;
    // The events as read are those the records hold; the rest of the state
    // may have moved on since it was taken (and keeps what it was taken as).
    if (takenState_.controllers.size() != state_.controllers.size()) {
        takenKnown_ = false;
        return true;
    }
    for (size_t c = 0; c < state_.controllers.size(); ++c)
        takenState_.controllers[c].events = state_.controllers[c].events;
    return true;
}

void SimHost::tookState() {
    takenState_ = state_;
    takenKnown_ = true;
    takenIsState_ = false;
    idle_ = false;
}

void SimHost::settleTaken() {
    if (!takenIsState_) return;
    takenState_ = state_;
    takenIsState_ = false;
}

bool SimHost::runOnState(const std::function<void(HostState&, bool&)>& fn, bool& changed,
                         std::string& error) {
    changed = false;
    const size_t controllers = state_.controllers.size();
    settleTaken();
    settleBackground(changed);
    fn(state_, changed);
    if (changed) idle_ = false;
    settleBackground(changed);
    if (eventsTaken_) return true;
    // Events belong to their controller: a call that adds or removes one, or
    // logs an event, needs the events it would otherwise leave behind.
    bool reached = state_.controllers.size() != controllers;
    for (const ControllerModel& c : state_.controllers)
        reached = reached || (!c.events.empty() && !c.unreadEvents.active);
    if (!reached) return true;
    HostState whole;
    if (!image_.build(whole, true, error)) {
        error = takenPath_ + ": " + error;
        return false;
    }
    state_ = std::move(whole);
    tookState();
    eventsTaken_ = true;
    changed = false;
    settleBackground(changed);
    fn(state_, changed);
    if (changed) idle_ = false;
    settleBackground(changed);
    return true;
}

// The state file's background operations follow the clock as it runs; an
// installed topology's (a test's) only a pinned clock, which moves by waits
// and advances alone, so that real time passing changes nothing.
void SimHost::settleBackground(bool& changed) {
    if (installed_ && !clock_.isPinned()) return;
    if (idle_) return;
    bool running = false;
    const bool moved = SimBackground::settle(state_, clock_.nowMs() / 1000, running);
    if (moved) changed = true;
    // An operation that ended may have started another: only a settlement
    // that found nothing to do shows the state at rest.
    idle_ = !running && !moved && !installed_;
}

bool SimHost::saveLocked(const std::string& path, std::string& error) {
    std::string change;
    if (!image_.change(state_, takenKnown_ ? &takenState_ : nullptr, eventsTaken_, change, error)) {
        taken_ = false;
        return false;
    }
    if (change.empty()) return true;
    bool ok = false;
    if (image_.needsSnapshot()) {
        std::string text;
        ok = image_.snapshot(text, error) && SimStateFile::saveText(path, text, takenStamp_, error);
        if (ok) image_.snapshotWritten(text.size());
    } else {
        ok = SimStateFile::append(path, change, takenStamp_, error);
    }
    // On failure what we hold is no longer what the file holds.
    if (!ok) {
        taken_ = false;
        return false;
    }
    // What was logged on top of the unread log is now the file's.
    dropUnreadEvents(true);
    // The records now make the state as it is; most runs end here, so the
    // copy that tells a later change what it altered waits for one.
    takenIsState_ = true;
    takenKnown_ = true;
    return true;
}

bool SimHost::transact(const std::function<void(HostState&, bool&)>& fn, std::string& error,
                       StateParts parts) {
    bool changed = false;
    if (installed_) {
        settleBackground(changed);
        fn(state_, changed);
        settleBackground(changed);
        return true;
    }
    const std::string path = stateFilePath();
    if (!taken_ || takenPath_ != path || recheck_) {
        StateFileLock lock(path);
        if (!lock.held()) {
            error = lock.error();
            return false;
        }
        bool reread = false;
        if (!refreshLocked(path, reread, error)) return false;
        recheck_ = false;
    }
    if (!takeParts(parts, error)) return false;
    applyClock(state_);
    if (!runOnState(fn, changed, error)) return false;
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
        if (!takeParts(parts, error) || !runOnState(fn, changed, error)) return false;
        if (!changed) return true;
    }
    return saveLocked(path, error);
}

bool SimHost::update(const std::function<void(HostState&, bool&)>& fn, std::string& error, StateParts parts) {
    bool changed = false;
    if (installed_) {
        settleBackground(changed);
        fn(state_, changed);
        settleBackground(changed);
        return true;
    }
    const std::string path = stateFilePath();
    StateFileLock lock(path);
    if (!lock.held()) {
        error = lock.error();
        return false;
    }
    bool reread = false;
    if (!refreshLocked(path, reread, error) || !takeParts(parts, error)) return false;
    applyClock(state_);
    if (!runOnState(fn, changed, error)) return false;
    return !changed || saveLocked(path, error);
}

bool SimHost::applyStateClock(std::string& error) {
    return transact([](HostState&, bool&) {}, error, StateParts::WithoutEvents);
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
        error, StateParts::WithoutEvents);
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

const std::string& SimHost::traceFile() {
    const char* env = std::getenv(SimTraceFile::kTraceEnv);
    if (env != nullptr && env[0] != '\0') return traceFile_ = env;
    if (installed_) return traceFile_ = std::string();
    if (!traceChecked_) {
        besideTrace_ = SimTraceFile::path(true);
        traceChecked_ = true;
    }
    return besideTrace_;
}

void SimHost::addTrace(const TraceRecord& record) {
    if (trace_.size() >= kTraceLimit) trace_.pop_front();
    trace_.push_back(record);
    const std::string& file = traceFile();
    if (!file.empty()) SimTraceFile::append(file, record);
}

void SimHost::reportStateError(const std::string& error) {
    if (error == reportedError_) return;
    reportedError_ = error;
    std::fprintf(stderr, "vxsim: %s\n", error.c_str());
}

}  // namespace sim
