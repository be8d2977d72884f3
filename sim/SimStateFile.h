// The simulated host's state file: a versioned text format, one record per
// line, so that a state reads well in a diff. Writes go to a temporary file
// that is then renamed over the old one, under an exclusive lock on a
// companion lock file, so a crashed or concurrent run never leaves half a state.
#pragma once

#include <string>

#include "sim/SimState.h"

namespace sim {

class SimStateFile {
public:
    // Version 3: the typed entities, one record each, ending in `end N`, and
    // the options that narrow a fault (mailbox, target, nth call, count-word
    // overwrite). Older files are refused; `vxsim init` makes a new one.
    static constexpr int kVersion = 3;

    static std::string format(const HostState& state);
    // Parses a whole file; on failure `error` says which line and why.
    static bool parse(const std::string& text, HostState& out, std::string& error);

    // Reads `path` whole. `missing` is set when the file does not exist.
    static bool read(const std::string& path, std::string& text, bool& missing, std::string& error);
    // Reads and parses `path`. `missing` is set when the file does not exist.
    static bool load(const std::string& path, HostState& out, bool& missing, std::string& error);
    // Writes `state` to `path` atomically (temporary file, then rename).
    static bool save(const std::string& path, const HostState& state, std::string& error);
    // The same for a state already formatted.
    static bool saveText(const std::string& path, const std::string& text, std::string& error);
};

// An exclusive lock on "<path>.lock", held for the object's life. Every
// read-modify-write of the state file happens under it.
class StateFileLock {
public:
    explicit StateFileLock(const std::string& statePath);
    ~StateFileLock();
    StateFileLock(const StateFileLock&) = delete;
    StateFileLock& operator=(const StateFileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace sim
