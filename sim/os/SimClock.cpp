/*
 * Computes the host's time as a base, real or pinned, plus the milliseconds advanced since, and
 * serves the platform's time calls from it. Sleep goes through SimHost::wait instead of changing
 * the clock directly.
 */
#include "sim/os/SimClock.h"

#include <chrono>
#include <ctime>

#include "platform/VxPlatform.h"
#include "sim/SimHost.h"

namespace sim {

SimClock& SimClock::instance() { return SimHost::instance().clock(); }

int64_t SimClock::nowMs() const {
    if (pinned_) return base_ + advanced_;
    auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    return real + advanced_;
}

void SimClock::advanceMs(int64_t ms) { advanced_ += ms; }

void SimClock::waitMs(int64_t ms) {
    advanced_ += ms;
    // Only this count is lowered again, by markWaitSaved; `waited_` just grows with each wait.
    unsaved_ += ms;
    waited_ += ms;
}

void SimClock::pin(int64_t epochMs) {
    pinned_ = true;
    base_ = epochMs;
    // Earlier advances are dropped: pin(5000) followed by waitMs(200) reads 5200.
    advanced_ = 0;
}

void SimClock::unpin() {
    pinned_ = false;
    advanced_ = 0;
}

}  // namespace sim

void Sleep(DWORD milliseconds) { sim::SimHost::instance().wait(milliseconds); }

int64_t VxTimeNow() { return sim::SimClock::instance().nowMs() / 1000; }

void GetLocalTime(SYSTEMTIME* out) {
    int64_t ms = sim::SimClock::instance().nowMs();
    time_t secs = static_cast<time_t>(ms / 1000);
    struct tm local {};
    localtime_r(&secs, &local);
    out->wYear = static_cast<WORD>(local.tm_year + 1900);
    out->wMonth = static_cast<WORD>(local.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    out->wDay = static_cast<WORD>(local.tm_mday);
    out->wHour = static_cast<WORD>(local.tm_hour);
    out->wMinute = static_cast<WORD>(local.tm_min);
    out->wSecond = static_cast<WORD>(local.tm_sec);
    // The part the division by 1000 dropped: 12345 ms is second 12 and 345 here.
    out->wMilliseconds = static_cast<WORD>(ms % 1000);
}
