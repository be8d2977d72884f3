#include "sim/SimStateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace sim {

namespace {

const char kMagic[] = "vxsim-state";

// Values are written as one word: bytes that would split or confuse a line
// (blanks, controls, '%', '#', non-ASCII) become %XX.
std::string escape(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F || c == '%' || c == '#') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi << 4 | lo);
        i += 2;
    }
    return true;
}

std::string hexNumber(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// Decimal, or hexadecimal with 0x; optional leading '-' for signed fields.
bool parseNumber(const std::string& s, int64_t min, int64_t max, int64_t& out) {
    if (s.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        i = 1;
    }
    int base = 10;
    if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        int d = base == 16 ? hexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0) return false;
        if (v > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (v > static_cast<uint64_t>(INT64_MAX)) return false;
    }
    int64_t r = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    if (r < min || r > max) return false;
    out = r;
    return true;
}

template <typename T>
bool parseInto(const std::string& s, int64_t min, int64_t max, T& out) {
    int64_t v = 0;
    if (!parseNumber(s, min, max, v)) return false;
    out = static_cast<T>(v);
    return true;
}

// One parsed line: the record type, its positional words and its key=value words.
struct Record {
    std::string type;
    std::vector<std::string> args;
    std::map<std::string, std::string> values;
};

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

bool splitLine(const std::string& line, Record& r, std::string& error) {
    std::istringstream in(line);
    std::string word;
    in >> r.type;
    while (in >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            if (!r.values.empty()) {
                error = "positional value after key=value";
                return false;
            }
            r.args.push_back(word);
        } else {
            std::string key = word.substr(0, eq);
            if (key.empty() || r.values.count(key) != 0) {
                error = "empty or repeated key";
                return false;
            }
            r.values[key] = word.substr(eq + 1);
        }
    }
    return true;
}

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// The controller a record names by its first positional word.
ControllerModel* controllerOf(const Record& r, HostState& state, std::string& error) {
    int64_t index = 0;
    if (r.args.empty() ||
        !parseNumber(r.args[0], 0, static_cast<int64_t>(state.controllers.size()) - 1, index)) {
        error = "no such controller";
        return nullptr;
    }
    return &state.controllers[static_cast<size_t>(index)];
}

// Entities of a kind are numbered 0, 1, 2 ... in file order: the record's one
// positional word must be the number of those already read.
bool isNextNumber(const Record& r, size_t count) {
    int64_t index = 0;
    return r.args.size() == 1 && parseNumber(r.args[0], 0, 255, index) && static_cast<size_t>(index) == count;
}

// "path.target.lun,..." or "-" for none.
bool parseInquiryList(const std::string& text, std::vector<InquiryRecord>& out, std::string& error) {
    if (text == "-") return true;
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        unsigned path = 0, target = 0, lun = 0;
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
    return unescape(r.args[0], state.preset) || fail(error, "bad preset name");
}

bool parseClock(const Record& r, HostState& state, std::string& error) {
    if (r.args.size() != 2 || (r.args[0] != "real" && r.args[0] != "pinned"))
        return fail(error, "clock takes real|pinned and milliseconds");
    state.clockPinned = r.args[0] == "pinned";
    return parseNumber(r.args[1], INT64_MIN / 2, INT64_MAX / 2, state.clockMs) ||
           fail(error, "bad clock value");
}

bool parseController(const Record& r, HostState& state, std::string& error) {
    if (!isNextNumber(r, state.controllers.size()))
        return fail(error, "controllers must be numbered 0, 1, 2 ... in order");
    RecordReader rd(r, error);
    ControllerModel c;
    const bool ok = rd.text("path", c.devicePath) && rd.number("vendor", 0, 0xFFFF, c.vendorId) &&
                    rd.number("device", 0, 0xFFFF, c.deviceId) &&
                    rd.number("subvendor", 0, 0xFFFF, c.subVendorId) &&
                    rd.number("subdevice", 0, 0xFFFF, c.subDeviceId) && rd.number("bus", 0, 0xFF, c.bus) &&
                    rd.number("dev", 0, 31, c.device) && rd.number("func", 0, 7, c.function);
    if (ok) state.controllers.push_back(c);
    return ok;
}

bool parseDriver(const Record& r, HostState& state, std::string& error) {
    RecordReader rd(r, error);
    ControllerModel* c = controllerOf(r, state, error);
    return c != nullptr && rd.text("name", c->driverName) && rd.text("version", c->driverVersion) &&
           rd.text("os", c->osName) && rd.text("os-version", c->osVersion);
}

bool parseProperties(const Record& r, HostState& state, std::string& error) {
    ControllerModel* c = controllerOf(r, state, error);
    if (c == nullptr) return false;
    if (r.args.size() != 2 || r.args[1].size() != 2 * c->properties.size())
        return fail(error, "properties takes 64 bytes in hex");
    for (size_t i = 0; i < c->properties.size(); ++i) {
        const int hi = hexDigit(r.args[1][2 * i]), lo = hexDigit(r.args[1][2 * i + 1]);
        if (hi < 0 || lo < 0) return fail(error, "bad hex digit");
        c->properties[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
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
    a.hasHardwareId = a.hardwareId != "-";
    if (!a.hasHardwareId) a.hardwareId.clear();
    if (a.portPath == "-") a.portPath.clear();
    if (!parseInquiryList(inquiry, a.inquiry, error)) return false;
    state.adapters.push_back(a);
    return true;
}

bool parseLibrary(const Record& r, HostState& state, std::string& error) {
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

// Every kind of record after the header, and what reads it into the state.
struct RecordKind {
    const char* type;
    bool (*parse)(const Record& r, HostState& state, std::string& error);
};

const RecordKind kRecordKinds[] = {
    {"preset", parsePreset},   {"clock", parseClock},           {"controller", parseController},
    {"driver", parseDriver},   {"properties", parseProperties}, {"adapter", parseAdapter},
    {"library", parseLibrary}, {"fault", parseFault},           {"next-fault", parseNextFault},
};

bool parseRecord(const Record& r, HostState& state, std::string& error) {
    for (const RecordKind& kind : kRecordKinds)
        if (r.type == kind.type) return kind.parse(r, state, error);
    return fail(error, "unknown record '" + r.type + "'");
}

}  // namespace

std::string SimStateFile::format(const HostState& state) {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    out << "preset " << escape(state.preset.empty() ? "-" : state.preset) << '\n';
    out << "clock " << (state.clockPinned ? "pinned " : "real ") << state.clockMs << '\n';
    for (size_t i = 0; i < state.controllers.size(); ++i) {
        const ControllerModel& c = state.controllers[i];
        out << "controller " << i << " path=" << escape(c.devicePath) << " vendor=" << hexNumber(c.vendorId)
            << " device=" << hexNumber(c.deviceId) << " subvendor=" << hexNumber(c.subVendorId)
            << " subdevice=" << hexNumber(c.subDeviceId) << " bus=" << unsigned(c.bus)
            << " dev=" << unsigned(c.device) << " func=" << unsigned(c.function) << '\n';
        out << "driver " << i << " name=" << escape(c.driverName) << " version=" << escape(c.driverVersion)
            << " os=" << escape(c.osName) << " os-version=" << escape(c.osVersion) << '\n';
        out << "properties " << i << ' ';
        static const char hex[] = "0123456789abcdef";
        for (uint8_t b : c.properties) out << hex[b >> 4] << hex[b & 0xF];
        out << '\n';
    }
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
        for (const char* key : kNarrowingKeys) {
            const std::string value = faultOptionText(f, key);
            if (!value.empty()) out << ' ' << key << '=' << value;
        }
        if (f.nth > 1) out << " passed=" << f.passed;
        out << '\n';
    }
    out << "next-fault " << state.nextFaultId << '\n';
    return out.str();
}

bool SimStateFile::parse(const std::string& text, HostState& out, std::string& error) {
    HostState state;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool sawHeader = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        Record r;
        std::string why;
        bool ok = splitLine(line, r, why);
        if (ok && !sawHeader) {
            int64_t version = 0;
            if (r.type != kMagic || r.args.size() != 1 || !parseNumber(r.args[0], 0, 1000, version)) {
                error = "line " + std::to_string(lineNo) + ": not a vxsim state file";
                return false;
            }
            if (version < kOldestVersion || version > kVersion) {
                error = "line " + std::to_string(lineNo) + ": state version " + std::to_string(version) +
                        " is not supported (this build reads " + std::to_string(kOldestVersion) + " to " +
                        std::to_string(kVersion) + ")";
                return false;
            }
            sawHeader = true;
            continue;
        }
        if (ok) ok = parseRecord(r, state, why);
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    if (!sawHeader) {
        error = "empty state file";
        return false;
    }
    if (state.preset == "-") state.preset.clear();
    for (const Fault& f : state.faults)
        if (f.id >= state.nextFaultId) state.nextFaultId = f.id == UINT32_MAX ? 1 : f.id + 1;
    out = std::move(state);
    return true;
}

bool SimStateFile::read(const std::string& path, std::string& text, bool& missing, std::string& error) {
    missing = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        missing = errno == ENOENT;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return true;
}

bool SimStateFile::load(const std::string& path, HostState& out, bool& missing, std::string& error) {
    std::string text;
    if (!read(path, text, missing, error)) return false;
    if (!parse(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SimStateFile::save(const std::string& path, const HostState& state, std::string& error) {
    const std::string text = format(state);
    const std::string temp = path + ".tmp." + std::to_string(getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = path + ": " + std::strerror(savedErrno);
    }
    return ok;
}

StateFileLock::StateFileLock(const std::string& statePath) {
    const std::string lockPath = statePath + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = lockPath + ": " + std::strerror(errno);
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = lockPath + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

StateFileLock::~StateFileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace sim
