/*
 * Keeps a state file in memory as lines of text grouped by section and turns them into a HostState
 * when asked. The text of load, loadFile, extend and change goes through consume, which hands it
 * line by line to takeLine and on to the snapshot or the change records. Lines are views into
 * buffers kept in texts_. A deferred block may stay on disk, its changes queued, until
 * readDeferred fetches it. change writes the difference between a new state and the held lines,
 * then consumes that text itself. Loading comes before the rest, and snapshotWritten follows once
 * the text from snapshot is on disk.
 */
#include "sim/model/SimStateImage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimFields.h"
#include "sim/model/SimStateFile.h"
#include "sim/SimPosix.h"

namespace sim {

namespace {

// A change log larger than this part of the snapshot (plus a little, so that
// a small host is not rewritten at every second change) is folded into a new
// snapshot: reading the changes back stays cheaper than the snapshot.
constexpr size_t kChangeSlack = 64 * 1024;
constexpr size_t kChangeShare = 4;
// What a run reads of the file at a time: the records before a deferred
// block take a window or two, the block itself is passed over.
constexpr size_t kWindow = 64 * 1024;
// How far a change looks ahead for where the old and new records meet again.
constexpr size_t kLookAhead = 16;

// The words are views into `line` and last no longer than its buffer. Runs of blanks yield no
// empty words, and a blank line yields none at all.
std::vector<std::string_view> wordsOf(std::string_view line) {
    static const char kBlanks[] = " \t\n\v\f\r";
    std::vector<std::string_view> words;
    for (size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;
         at = line.find_first_not_of(kBlanks, at)) {
        // The last word has no blank after it: find_first_of gives npos, which the minimum turns
        // into the end of the line.
        const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Accepts an unsigned number up to `max`; `out` keeps its value when the word is refused.
bool countOf(std::string_view word, uint64_t max, size_t& out) {
    uint64_t v = 0;
    if (!fieldtext::readUnsigned(word, v) || v > max) return false;
    out = static_cast<size_t>(v);
    return true;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

// The handle owns its descriptor: taking another closes the one held before, and a negative one is
// held as none.
void SimStateImage::FileHandle::reset(int fd) {
    if (this->fd >= 0) ::close(this->fd);
    this->fd = fd;
}

// The text is the whole file, so it is consumed from offset 0 as the last piece. No descriptor is
// held, which makes takeBlock keep the records of a block instead of passing over them.
bool SimStateImage::load(StateText text, std::string& error) {
    *this = SimStateImage();
    // Both lists are indexed by section number while lines are taken, so they get their size
    // before the first line is read.
    sections_.resize(SimStateFile::sectionCount());
    deferred_.resize(SimStateFile::sectionCount());
    size_t next = 0;
    return consume(std::move(text), 0, true, next, error);
}

// Reads from `fd`, which the image takes over, up to `size` bytes. Records before and after a
// deferred block are kept; the block itself stays in the file for readDeferred or
// recordsOfWaitingBlock.
bool SimStateImage::loadFile(int fd, size_t size, std::string& error) {
    *this = SimStateImage();
    sections_.resize(SimStateFile::sectionCount());
    deferred_.resize(SimStateFile::sectionCount());
    // Set before the first line is taken: takeBlock passes over a block when it finds a descriptor
    // here.
    file_.reset(fd);
    // Read in windows, so that a block of deferred records is passed over
    // without reading it; a window that holds no whole line grows.
    size_t window = kWindow;
    // Each turn starts at the first byte not yet taken. If a window of 65536 bytes has its last
    // newline at 65499, the next one starts at 65500, so the line cut by the window is read again
    // and lies whole in one buffer.
    for (size_t offset = 0;;) {
        const size_t want = std::min(window, size - offset);
        StateText chunk;
        if (!readAt(fd, offset, want, chunk)) return fail(error, std::strerror(errno));
        // A short read means the file ended sooner than `size` said. An empty file gets here with
        // nothing wanted and is the last piece too, so that consume reports it.
        const bool last = chunk.size() < want || offset + want == size;
        size_t next = offset;
        if (!consume(std::move(chunk), offset, last, next, error)) return false;
        if (last) return true;
        // A block record may claim more bytes than the file has. Without this test `size - offset`
        // would wrap around on the next turn.
        if (next > size) return fail(error, "the state file ends before its end record: it was cut short");
        // Nothing was taken when `next` is still `offset`: the same place is read again with 128
        // KiB, then 256 KiB, until a line fits. Progress brings the window back to its usual size.
        window = next == offset ? 2 * window : kWindow;
        offset = next;
    }
}

// Takes the bytes that follow those already consumed. A torn image refuses them, because the cut
// change lies between its last commit and the new text.
bool SimStateImage::extend(StateText text, std::string& error) {
    if (!ended_ || torn_) return fail(error, "the state file must be read again whole");
    size_t next = 0;
    return consume(std::move(text), bytes_, true, next, error);
}

// `base` is the offset in the file of the text's first byte, and `next` receives the offset the
// following read must start from. `last` tells whether more text will come: only then is an
// unfinished line judged instead of being left for the next window.
bool SimStateImage::consume(StateText text, size_t base, bool last, size_t& next, std::string& error) {
    // Stored before any line is taken, since the lines kept in the sections point into this
    // buffer.
    texts_.push_back(std::move(text));
    const std::string_view t = texts_.back().view();
    auto lineError = [&](uint32_t number, const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    size_t at = 0;
    while (at < t.size()) {
        const void* newline = std::memchr(t.data() + at, '\n', t.size() - at);
        if (newline == nullptr) break;
        const size_t end = static_cast<size_t>(static_cast<const char*>(newline) - t.data());
        std::string_view line(t.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber_;
        // A fault is reported at the current line unless commit moves this back to the replace
        // record that caused it.
        errorLine_ = lineNumber_;
        // The offset just after the newline: blocks, the snapshot and whole changes are all
        // measured from it.
        lineEnd_ = base + at;
        std::string why;
        if (!takeLine(line, why)) return lineError(errorLine_, why);
        // takeBlock asks for a jump. With base 0, a block record ending at 300 and 5000 bytes of
        // records, reading goes on at 5300: within this buffer when it reaches that far, otherwise
        // with the read that loadFile starts there.
        if (skipTo_ != 0) {
            // A block of deferred records: the reader goes on after it.
            next = std::exchange(skipTo_, 0);
            bytes_ = next;
            if (next <= base + t.size()) {
                at = next - base;
                continue;
            }
            if (last) return fail(error, "the state file ends before its end record: it was cut short");
            return true;
        }
    }
    // An unfinished line is not counted in lineNumber_ yet, so reading it again in the next window
    // does not number it twice.
    next = base + at;
    bytes_ = base + t.size();
    if (!last) return true;
    std::string_view fragment(t.data() + at, t.size() - at);
    // A last line without its newline: before the end record it is read
    // (so that its faults are named), and the snapshot is cut all the same.
    if (!ended_ && !fragment.empty()) {
        ++lineNumber_;
        errorLine_ = lineNumber_;
        lineEnd_ = bytes_;
        if (fragment.back() == '\r') fragment.remove_suffix(1);
        std::string why;
        if (!takeLine(fragment, why)) return lineError(errorLine_, why);
        // Even an end record with the right count fails here when its newline is absent. A
        // fragment that is only a comment or blanks leaves version_ at 0 and is reported as an
        // empty file below.
        if (version_ != 0) return fail(error, "the state file ends before its end record: it was cut short");
    }
    next = bytes_;
    if (version_ == 0) return fail(error, "empty state file");
    if (!ended_ || blockLeft_ > 0)
        return fail(error, "the state file ends before its end record: it was cut short");
    // Nothing follows the last newline and no change is open, so the text ends at the end record,
    // a commit, or a comment or blank line after one.
    if (fragment.empty() && open_.empty()) return true;
    if (version_ < SimStateFile::kChangesVersion)
        return lineError(lineNumber_ + 1, "a record after the end record");
    // The rest is a change whose append was cut: it began as every change
    // begins, or it is not a change at all.
    const std::string_view begins = "replace ";
    // Compares as much of the beginning as there is: `repl` and `replace X 3` both pass, `foo`
    // does not. With a change already open the fragment may be anything, as it belongs to that
    // change.
    if (open_.empty() && fragment.substr(0, begins.size()) != begins.substr(0, fragment.size()))
        return lineError(lineNumber_ + 1,
                         "the file ends inside a record that begins no change: it was cut or edited");
    // The unfinished change is dropped without having touched the sections, since commit alone
    // applies one. wholeBytes_ still marks the end of the last whole change, and torn_ makes
    // needsSnapshot ask for a new file.
    open_.clear();
    openRecords_ = 0;
    torn_ = true;
    return true;
}

// Sorts a line by where the reader stands: before the header, in the snapshot, or after its end.
// Comments and blank lines outside a block are passed over and do not count as records, though
// they do have line numbers.
bool SimStateImage::takeLine(std::string_view line, std::string& why) {
    const size_t start = line.find_first_not_of(" \t");
    // A block holds its records and nothing else, as when it is read alone.
    if ((start == std::string_view::npos || line[start] == '#') && blockLeft_ == 0) return true;
    // The first word of the line. It stays empty for a blank line inside a block, which then fails
    // the comparison with the block's kind.
    const std::string_view type =
        start == std::string_view::npos
            ? std::string_view()
            : line.substr(start, std::min(line.find_first_of(" \t\n\v\f\r", start), line.size()) - start);
    if (version_ == 0) {
        const std::vector<std::string_view> words = wordsOf(line);
        size_t version = 0;
        if (words.size() != 2 || type != SimStateFile::kMagic || !countOf(words[1], 1000, version))
            return fail(why, "not a vxsim state file");
        if (version < SimStateFile::kOldestVersion || version > SimStateFile::kVersion)
            return fail(why,
                        "state version " + std::to_string(version) + " is not supported (this build reads " +
                            std::to_string(SimStateFile::kOldestVersion) + " to " +
                            std::to_string(SimStateFile::kVersion) + "; make a new state with vxsim init)");
        version_ = static_cast<int>(version);
        // The header counts as a record: a snapshot of the header and three single records closes
        // with `end 4`.
        records_ = 1;
        return true;
    }
    return ended_ ? takeChangeRecord(type, line, why) : takeSnapshotRecord(type, line, why);
}

// Files a line under its section as text; its fields are not parsed before buildSections. What is
// checked here is the framing: known kinds, blocks and counts.
bool SimStateImage::takeSnapshotRecord(std::string_view type, std::string_view line, std::string& why) {
    if (blockLeft_ > 0) {
        // Inside a block read with the rest: its records are all of its kind
        // and end where the block record says.
        if (type != SimStateFile::sectionName(blockSection_))
            return fail(why, "a " + fieldtext::quote(std::string(type)) + " record inside the block of " +
                                 SimStateFile::sectionName(blockSection_) + " records");
        sections_[blockSection_].push_back({line, lineNumber_});
        ++records_;
        // Counting down the records finds the last one, and its end must fall on the byte the
        // block record announced. Either number alone would miss an edit that keeps the other.
        if (--blockLeft_ == 0 && lineEnd_ != blockEnd_)
            return fail(why,
                        "the block of " + SimStateFile::sectionName(blockSection_) +
                            " records is not as long as its block record says: the file was cut or edited");
        return true;
    }
    if (type == SimStateFile::kEndRecord) {
        const std::vector<std::string_view> words = wordsOf(line);
        size_t count = 0;
        if (words.size() != 2 || !countOf(words[1], UINT64_MAX, count) || count != records_)
            return fail(why, "the end record does not count the " + std::to_string(records_) +
                                 " records before it: the file was cut or edited");
        ended_ = true;
        // The snapshot ends here. needsSnapshot measures the change log from snapshotBytes_, while
        // wholeBytes_ moves on with each commit.
        snapshotBytes_ = wholeBytes_ = lineEnd_;
        return true;
    }
    if (type == SimStateFile::kBlockRecord) return takeBlock(line, why);
    const int section = SimStateFile::findSection(type);
    if (section < 0) return fail(why, "unknown record " + fieldtext::quote(std::string(type)));
    // A section is either one block or loose records. Mixing them would leave the positions in
    // replace records unclear when the block is passed over; takeBlock refuses the opposite order.
    if (deferred_[static_cast<size_t>(section)].hasBlock)
        return fail(why, "a " + fieldtext::quote(std::string(type)) + " record outside its block");
    sections_[static_cast<size_t>(section)].push_back({line, lineNumber_});
    ++records_;
    return true;
}

namespace {

// The words of a block record's index (SimStateFile::kBlockRecord): each a
// controller's run of records that lies within the block and adds up to it.
bool readIndex(const std::vector<std::string_view>& words, size_t count, size_t bytes,
               std::vector<SimStateImage::IndexRun>& out) {
    size_t records = 0, total = 0;
    // Words 0 to 3 are the block record's own: its name, the kind, the count and the bytes.
    // `0:3:120:38:41` then says that controller 0 has 3 records in 120 bytes, the first 38 long
    // and the last 41.
    for (size_t w = 4; w < words.size(); ++w) {
        size_t values[5] = {};
        std::string_view rest = words[w];
        for (size_t v = 0; v < 5; ++v) {
            const size_t colon = v < 4 ? rest.find(':') : rest.size();
            if (colon == std::string_view::npos || !countOf(rest.substr(0, colon), UINT32_MAX, values[v]))
                return false;
            // The fifth value runs to the end of the word, where `colon + 1` would be one past it
            // and substr would throw; the minimum prevents that.
            rest = rest.substr(std::min(colon + 1, rest.size()));
        }
        SimStateImage::IndexRun run{values[0], values[1], values[2], values[3], values[4]};
        // The run's bytes include newlines and the line lengths do not, so a line as long as its
        // run cannot be right. Controllers must rise strictly, which gives each of them a single
        // run.
        if (run.count == 0 || run.firstBytes >= run.bytes || run.lastBytes >= run.bytes ||
            (!out.empty() && run.controller <= out.back().controller))
            return false;
        records += run.count;
        total += run.bytes;
        out.push_back(run);
    }
    return records == count && total == bytes;
}

}  // namespace

// Begins a deferred block in one of two ways: without a file its records are counted as they come,
// with one they are noted as waiting and jumped over.
bool SimStateImage::takeBlock(std::string_view line, std::string& why) {
    const std::vector<std::string_view> words = wordsOf(line);
    const int section = words.size() >= 4 ? SimStateFile::findSection(words[1]) : -1;
    size_t count = 0, bytes = 0;
    std::vector<IndexRun> index;
    // An empty block must have neither records nor bytes. Halving the limit on bytes keeps
    // `lineEnd_ + bytes` from wrapping where size_t has 64 bits.
    if (section < 0 || !SimStateFile::isDeferred(static_cast<size_t>(section)) ||
        !countOf(words[2], UINT32_MAX, count) || !countOf(words[3], UINT64_MAX / 2, bytes) ||
        (count == 0) != (bytes == 0) || (words.size() > 4 && !readIndex(words, count, bytes, index)))
        return fail(why,
                    "block takes a kind of record read when needed, how many, their bytes and an index of "
                    "them by controller");
    Deferred& d = deferred_[static_cast<size_t>(section)];
    if (d.hasBlock || !sections_[static_cast<size_t>(section)].empty())
        return fail(
            why, "a second block of " + SimStateFile::sectionName(static_cast<size_t>(section)) + " records");
    d.hasBlock = true;
    // The block record counts towards the end record, besides the records it announces.
    ++records_;
    if (count == 0) return true;
    // The text holds the block, so its lines come through takeSnapshotRecord, which checks them
    // against blockLeft_ and blockEnd_. The index is checked above but not kept, since the records
    // will be at hand.
    if (file_.fd < 0) {
        blockSection_ = static_cast<size_t>(section);
        blockLeft_ = count;
        blockEnd_ = lineEnd_ + bytes;
        return true;
    }
    d.waiting = true;
    d.offset = lineEnd_;
    d.bytes = bytes;
    // `records` stays what the file holds and is checked when the block is read; `count` follows
    // the changes made since and bounds the positions of later replacements.
    d.count = d.records = count;
    d.number = lineNumber_;
    d.index = std::move(index);
    records_ += count;
    lineNumber_ += static_cast<uint32_t>(count);
    skipTo_ = lineEnd_ + bytes;
    return true;
}

// Gathers a change in open_ and leaves the sections alone until its commit arrives, so a change
// cut short has no effect on them.
bool SimStateImage::takeChangeRecord(std::string_view type, std::string_view line, std::string& why) {
    if (version_ < SimStateFile::kChangesVersion) return fail(why, "a record after the end record");
    if (type == SimStateFile::kReplaceRecord) {
        const std::vector<std::string_view> words = wordsOf(line);
        Replace r;
        const int section = words.size() == 4 ? SimStateFile::findSection(words[1]) : -1;
        // Positions are checked only for being numbers here. Whether they fit depends on the
        // replacements before them, which commit applies first.
        if (section < 0 || !countOf(words[2], UINT32_MAX, r.at) || !countOf(words[3], UINT32_MAX, r.count))
            return fail(why, "replace takes a kind of record, the first to replace and how many");
        r.section = static_cast<size_t>(section);
        r.number = lineNumber_;
        open_.push_back(std::move(r));
        // The replace record counts too: one that brings a single new record is closed by `commit
        // 2`.
        ++openRecords_;
        return true;
    }
    if (type == SimStateFile::kCommitRecord) return commit(line, why);
    if (open_.empty()) return fail(why, "a record after the end record that begins no change");
    const std::string& expected = SimStateFile::sectionName(open_.back().section);
    if (type != expected)
        return fail(why, "a " + fieldtext::quote(std::string(type)) + " record in a change of " + expected +
                             " records");
    // A record belongs to the latest replace before it, whose kind it must have.
    open_.back().lines.push_back({line, lineNumber_});
    ++openRecords_;
    return true;
}

bool SimStateImage::commit(std::string_view line, std::string& why) {
    if (open_.empty()) return fail(why, "a commit record outside a change");
    const std::vector<std::string_view> words = wordsOf(line);
    size_t count = 0;
    if (words.size() != 2 || !countOf(words[1], UINT64_MAX, count) || count != openRecords_)
        return fail(why, "the commit record does not count the " + std::to_string(openRecords_) +
                             " records of its change: the file was cut or edited");
    // Applied in the order written, because each position refers to the list as the earlier
    // replacements left it.
    for (Replace& r : open_) {
        std::vector<Line>& list = sections_[r.section];
        Deferred& d = deferred_[r.section];
        const size_t size = d.waiting ? d.count : list.size();
        // The second test subtracts instead of adding: once `r.at` is known to be within the size,
        // the difference cannot wrap. A position equal to the size with a count of 0 adds at the
        // end.
        if (r.at > size || r.count > size - r.at) {
            errorLine_ = r.number;
            return fail(why, "replace reaches past the " + std::to_string(size) + " " +
                                 SimStateFile::sectionName(r.section) + " records");
        }
        if (d.waiting) {
            // Made on the records once they are read.
            d.count = d.count - r.count + r.lines.size();
            d.later.push_back(std::move(r));
            continue;
        }
        const auto first = list.begin() + static_cast<std::ptrdiff_t>(r.at);
        // As many in as out: the lines are overwritten where they stand and nothing behind them
        // moves.
        if (r.count == r.lines.size()) {
            std::copy(r.lines.begin(), r.lines.end(), first);
        } else {
            list.erase(first, first + static_cast<std::ptrdiff_t>(r.count));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(r.at), r.lines.begin(), r.lines.end());
        }
    }
    open_.clear();
    openRecords_ = 0;
    wholeBytes_ = lineEnd_;
    return true;
}

// Parses the lines of the chosen sections into `state`. The flags pick the deferred sections, the
// others, or both, so that the deferred ones can be added to a state built earlier.
bool SimStateImage::buildSections(HostState& state, bool regular, bool deferred, std::string& error) const {
    for (size_t s = 0; s < sections_.size(); ++s) {
        if (!(SimStateFile::isDeferred(s) ? deferred : regular)) continue;
        std::string why;
        StateRecord scratch;
        if (const EntityKind* kind = SimStateFile::kindOf(s); kind != nullptr && !sections_[s].empty()) {
            // How many records name each controller (`NAME C ...`; other
            // lines are left to the reader), so that their lists are made
            // once at their size.
            std::vector<size_t> perController;
            // Where the controller's number stands in a record written as the kind's name and one
            // blank.
            const size_t skip = SimStateFile::sectionName(s).size() + 1;
            for (const Line& line : sections_[s]) {
                size_t c = 0, at = skip;
                const std::string_view t = line.text;
                // Four digits at most, which bounds the table at 10000 entries. In `12345` the
                // fifth digit stands where a blank should be, so the line is not counted.
                for (; at < t.size() && at - skip < 4 && t[at] >= '0' && t[at] <= '9'; ++at)
                    c = c * 10 + static_cast<size_t>(t[at] - '0');
                if (at == skip || (at < t.size() && t[at] != ' ')) continue;
                if (perController.size() <= c) perController.resize(c + 1);
                ++perController[c];
            }
            kind->reserve(state, perController, sections_[s].size());
        }
        for (const Line& line : sections_[s]) {
            if (!SimStateFile::readRecord(s, line.text, state, scratch, why))
                return fail(error, "line " + std::to_string(line.number) + ": " + why);
        }
    }
    // A second pass, so that the checks see every chosen section read in full and not a state half
    // filled.
    for (size_t s = 0; s < sections_.size(); ++s) {
        if (!(SimStateFile::isDeferred(s) ? deferred : regular)) continue;
        if (!SimStateFile::checkSection(s, state, error)) return false;
    }
    return true;
}

// Brings the waiting blocks into memory, with the changes queued for them, and lets go of the
// file. Calling it again, or after load, finds nothing waiting and succeeds.
bool SimStateImage::readDeferred(std::string& error) {
    for (size_t s = 0; s < deferred_.size(); ++s) {
        Deferred& d = deferred_[s];
        if (!d.waiting) continue;
        StateText text;
        const std::string& name = SimStateFile::sectionName(s);
        const std::string cut =
            "the block of " + name +
            " records is not as long as its block record says: the file was cut or edited";
        if (!readAt(file_.fd, d.offset, d.bytes, text)) return fail(error, std::strerror(errno));
        // The length must be exact and the last byte a newline; the second is what lets each
        // memchr below find the end of its line.
        if (text.size() != d.bytes || (d.bytes > 0 && text.view().back() != '\n'))
            return fail(error, "line " + std::to_string(d.number) + ": " + cut);
        texts_.push_back(std::move(text));
        const std::string_view t = texts_.back().view();
        std::vector<Line>& list = sections_[s];
        list.reserve(list.size() + d.records);
        // The block record's own line: its first record is on the next one.
        uint32_t number = d.number;
        const char* const data = t.data();
        for (size_t at = 0; at < t.size();) {
            const size_t end = static_cast<size_t>(
                static_cast<const char*>(std::memchr(data + at, '\n', t.size() - at)) - data);
            std::string_view line(data + at, end - at);
            at = end + 1;
            ++number;
            // Most lines are the kind's name and a blank: seen at once.
            if (line.size() > name.size() && line[name.size()] == ' ' &&
                std::memcmp(line.data(), name.data(), name.size()) == 0) {
                if (line.back() == '\r') line.remove_suffix(1);
                list.push_back({line, number});
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // The slower way, for a line with leading blanks, a tab after the name or nothing
            // after it. It accepts what takeSnapshotRecord would and finds the word to name in the
            // error.
            size_t start = 0;
            while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
            // The name must end at a blank or at the end of the line, or a longer word that merely
            // begins with it would pass.
            const size_t after = start + name.size();
            const bool ofKind = line.compare(start, name.size(), name) == 0 &&
                                (after >= line.size() || line[after] == ' ' || line[after] == '\t' ||
                                 line[after] == '\v' || line[after] == '\f');
            const std::string_view type =
                ofKind || start >= line.size()
                    ? std::string_view()
                    : line.substr(start, std::min(line.find_first_of(" \t\v\f", start), line.size()) - start);
            if (!ofKind)
                return fail(error, "line " + std::to_string(number) + ": a " +
                                       fieldtext::quote(std::string(type)) + " record inside the block of " +
                                       name + " records");
            list.push_back({line, number});
        }
        if (list.size() != d.records) return fail(error, "line " + std::to_string(d.number) + ": " + cut);
        // Replayed in the order of their commits. commit checked each position against the running
        // count, so the ranges lie within the list here.
        for (const Replace& r : d.later) {
            const auto first = list.begin() + static_cast<std::ptrdiff_t>(r.at);
            list.erase(first, first + static_cast<std::ptrdiff_t>(r.count));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(r.at), r.lines.begin(), r.lines.end());
        }
        d.later.clear();
        // From now on commit works on the list itself, whose size has become the count it kept
        // while the block waited.
        d.waiting = false;
    }
    // No block is left on disk to read, so the descriptor is closed.
    file_.reset();
    return true;
}

// Works on a state of its own and moves it to `out` at the end, so a failure leaves `out` as it
// was. Without `deferred` the waiting blocks are not read.
bool SimStateImage::build(HostState& out, bool deferred, std::string& error) {
    if (deferred && !readDeferred(error)) return false;
    HostState state;
    if (!buildSections(state, true, deferred, error)) return false;
    SimStateFile::finish(state);
    out = std::move(state);
    return true;
}

// Adds the deferred records to a state built without them. The records go into a copy, so that a
// bad one does not leave `state` half filled.
bool SimStateImage::buildDeferred(HostState& state, std::string& error) {
    if (!readDeferred(error)) return false;
    HostState whole = state;
    if (!buildSections(whole, false, true, error)) return false;
    state = std::move(whole);
    return true;
}

// With no earlier state to compare against, each section compared is written out and matched as
// text.
bool SimStateImage::change(const HostState& state, bool deferred, std::string& block, std::string& error) {
    return change(state, nullptr, deferred, block, error);
}

// Puts into `block` the text that turns the held records into those of `state`, and takes that
// text into the image. The caller has to append the same bytes to the file, or the two part. With
// `deferred` set, the blocks must have been read before, since sections_ is what the new records
// are compared with.
bool SimStateImage::change(const HostState& state, const HostState* before, bool deferred, std::string& block,
                           std::string& error) {
    block.clear();
    size_t records = 0;
    std::string fresh;
    std::vector<std::string_view> lines;
    for (size_t s = 0; s < sections_.size(); ++s) {
        // The old records of this section may not be in memory, so they cannot be compared; what
        // was dropped and logged is written from the counts kept with each controller.
        if (SimStateFile::isDeferred(s) && !deferred) {
            appendUnread(s, state, block, records);
            continue;
        }
        const std::vector<Line>& old = sections_[s];
        // An entity the same as when its record was read or written keeps
        // that record: only the others are written to be compared. A file of
        // an older version is written anew whole, as is a section whose
        // records do not match the state they were said to make.
        std::unique_ptr<RecordComparison> compared;
        const EntityKind* kind = SimStateFile::kindOf(s);
        if (before != nullptr && kind != nullptr && version_ == SimStateFile::kVersion) {
            compared = kind->compare(*before, state);
            // The comparison pairs records by position, so it is of use only when the earlier
            // state yields as many records as the section holds.
            if (compared->before() != old.size()) compared.reset();
        }
        lines.clear();
        if (!compared) {
            // About as long as the section was: formatted without growing.
            size_t was = 0;
            for (const Line& line : old) was += line.text.size() + 1;
            fresh.clear();
            fresh.reserve(was + was / 8);
            SimStateFile::writeSection(s, state, fresh);
            // The views are taken after `fresh` is complete: growing it later could move its
            // buffer from under them.
            for (size_t at = 0; at < fresh.size();) {
                const size_t end = fresh.find('\n', at);
                lines.emplace_back(fresh.data() + at, end - at);
                at = end + 1;
            }
        }
        // `i` is a position in the old records and `j` one in the new, whichever way the two are
        // compared.
        auto same = [&](size_t i, size_t j) {
            return compared ? compared->same(i, j) : old[i].text == lines[j];
        };
        const std::string& name = SimStateFile::sectionName(s);
        auto replace = [&](size_t at, size_t count, size_t from, size_t to) {
            block += std::string(SimStateFile::kReplaceRecord) + ' ' + name + ' ' + std::to_string(at) + ' ' +
                     std::to_string(count) + '\n';
            for (size_t i = from; i < to; ++i) {
                if (compared) {
                    compared->write(i, block);
                    continue;
                }
                block += lines[i];
                block += '\n';
            }
            // The replace record and the lines after it, as the commit record must count both.
            records += 1 + to - from;
        };
        // Walk both lists; where they part, take the fewest records out of
        // the old and in from the new that bring them together again (a
        // record changed in place, added, removed, the oldest event dropped
        // as a new one is logged), looking a few records ahead. Positions
        // are those of the records as the earlier replacements left them.
        const size_t n = old.size(), m = compared ? compared->now() : lines.size();
        size_t i = 0, j = 0;
        std::ptrdiff_t shift = 0;
        // From A B C D to A C D E: B and C differ, and dropping one old record brings C to C,
        // which writes `replace X 1 1`. C and D then match, and E is left over at old position 4,
        // now 3: `replace X 3 0` and E. The change closes with `commit 3`.
        while (i < n || j < m) {
            if (i < n && j < m && same(i, j)) {
                ++i, ++j;
                continue;
            }
            size_t out = n - i, in = m - j;  // no meeting point near: the rest
            bool met = false;
            // `d` is the number of records skipped in both lists together, so the first meeting
            // found costs the least. After a match `out + in` equals `d`, which ends this loop as
            // well.
            for (size_t d = 1; d <= kLookAhead && out + in > d; ++d) {
                for (size_t a = 0; a <= d; ++a) {
                    if (i + a < n && j + d - a < m && same(i + a, j + d - a)) {
                        out = a;
                        in = d - a;
                        met = true;
                        break;
                    }
                }
            }
            // A long run of records changed in place, removed or added (the
            // drives, arrays and virtual drives of a controller whose
            // configuration was cleared or restored) ends where the two lists
            // meet again, not at their end.
            for (size_t k = kLookAhead + 1; !met && (i + k < n || j + k < m); ++k) {
                // At each distance a run changed in place is tried first, then one removed, then
                // one added. Three comparisons a step keep a long search linear, where trying
                // every split as above would grow with the square.
                if (i + k < n && j + k < m && same(i + k, j + k)) out = in = k;
                else if (i + k < n && j < m && same(i + k, j)) out = k, in = 0;
                else if (i < n && j + k < m && same(i, j + k)) out = 0, in = k;
                else continue;
                met = true;
            }
            // `i` counts in the old list, while the reader applies this to a list already changed.
            // `shift` is the difference, negative after more removals than additions.
            replace(static_cast<size_t>(static_cast<std::ptrdiff_t>(i) + shift), out, j, j + in);
            shift += static_cast<std::ptrdiff_t>(in) - static_cast<std::ptrdiff_t>(out);
            i += out;
            j += in;
        }
    }
    // Nothing differs, so there is nothing to append, and a file of an older version stays as it
    // is.
    if (block.empty()) return true;
    block += std::string(SimStateFile::kCommitRecord) + ' ' + std::to_string(records) + '\n';
    // The version is raised before consume, because takeChangeRecord refuses changes in a version
    // 3 image. stale_ then asks for a new file, since the one on disk still has the old header.
    if (version_ < SimStateFile::kVersion) {
        version_ = SimStateFile::kVersion;
        stale_ = true;
    }
    // The image takes the change as a reader of the file will.
    size_t next = 0;
    // Going through the parser checks the text as a reader would and moves bytes_ to where the
    // file ends once the text is appended.
    return consume(StateText::of(block), bytes_, true, next, error);
}

// Writes the changes to logs that were not read. `first` and `count` place a controller's records
// in the section, `dropped` says how many of its oldest go, and `events` holds just the new ones.
void SimStateImage::appendUnread(size_t section, const HostState& state, std::string& block,
                                 size_t& records) {
    const std::string& name = SimStateFile::sectionName(section);
    auto replace = [&](size_t at, size_t count) {
        block += std::string(SimStateFile::kReplaceRecord) + ' ' + name + ' ' + std::to_string(at) + ' ' +
                 std::to_string(count) + '\n';
        ++records;
    };
    std::ptrdiff_t shift = 0;
    HostState logged;
    for (size_t c = 0; c < state.controllers.size(); ++c) {
        const ControllerModel& controller = state.controllers[c];
        const UnreadEventLog& u = controller.unreadEvents;
        if (!u.active) continue;
        // With first 10, count 5, one dropped and two new events, this writes `replace X 10 1`,
        // then `replace X 14 0` and two lines. The controllers after it move by +1, which relies
        // on the records lying in the order of the controllers.
        const auto first = static_cast<size_t>(static_cast<std::ptrdiff_t>(u.first) + shift);
        if (u.dropped > 0) replace(first, u.dropped);
        shift -= static_cast<std::ptrdiff_t>(u.dropped);
        if (controller.events.empty()) continue;
        // Just behind the controller's remaining records, at the position they have once the
        // dropped ones are gone.
        replace(first + u.count - u.dropped, 0);
        // The records as the whole log would have them: numbered by their controller.
        if (logged.controllers.size() <= c) logged.controllers.resize(c + 1, newEntity<ControllerModel>());
        // The events sit at their controller's own index so that the records name it. The other
        // controllers in `logged` are empty and write no event.
        logged.controllers[c].events = controller.events;
        const size_t before = block.size();
        SimStateFile::writeSection(section, logged, block);
        // Cleared again, or the next controller's turn would write these events a second time.
        logged.controllers[c].events.clear();
        records += static_cast<size_t>(
            std::count(block.begin() + static_cast<std::ptrdiff_t>(before), block.end(), '\n'));
        shift += static_cast<std::ptrdiff_t>(controller.events.size());
    }
}

namespace {

// How a record of a kind begins as the file writes it: the kind's name and
// a blank, looked at eight bytes at a time where it fits in them.
class WrittenPrefix {
public:
    explicit WrittenPrefix(const std::string& name) : text_(name + ' ') {
        // A longer prefix leaves the mask at 0, which sends begins to the plain comparison.
        if (text_.size() > sizeof bits_) return;
        std::memcpy(&bits_, text_.data(), text_.size());
        unsigned char kept[sizeof mask_] = {};
        // The mask is built as bytes and copied, so it covers the first characters in memory
        // whatever the machine's byte order. For a prefix of six characters, the last two bytes
        // stay 0 and are ignored.
        std::memset(kept, 0xFF, text_.size());
        std::memcpy(&mask_, kept, sizeof mask_);
    }
    size_t size() const { return text_.size(); }
    bool begins(std::string_view line) const {
        // A line shorter than eight bytes is compared the plain way, as loading eight would read
        // past its end.
        if (mask_ != 0 && line.size() >= sizeof bits_) {
            uint64_t head = 0;
            std::memcpy(&head, line.data(), sizeof head);
            return (head & mask_) == bits_;
        }
        return line.size() >= text_.size() && std::memcmp(line.data(), text_.data(), text_.size()) == 0;
    }

private:
    std::string text_;
    uint64_t bits_ = 0;
    uint64_t mask_ = 0;
};

// The controller of a record as the file writes it (`NAME C ...`); false
// for any other line.
bool writtenController(std::string_view line, const WrittenPrefix& prefix, size_t& c) {
    if (!prefix.begins(line)) return false;
    size_t at = prefix.size();
    c = 0;
    const size_t from = at;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && at - from < 4; ++at)
        c = c * 10 + static_cast<size_t>(line[at] - '0');
    // One to three digits, then a blank or the end: `12 ` gives 12, while `1234` stops at the
    // fourth digit and is refused.
    return at > from && at - from < 4 && (at == line.size() || line[at] == ' ');
}

// Consecutive records of one controller, and the last and first of them
// when known.
struct Run {
    size_t controller = 0;
    size_t count = 0;
    // Speaks of `last` alone; an unknown `first` is shown by being empty.
    bool known = false;
    std::string_view last;
    std::string_view first;  // empty when not known
};

// Makes a run begin at position `at` of the records; returns its index.
size_t splitRuns(std::vector<Run>& runs, size_t at) {
    // Runs of 5 and 3 records split at 2 become 2, 3 and 3, and the result is 1. A position where
    // a run already begins changes nothing, and the total gives the index past the last run.
    size_t start = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (at == start) return i;
        if (at < start + runs[i].count) {
            Run head = runs[i];
            head.count = at - start;
            // The front part keeps the first record but its last one now lies inside the old run,
            // where no text is known; the back part loses its first for the same reason.
            head.known = false;
            head.last = {};
            runs[i].count -= head.count;
            runs[i].first = {};
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), head);
            return i + 1;
        }
        start += runs[i].count;
    }
    return runs.size();
}

// Joins neighbouring runs of one controller within [from, to).
void joinRuns(std::vector<Run>& runs, size_t from, size_t to) {
    // Widened by one run on both sides, so that what was put in also joins the runs it now
    // touches.
    from = from > 0 ? from - 1 : 0;
    to = std::min(to + 1, runs.size());
    for (size_t i = from; i + 1 < to;) {
        if (runs[i].controller != runs[i + 1].controller) {
            ++i;
            continue;
        }
        // The left run keeps its first record and takes the last one of the right. `i` stays, as
        // the next run may belong to the same controller.
        runs[i].count += runs[i + 1].count;
        runs[i].known = runs[i + 1].known;
        runs[i].last = runs[i + 1].last;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        --to;
    }
}

}  // namespace

bool SimStateImage::recordsOfWaitingBlock(size_t section, size_t controllers,
                                          std::vector<ControllerRecords>& out) {
    const Deferred& d = deferred_[section];
    // False means that the answer cannot be had this way, and recordsByController then reads
    // everything. `out` is written only on success.
    if (!d.waiting || file_.fd < 0 || d.bytes == 0) return false;
    const WrittenPrefix name(SimStateFile::sectionName(section));
    std::vector<Run> runs;
    std::vector<std::pair<size_t, size_t>> tails;  // each run's last line in the file
    std::vector<std::pair<size_t, size_t>> heads;  // and its first
    // The index names each run and where its ends lie: only those are read.
    size_t start = d.offset;
    for (const IndexRun& run : d.index) {
        if (run.controller >= controllers) return false;
        runs.push_back({run.controller, run.count, true, {}, {}});
        heads.emplace_back(start, run.firstBytes);
        // The last line ends one byte before the run does, at its newline. A run at 1000 with 120
        // bytes and a last line of 41 has that line at 1078, its newline at 1119 and the next run
        // at 1120.
        tails.emplace_back(start + run.bytes - run.lastBytes - 1, run.lastBytes);
        start += run.bytes;
    }
    StateText window;
    size_t records = d.index.empty() ? 0 : d.records;
    // With an index the scan below has nothing to do: readIndex already made its counts add up to
    // the block's.
    const size_t end = d.index.empty() ? d.offset + d.bytes : d.offset;
    for (size_t offset = d.offset, want = kWindow; offset < end;) {
        if (!readAt(file_.fd, offset, std::min(want, end - offset), window)) return false;
        const std::string_view t = window.view();
        if (t.empty()) return false;
        size_t at = 0;
        for (;;) {
            const void* newline = std::memchr(t.data() + at, '\n', t.size() - at);
            if (newline == nullptr) break;
            const size_t lineEnd = static_cast<size_t>(static_cast<const char*>(newline) - t.data());
            std::string_view line = t.substr(at, lineEnd - at);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            size_t c = 0;
            // Controllers must not go back, or one of them would have two runs. A line in any
            // other form than the written one gives up as well, since its controller is not known.
            if (!writtenController(line, name, c) || c >= controllers ||
                (!runs.empty() && c < runs.back().controller))
                return false;
            if (runs.empty() || c != runs.back().controller) {
                runs.push_back({c, 0, true, {}, {}});
                tails.emplace_back();
                heads.emplace_back(offset + at, line.size());
            }
            ++runs.back().count;
            // Only the place is noted, as the window's buffer is reused for the next read; the
            // lines wanted are read again below.
            tails.back() = {offset + at, line.size()};
            ++records;
            at = lineEnd + 1;
        }
        // A window that holds no whole line grows.
        want = at == 0 ? 2 * want : kWindow;
        offset += at;
        // The end of the block was reached without a newline, so a larger window would not help.
        if (at == 0 && offset + t.size() >= end) return false;
    }
    if (records != d.records) return false;
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t c = runs[i].controller;
        if (!readIndexedLine(section, c, tails[i].first, tails[i].second, runs[i].last)) return false;
        // A run of one record has the same line at both ends, which is then read once.
        if (heads[i].first == tails[i].first) runs[i].first = runs[i].last;
        else if (!readIndexedLine(section, c, heads[i].first, heads[i].second, runs[i].first)) return false;
    }
    // The changes since, made to the runs as to the records.
    for (const Replace& r : d.later) {
        // Splitting at the start first keeps `first` valid, since the second split is not before
        // it. A replacement of 0 records gives the same index twice and erases nothing.
        const size_t first = splitRuns(runs, r.at);
        const size_t after = splitRuns(runs, r.at + r.count);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(first),
                   runs.begin() + static_cast<std::ptrdiff_t>(after));
        std::vector<Run> added;
        for (const Line& line : r.lines) {
            size_t c = 0;
            if (!writtenController(line.text, name, c)) return false;
            if (added.empty() || added.back().controller != c) added.push_back({c, 0, true, {}, line.text});
            ++added.back().count;
            added.back().last = line.text;
        }
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
        joinRuns(runs, first, first + added.size());
    }
    std::vector<ControllerRecords> found(controllers);
    start = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        // A change that removed a controller's last record leaves a run whose new last one was not
        // read, so the whole block is needed. After the joining, controllers must rise strictly.
        if (!run.known || run.controller >= controllers ||
            (i > 0 && run.controller <= runs[i - 1].controller))
            return false;
        // The first record may be empty here, when a change dropped the oldest one and the new
        // first was not read.
        found[run.controller] = {start, run.count, run.last, run.first};
        start += run.count;
    }
    // A controller without records gets the position where its first would go. With 5, 0 and 3
    // records the positions are 0, 5 and 5, which is where appendUnread can insert.
    size_t next = 0;
    for (ControllerRecords& r : found) {
        if (r.count == 0) r.first = next;
        next = r.first + r.count;
    }
    out = std::move(found);
    return true;
}

bool SimStateImage::readIndexedLine(size_t section, size_t c, size_t offset, size_t bytes,
                                    std::string_view& line) {
    // With the newlines on both sides: the line is whole, as the index said.
    StateText text;
    // One byte more on either side: a line of 41 bytes is read as 43. Before the first record of a
    // block, that extra byte is the newline of the block record.
    if (offset == 0 || !readAt(file_.fd, offset - 1, bytes + 2, text) || text.size() != bytes + 2)
        return false;
    const std::string_view t = text.view();
    if (t.front() != '\n' || t.back() != '\n') return false;
    std::string_view found = t.substr(1, bytes);
    if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
    size_t named = 0;
    // The line must name the controller it was looked up for, so an index that does not fit its
    // records is noticed.
    if (!writtenController(found, WrittenPrefix(SimStateFile::sectionName(section)), named) || named != c)
        return false;
    // The buffer is kept because `line` points into it.
    texts_.push_back(std::move(text));
    line = found;
    return true;
}

// Tells for each controller where its records begin, how many there are, and the first and last of
// them. The ends of a waiting block are tried first; failing that, the blocks are read in full and
// their lines walked.
bool SimStateImage::recordsByController(size_t section, size_t controllers,
                                        std::vector<ControllerRecords>& out, std::string& error) {
    if (recordsOfWaitingBlock(section, controllers, out)) return true;
    if (!readDeferred(error)) return false;
    out.assign(controllers, ControllerRecords{});
    const std::vector<Line>& lines = sections_[section];
    const std::string& name = SimStateFile::sectionName(section);
    size_t previous = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // `TYPE C ...`: the controller is the record's first positional word.
        // Anything else (other blanks, a key first) is left to the reader.
        const std::string_view text = lines[i].text;
        const auto blank = [&](size_t at) {
            return at < text.size() && (text[at] == ' ' || text[at] == '\t');
        };
        size_t at = 0;
        // Every record of the section is of its kind: one that does not
        // begin with a blank begins with the kind's name.
        if (!blank(0) && text.size() > name.size() + 1 && text[name.size()] == ' ' &&
            !blank(name.size() + 1)) {
            // The usual form, a name and a single blank, goes straight to the number; otherwise
            // leading blanks, the first word and the blanks after it are stepped over.
            at = name.size() + 1;
        } else {
            while (blank(at)) ++at;
            while (at < text.size() && !blank(at)) ++at;
            while (blank(at)) ++at;
        }
        size_t c = 0;
        size_t digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
            c = c * 10 + static_cast<size_t>(text[at] - '0');
        // Four digits are refused like none, so a controller is 0 to 999. Numbers must not fall
        // from one record to the next, because a position and a count describe a single run.
        if (digits == 0 || digits == 4 || (at < text.size() && !blank(at)) || c >= controllers ||
            c < previous)
            return fail(error, "records not grouped by controller");
        ControllerRecords& r = out[c];
        if (r.count == 0) {
            r.first = i;
            r.firstLine = text;
        }
        ++r.count;
        // Overwritten by each record of the controller, so the last one stays.
        r.last = text;
        previous = c;
    }
    size_t next = 0;
    for (ControllerRecords& r : out) {
        if (r.count == 0) r.first = next;
        next = r.first + r.count;
    }
    return true;
}

bool SimStateImage::needsSnapshot() const {
    // Strictly more than 64 KiB plus a quarter of the snapshot: for a snapshot of 1 MiB the log
    // may grow to 320 KiB. A torn or stale image asks for a new file whatever its size.
    return stale_ || torn_ || bytes_ - snapshotBytes_ > kChangeSlack + snapshotBytes_ / kChangeShare;
}

// Writes the held lines as they are, with no HostState in between. Waiting blocks are read first,
// as their records must go into the new file along with the changes made to them.
bool SimStateImage::snapshot(std::string& out, std::string& error) {
    if (!readDeferred(error)) return false;
    out = std::string(SimStateFile::kMagic) + ' ' + std::to_string(SimStateFile::kVersion) + '\n';
    size_t records = 1;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const std::vector<Line>& section = sections_[s];
        // An empty deferred section gets no block record, and snapshotWritten skips it in the same
        // way when it numbers the lines.
        const bool block = SimStateFile::isDeferred(s) && !section.empty();
        // A block's record comes before its lines and indexes them: they are
        // gathered first.
        std::string lines;
        std::string& to = block ? lines : out;
        for (const Line& line : section) {
            to += line.text;
            to += '\n';
        }
        if (block) {
            out += SimStateFile::blockRecord(s, lines);
            out += lines;
            ++records;
        }
        records += section.size();
    }
    out += std::string(SimStateFile::kEndRecord) + ' ' + std::to_string(records) + '\n';
    return true;
}

void SimStateImage::snapshotWritten(size_t bytes) {
    uint32_t number = 1;
    for (size_t s = 0; s < sections_.size(); ++s) {
        if (SimStateFile::isDeferred(s) && !sections_[s].empty()) ++number;
        for (Line& line : sections_[s]) line.number = ++number;
    }
    records_ = number;
    lineNumber_ = number + 1;
    // No change follows the new snapshot yet, so all three offsets meet at its end, and extend can
    // go on from there.
    bytes_ = snapshotBytes_ = wholeBytes_ = bytes;
    torn_ = stale_ = false;
}

// Reads until `bytes` are there or the file ends. A short result still returns true, so callers
// compare the size; false leaves the reason in errno. pread takes its own offset and does not move
// the descriptor's.
bool SimStateImage::readAt(int fd, size_t offset, size_t bytes, StateText& text) {
    text.reserve(bytes);
    size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(fd, text.data() + got, bytes - got, static_cast<off_t>(offset + got));
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before it read anything, so the same piece is asked
            // for again.
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    text.setSize(got);
    return true;
}

}  // namespace sim
