/*
 * Hands out keys from fed input first, then a key read ahead, then standard input. kbhit doesn't
 * wait: a key it has to read to find out is kept for the next getch, which does wait. Both go
 * through readStdin, which uses raw mode on a terminal and poll on other input. The free functions
 * at the end forward to the single instance.
 */
#include "sim/SimConsole.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/VxPlatform.h"

namespace sim {

namespace {

// Puts the terminal into non-canonical, no-echo mode for one read.
class RawTerminal {
public:
    // If the settings can't be read, the terminal is left alone and the destructor restores
    // nothing.
    explicit RawTerminal(bool wait) {
        ok_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!ok_) return;
        termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // With VMIN 1 the read blocks for a byte; with both values 0 it returns at once, giving 0
        // when no key is there.
        raw.c_cc[VMIN] = wait ? 1 : 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    ~RawTerminal() {
        if (ok_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    termios saved_{};
    bool ok_ = false;
};

}  // namespace

SimConsole& SimConsole::instance() {
    static SimConsole console;
    return console;
}

void SimConsole::feedKeys(const char* keys) {
    // The unsigned cast keeps bytes above 0x7F positive: 0xE9 is fed as 233, not as a negative
    // value that reads like "no key".
    for (; keys && *keys; ++keys) fed_.push_back(static_cast<unsigned char>(*keys));
}

void SimConsole::feedKey(int key) { fed_.push_back(key); }

// A key read ahead and the end-of-input mark survive a reset.
void SimConsole::reset() {
    fed_.clear();
    feedOnly_ = false;
    clears_ = 0;
}

int SimConsole::readStdin(bool wait) {
    if (ended_) return -2;
    unsigned char c = 0;
    ssize_t n;
    if (isatty(STDIN_FILENO)) {
        std::fflush(stdout);  // the prompt must be visible before we wait
        RawTerminal raw(wait);
        do {
            n = read(STDIN_FILENO, &c, 1);
        } while (n < 0 && errno == EINTR);
        // This must precede the end-of-input test below, or an idle keyboard would count as ended
        // for good.
        if (n == 0 && !wait) return -1;  // nothing typed yet
    } else {
        if (!wait) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            int r;
            do {
                r = poll(&p, 1, 0);
            } while (r < 0 && errno == EINTR);
            // A failed poll gives -2 without setting ended_, so a later call tries again.
            if (r <= 0) return r < 0 ? -2 : -1;
            // Readable: a key, or the end of input (POLLHUP / read of 0).
        }
        do {
            n = read(STDIN_FILENO, &c, 1);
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
    int k = readStdin(false);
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
    int k = readStdin(true);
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
