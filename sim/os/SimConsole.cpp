#include "sim/os/SimConsole.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/VxPlatform.h"
#include "sim/SimHost.h"

namespace sim {

namespace {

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

}  // namespace

SimConsole& SimConsole::instance() { return SimHost::instance().console(); }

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
            pollfd p{input_, POLLIN, 0};
            int r;
            do {
                r = poll(&p, 1, 0);
            } while (r < 0 && errno == EINTR);
            if (r <= 0) return r < 0 ? -2 : -1;
            // Readable: a key, or the end of input (POLLHUP / read of 0).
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

int SimConsole::kbhit() {
    if (!fed_.empty() || peeked_ >= 0) return 1;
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
    if (feedOnly_) return -1;
    int k = readInput(true);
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
