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
#include <utility>
#include <vector>

#include "sim/model/SimState.h"
#include "sim/model/SimStateFile.h"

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
    // Reads the file open on `fd` (`size` bytes), which the image then owns:
    // blocks of deferred records are passed over and read from it only when
    // they are needed, so the file must be read under the lock that keeps
    // writers out, and the image must not outlive the run that read it.
    bool loadFile(int fd, size_t size, std::string& error);
    bool load(std::string_view text, std::string& error) { return load(StateText::of(text), error); }
    // Takes what was appended to the file since it was loaded: more changes.
    // On failure the image is no longer the file's and must be loaded again.
    bool extend(StateText text, std::string& error);

    // The state the records make; without the deferred sections (the event
    // log) unless `deferred`. `out` is untouched on failure.
    bool build(HostState& out, bool deferred, std::string& error);
    // Adds the deferred sections to a state built without them.
    bool buildDeferred(HostState& state, std::string& error);

    // Makes the records those of `state` (its deferred sections only when
    // `deferred`: otherwise they stay as they are) and returns the change
    // that does it, as the text to append; empty when nothing differs.
    // False (with `error`) only when the change cannot be read back.
    bool change(const HostState& state, bool deferred, std::string& block, std::string& error);
    // The same, knowing `before`, the state the records make now (as they
    // were read or last changed): an entity that is the same there keeps its
    // record without its being written again, so a change costs what it
    // changes rather than what the host holds.
    bool change(const HostState& state, const HostState* before, bool deferred, std::string& block,
                std::string& error);
    // Where each controller's records of a deferred section lie among all of
    // them, found from the controller word of each record without parsing
    // the record: the first, how many, the last one's line and the first
    // one's (empty when it is not known without reading every record: the
    // oldest records dropped since the file was written). False when the
    // records are not grouped by controller in order (a file edited by hand
    // can have them so) or the block cannot be read. A block whose record
    // indexes it is not read: only each controller's first and last line.
    struct ControllerRecords {
        size_t first = 0;
        size_t count = 0;
        std::string_view last;
        std::string_view firstLine;
    };
    bool recordsByController(size_t section, size_t controllers, std::vector<ControllerRecords>& out,
                             std::string& error);

    // One controller's records in a block record's index: how many, their
    // bytes, and the lengths of the first and last of them.
    struct IndexRun {
        size_t controller = 0;
        size_t count = 0;
        size_t bytes = 0;
        size_t firstBytes = 0;
        size_t lastBytes = 0;
    };

    // Whether the file must be written anew rather than appended to: its
    // changes have grown past a bound, it ends in a torn change, or it is of
    // an older version.
    bool needsSnapshot() const;
    // The records as a whole new file, with no changes after the snapshot.
    bool snapshot(std::string& out, std::string& error);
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

    // Takes the lines of `text`, which begins at byte `base` of the file;
    // `next` is where the next text must begin (after a block passed over,
    // or at the first line not yet whole). `last`: the text ends the file.
    bool consume(StateText text, size_t base, bool last, size_t& next, std::string& error);
    bool takeBlock(std::string_view line, std::string& why);
    bool readDeferred(std::string& error);
    // recordsByController for a block not read yet, without keeping its
    // lines: the block is read a window at a time, and the changes made to
    // it since move the controllers' records. False, with nothing changed,
    // where that cannot tell (a record not as the file writes it, a change
    // that leaves a controller's last record unseen): the block is then read.
    bool recordsOfWaitingBlock(size_t section, size_t controllers, std::vector<ControllerRecords>& out);
    // Reads the line of `bytes` bytes at `offset`, which must be one whole
    // line of the block (a newline before and after it) that begins as a
    // record of controller `c` of `section`; kept with the image.
    bool readIndexedLine(size_t section, size_t c, size_t offset, size_t bytes, std::string_view& line);
    static bool readAt(int fd, size_t offset, size_t bytes, StateText& text);
    bool takeLine(std::string_view line, std::string& why);
    bool takeSnapshotRecord(std::string_view type, std::string_view line, std::string& why);
    bool takeChangeRecord(std::string_view type, std::string_view line, std::string& why);
    bool commit(std::string_view line, std::string& why);
    bool buildSections(HostState& state, bool regular, bool deferred, std::string& error) const;
    // The replacements that append the events each controller logged on top
    // of its unread log (ControllerModel::unreadEvents), dropping the oldest
    // the capacity leaves no room for.
    static void appendUnread(size_t section, const HostState& state, std::string& block, size_t& records);

    // A deferred section's block, passed over when the file was read, and
    // the changes made to it since, applied once it is read.
    struct Deferred {
        bool hasBlock = false;
        bool waiting = false;
        size_t offset = 0;
        size_t bytes = 0;
        size_t records = 0;   // in the block
        size_t count = 0;     // now, with the changes
        uint32_t number = 0;  // of the block record's line
        std::vector<Replace> later;
        std::vector<IndexRun> index;  // the block record's, in controller order
    };
    // The file a block waits in; closed with the image.
    struct FileHandle {
        int fd = -1;
        FileHandle() = default;
        FileHandle(FileHandle&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
        FileHandle& operator=(FileHandle&& other) noexcept {
            if (this != &other) reset(std::exchange(other.fd, -1));
            return *this;
        }
        ~FileHandle() { reset(); }
        void reset(int fd = -1);
    };

    std::vector<std::vector<Line>> sections_;
    std::vector<Deferred> deferred_;
    FileHandle file_;
    size_t blockLeft_ = 0;  // records of a block being read with the rest
    size_t blockSection_ = 0;
    size_t blockEnd_ = 0;
    size_t skipTo_ = 0;             // where reading goes on after a block passed over
    std::vector<StateText> texts_;  // what the lines point into

    int version_ = 0;  // 0 until the header is read
    bool ended_ = false;
    size_t records_ = 0;  // of the snapshot, the header included
    uint32_t lineNumber_ = 0;
    uint32_t errorLine_ = 0;     // the line a refusal names
    size_t lineEnd_ = 0;         // the file offset after the line being read
    std::vector<Replace> open_;  // the change being read
    size_t openRecords_ = 0;
    size_t bytes_ = 0;          // of the file, taken so far
    size_t snapshotBytes_ = 0;  // up to the end record
    size_t wholeBytes_ = 0;     // up to the last committed change
    bool torn_ = false;
    bool stale_ = false;  // read from an older version, changed since
};

}  // namespace sim
