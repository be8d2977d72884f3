// Console keyboard and screen of the simulated host. On a terminal the keys
// are read raw (one key, no echo); otherwise they come from standard input,
// and end of input gives -1 instead of blocking. Tests feed keys in-process,
// or give the console another descriptor to read instead of standard input.
// Keys scripted in the host's state (`vxsim keys at SECONDS KEY`) come once
// the run has waited that long, before standard input, and are taken from
// the state as they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace sim {

class SimConsole {
public:
    // The console of the current host (SimHost::instance().console()).
    static SimConsole& instance();

    // Where keys are read from when none are fed: standard input unless a
    // test hands over a pipe or terminal of its own (the caller keeps it open).
    void setInput(int fd) { input_ = fd; }

    // Keys handed out before anything is read from standard input.
    void feedKeys(const char* keys);
    void feedKey(int key);
    // When set, only fed keys exist: with none left, _kbhit gives 0 and
    // _getch -1, and standard input is never read.
    void setFeedOnly(bool feedOnly) { feedOnly_ = feedOnly; }
    size_t pendingFedKeys() const { return fed_.size(); }
    // How many times the screen was cleared.
    size_t clearCount() const { return clears_; }
    // As a fresh process finds it: no fed keys, feed-only off, nothing read,
    // no clears, reading standard input.
    void reset() { *this = SimConsole(); }

    // The code a key name gives (ESC, ENTER, SPACE, TAB, BACKSPACE in any
    // case, or one printable character); -1 for a name it does not know.
    static int keyCode(const std::string& name);
    // The name of a key's code, as keyCode takes it.
    static std::string keyName(int code);

    int kbhit();
    int getch();
    void clearScreen();

private:
    int readInput(bool wait);  // -1 none, -2 ended, else the key
    // The scripted key due now (-1: none), taken from the state when `take`;
    // `next` is when the earliest key still to come is due (-1: none).
    int scriptedKey(bool take, int64_t& next);

    std::deque<int> fed_;
    bool feedOnly_ = false;
    int peeked_ = -1;  // a key read by kbhit, handed out by the next getch
    bool ended_ = false;
    size_t clears_ = 0;
    int input_ = 0;  // standard input
};

}  // namespace sim
