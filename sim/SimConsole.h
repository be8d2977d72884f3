// Console keyboard and screen of the simulated host. On a terminal the keys
// are read raw (one key, no echo); otherwise they come from standard input,
// and end of input gives -1 instead of blocking. Tests feed keys in-process.
#pragma once

#include <cstddef>
#include <deque>

namespace sim {

class SimConsole {
public:
    static SimConsole& instance();

    // Keys handed out before anything is read from standard input.
    void feedKeys(const char* keys);
    void feedKey(int key);
    // When set, only fed keys exist: with none left, _kbhit gives 0 and
    // _getch -1, and standard input is never read.
    void setFeedOnly(bool feedOnly) { feedOnly_ = feedOnly; }
    size_t pendingFedKeys() const { return fed_.size(); }
    // How many times the screen was cleared.
    size_t clearCount() const { return clears_; }
    // Forgets fed keys, the feed-only switch and the clear count.
    void reset();

    int kbhit();
    int getch();
    void clearScreen();

private:
    SimConsole() = default;
    int readStdin(bool wait);  // -1 none, -2 ended, else the key

    std::deque<int> fed_;
    bool feedOnly_ = false;
    int peeked_ = -1;  // a key read by kbhit, handed out by the next getch
    bool ended_ = false;
    size_t clears_ = 0;
};

}  // namespace sim
