// Console keyboard and screen of the simulated host. On a terminal the keys
// are read raw (one key, no echo); otherwise they come from standard input,
// and end of input gives -1 instead of blocking. Tests feed keys in-process,
// or give the console another descriptor to read instead of standard input.
#pragma once

#include <cstddef>
#include <deque>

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

    int kbhit();
    int getch();
    void clearScreen();

private:
    int readInput(bool wait);  // -1 none, -2 ended, else the key

    std::deque<int> fed_;
    bool feedOnly_ = false;
    int peeked_ = -1;  // a key read by kbhit, handed out by the next getch
    bool ended_ = false;
    size_t clears_ = 0;
    int input_ = 0;  // standard input
};

}  // namespace sim
