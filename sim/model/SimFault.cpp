/*
 * Turns the key=value options of a fault into a Fault, checks them against its kind, decides
 * whether a given call matches it, and writes it back as text. Two tables drive the work: one
 * gives the option bits each kind takes and needs, the other pairs each key with its parser and
 * its formatter. parseFaultOption looks at one option alone and hands back its bit; the caller
 * gathers those bits for checkFaultOptions, which judges the set as a whole. Matching changes
 * nothing in the fault, so counting calls and firings is the caller's work.
 */
#include "sim/model/SimFault.h"

#include <cstdio>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimFields.h"

namespace sim {

namespace {

// Part of every row in kKinds: how often and from which call on a fault fires has nothing to do
// with what it breaks.
constexpr uint32_t kEveryCall = kFaultCount | kFaultNth;
// The options that narrow by opcode and mailbox. faultMatches looks at the mailbox and target only
// for the two kinds built on this set, so giving it to another kind needs a change there too.
constexpr uint32_t kFirmwareCall = kEveryCall | kFaultController | kFaultOpcode | kFaultMbox | kFaultTarget;

// What each kind takes and needs. The class set belongs to no controller.
const FaultKindInfo kKinds[] = {
    {FaultKind::DeviceOpen, "open", kEveryCall | kFaultController | kFaultError, 0},
    {FaultKind::DeviceCall, "call", kEveryCall | kFaultController | kFaultError, kFaultError},
    {FaultKind::SignatureUnchanged, "signature", kEveryCall | kFaultController, 0},
    {FaultKind::FirmwareStatus, "status", kFirmwareCall | kFaultStatus, kFaultOpcode | kFaultStatus},
    {FaultKind::SetupClassSet, "classset", kEveryCall | kFaultError, 0},
    {FaultKind::Overcount, "overcount", kFirmwareCall | kFaultOffset | kFaultValue,
     kFaultOpcode | kFaultValue},
    {FaultKind::LibraryStatus, "library", kEveryCall | kFaultOpcode | kFaultError,
     kFaultOpcode | kFaultError},
};

// Where an opcode carries the device a target names: always mailbox word 0,
// under `mask` (drive commands hold the drive's device id in bytes 0-1,
// virtual-drive commands the target id in byte 0). First matching row wins.
struct TargetField {
    // Which opcode bits must agree: 0xFF000000 compares the top byte alone, so one row covers a
    // whole family, while 0xFFFFFFFF picks a single opcode.
    uint32_t opcodeMask;
    // Must have no bits outside opcodeMask. Only the incoming opcode is masked in the comparison,
    // so a stray low bit here would keep the row from ever matching; hence the family rows mask
    // their constant.
    uint32_t opcode;
    FaultTarget target;
    uint32_t mask;
};
const TargetField kTargetFields[] = {
    {0xFF000000, kDcmdPdGetList & 0xFF000000, FaultTarget::Drive, 0xFFFF},
    {0xFFFFFFFF, kDcmdDpmGetStatistics, FaultTarget::Drive, 0xFFFF},
    {0xFFFFFFFF, kDcmdCtrlGetDeviceSecurityKeyId, FaultTarget::Drive, 0xFFFF},
    {0xFF000000, kDcmdLdGetList & 0xFF000000, FaultTarget::VirtualDrive, 0xFF},
};

// Null means the opcode carries no device of that sort. checkFaultOptions and faultMatches share
// this lookup, so a target accepted with its opcode is one that matching can also find.
const TargetField* targetField(uint32_t opcode, FaultTarget target) {
    for (const TargetField& t : kTargetFields)
        if ((opcode & t.opcodeMask) == t.opcode && t.target == target) return &t;
    return nullptr;
}

// A number in [min, max].
bool parseNumber(const std::string& s, uint64_t min, uint64_t max, uint64_t& out) {
    uint64_t v = 0;
    if (!fieldtext::readUnsigned(s, v) || v < min || v > max) return false;
    out = v;
    return true;
}

// The range is checked on the full 64 bits before the cast, so 256 for a limit of 255 is refused
// rather than wrapped to 0. `max` must fit T, as nothing checks the cast itself. On false `out`
// keeps its value.
template <typename T>
bool number(const std::string& s, uint64_t min, uint64_t max, T& out) {
    uint64_t v = 0;
    if (!parseNumber(s, min, max, v)) return false;
    out = static_cast<T>(v);
    return true;
}

// `width` is the least number of digits, padded with zeros: hex(0xc, 2) gives 0x0c and hex(0xc)
// gives 0xc.
std::string hex(uint64_t v, int width = 0) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%0*llx", width, static_cast<unsigned long long>(v));
    return buf;
}

// Numbers start at 1 and stop at INT32_MAX because `remaining` is signed and its -1 stands for
// always; no typed number can collide with that.
bool parseCount(const std::string& v, Fault& f) {
    if (v == "once") f.remaining = 1;
    else if (v == "always") f.remaining = Fault::kAlways;
    else return number(v, 1, INT32_MAX, f.remaining);
    return true;
}
bool parseController(const std::string& v, Fault& f) {
    if (v != "any") return number(v, 0, 255, f.controller);
    f.controller = Fault::kAnyController;
    return true;
}
bool parseError(const std::string& v, Fault& f) { return number(v, 1, UINT32_MAX, f.error); }
bool parseOpcode(const std::string& v, Fault& f) { return number(v, 0, UINT32_MAX, f.opcode); }
bool parseStatus(const std::string& v, Fault& f) { return number(v, 1, 0xFF, f.status); }
// Setting bit W is what makes the word count. With mbox1=0 the bit is set and the call's word 1
// must be 0; without the option the stored 0 is never compared.
template <int W>
bool parseMbox(const std::string& v, Fault& f) {
    if (!number(v, 0, UINT32_MAX, f.mbox[W])) return false;
    f.mboxSet |= 1u << W;
    return true;
}
// Prefix and number must both be good: pd:70000 fails its range, then fails the vd: test, and ends
// in false. The limits equal the masks in kTargetFields, so an accepted id can be held by the
// mailbox field it is compared with.
bool parseTarget(const std::string& v, Fault& f) {
    if (v.rfind("pd:", 0) == 0 && number(v.substr(3), 0, 0xFFFF, f.targetId)) f.target = FaultTarget::Drive;
    else if (v.rfind("vd:", 0) == 0 && number(v.substr(3), 0, 0xFF, f.targetId))
        f.target = FaultTarget::VirtualDrive;
    else return false;
    return true;
}
bool parseNth(const std::string& v, Fault& f) { return number(v, 1, UINT32_MAX, f.nth); }
// Stopping 4 short of UINT32_MAX keeps offset + 4, the end of the u32 count word, within 32 bits.
bool parseOffset(const std::string& v, Fault& f) { return number(v, 0, UINT32_MAX - 4, f.offset); }
bool parseValue(const std::string& v, Fault& f) { return number(v, 0, UINT32_MAX, f.value); }

// Every option, its syntax, and how it is shown (empty: the fault leaves it unset).
struct OptionRow {
    const char* key;
    // The three mbox keys share one bit, so a kind takes all of them or none.
    FaultOption option;
    const char* syntax;
    bool (*parse)(const std::string& value, Fault& f);
    std::string (*show)(const Fault& f);
};
// The row order is the order in which describeFault and the messages list options. A new option
// needs a row here and its bit in `takes` of each kind that accepts it.
const OptionRow kOptions[] = {
    {"error", kFaultError, "a nonzero system error code", parseError,
     [](const Fault& f) { return hex(f.error); }},
    {"opcode", kFaultOpcode, "a firmware opcode", parseOpcode,
     [](const Fault& f) { return hex(f.opcode, 8); }},
    {"status", kFaultStatus, "a nonzero firmware status (up to 0xff)", parseStatus,
     [](const Fault& f) { return hex(f.status, 2); }},
    {"mbox0", kFaultMbox, "a mailbox word", parseMbox<0>,
     [](const Fault& f) { return (f.mboxSet & 1) ? hex(f.mbox[0]) : std::string(); }},
    {"mbox1", kFaultMbox, "a mailbox word", parseMbox<1>,
     [](const Fault& f) { return (f.mboxSet & 2) ? hex(f.mbox[1]) : std::string(); }},
    {"mbox2", kFaultMbox, "a mailbox word", parseMbox<2>,
     [](const Fault& f) { return (f.mboxSet & 4) ? hex(f.mbox[2]) : std::string(); }},
    {"target", kFaultTarget, "pd:DEVICEID or vd:TARGETID", parseTarget,
     [](const Fault& f) {
         if (f.target == FaultTarget::None) return std::string();
         return (f.target == FaultTarget::Drive ? "pd:" : "vd:") + std::to_string(f.targetId);
     }},
    {"offset", kFaultOffset, "a byte offset in the reply", parseOffset,
     [](const Fault& f) { return std::to_string(f.offset); }},
    {"value", kFaultValue, "a u32 count", parseValue, [](const Fault& f) { return std::to_string(f.value); }},
    {"nth", kFaultNth, "a call number of at least 1", parseNth,
     [](const Fault& f) { return f.nth > 1 ? std::to_string(f.nth) : std::string(); }},
    {"controller", kFaultController, "any or a controller number", parseController,
     [](const Fault& f) {
         return f.controller == Fault::kAnyController ? std::string("any") : std::to_string(f.controller);
     }},
    {"count", kFaultCount, "once, always or a number of at least 1", parseCount,
     [](const Fault& f) {
         return f.remaining == Fault::kAlways ? std::string("always") : std::to_string(f.remaining);
     }},
};

const OptionRow* findOption(const std::string& key) {
    for (const OptionRow& o : kOptions)
        if (key == o.key) return &o;
    return nullptr;
}

// "count=, nth=, error=": the keys of the options in `bits`.
std::string optionList(uint32_t bits) {
    std::string list;
    for (const OptionRow& o : kOptions) {
        // A bit shared by several rows lists them all: kFaultMbox gives "mbox0=, mbox1=, mbox2=".
        if ((bits & o.option) == 0) continue;
        list += (list.empty() ? "" : ", ") + std::string(o.key) + "=";
    }
    return list;
}

}  // namespace

const FaultKindInfo* faultKindInfo(FaultKind kind) {
    for (const FaultKindInfo& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

const char* faultKindName(FaultKind kind) {
    const FaultKindInfo* info = faultKindInfo(kind);
    return info != nullptr ? info->name : "?";
}

bool faultKindFromName(const std::string& name, FaultKind& out) {
    for (const FaultKindInfo& k : kKinds) {
        if (name == k.name) {
            out = k.kind;
            return true;
        }
    }
    return false;
}

bool faultMatches(const Fault& f, const FaultSite& site) {
    if (f.kind != site.kind) return false;
    // A site that names no controller carries -1, so a fault bound to controller 0 does not match
    // it; a fault for any controller does.
    if (f.controller != Fault::kAnyController && f.controller != site.controller) return false;
    if (f.kind == FaultKind::LibraryStatus) return f.opcode == site.opcode;
    // The remaining kinds are settled by kind and controller alone.
    if (f.kind != FaultKind::FirmwareStatus && f.kind != FaultKind::Overcount) return true;
    if (f.opcode != site.opcode) return false;
    // A narrowed fault cannot be judged without the mailbox words, so it does not match. This also
    // guards the reads of site.mbox below.
    if ((f.mboxSet != 0 || f.target != FaultTarget::None) && site.mbox == nullptr) return false;
    for (int w = 0; w < 3; ++w)
        if ((f.mboxSet & (1u << w)) != 0 && site.mbox[w] != f.mbox[w]) return false;
    if (f.target == FaultTarget::None) return true;
    const TargetField* field = targetField(site.opcode, f.target);
    // With pd:7 and a first word of 0x00030007, the mask 0xFFFF leaves 7 and the fault matches;
    // the upper bytes play no part.
    return field != nullptr && (site.mbox[0] & field->mask) == f.targetId;
}

bool parseFaultOption(const std::string& key, const std::string& value, Fault& fault, FaultOption& option,
                      std::string& error) {
    const OptionRow* row = findOption(key);
    if (row == nullptr) {
        error = "unknown fault option '" + key + "='";
        return false;
    }
    // The parser works on a copy, so a refused value leaves the caller's fault as it was, whatever
    // the parser had already set.
    Fault changed = fault;
    if (!row->parse(value, changed)) {
        error = "bad fault option '" + key + "=" + value + "' (" + row->key + "= takes " + row->syntax + ")";
        return false;
    }
    fault = changed;
    option = row->option;
    return true;
}

// `given` is the union of the bits parseFaultOption returned. The fault's kind must be set before
// this runs.
bool checkFaultOptions(const Fault& fault, uint32_t given, std::string& error) {
    const FaultKindInfo* info = faultKindInfo(fault.kind);
    if (info == nullptr) {
        error = "unknown fault kind";
        return false;
    }
    const std::string kind = info->name;
    // For classset, `takes` is 0x85 (count, nth, error). Given error and opcode, 0x0C, the bits
    // left over are 0x08, and the message names opcode=.
    if (const uint32_t extra = given & ~info->takes; extra != 0) {
        error = "fault kind " + kind + " does not take " + optionList(extra) + " (it takes " +
                optionList(info->takes) + ")";
        return false;
    }
    // What counts is that the option was given, not its value: value=0 satisfies a kind that needs
    // kFaultValue.
    if (const uint32_t missing = info->needs & ~given; missing != 0) {
        error = "fault kind " + kind + " needs " + optionList(missing);
        return false;
    }
    // Comes after the check for missing options because it relies on the opcode: both kinds that
    // take a target also need an opcode, so here it was really given.
    if (fault.target != FaultTarget::None && targetField(fault.opcode, fault.target) == nullptr) {
        error = "opcode " + hex(fault.opcode, 8) + " names no " +
                (fault.target == FaultTarget::Drive ? "drive (pd:)" : "virtual drive (vd:)") +
                " in its mailbox";
        return false;
    }
    return true;
}

std::string faultOptionText(const Fault& fault, const std::string& key) {
    const OptionRow* row = findOption(key);
    const FaultKindInfo* info = faultKindInfo(fault.kind);
    if (row == nullptr || info == nullptr || (info->takes & row->option) == 0) return std::string();
    return row->show(fault);
}

std::string describeFault(const Fault& fault) {
    const FaultKindInfo* info = faultKindInfo(fault.kind);
    std::string text = faultKindName(fault.kind);
    for (const OptionRow& o : kOptions) {
        if (info == nullptr || (info->takes & o.option) == 0) continue;
        const std::string value = o.show(fault);
        // An option shown as empty is left out, such as an unset mailbox word or an nth of 0 or 1.
        // Controller and count always have text, so defaults appear as controller=any and count=1.
        if (!value.empty()) text += " " + std::string(o.key) + "=" + value;
    }
    // Progress for the reader, not an option: parseFaultOption has no key for it.
    if (fault.nth > 1) text += " (passed " + std::to_string(fault.passed) + ")";
    return text;
}

}  // namespace sim
