// The state file as its records: the snapshot, with every change appended
// after it applied, kept as the file's own lines grouped by kind. It is what
// a run knows of the file: it builds the state from it (leaving the event log
// as text until a call needs it), reads what other runs appended since
// without reading the rest again, and turns a changed state into the one
// change record that makes the file hold it.
//
// A change is appended with one write and synced before the run that made
// it goes on; a run that dies during that write leaves a change without its
// `commit` record at the end of the file. Such a change was never
// acknowledged, so it is left out, as a rename that never happened would
// have been, and the next writer writes the file anew instead of appending
// after it. Anything else that is wrong in a change refuses the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/SimState.h"
#include "sim/SimStateFile.h"

namespace sim {

class SimStateImage {
public:
    SimStateImage() = default;
    SimStateImage(SimStateImage&&) = default;
    SimStateImage& operator=(SimStateImage&&) = default;
    SimStateImage(const SimStateImage&) = delete;
    SimStateImage& operator=(const SimStateImage&) = delete;

    // Takes a whole file. On failure `error` says which line and why.
    bool load(StateText text, std::string& error);
    bool load(std::string_view text, std::string& error) { return load(StateText::of(text), error); }
    // Takes what was appended to the file since it was loaded: more changes.
    // On failure the image is no longer the file's and must be loaded again.
    bool extend(StateText text, std::string& error);

    // The state the records make; without the deferred sections (the event
    // log) unless `deferred`. `out` is untouched on failure.
    bool build(HostState& out, bool deferred, std::string& error) const;
    // Adds the deferred sections to a state built without them.
    bool buildDeferred(HostState& state, std::string& error) const;

    // Makes the records those of `state` (its deferred sections only when
    // `deferred`: otherwise they stay as they are) and returns the change
    // that does it, as the text to append; empty when nothing differs.
    // False (with `error`) only when the change cannot be read back.
    bool change(const HostState& state, bool deferred, std::string& block, std::string& error);
    // Whether the file must be written anew rather than appended to: its
    // changes have grown past a bound, it ends in a torn change, or it is of
    // an older version.
    bool needsSnapshot() const;
    // The records as a whole new file, with no changes after the snapshot.
    std::string snapshot() const;
    // `snapshot()`, `bytes` long, has replaced the file.
    void snapshotWritten(size_t bytes);

    // How many bytes of the file the image has taken.
    size_t bytes() const { return bytes_; }
    bool torn() const { return torn_; }

private:
    struct Line {
        std::string_view text;
        uint32_t number = 0;
    };
    struct Replace {
        size_t section = 0;
        size_t at = 0;
        size_t count = 0;
        uint32_t number = 0;
        std::vector<Line> lines;
    };

    bool consume(StateText text, std::string& error);
    bool takeLine(std::string_view line, std::string& why);
    bool takeSnapshotRecord(std::string_view type, std::string_view line, std::string& why);
    bool takeChangeRecord(std::string_view type, std::string_view line, std::string& why);
    bool commit(std::string_view line, std::string& why);
    bool buildSections(HostState& state, bool regular, bool deferred, std::string& error) const;

    std::vector<std::vector<Line>> sections_;
    std::vector<StateText> texts_;  // what the lines point into

    int version_ = 0;  // 0 until the header is read
    bool ended_ = false;
    size_t records_ = 0;  // of the snapshot, the header included
    uint32_t lineNumber_ = 0;
    uint32_t errorLine_ = 0;  // the line a refusal names
    size_t lineEnd_ = 0;      // the file offset after the line being read
    std::vector<Replace> open_;  // the change being read
    size_t openRecords_ = 0;
    size_t bytes_ = 0;          // of the file, taken so far
    size_t snapshotBytes_ = 0;  // up to the end record
    size_t wholeBytes_ = 0;     // up to the last committed change
    bool torn_ = false;
    bool stale_ = false;  // read from an older version, changed since
};

}  // namespace sim
