/*
 * Turns a HostState into the lines of the state file and back, and moves that text to and from
 * disk under a lock. One table of sections ties each record type to its reader and writer, and its
 * order is the order of the file. Going out, format() writes section by section and puts a block
 * record before deferred ones; coming in, parse() lets a SimStateImage load the text and build the
 * state. On disk the file is either replaced whole or extended in place, and a FileStamp carries
 * its identity and size between calls.
 */
#include "sim/model/SimStateFile.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>
#if !defined(_WIN32)
#include <sys/file.h>
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimFields.h"
#include "sim/SimPosix.h"
#include "sim/model/SimStateImage.h"

namespace sim {

namespace {

using fieldtext::escape;
using fieldtext::quote;
using fieldtext::unescape;

// The prefix, sixteen digits and the terminator take 19 bytes, so the buffer holds the largest
// u64.
std::string hexNumber(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// A number in [min, max].
bool parseNumber(std::string_view s, int64_t min, int64_t max, int64_t& out) {
    int64_t v = 0;
    // On failure out keeps the value it had.
    if (!fieldtext::readSigned(s, v) || v < min || v > max) return false;
    out = v;
    return true;
}

// The range is checked on the int64_t before the cast, so with bounds of 0 and 255 a 256 is
// refused instead of wrapping to 0. The bounds passed in must fit T.
template <typename T>
bool parseInto(std::string_view s, int64_t min, int64_t max, T& out) {
    int64_t v = 0;
    if (!parseNumber(s, min, max, v)) return false;
    out = static_cast<T>(v);
    return true;
}

using Record = StateRecord;

// The key=value words of a record that is not an entity's, sorted by key
// (see SimStateFile::readRecord): few, so found by a walk.
class RecordReader {
public:
    // Both are kept as references: the record and the error text must outlive the reader.
    RecordReader(const Record& r, std::string& error) : r_(r), error_(error) {}

    bool text(const char* key, std::string& out) {
        const std::string_view* value = find(key);
        if (value == nullptr) return missing(key);
        if (!unescape(*value, out)) return bad(key);
        return true;
    }
    template <typename T>
    bool number(const char* key, int64_t min, int64_t max, T& out) {
        const std::string_view* value = find(key);
        if (value == nullptr) return missing(key);
        int64_t v = 0;
        if (!parseNumber(*value, min, max, v)) return bad(key);
        out = static_cast<T>(v);
        return true;
    }

private:
    // The pointer lets null mean a missing key, which an empty value could not be told from
    // otherwise.
    const std::string_view* find(std::string_view key) const {
        for (const auto& [name, value] : r_.values)
            if (name == key) return &value;
        return nullptr;
    }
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

// Shared by two checks: splitLine refuses a word that begins with '=', and readRecord refuses a
// key that comes twice.
constexpr const char* kRepeatedKey = "empty or repeated key";

// What a byte is to the words of a line: most bytes are neither a blank
// nor an '=', and are passed over on one look-up.
enum ByteClass : uint8_t { kPlain, kBlank, kEquals };

// Built at compile time. Entries not set here are zero, which is kPlain, so bytes from 0x80 up
// belong to words and no locale takes part.
constexpr std::array<uint8_t, 256> kByteClass = [] {
    std::array<uint8_t, 256> table{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[static_cast<uint8_t>(c)] = kBlank;
    table['='] = kEquals;
    return table;
}();

// Where char is signed, a byte from 0x80 up would be a negative index without the cast.
uint8_t classOf(char c) { return kByteClass[static_cast<uint8_t>(c)]; }

// Splits a line into `r`, whose vectors keep their room from the line
// before: one walk over its bytes.
bool splitLine(std::string_view line, Record& r, std::string& error) {
    // The views stored in r point into the line, so the line's text must live as long as r is
    // used.
    r.type = {};
    r.args.clear();
    r.values.clear();
    const char* at = line.data();
    const char* const end = at + line.size();
    bool first = true;
    for (;;) {
        while (at != end && classOf(*at) == kBlank) ++at;
        if (at == end) return true;
        const char* const start = at;
        while (at != end && classOf(*at) == kPlain) ++at;
        // The walk above stops at the first '=', and the next one runs on to a blank, so later '='
        // signs stay in the value: a=b=c is key a with value b=c.
        const char* const eq = at != end && *at == '=' ? at : nullptr;
        while (at != end && classOf(*at) != kBlank) ++at;
        const std::string_view word(start, static_cast<size_t>(at - start));
        // The first word is the type even if it holds an '='. The line "fault 3 kind=x count=1"
        // gives type fault, the positional word 3 and two pairs.
        if (first) {
            r.type = word;
            first = false;
        } else if (eq == nullptr) {
            if (!r.values.empty()) {
                error = "positional value after key=value";
                return false;
            }
            r.args.push_back(word);
        } else {
            const size_t key = static_cast<size_t>(eq - start);
            if (key == 0) {
                error = kRepeatedKey;
                return false;
            }
            r.values.emplace_back(word.substr(0, key), word.substr(key + 1));
        }
    }
}

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// Entities of a kind are numbered 0, 1, 2 ... in file order: the record's one
// positional word must be the number of those already read.
bool isNextNumber(const Record& r, size_t count) {
    // After two adapters have been read, 2 is the one number that passes; a gap or a repeat is
    // refused.
    int64_t index = 0;
    return r.args.size() == 1 && parseNumber(r.args[0], 0, 255, index) && static_cast<size_t>(index) == count;
}

// "path.target.lun,..." or "-" for none.
bool parseInquiryList(const std::string& text, std::vector<InquiryRecord>& out, std::string& error) {
    if (text == "-") return true;
    // start ends up past the text after the last item, which ends the loop. A trailing comma
    // therefore adds no item.
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        unsigned path = 0, target = 0, lun = 0;
        // Catches whatever follows the third number: "0.1.2" converts three items and passes,
        // "0.1.2x" converts four and is refused.
        char tail = 0;
        if (std::sscanf(item.c_str(), "%u.%u.%u%c", &path, &target, &lun, &tail) != 3 || path > 0xFF ||
            target > 0xFF || lun > 0xFF)
            return fail(error, "inquiry takes path.target.lun,...");
        out.push_back({static_cast<uint8_t>(path), static_cast<uint8_t>(target), static_cast<uint8_t>(lun)});
    }
    return true;
}

bool parsePreset(const Record& r, HostState& state, std::string& error) {
    if (r.args.size() != 1) return fail(error, "preset takes one name");
    // The "-" that stands for no name is stored as it is here; finish() clears it.
    return unescape(r.args[0], state.preset) || fail(error, "bad preset name");
}

// The range of the clock's milliseconds, as the file holds them.
constexpr int64_t kClockMin = INT64_MIN / 2;
// Half the int64_t range on either side, so that the sum of two such values still fits.
constexpr int64_t kClockMax = INT64_MAX / 2;

bool parseClock(const Record& r, HostState& state, std::string& error) {
    if (r.args.size() != 2 || (r.args[0] != "real" && r.args[0] != "pinned" && r.args[0] != "local"))
        return fail(error, "clock takes real|pinned|local and milliseconds");
    int64_t ms = 0;
    if (!parseNumber(r.args[1], kClockMin, kClockMax, ms)) return fail(error, "bad clock value");
    state.clockPinned = r.args[0] != "real";
    // A local clock has both flags set: it is pinned, and it is to be written as wall time again.
    state.clockLocal = r.args[0] == "local";
    // A local time is the epoch this process's time zone gives it.
    if (state.clockLocal && !epochOfLocalWall(ms, ms)) return fail(error, "bad clock value");
    // For a local clock this is already the epoch. The conversion takes the wall time by value,
    // which is why ms can be its input and its output.
    state.clockMs = ms;
    return true;
}

// `key at=MS code=N`: one scripted key.
bool parseKey(const Record& r, HostState& state, std::string& error) {
    if (!r.args.empty()) return fail(error, "key takes at= and code=");
    RecordReader rd(r, error);
    ScriptedKey key;
    if (!rd.number("at", 0, kClockMax, key.atMs) || !rd.number("code", 0, 0xFF, key.code)) return false;
    // Both keys were found, and readRecord has refused repeated ones, so any other size means an
    // unknown key.
    if (r.values.size() != 2) return fail(error, "key takes at= and code=");
    // Kept in file order without sorting; dueKey searches the whole list by time and does not
    // depend on the order, except between equal times.
    state.keys.push_back(key);
    return true;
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
    // The flag keeps an adapter without a hardware id apart from one whose id is empty. The port
    // path has no such flag: there, empty is what means none.
    a.hasHardwareId = a.hardwareId != "-";
    if (!a.hasHardwareId) a.hardwareId.clear();
    if (a.portPath == "-") a.portPath.clear();
    if (!parseInquiryList(inquiry, a.inquiry, error)) return false;
    state.adapters.push_back(a);
    return true;
}

bool parseLibrary(const Record& r, HostState& state, std::string& error) {
    // The record itself says that the library is installed: a bare "library" line means present
    // with no controllers.
    state.library.present = true;
    for (const std::string_view id : r.args) {
        uint32_t v = 0;
        if (!parseInto(id, 0, UINT32_MAX, v)) return fail(error, "bad library controller id");
        state.library.controllerIds.push_back(v);
    }
    return true;
}

// "always" or a count of at least 1.
bool parseFaultCount(std::string_view count, int32_t& out) {
    if (count != "always") return parseInto(count, 1, INT32_MAX, out);
    out = Fault::kAlways;
    return true;
}

// "any" or a controller number.
bool parseFaultController(std::string_view controller, int32_t& out) {
    if (controller != "any") return parseInto(controller, 0, 255, out);
    out = Fault::kAnyController;
    return true;
}

bool parseFault(const Record& r, HostState& state, std::string& error) {
    Fault f;
    // Id 0 is refused, as addFault returns it to say that nothing was added.
    if (r.args.size() != 1 || !parseInto(r.args[0], 1, UINT32_MAX, f.id))
        return fail(error, "fault takes its id");
    RecordReader rd(r, error);
    std::string kind, count, controller;
    // Read as text first, because the kind is a name and the other two may be a word in place of a
    // number.
    if (!rd.text("kind", kind) || !rd.text("count", count) || !rd.text("controller", controller))
        return false;
    if (!faultKindFromName(kind, f.kind)) return fail(error, "unknown fault kind");
    if (!parseFaultCount(count, f.remaining)) return fail(error, "bad fault count");
    if (!parseFaultController(controller, f.controller)) return fail(error, "bad fault controller");
    // These keys are required like the three above. Those handled in the loop below are optional
    // and leave the defaults of Fault when absent.
    if (!rd.number("error", 0, UINT32_MAX, f.error) || !rd.number("opcode", 0, UINT32_MAX, f.opcode) ||
        !rd.number("status", 0, 0xFF, f.status))
        return false;
    // Version 2 added the keys that narrow a fault; each is written only when set.
    for (const auto& [key, value] : r.values) {
        if (key == "kind" || key == "count" || key == "controller" || key == "error" || key == "opcode" ||
            key == "status")
            continue;
        FaultOption option{};
        std::string why;
        // This is progress, not an option: it restores how many matching calls have gone by, so
        // that a fault waiting for its third call does not start counting again in each run. Any
        // other key goes to parseFaultOption, and the record fails if that refuses it.
        if (key == "passed") {
            if (!parseInto(value, 0, UINT32_MAX, f.passed)) return fail(error, "bad value of passed=");
        } else if (!parseFaultOption(std::string(key), std::string(value), f, option, why)) {
            return fail(error, why);
        }
    }
    // The table must not hold an id twice, so the new one is compared with those already read.
    for (const Fault& other : state.faults)
        if (other.id == f.id) return fail(error, "repeated fault id");
    state.faults.push_back(f);
    return true;
}

// The options of version 2 fault records, written when the fault sets them.
const char* const kNarrowingKeys[] = {"mbox0", "mbox1", "mbox2", "target", "nth", "offset", "value"};

bool parseNextFault(const Record& r, HostState& state, std::string& error) {
    return (r.args.size() == 1 && parseInto(r.args[0], 1, UINT32_MAX, state.nextFaultId)) ||
           fail(error, "next-fault takes a number");
}

void writePreset(const HostState& state, std::string& out) {
    // parsePreset needs exactly one positional word, so an empty name is written as "-".
    out += "preset " + escape(state.preset.empty() ? "-" : state.preset) + '\n';
}

void writeClock(const HostState& state, std::string& out) {
    // A local pin is written as the wall clock when that reads back; a clock
    // moved past what the time zone functions reach stays a pinned instant.
    int64_t wall = 0, back = 0;
    // Besides converting both ways, the wall time must lie in the range that parseClock accepts.
    // If any step fails, the line below writes "pinned" with the epoch, and the next reader no
    // longer sees a local clock.
    if (state.clockPinned && state.clockLocal && localWallOfEpoch(state.clockMs, wall) && wall >= kClockMin &&
        wall <= kClockMax && epochOfLocalWall(wall, back)) {
        out += "clock local " + std::to_string(wall) + '\n';
        return;
    }
    out += std::string("clock ") + (state.clockPinned ? "pinned " : "real ") + std::to_string(state.clockMs) +
           '\n';
}

void writeKeys(const HostState& state, std::string& out) {
    // Written in list order, which addKey keeps by time and, for equal times, as scripted.
    for (const ScriptedKey& k : state.keys)
        out += "key at=" + std::to_string(k.atMs) + " code=" + std::to_string(k.code) + '\n';
}

void writeAdapters(const HostState& state, std::string& out) {
    for (size_t i = 0; i < state.adapters.size(); ++i) {
        const AdapterModel& a = state.adapters[i];
        out += "adapter " + std::to_string(i) + " instance=" + escape(a.instanceId) +
               " hwid=" + (a.hasHardwareId ? escape(a.hardwareId) : "-") +
               " port=" + (a.portPath.empty() ? "-" : escape(a.portPath)) + " inquiry=";
        // Two devices come out as 0.1.0,0.2.0. The "-" keeps an empty list visible to
        // parseInquiryList.
        if (a.inquiry.empty()) out += '-';
        for (size_t k = 0; k < a.inquiry.size(); ++k)
            out += (k ? "," : "") + std::to_string(a.inquiry[k].pathId) + '.' +
                   std::to_string(a.inquiry[k].targetId) + '.' + std::to_string(a.inquiry[k].lun);
        out += '\n';
    }
}

void writeLibrary(const HostState& state, std::string& out) {
    // An absent library is stored as no line at all, since parseLibrary takes even a bare record
    // as an installed one.
    if (!state.library.present) return;
    out += "library";
    for (uint32_t id : state.library.controllerIds) out += ' ' + std::to_string(id);
    out += '\n';
}

void writeFaults(const HostState& state, std::string& out) {
    for (const Fault& f : state.faults) {
        out += "fault " + std::to_string(f.id) + " kind=" + faultKindName(f.kind) + " count=";
        out += f.remaining == Fault::kAlways ? std::string("always") : std::to_string(f.remaining);
        out += " controller=";
        out += f.controller == Fault::kAnyController ? std::string("any") : std::to_string(f.controller);
        out += " error=" + hexNumber(f.error) + " opcode=" + hexNumber(f.opcode) +
               " status=" + hexNumber(f.status);
        for (const char* key : kNarrowingKeys) {
            // An empty text stands for an option that this fault does not set, and its key is left
            // out.
            const std::string value = faultOptionText(f, key);
            if (!value.empty()) out += std::string(" ") + key + '=' + value;
        }
        // With nth 1 or less there is no progress to keep: takeFault counts a call only while
        // passed + 1 < nth, and 0 + 1 < 1 is false.
        if (f.nth > 1) out += " passed=" + std::to_string(f.passed);
        out += '\n';
    }
}

void writeNextFault(const HostState& state, std::string& out) {
    out += "next-fault " + std::to_string(state.nextFaultId) + '\n';
}

// One kind of record: what reads one into the state and what writes them
// all. The model's entities come from their kinds' declarations.
struct Section {
    // The record type, which is the first word of each of the section's lines; findSection
    // compares against it.
    std::string name;
    // parse and write are null in a section that has a kind, and kind is null in one that has
    // them. Test kind before calling either.
    bool (*parse)(const Record& r, HostState& state, std::string& error);
    void (*write)(const HostState& state, std::string& out);
    const EntityKind* kind;
    // A deferred section is written behind a block record, which gives the number and size of its
    // lines ahead of them.
    bool deferred;
};

// The event log is most of a large host and few calls look at it.
const char kDeferredKind[] = "event";

// Built once, on first use. A position in this list is the section number that the SimStateFile
// methods take, so the order here sets both those numbers and the order of the written file.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = [] {
        std::vector<Section> s = {{"preset", parsePreset, writePreset, nullptr, false},
                                  {"clock", parseClock, writeClock, nullptr, false}};
        // Entity kinds bring their own reading and writing, so their function pointers stay null.
        for (const EntityKind* kind : SimEntityKinds::all())
            s.push_back({kind->name(), nullptr, nullptr, kind, std::string(kind->name()) == kDeferredKind});
        s.push_back({"adapter", parseAdapter, writeAdapters, nullptr, false});
        s.push_back({"library", parseLibrary, writeLibrary, nullptr, false});
        s.push_back({"fault", parseFault, writeFaults, nullptr, false});
        s.push_back({"next-fault", parseNextFault, writeNextFault, nullptr, false});
        s.push_back({"key", parseKey, writeKeys, nullptr, false});
        return s;
    }();
    return all;
}

void setStamp(const struct stat& info, FileStamp& stamp) {
    stamp.device = vxDeviceOf(info);
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = vxModifiedNs(info);
}

// Reads what is left of `fd`, `expected` bytes unless it grew or shrank meanwhile.
bool readFrom(int fd, size_t expected, StateText& text) {
    text.reserve(expected + 1);  // one more: a file that grew is seen
    size_t got = 0;
    for (;;) {
        // A read into a full buffer would ask for 0 bytes and return 0, which looks like the end
        // of the file. The buffer must therefore grow first; this happens when the file is longer
        // than expected.
        if (got == text.capacity()) text.reserve(2 * got);
        const ssize_t n = ::read(fd, text.data() + got, text.capacity() - got);
        if (n == 0) break;
        if (n < 0) {
            // A signal came before any byte was read, so the same read is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
        // Must be kept up to date inside the loop: reserve() copies only as many bytes as the size
        // says, and growing would otherwise lose what was read.
        text.setSize(got);
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // One call may take only part of the text, so the loop goes on from the first byte not yet
        // written.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

size_t SimStateFile::sectionCount() { return sections().size(); }

const std::string& SimStateFile::sectionName(size_t section) { return sections()[section].name; }

// An unknown type gives -1; test for it before using the result as a section number.
int SimStateFile::findSection(std::string_view type) {
    const std::vector<Section>& all = sections();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == type) return static_cast<int>(i);
    return -1;
}

bool SimStateFile::isDeferred(size_t section) { return sections()[section].deferred; }

void SimStateFile::writeSection(size_t section, const HostState& state, std::string& out) {
    const Section& s = sections()[section];
    if (s.kind != nullptr) s.kind->write(state, out);
    else s.write(state, out);
}

const EntityKind* SimStateFile::kindOf(size_t section) { return sections()[section].kind; }

bool SimStateFile::readRecord(size_t section, std::string_view line, HostState& state, StateRecord& r,
                              std::string& why) {
    const Section& s = sections()[section];
    // Most records are as the file was written: read without splitting.
    if (s.kind != nullptr && s.kind->readWritten(line, state)) return true;
    // Reached when the quick reading declined the line, and for every section without a kind.
    if (!splitLine(line, r, why)) return false;
    // The entity's reader gets the pairs in the order of the line; the sorting and the check for
    // repeats below serve the other records.
    if (s.kind != nullptr) return s.kind->read(r, state, why);
    // The other records are few and short: their keys sorted, each once.
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Sorting makes equal keys neighbours, so one pass finds a repeat: b=1 a=2 b=3 becomes a, b, b
    // and is refused.
    std::sort(r.values.begin(), r.values.end(), byKey);
    const auto twice = std::adjacent_find(r.values.begin(), r.values.end(),
                                          [](const auto& a, const auto& b) { return a.first == b.first; });
    if (twice != r.values.end()) return fail(why, kRepeatedKey);
    return s.parse(r, state, why);
}

// A section without a kind has no such check and passes.
bool SimStateFile::checkSection(size_t section, const HostState& state, std::string& why) {
    const Section& s = sections()[section];
    return s.kind == nullptr || s.kind->checkKeys(state, why);
}

void SimStateFile::finish(HostState& state) {
    if (state.preset == "-") state.preset.clear();
    // Moves the cursor past the ids in use when it is too low: with faults 3 and 7 and a cursor of
    // 1 it becomes 4, then 8. Run this after the faults and the cursor have been read.
    for (const Fault& f : state.faults)
        if (f.id >= state.nextFaultId) state.nextFaultId = f.id == UINT32_MAX ? 1 : f.id + 1;
}

std::string SimStateFile::blockRecord(size_t section, std::string_view records) {
    const std::string& name = sectionName(section);
    // The index: one run of lines per controller, `NAME C ...` each, the
    // controllers ascending; none when the lines are not so.
    struct Run {
        // bytes counts the newlines; first and last are the lengths of the run's first and last
        // line without theirs.
        size_t controller, count, bytes, first, last;
    };
    std::vector<Run> runs;
    bool indexed = true;
    size_t count = 0;
    for (size_t at = 0; at < records.size();) {
        const size_t newline = records.find('\n', at);
        const size_t end = newline == std::string_view::npos ? records.size() : newline;
        const std::string_view line = records.substr(at, end - at);
        at = end + 1;
        ++count;
        // Once the index is given up, lines are still counted, as the block record states their
        // number either way.
        if (!indexed) continue;
        // i starts behind the name and its blank, where the controller number should be.
        size_t c = 0, digits = 0, i = name.size() + 1;
        const bool named =
            line.size() > i && line.compare(0, name.size(), name) == 0 && line[name.size()] == ' ';
        for (; named && i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 4; ++i, ++digits)
            c = c * 10 + static_cast<size_t>(line[i] - '0');
        // Each of these gives up the index: another record name, no digits, four digits (so 999 is
        // the highest number), something other than a blank after the number, or a controller
        // lower than the one before.
        if (!named || digits == 0 || digits == 4 || (i < line.size() && line[i] != ' ') ||
            (!runs.empty() && c < runs.back().controller)) {
            indexed = false;
            continue;
        }
        // A new controller opens a run, and this line's length stays its first. last is
        // overwritten by each line that follows.
        if (runs.empty() || runs.back().controller != c) runs.push_back({c, 0, 0, line.size(), 0});
        Run& run = runs.back();
        ++run.count;
        run.bytes += line.size() + 1;
        run.last = line.size();
    }
    // For the lines "event 0 ab", "event 0 c" and "event 1 d" the record ends in "event 3 31
    // 0:2:21:10:9 1:1:10:9:9": 3 lines in 31 bytes, of which controller 0 has 2 lines in 21 bytes,
    // the first 10 long and the last 9. Without an index it stops after the 31.
    std::string out = std::string(kBlockRecord) + ' ' + name + ' ' + std::to_string(count) + ' ' +
                      std::to_string(records.size());
    for (const Run& run : indexed ? runs : std::vector<Run>())
        out += ' ' + std::to_string(run.controller) + ':' + std::to_string(run.count) + ':' +
               std::to_string(run.bytes) + ':' + std::to_string(run.first) + ':' + std::to_string(run.last);
    return out + '\n';
}

std::string SimStateFile::format(const HostState& state) {
    std::string out = std::string(kMagic) + ' ' + std::to_string(kVersion) + '\n';
    std::string deferred;
    for (size_t s = 0; s < sectionCount(); ++s) {
        if (!isDeferred(s)) {
            writeSection(s, state, out);
            continue;
        }
        // Written to a string of its own first, because the block record that goes before it needs
        // its count and size. An empty section gets no block record.
        deferred.clear();
        writeSection(s, state, deferred);
        if (!deferred.empty()) out += blockRecord(s, deferred);
        out += deferred;
    }
    // Counts the lines so far, with the header and block records but without the end line itself.
    // A text cut short lacks that line, so the loss can be noticed.
    const size_t records = static_cast<size_t>(std::count(out.begin(), out.end(), '\n'));
    return out + kEndRecord + " " + std::to_string(records) + "\n";
}

bool SimStateFile::parse(const std::string& text, HostState& out, std::string& error) {
    SimStateImage image;
    // A local state keeps out untouched when loading or building fails.
    HostState state;
    if (!image.load(text, error) || !image.build(state, true, error)) return false;
    out = std::move(state);
    return true;
}

// The buffer moves together with its mapped flag, since release() chooses how to free it by that
// flag. The other object is left empty and can be used again. Without the self check, release()
// would free the very buffer that is being moved.
StateText& StateText::operator=(StateText&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void StateText::release() {
#if !defined(_WIN32)
    // munmap needs the length that was mapped, and capacity_ holds it. Change one and the other
    // must follow.
    if (mapped_) ::munmap(data_, capacity_);
    else delete[] data_;
#else
    delete[] data_;  // never mapped there
#endif
    data_ = nullptr;
    size_ = capacity_ = 0;
    mapped_ = false;
}

StateText StateText::of(std::string_view text) {
    StateText out;
    out.reserve(text.size());
    // An empty view may hold a null pointer, which memcpy does not accept even for 0 bytes.
    if (!text.empty()) std::memcpy(out.data_, text.data(), text.size());
    out.size_ = text.size();
    return out;
}

void StateText::reserve(size_t capacity) {
    // The buffer does not shrink. When it grows the text moves, so views taken before the call
    // must not be used after it.
    if (capacity <= capacity_) return;
    char* data = nullptr;
    bool mapped = false;
#if !defined(_WIN32)
    // A large file's buffer comes mapped with its pages already there: one
    // call instead of a page fault for every 4 KiB of it.
    constexpr size_t kMapFrom = 256 * 1024;
    if (capacity >= kMapFrom) {
        void* p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        // A failed mapping is no error: data stays null and the heap serves instead.
        if (p != MAP_FAILED) {
            data = static_cast<char*>(p);
            mapped = true;
        }
    }
#endif
    // Should this throw, the object still holds its old buffer and text, as no member has been
    // changed yet.
    if (data == nullptr) data = new char[capacity];
    if (size_ > 0) std::memcpy(data, data_, size_);
    // release() sets the size to 0, so it is put aside. The old buffer may go only now that its
    // bytes have been copied.
    const size_t size = size_;
    release();
    data_ = data;
    size_ = size;
    capacity_ = capacity;
    mapped_ = mapped;
}

bool SimStateFile::read(const std::string& path, std::string& text, bool& missing, std::string& error) {
    StateText raw;
    FileStamp stamp;
    // For callers that want a plain string and have no use for the stamp. text is left as it was
    // on failure.
    if (!read(path, raw, stamp, missing, error)) return false;
    text.assign(raw.view());
    return true;
}

int SimStateFile::open(const std::string& path, FileStamp& stamp, bool& missing, std::string& error) {
    missing = false;
    // Plain reads: a run reads the state once at its start, and a stream
    // with its locale costs more than the whole of a small file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the stat() below can overwrite errno.
        const int openError = errno;
        // Lets the caller tell a file that is not there from other failures; the error text is set
        // in both cases.
        missing = openError == ENOENT;
        // Windows refuses to open a folder at all ("Permission denied"):
        // the folder is named as such there too.
        struct stat info {};
        const bool folder = !missing && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        error = folder ? path + ": is a folder, not a state file" : path + ": " + std::strerror(openError);
        return -1;
    }
    struct stat info {};
    // POSIX lets a folder be opened for reading, so it has to be caught here, after the open has
    // succeeded.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? path + ": is a folder, not a state file"
                                      : path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // Taken from the descriptor, so it describes the file that was opened even if another takes
    // its path. The caller gets fd and has to close it.
    setStamp(info, stamp);
    return fd;
}

bool SimStateFile::read(const std::string& path, StateText& text, FileStamp& stamp, bool& missing,
                        std::string& error) {
    const int fd = open(path, stamp, missing, error);
    if (fd < 0) return false;
    const bool ok = readFrom(fd, static_cast<size_t>(stamp.size), text);
    // Put together before close(), which can change errno.
    if (!ok) error = path + ": " + std::strerror(errno);
    // What was read is what the stamp describes: the lock keeps writers out.
    stamp.size = static_cast<off_t>(text.size());
    ::close(fd);
    return ok;
}

bool SimStateFile::readTail(const std::string& path, const FileStamp& stamp, size_t from, StateText& text,
                            FileStamp& now) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // saveText puts a new file at the path, so another device or inode means that the text already
    // read is not the start of this one. A file shorter than from has no such tail either. The
    // answer is a plain false without an error text.
    bool ok = ::fstat(fd, &info) == 0 && vxDeviceOf(info) == stamp.device && info.st_ino == stamp.inode &&
              static_cast<size_t>(info.st_size) >= from &&
              ::lseek(fd, static_cast<off_t>(from), SEEK_SET) >= 0;
    ok = ok && readFrom(fd, static_cast<size_t>(info.st_size) - from, text);
    if (ok) {
        setStamp(info, now);
        // Counts the bytes in hand, not the size seen before reading, so the next tail starts
        // exactly where this one ended.
        now.size = static_cast<off_t>(from + text.size());
    }
    ::close(fd);
    return ok;
}

bool SimStateFile::stampOf(const std::string& path, FileStamp& stamp, bool& missing, std::string& error) {
    struct stat info {};
    missing = false;
    // Looks the file up by path without opening it. For an absent file both missing and the error
    // text are set.
    if (::stat(path.c_str(), &info) != 0) {
        missing = errno == ENOENT;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    setStamp(info, stamp);
    return true;
}

bool SimStateFile::load(const std::string& path, HostState& out, bool& missing, std::string& error) {
    std::string text;
    if (!read(path, text, missing, error)) return false;
    // parse() knows no path, so its message gets one here.
    if (!parse(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SimStateFile::save(const std::string& path, const HostState& state, std::string& error) {
    return saveText(path, format(state), error);
}

bool SimStateFile::saveText(const std::string& path, const std::string& text, std::string& error) {
    FileStamp stamp;
    return saveText(path, text, stamp, error);
}

bool SimStateFile::saveText(const std::string& path, const std::string& text, FileStamp& stamp,
                            std::string& error) {
    // The temporary lies in the folder of the state file, so that it can take its place there; the
    // process id keeps two processes from writing to the same one.
    const std::string temp = path + ".tmp." + std::to_string(getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    // The bytes must reach the disk before the file takes over the path; otherwise a crash could
    // leave a state file with part of its text.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // Kept right away, since close() and unlink() can overwrite errno. Each step below sets it
    // again only if it is the first to fail, so the message names the first cause.
    int savedErrno = errno;
    struct stat info {};
    if (ok && ::fstat(fd, &info) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    // Until this call the old state file is untouched, so a failure in any earlier step leaves it
    // as it was.
    if (ok && vxReplaceFile(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = path + ": " + std::strerror(savedErrno);
        return false;
    }
    // These details come from the temporary's descriptor, and that is the file now at the path. On
    // failure the caller's stamp is not changed.
    setStamp(info, stamp);
    return true;
}

bool SimStateFile::append(const std::string& path, const std::string& text, FileStamp& stamp,
                          std::string& error) {
    // Without O_CREAT a file that has gone is an error and is not started anew. O_APPEND puts each
    // write at the end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The text continues what the caller knows, so it must be the same file and still end where
    // the stamp says. The modification time is not compared.
    if (::fstat(fd, &info) != 0 || vxDeviceOf(info) != stamp.device || info.st_ino != stamp.inode ||
        info.st_size != stamp.size) {
        error = path + ": changed while it was locked";
        ::close(fd);
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // Asked again after writing, as the new size and time belong in the stamp.
    if (ok && ::fstat(fd, &info) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        // Whatever part of the change reached the file goes again: no reader
        // ever sees a change that was not acknowledged.
        if (::ftruncate(fd, stamp.size) == 0) ::fsync(fd);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        error = path + ": " + std::strerror(savedErrno);
        return false;
    }
    setStamp(info, stamp);
    return true;
}

StateFileLock::StateFileLock(const std::string& statePath, bool wait) {
    // The lock has a file of its own because saveText puts another file at the state path: a lock
    // held on the old one would not keep out a process that opens the new one. The lock file stays
    // when the lock ends.
    const std::string lockPath = statePath + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // The user named the state file, not the lock: say what is wrong with it.
        const int why = errno;
        const size_t slash = statePath.rfind('/');
        // The slash is kept, so "/state" gives "/" and not an empty name.
        const std::string folder = slash == std::string::npos ? "." : statePath.substr(0, slash + 1);
        if (why == ENOENT || why == ENOTDIR)
            error_ = statePath + ": the folder " + folder + " does not exist";
        else error_ = statePath + ": cannot lock it (" + lockPath + ": " + std::strerror(why) + ")";
        return;
    }
    // With LOCK_NB the call returns at once when another holds the lock, otherwise it blocks. A
    // signal in between just starts it again.
    while (::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // A lock held elsewhere sets busy_ and leaves error_ empty, so that the caller can tell it
        // from a real failure.
        busy_ = errno == EWOULDBLOCK;
        if (!busy_) error_ = lockPath + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

StateFileLock::~StateFileLock() {
    // fd_ is negative when the constructor did not get the lock, and then there is nothing to
    // close.
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace sim
