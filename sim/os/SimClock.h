// Virtual clock of the simulated host. Sleep() advances it instead of waiting,
// so progress displays, spin-up waits and retry loops cost no real time. What
// a run waited is also kept apart until the host adds it to the state's clock
// at the end of the run, so the next run starts where this one stopped.
#pragma once

#include <cstdint>

namespace sim {

class SimClock {
public:
    // The clock of the current host (SimHost::instance().clock()).
    static SimClock& instance();

    // Milliseconds since the Unix epoch as the host sees them.
    int64_t nowMs() const;
    void advanceMs(int64_t ms);
    // A wait: advances the clock and counts towards what the state has not seen yet.
    void waitMs(int64_t ms);
    int64_t unsavedWaitMs() const { return unsaved_; }
    // What this run has waited since it started: the run's own time, which
    // neither the state's clock nor a pin moves (scripted console keys).
    int64_t runWaitedMs() const { return waited_; }
    void markWaitSaved(int64_t ms) { unsaved_ -= ms; }

    // Pins the clock to a fixed point (tests, saved host state); unpin returns
    // to real time plus whatever has been advanced since.
    void pin(int64_t epochMs);
    void unpin();
    bool isPinned() const { return pinned_; }

private:
    bool pinned_ = false;
    int64_t base_ = 0;      // pinned epoch ms
    int64_t advanced_ = 0;  // total Sleep() time since start or pin
    int64_t unsaved_ = 0;   // waits not yet added to the state's clock
    int64_t waited_ = 0;    // every wait of the run
};

}  // namespace sim
