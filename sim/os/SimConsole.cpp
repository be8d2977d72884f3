#include "sim/os/SimConsole.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/VxPlatform.h"
#include "sim/SimHost.h"

namespace sim {

namespace {

#if defined(_WIN32)
// The Windows build reads a console's keys as they come, without a mode.
class RawTerminal {
public:
    RawTerminal(int, bool) {}
};
#else
// Puts the terminal into non-canonical, no-echo mode for one read.
class RawTerminal {
public:
    RawTerminal(int fd, bool wait) : fd_(fd) {
        ok_ = tcgetattr(fd_, &saved_) == 0;
        if (!ok_) return;
        termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = wait ? 1 : 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd_, TCSANOW, &raw);
    }
    ~RawTerminal() {
        if (ok_) tcsetattr(fd_, TCSANOW, &saved_);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    int fd_;
    termios saved_{};
    bool ok_ = false;
};
#endif

}  // namespace

SimConsole& SimConsole::instance() { return SimHost::instance().console(); }

namespace {

// The keys with names: what the console's key read gives for them.
struct NamedKey {
    const char* name;
    int code;
};
constexpr NamedKey kNamedKeys[] = {
    {"ESC", 27}, {"ENTER", '\r'}, {"SPACE", ' '}, {"TAB", '\t'}, {"BACKSPACE", 8},
};

bool sameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && b[i] == '\0';
}

}  // namespace

int SimConsole::keyCode(const std::string& name) {
    for (const NamedKey& k : kNamedKeys)
        if (sameName(name, k.name)) return k.code;
    if (name.size() == 1 && name[0] >= ' ' && name[0] < 0x7F) return static_cast<unsigned char>(name[0]);
    return -1;
}

std::string SimConsole::keyName(int code) {
    for (const NamedKey& k : kNamedKeys)
        if (k.code == code) return k.name;
    if (code > ' ' && code < 0x7F) return std::string(1, static_cast<char>(code));
    return "code " + std::to_string(code);
}

void SimConsole::feedKeys(const char* keys) {
    for (; keys && *keys; ++keys) fed_.push_back(static_cast<unsigned char>(*keys));
}

void SimConsole::feedKey(int key) { fed_.push_back(key); }

int SimConsole::readInput(bool wait) {
    if (ended_) return -2;
    unsigned char c = 0;
    ssize_t n;
    if (isatty(input_)) {
        std::fflush(stdout);  // the prompt must be visible before we wait
        RawTerminal raw(input_, wait);
        do {
            n = read(input_, &c, 1);
        } while (n < 0 && errno == EINTR);
        if (n == 0 && !wait) return -1;  // nothing typed yet
    } else {
        if (!wait) {
#if defined(_WIN32)
            // No way to ask a pipe whether a byte waits: keys typed ahead
            // reach only a read that waits.
            return -1;
#else
            pollfd p{input_, POLLIN, 0};
            int r;
            do {
                r = poll(&p, 1, 0);
            } while (r < 0 && errno == EINTR);
            if (r <= 0) return r < 0 ? -2 : -1;
                // Readable: a key, or the end of input (POLLHUP / read of 0).
#endif
        }
        do {
            n = read(input_, &c, 1);
        } while (n < 0 && errno == EINTR);
    }
    if (n <= 0) {
        ended_ = true;
        return -2;
    }
    return c;
}

int SimConsole::scriptedKey(bool take, int64_t& next) {
    next = -1;
    SimHost& host = SimHost::instance();
    if (!host.isInstalled()) {
        // Looking for keys never creates a state file.
        FileStamp stamp;
        bool missing = false;
        std::string error;
        if (!SimStateFile::stampOf(SimHost::stateFilePath(), stamp, missing, error)) return -1;
    }
    const int64_t waited = SimClock::instance().runWaitedMs();
    int key = -1;
    std::string error;
    const bool ok = host.transact(
        [&](HostState& state, bool& changed) {
            key = -1;
            next = -1;
            const size_t due = state.dueKey(waited);
            if (due < state.keys.size()) {
                key = state.keys[due].code;
                if (take) {
                    state.keys.erase(state.keys.begin() + static_cast<std::ptrdiff_t>(due));
                    changed = true;
                }
                return;
            }
            const size_t first = state.dueKey(INT64_MAX);
            if (first < state.keys.size()) next = state.keys[first].atMs;
        },
        error, StateParts::WithoutEvents);
    if (ok) return key;
    // A key whose taking was not saved is not handed out: it would come again.
    host.reportStateError(error);
    next = -1;
    return -1;
}

int SimConsole::kbhit() {
    if (!fed_.empty() || peeked_ >= 0) return 1;
    int64_t next = -1;
    if (scriptedKey(false, next) >= 0) return 1;
    if (feedOnly_) return 0;
    int k = readInput(false);
    if (k < 0) return 0;
    peeked_ = k;
    return 1;
}

int SimConsole::getch() {
    if (!fed_.empty()) {
        int k = fed_.front();
        fed_.pop_front();
        return k;
    }
    if (peeked_ >= 0) {
        int k = peeked_;
        peeked_ = -1;
        return k;
    }
    int64_t next = -1;
    int k = scriptedKey(true, next);
    if (k >= 0) return k;
    if (next >= 0) {
        // A key typed already comes first; otherwise the wait lasts until
        // the scripted key is due.
        if (!feedOnly_ && (k = readInput(false)) >= 0) return k;
        for (int64_t left = next - SimClock::instance().runWaitedMs(); left > 0;) {
            const DWORD step = static_cast<DWORD>(std::min<int64_t>(left, UINT32_MAX));
            SimHost::instance().wait(step);
            left -= step;
        }
        if ((k = scriptedKey(true, next)) >= 0) return k;
    }
    if (feedOnly_) return -1;
    k = readInput(true);
    return k < 0 ? -1 : k;
}

void SimConsole::clearScreen() {
    ++clears_;
    std::fputs("\x1b[H\x1b[2J", stdout);
    std::fflush(stdout);
}

}  // namespace sim

int _kbhit() { return sim::SimConsole::instance().kbhit(); }

int _getch() { return sim::SimConsole::instance().getch(); }

void VxClearScreen() { sim::SimConsole::instance().clearScreen(); }
