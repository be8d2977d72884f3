// The simulated host's state file: a versioned text format, one record per
// line, so that a state reads well in a diff. The file is a snapshot of the
// whole state, closed by an `end N` record, followed by the changes made
// since, each appended whole and closed by a `commit N` record (see
// SimStateImage.h). A change costs what it changes: it is appended under an
// exclusive lock on a companion lock file and synced; the snapshot is
// rewritten (temporary file, then rename) only when the changes have grown
// large, so a crashed or concurrent run never leaves half a state.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sim/model/SimState.h"

namespace sim {

class EntityKind;
struct StateRecord;

// What tells one version of the file from another: its identity, its length
// and its last change. Every writer holds the lock, appends or renames a new
// file over it, so an unchanged stamp means unchanged contents.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Bytes read from the state file, not cleared before the read fills them:
// a large file costs its read, not a pass that zeroes it first.
class StateText {
public:
    StateText() = default;
    StateText(StateText&& other) noexcept { *this = std::move(other); }
    StateText& operator=(StateText&& other) noexcept;
    StateText(const StateText&) = delete;
    StateText& operator=(const StateText&) = delete;
    ~StateText() { release(); }

    static StateText of(std::string_view text);
    // Room for `capacity` bytes, of which the first `size` are kept.
    void reserve(size_t capacity);
    char* data() { return data_; }
    size_t capacity() const { return capacity_; }
    void setSize(size_t size) { size_ = size; }
    std::string_view view() const { return {data_, size_}; }
    size_t size() const { return size_; }

private:
    void release();
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool mapped_ = false;
};

class SimStateFile {
public:
    // Version 5: scripted keys (`key` records) and a clock pinned at a local
    // time (`clock local`). Version 4: the snapshot of version 3 followed by
    // appended changes. Version 3 (the typed entities, one record each,
    // ending in `end N`, and the options that narrow a fault) is a snapshot
    // alone. Both still read; a change to one writes the file anew in the
    // current version. Older files are refused; `vxsim init` makes a new one.
    static constexpr int kVersion = 5;
    static constexpr int kOldestVersion = 3;
    // The first version with changes after its snapshot.
    static constexpr int kChangesVersion = 4;

    // The first word of the file, before its version.
    static constexpr const char* kMagic = "vxsim-state";
    // The last record of the snapshot: how many records come before it, so
    // that a snapshot cut short is seen.
    static constexpr const char* kEndRecord = "end";
    // A change: `replace TYPE AT COUNT` and the records that take the place
    // of the COUNT records of TYPE from the AT-th on (0 counts from the
    // first); as many of those as the change needs, then `commit N`, N the
    // number of records of the change before it.
    static constexpr const char* kReplaceRecord = "replace";
    // `block TYPE N BYTES` before the N records of a deferred section in the
    // snapshot: a run that does not need them passes over their BYTES. An
    // index may follow: for each controller whose records the block holds,
    // in order, `C:COUNT:BYTES:FIRST:LAST` (how many records, their bytes,
    // and the lengths of the first and last of them), so that a run that
    // needs only the ends of each controller's records reads just those. A
    // block without one (an older file, records not grouped by controller)
    // is read through to find them.
    static constexpr const char* kBlockRecord = "block";
    // The block record of `records`, the section's lines as the block holds them.
    static std::string blockRecord(size_t section, std::string_view records);
    static constexpr const char* kCommitRecord = "commit";

    // The state as a snapshot with no changes after it.
    static std::string format(const HostState& state);
    // Parses a whole file, its changes applied; on failure `error` says which
    // line and why, and `out` is untouched.
    static bool parse(const std::string& text, HostState& out, std::string& error);

    // Reads `path` whole (and its stamp). `missing` is set when the file does not exist.
    static bool read(const std::string& path, std::string& text, bool& missing, std::string& error);
    static bool read(const std::string& path, StateText& text, FileStamp& stamp, bool& missing,
                     std::string& error);
    // Opens `path` for reading; -1 on failure.
    static int open(const std::string& path, FileStamp& stamp, bool& missing, std::string& error);
    // Reads `path` from byte `from` to its end, if it is still the file
    // `stamp` names (the same device and inode); false otherwise.
    static bool readTail(const std::string& path, const FileStamp& stamp, size_t from, StateText& text,
                         FileStamp& now);
    // The stamp of `path`; false when it cannot be taken (`missing` when the file does not exist).
    static bool stampOf(const std::string& path, FileStamp& stamp, bool& missing, std::string& error);
    // Reads and parses `path`. `missing` is set when the file does not exist.
    static bool load(const std::string& path, HostState& out, bool& missing, std::string& error);
    // Writes `state` to `path` atomically (temporary file, then rename).
    static bool save(const std::string& path, const HostState& state, std::string& error);
    // The same for a state already formatted; `stamp` is the new file's.
    static bool saveText(const std::string& path, const std::string& text, std::string& error);
    static bool saveText(const std::string& path, const std::string& text, FileStamp& stamp,
                         std::string& error);
    // Appends `text` to `path` and syncs it, if `path` is still the file
    // `stamp` names; `stamp` becomes the grown file's. A failed append is cut
    // off again, so the file stays as it was.
    static bool append(const std::string& path, const std::string& text, FileStamp& stamp,
                       std::string& error);

    // The kinds of record, in the order the snapshot writes them; the records
    // of one kind form a section of the file.
    static size_t sectionCount();
    static const std::string& sectionName(size_t section);
    // The section of records of `type`; -1 when there is no such record.
    static int findSection(std::string_view type);
    // Sections read only when a call needs them (the event log: large, and
    // looked at by few commands).
    static bool isDeferred(size_t section);
    // The records of one section of `state`, one line each.
    static void writeSection(size_t section, const HostState& state, std::string& out);
    // The kind of entity whose records a section holds; null for the host's
    // own records (the clock, the adapters, the faults ...).
    static const EntityKind* kindOf(size_t section);
    // Reads one record of `section` into `state`; `why` says what is wrong.
    // `scratch` holds the line's words: one serves a whole file, so that its
    // room is not allocated anew for every record.
    static bool readRecord(size_t section, std::string_view line, HostState& state, StateRecord& scratch,
                           std::string& why);
    // Once every record of a section is read: checks what spans records (keys
    // used once).
    static bool checkSection(size_t section, const HostState& state, std::string& why);
    // Once every section is read: the values that follow from the others.
    static void finish(HostState& state);
};

// An exclusive lock on "<path>.lock", held for the object's life. Every
// read-modify-write of the state file happens under it. Without `wait`, a
// lock that another process holds is not waited for: busy() tells.
class StateFileLock {
public:
    explicit StateFileLock(const std::string& statePath, bool wait = true);
    ~StateFileLock();
    StateFileLock(const StateFileLock&) = delete;
    StateFileLock& operator=(const StateFileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    bool busy() const { return busy_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

}  // namespace sim
