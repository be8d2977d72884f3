/*
 * Turns a HostState into line-based text and back, and moves that text to and from disk. Each line
 * is one record: a type, positional words, then key=value pairs; a header opens the file and an
 * end record with a count closes it. parse() builds a separate state from the record readers and
 * hands it over only when the whole text has passed. load() is read() plus parse(), and save() is
 * format() plus saveText(), which replaces the file by a rename. None of these takes the lock, so
 * a caller that loads, changes and saves has to hold a StateFileLock across all three steps.
 */
#include "sim/SimStateFile.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "sim/SimEntityKinds.h"
#include "sim/SimFields.h"

namespace sim {

namespace {

const char kMagic[] = "vxsim-state";
// The last record: how many records come before it, so a file cut short is seen.
const char kEnd[] = "end";

using fieldtext::escape;
using fieldtext::quote;
using fieldtext::unescape;

// The longest result is "0x" with 16 digits and the final zero, 19 bytes, so the buffer cannot cut
// a value short.
std::string hexNumber(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// A number in [min, max].
bool parseNumber(const std::string& s, int64_t min, int64_t max, int64_t& out) {
    int64_t v = 0;
    if (!fieldtext::readSigned(s, v) || v < min || v > max) return false;
    out = v;
    return true;
}

// The bounds have to fit T, because the cast would narrow a larger value without a word. `out`
// keeps its old value on failure.
template <typename T>
bool parseInto(const std::string& s, int64_t min, int64_t max, T& out) {
    int64_t v = 0;
    if (!parseNumber(s, min, max, v)) return false;
    out = static_cast<T>(v);
    return true;
}

using Record = StateRecord;

// Fetches the values of one record by key. Both methods fail on an absent key, so each key asked
// for is mandatory; callers chain the calls with ||, which stops at the first failure and leaves
// its message in `error`. It keeps references only, so the record and the error string must
// outlive it.
class RecordReader {
public:
    RecordReader(const Record& r, std::string& error) : r_(r), error_(error) {}

    bool text(const char* key, std::string& out) {
        auto it = r_.values.find(key);
        if (it == r_.values.end()) return missing(key);
        if (!unescape(it->second, out)) return bad(key);
        return true;
    }
    template <typename T>
    bool number(const char* key, int64_t min, int64_t max, T& out) {
        auto it = r_.values.find(key);
        if (it == r_.values.end()) return missing(key);
        int64_t v = 0;
        if (!parseNumber(it->second, min, max, v)) return bad(key);
        out = static_cast<T>(v);
        return true;
    }

private:
    bool missing(const char* key) {
        error_ = std::string("missing ") + key + "=";
        return false;
    }
    bool bad(const char* key) {
        error_ = std::string("bad value of ") + key + "=";
        return false;
    }
    const Record& r_;
    std::string& error_;
};

// Splits "fault 3 kind=open count=1" into type "fault", args {"3"} and values {kind: "open",
// count: "1"}. Values stay escaped here; whoever reads a field unescapes it. A line of blanks
// gives an empty record and succeeds.
bool splitLine(const std::string& line, Record& r, std::string& error) {
    static const char kBlanks[] = " \t\n\v\f\r";
    std::vector<std::string> words;
    for (size_t at = line.find_first_not_of(kBlanks); at != std::string::npos;
         at = line.find_first_not_of(kBlanks, at)) {
        // The last word has no blank after it: find_first_of then gives npos, which min() turns
        // into the end of the line.
        const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    if (words.empty()) return true;
    r.type = std::move(words[0]);
    for (size_t w = 1; w < words.size(); ++w) {
        const std::string& word = words[w];
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            // Positional words must all come before the first pair, so a stray blank inside a
            // value is reported here and not taken for an argument.
            if (!r.values.empty()) {
                error = "positional value after key=value";
                return false;
            }
            r.args.push_back(word);
        } else {
            std::string key = word.substr(0, eq);
            // A second value for the same key would otherwise silently replace the first.
            if (key.empty() || r.values.count(key) != 0) {
                error = "empty or repeated key";
                return false;
            }
            // Only the first '=' separates: any further one belongs to the value.
            r.values[key] = word.substr(eq + 1);
        }
    }
    return true;
}

// Always returns false, so a reader can set the message and give up in one expression, as in
// `return parsed || fail(...)`.
bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// Entities of a kind are numbered 0, 1, 2 ... in file order: the record's one
// positional word must be the number of those already read.
bool isNextNumber(const Record& r, size_t count) {
    int64_t index = 0;
    // The upper bound of 255 also limits a numbered kind to 256 records.
    return r.args.size() == 1 && parseNumber(r.args[0], 0, 255, index) && static_cast<size_t>(index) == count;
}

// "path.target.lun,..." or "-" for none.
bool parseInquiryList(const std::string& text, std::vector<InquiryRecord>& out, std::string& error) {
    if (text == "-") return true;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        unsigned path = 0, target = 0, lun = 0;
        char tail = 0;
        // The extra %c catches text after the third number: "0.1.2" converts three items and
        // passes, "0.1.2x" converts four and is refused. An empty item between two commas converts
        // none and is refused too.
        if (std::sscanf(item.c_str(), "%u.%u.%u%c", &path, &target, &lun, &tail) != 3 || path > 0xFF ||
            target > 0xFF || lun > 0xFF)
            return fail(error, "inquiry takes path.target.lun,...");
        out.push_back({static_cast<uint8_t>(path), static_cast<uint8_t>(target), static_cast<uint8_t>(lun)});
    }
    return true;
}

bool parsePreset(const Record& r, HostState& state, std::string& error) {
    if (r.args.size() != 1) return fail(error, "preset takes one name");
    // The "-" that format() writes for an empty name is kept as it is here; parse() clears it at
    // the end.
    return unescape(r.args[0], state.preset) || fail(error, "bad preset name");
}

bool parseClock(const Record& r, HostState& state, std::string& error) {
    if (r.args.size() != 2 || (r.args[0] != "real" && r.args[0] != "pinned"))
        return fail(error, "clock takes real|pinned and milliseconds");
    state.clockPinned = r.args[0] == "pinned";
    // Half of the 64-bit range on either side means that two such values can be added without
    // overflow.
    return parseNumber(r.args[1], INT64_MIN / 2, INT64_MAX / 2, state.clockMs) ||
           fail(error, "bad clock value");
}

bool parseAdapter(const Record& r, HostState& state, std::string& error) {
    if (!isNextNumber(r, state.adapters.size()))
        return fail(error, "adapters must be numbered 0, 1, 2 ... in order");
    RecordReader rd(r, error);
    AdapterModel a;
    std::string inquiry;
    if (!rd.text("instance", a.instanceId) || !rd.text("hwid", a.hardwareId) ||
        !rd.text("port", a.portPath) || !rd.text("inquiry", inquiry))
        return false;
    // "-" means that there is no hardware id. The flag carries that fact, and the text is cleared
    // so that the marker does not pass for an id.
    a.hasHardwareId = a.hardwareId != "-";
    if (!a.hasHardwareId) a.hardwareId.clear();
    if (a.portPath == "-") a.portPath.clear();
    if (!parseInquiryList(inquiry, a.inquiry, error)) return false;
    state.adapters.push_back(a);
    return true;
}

bool parseLibrary(const Record& r, HostState& state, std::string& error) {
    // The record itself says that the library is installed; without ids it is a library that
    // reports no controllers.
    state.library.present = true;
    for (const std::string& id : r.args) {
        uint32_t v = 0;
        if (!parseInto(id, 0, UINT32_MAX, v)) return fail(error, "bad library controller id");
        state.library.controllerIds.push_back(v);
    }
    return true;
}

// "always" or a count of at least 1.
bool parseFaultCount(const std::string& count, int32_t& out) {
    // Zero and negative counts are refused: takeFault() removes a fault when its count reaches
    // zero, and the endless fault is -1 internally, which a file can ask for only by the word
    // "always".
    if (count != "always") return parseInto(count, 1, INT32_MAX, out);
    out = Fault::kAlways;
    return true;
}

// "any" or a controller number.
bool parseFaultController(const std::string& controller, int32_t& out) {
    if (controller != "any") return parseInto(controller, 0, 255, out);
    out = Fault::kAnyController;
    return true;
}

// Reads the six keys that every fault record must have, then goes through the remaining ones,
// which may be absent. The fault joins the table only after all checks, at the back, so the table
// keeps the file's order, which decides which of several matching faults fires first.
bool parseFault(const Record& r, HostState& state, std::string& error) {
    Fault f;
    if (r.args.size() != 1 || !parseInto(r.args[0], 1, UINT32_MAX, f.id))
        return fail(error, "fault takes its id");
    RecordReader rd(r, error);
    std::string kind, count, controller;
    if (!rd.text("kind", kind) || !rd.text("count", count) || !rd.text("controller", controller))
        return false;
    if (!faultKindFromName(kind, f.kind)) return fail(error, "unknown fault kind");
    if (!parseFaultCount(count, f.remaining)) return fail(error, "bad fault count");
    if (!parseFaultController(controller, f.controller)) return fail(error, "bad fault controller");
    if (!rd.number("error", 0, UINT32_MAX, f.error) || !rd.number("opcode", 0, UINT32_MAX, f.opcode) ||
        !rd.number("status", 0, 0xFF, f.status))
        return false;
    // Version 2 added the keys that narrow a fault; each is written only when set.
    for (const auto& [key, value] : r.values) {
        // These six were read above; without this skip they would be handed to parseFaultOption()
        // as options.
        if (key == "kind" || key == "count" || key == "controller" || key == "error" || key == "opcode" ||
            key == "status")
            continue;
        FaultOption option{};
        std::string why;
        if (key == "passed") {
            if (!parseInto(value, 0, UINT32_MAX, f.passed)) return fail(error, "bad value of passed=");
        } else if (!parseFaultOption(key, value, f, option, why)) {
            return fail(error, why);
        }
    }
    // The id is how a fault is told from the others, so two records may not share one.
    for (const Fault& other : state.faults)
        if (other.id == f.id) return fail(error, "repeated fault id");
    state.faults.push_back(f);
    return true;
}

// The options of version 2 fault records, written when the fault sets them.
const char* const kNarrowingKeys[] = {"mbox0", "mbox1", "mbox2", "target", "nth", "offset", "value"};

bool parseNextFault(const Record& r, HostState& state, std::string& error) {
    // Zero is refused because parseFault() accepts ids from 1 up. A number that is too low for the
    // faults in the file is raised at the end of parse().
    return (r.args.size() == 1 && parseInto(r.args[0], 1, UINT32_MAX, state.nextFaultId)) ||
           fail(error, "next-fault takes a number");
}

// Every kind of record after the header, and what reads it into the state.
struct RecordKind {
    const char* type;
    bool (*parse)(const Record& r, HostState& state, std::string& error);
};

// A type added here also has to be written by format(), or it is lost at the next save.
const RecordKind kRecordKinds[] = {
    {"preset", parsePreset},   {"clock", parseClock}, {"adapter", parseAdapter},
    {"library", parseLibrary}, {"fault", parseFault}, {"next-fault", parseNextFault},
};

// The model's entities come from their kinds' declarations.
bool parseRecord(const Record& r, HostState& state, std::string& error) {
    // This table is searched before the entity kinds, so a type named in both would be read by the
    // function listed here.
    for (const RecordKind& kind : kRecordKinds)
        if (r.type == kind.type) return kind.parse(r, state, error);
    if (const EntityKind* kind = SimEntityKinds::find(r.type)) return kind->read(r, state, error);
    return fail(error, "unknown record " + quote(r.type));
}

}  // namespace

// Writes the header, the records and last the end record. Each record must take exactly one line,
// because the end record's count is the number of line ends so far; free text is therefore
// escaped. With a fresh state and nothing from the entity kinds, the lines are header, preset,
// clock and next-fault, and the text closes with "end 4".
std::string SimStateFile::format(const HostState& state) {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    // An empty name would leave the record without its one word, which parsePreset() refuses.
    out << "preset " << escape(state.preset.empty() ? "-" : state.preset) << '\n';
    out << "clock " << (state.clockPinned ? "pinned " : "real ") << state.clockMs << '\n';
    std::string entities;
    for (const EntityKind* kind : SimEntityKinds::all()) kind->write(state, entities);
    out << entities;
    for (size_t i = 0; i < state.adapters.size(); ++i) {
        const AdapterModel& a = state.adapters[i];
        out << "adapter " << i << " instance=" << escape(a.instanceId)
            << " hwid=" << (a.hasHardwareId ? escape(a.hardwareId) : "-")
            << " port=" << (a.portPath.empty() ? "-" : escape(a.portPath)) << " inquiry=";
        if (a.inquiry.empty()) out << '-';
        for (size_t k = 0; k < a.inquiry.size(); ++k)
            out << (k ? "," : "") << unsigned(a.inquiry[k].pathId) << '.' << unsigned(a.inquiry[k].targetId)
                << '.' << unsigned(a.inquiry[k].lun);
        out << '\n';
    }
    // No record is written for an absent library: `present` is false by default when the file is
    // read back.
    if (state.library.present) {
        out << "library";
        for (uint32_t id : state.library.controllerIds) out << ' ' << id;
        out << '\n';
    }
    for (const Fault& f : state.faults) {
        out << "fault " << f.id << " kind=" << faultKindName(f.kind) << " count=";
        if (f.remaining == Fault::kAlways) out << "always";
        else out << f.remaining;
        out << " controller=";
        if (f.controller == Fault::kAnyController) out << "any";
        else out << f.controller;
        out << " error=" << hexNumber(f.error) << " opcode=" << hexNumber(f.opcode)
            << " status=" << hexNumber(f.status);
        // An option without text is left out, so a plain fault has only its six fixed keys.
        for (const char* key : kNarrowingKeys) {
            const std::string value = faultOptionText(f, key);
            if (!value.empty()) out << ' ' << key << '=' << value;
        }
        if (f.nth > 1) out << " passed=" << f.passed;
        out << '\n';
    }
    out << "next-fault " << state.nextFaultId << '\n';
    std::string text = out.str();
    // Counted before the end record is added, since that record does not count itself.
    const size_t records = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    return text + kEnd + " " + std::to_string(records) + "\n";
}

// Works on a local state, so `out` is untouched when any line or a later check fails. The loop
// takes one line at a time and enforces the order: header first, end record last, and the other
// records between them.
bool SimStateFile::parse(const std::string& text, HostState& out, std::string& error) {
    HostState state;
    std::string line;
    size_t next = 0;
    int lineNo = 0;
    size_t records = 0;
    bool sawHeader = false, sawEnd = false;
    auto failAt = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (next < text.size()) {
        const size_t newline = std::min(text.find('\n', next), text.size());
        line.assign(text, next, newline - next);
        next = newline + 1;
        ++lineNo;
        // Accepts files whose lines end in CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        // Blank lines and comments are skipped before counting, so adding them by hand does not
        // upset the end record's number. They may also follow it.
        if (start == std::string::npos || line[start] == '#') continue;
        if (sawEnd) return failAt("a record after the end record");
        Record r;
        std::string why;
        if (!splitLine(line, r, why)) return failAt(why);
        if (!sawHeader) {
            int64_t version = 0;
            if (r.type != kMagic || r.args.size() != 1 || !parseNumber(r.args[0], 0, 1000, version))
                return failAt("not a vxsim state file");
            if (version != kVersion)
                return failAt("state version " + std::to_string(version) +
                              " is not supported (this build reads " + std::to_string(kVersion) +
                              "; make a new state with vxsim init)");
            sawHeader = true;
            // The header counts as a record, to agree with format(), which counts its line too.
            ++records;
            continue;
        }
        if (r.type == kEnd) {
            int64_t count = 0;
            // If a line is lost from a file that closes with "end 12", only 11 records have been
            // counted here and the file is refused.
            if (r.args.size() != 1 || !r.values.empty() || !parseNumber(r.args[0], 0, INT64_MAX, count) ||
                static_cast<size_t>(count) != records)
                return failAt("the end record does not count the " + std::to_string(records) +
                              " records before it: the file was cut or edited");
            sawEnd = true;
            continue;
        }
        if (!parseRecord(r, state, why)) return failAt(why);
        ++records;
    }
    if (!sawHeader) {
        error = "empty state file";
        return false;
    }
    // The last line end is checked separately: a file that lost just that byte still has a
    // complete end record with the right count. back() needs a text that is not empty, which the
    // header check above has established.
    if (!sawEnd || text.back() != '\n') {
        error = "the state file ends before its end record: it was cut short";
        return false;
    }
    // Checks that concern the state as a whole have to wait until every record is in.
    for (const EntityKind* kind : SimEntityKinds::all()) {
        std::string why;
        if (!kind->checkKeys(state, why)) {
            error = why;
            return false;
        }
    }
    if (state.preset == "-") state.preset.clear();
    // Keeps new ids clear of those in the file: with faults 3 and 7 and "next-fault 5", the next
    // id becomes 8. After the largest 32-bit id it starts again at 1, since 0 is not a valid id.
    for (const Fault& f : state.faults)
        if (f.id >= state.nextFaultId) state.nextFaultId = f.id == UINT32_MAX ? 1 : f.id + 1;
    out = std::move(state);
    return true;
}

// `missing` becomes true only when opening fails because the path does not exist, so a caller can
// tell that from an unreadable file; the result is false and `error` is set in both cases.
bool SimStateFile::read(const std::string& path, std::string& text, bool& missing, std::string& error) {
    missing = false;
    struct stat info {};
    // Opening a folder for reading can succeed and fail only at the first read, so it is caught
    // here with a clearer message. A failing stat() is ignored, as open() will report the reason.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = path + ": is a folder, not a state file";
        return false;
    }
    // Plain reads: a run reads the state once at its start, and a stream
    // with its locale costs more than the whole of a small file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before any data arrived; the read is simply repeated.
            if (errno == EINTR) continue;
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool SimStateFile::load(const std::string& path, HostState& out, bool& missing, std::string& error) {
    std::string text;
    if (!read(path, text, missing, error)) return false;
    if (!parse(text, out, error)) {
        // The messages of parse() know only line numbers, while those of read() already carry the
        // path.
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SimStateFile::save(const std::string& path, const HostState& state, std::string& error) {
    return saveText(path, format(state), error);
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds
// either the old state or the new one, never half of one. The same folder keeps both on one file
// system, which rename() requires. The process id keeps processes apart, but two saves to one path
// inside a process must not overlap.
bool SimStateFile::saveText(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp." + std::to_string(getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write() may take only part of the data, so the loop goes on from where the last call
    // stopped.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data has to reach the disk before the rename; otherwise a crash could leave the final
    // name on an incomplete file.
    bool ok = done == text.size() && ::fsync(fd) == 0;
    // Kept now because the close and the unlink below can overwrite errno. Later steps replace it
    // only if all went well before them, so the first failure is the one reported.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    // The target has not been replaced at this point, so removing the temporary file leaves the
    // previous state in force.
    if (!ok) {
        ::unlink(temp.c_str());
        error = path + ": " + std::strerror(savedErrno);
    }
    return ok;
}

// Locks a file of its own beside the state file. A lock on the state file itself would stay with
// the old file once saveText() renames a new one into place, and the next process would lock the
// new one at the same time. On failure `fd_` is negative and `error_` says why.
StateFileLock::StateFileLock(const std::string& statePath) {
    const std::string lockPath = statePath + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // The user named the state file, not the lock: say what is wrong with it.
        const int why = errno;
        // "runs/a.state" gives the folder "runs/"; a name without a slash lies in the current
        // folder, ".".
        const size_t slash = statePath.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : statePath.substr(0, slash + 1);
        if (why == ENOENT || why == ENOTDIR)
            error_ = statePath + ": the folder " + folder + " does not exist";
        else error_ = statePath + ": cannot lock it (" + lockPath + ": " + std::strerror(why) + ")";
        return;
    }
    // Waits as long as another holder keeps the lock; a signal only restarts the wait.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = lockPath + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

// The lock file stays on disk. If it were deleted, a process waiting on the old file and one
// creating a new file could both get a lock.
StateFileLock::~StateFileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace sim
