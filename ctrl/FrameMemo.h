// What one controller has already told this run. A report reads the drive
// list, the configuration and every drive's information block to find its
// way, and the steps after that (a refresh, a per-drive or per-VD section)
// ask for the same things again; on a real controller each of those is a
// round trip to the firmware. The memo answers a repeated read of the
// controller's description (the same command, mailbox words and length) with
// the reply the firmware gave the first time.
//
// Soundness rests on one rule: every frame that may change the controller
// (any frame not known to be a pure read) counts as a change, and a change
// forgets every reply taken before it, so what a command changes is read
// anew afterwards. Only successful replies are kept. The memo lives in its
// Controller and so ends with the run; it answers only while a command run
// is open (RunScope), so that code which drives a controller outside one
// (discovery helpers, tests that change the host between two reads) always
// reaches the firmware.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class DpParams;

class FrameMemo {
public:
    // Opens a command run for its lifetime: memos remember and answer.
    class RunScope {
    public:
        RunScope() { open_ = true; }
        ~RunScope() { open_ = false; }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;
    };
    static bool runOpen() { return open_; }
    // Closes any run left open (between in-process runs).
    static void closeRun() { open_ = false; }

    // Every wait of the program goes through here: while it lasts the
    // controllers move on (a drive spins up, an operation progresses), so
    // nothing read before it is answered from a memo after it.
    static void waitMs(uint32_t ms);

private:
    using Key = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;

public:
    // What a frame is to the memo, worked out once before it is sent.
    struct Frame {
        // It may change the controller (a write, an operation, a
        // pass-through command that is not a known read, anything unknown).
        bool change = true;
        // It reads the controller's description, whose reply the memo keeps
        // under `key`.
        bool description = false;
        Key key;
    };
    static Frame look(const DpParams& params);

    // True when `frame` is a read the memo holds an answer for: the reply
    // is copied into the caller's buffer and returned mailbox, and `result`
    // is what the firmware returned.
    bool replay(const Frame& frame, DpParams& params, uint32_t& result) const;
    // Takes note of a frame the controller answered with `result`.
    void record(const Frame& frame, const DpParams& params, uint32_t result);

    // How many frames that may change the controller this run has sent.
    uint32_t changes() const { return changes_; }

private:
    struct Answer {
        std::vector<uint8_t> data;
        uint32_t returnedMbox[3] = {0, 0, 0};
    };

    static inline bool open_ = false;
    static inline uint64_t waits_ = 0;  // waits so far in the process
    std::map<Key, Answer> answers_;
    uint64_t waitsAtAnswers_ = 0;  // the waits when answers_ was begun
    uint32_t changes_ = 0;
};
