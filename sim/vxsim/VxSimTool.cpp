/*
 * Runs one vxsim command line against the saved simulator state. runVxSim picks a function by the
 * first argument; that function checks what it can of its arguments and then hands withState a
 * callback, which SimHost runs on the loaded state and which reports whether it changed anything.
 * Entity commands leave the real work to the EntityKind they name. cmdInit writes a fresh state
 * under its own lock, and cmdTrace works on the trace file instead. Results go to `out`,
 * complaints to `err`, and the exit status is 0 or 1.
 */
#include "sim/vxsim/VxSimTool.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimFields.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"
#include "sim/SimTraceFile.h"
#include "sim/SimPosix.h"

namespace sim {

namespace {

// Goes to `out` when help is asked for and to `err` when the command is missing or unknown.
// Nothing ties this text to the dispatch in runVxSim or to the parsers, so a new command or option
// has to be added here by hand.
const char kUsage[] =
    "usage: vxsim COMMAND\n"
    "  init PRESET            create the state file from a preset\n"
    "  show [KIND]            print the state, every entity with its fields\n"
    "  fields [KIND]          list the fields of each kind: type, range, default\n"
    "  set KIND REF FIELD=VALUE...   change fields of one entity\n"
    "  add KIND [REF] FIELD=VALUE... add an entity (fields not given take their default)\n"
    "  remove KIND REF        remove an entity\n"
    "  reboot                 apply the changes that wait for a restart\n"
    "  presets                list the presets\n"
    "  advance SECONDS        move the virtual clock forward\n"
    "  clock [YYYY-MM-DD HH:MM:SS|real]\n"
    "                         show the clock, pin it at a local date and time (what later\n"
    "                         runs show as the host's local time, in any time zone), or\n"
    "                         let it follow real time again\n"
    "  keys [show|clear]      list or remove the scripted console keys\n"
    "  keys at SECONDS KEY... console keys that a later run reads once it has waited\n"
    "                         SECONDS; KEY: ESC, ENTER, SPACE, TAB, BACKSPACE or one\n"
    "                         printable character. Each is read once\n"
    "  fault add KIND [OPTION=VALUE ...]\n"
    "                         KIND: open   the controller's device cannot be opened (error=CODE, default 5)\n"
    "                               call   the device call fails with error=CODE\n"
    "                               signature  the driver leaves the request unhandled\n"
    "                               status the firmware answers opcode=OPCODE with status=STATUS\n"
    "                               overcount  a successful reply to opcode=OPCODE gets value=N as\n"
    "                                      its u32 count word at offset=N (default 0)\n"
    "                               classset  the device enumeration's class set fails (error=CODE)\n"
    "                               library  the storage library answers packet opcode=TYPE<<8|COMMAND\n"
    "                                      with status error=STATUS (0x0b03: the host cache's configuration)\n"
    "                         every kind: count=once|always|N  nth=N (fire from the N-th matching call)\n"
    "                         all but classset and library: controller=N|any\n"
    "                         status, overcount: mbox0=|mbox1=|mbox2=WORD  target=pd:DEVICEID|vd:TARGETID\n"
    "                               (drive device id in mailbox bytes 0-1 of drive commands,\n"
    "                                target id in mailbox byte 0 of virtual-drive commands)\n"
    "  fault clear [ID|all]   remove one fault or all of them\n"
    "  trace on|off|show|clear  record each firmware command of later runs, one line each\n"
    "                         (in $VXSIM_TRACE, or in the state file's name + .trace)\n"
    "KIND: controller, enclosure, drive, array, vd, spare, event, pending, hostcache, hostdev,\n"
    "lib-controller.\n"
    "REF: a controller's index; for the others their key (id, target, drive, seq),\n"
    "on controller 0 (drive 5) or on controller C (drive 1/5).\n"
    "The state file is $VXSIM_STATE, or vxsim.state in the current directory;\n"
    "it is created from the default preset on first use.\n";

// Leaves `out` untouched on failure.
bool parseUnsigned(const std::string& s, uint64_t max, uint64_t& out) {
    uint64_t v = 0;
    // UINT64_MAX has 20 decimal digits, so longer text is refused before it is read.
    if (s.size() > 20 || !fieldtext::readUnsigned(s, v) || v > max) return false;
    out = v;
    return true;
}

// Loads the state (creating it on first use), lets `fn` change it, saves when
// it did. Returns the tool's exit status.
int withState(std::ostream& err, StateParts parts, const std::function<bool(HostState&, bool&)>& fn) {
    // Two failures are kept apart: `ok` is the callback's verdict, whose message it has already
    // printed, while `error` is filled when the update itself fails and is printed here.
    bool ok = true;
    std::string error;
    if (!SimHost::instance().update(
            [&](HostState& state, bool& changed) {
                // The callback gets its own flag, so one that edits the state and then fails does
                // not mark it as changed.
                bool edited = false;
                ok = fn(state, edited);
                if (ok && edited) changed = true;
            },
            error, parts)) {
        err << "vxsim: " << error << '\n';
        return 1;
    }
    return ok ? 0 : 1;
}

// For callers that need the whole state, events included.
int withState(std::ostream& err, const std::function<bool(HostState&, bool&)>& fn) {
    return withState(err, StateParts::All, fn);
}

// The events are read only for the commands that show or change them; a
// controller takes its events along when it is added or removed.
StateParts partsFor(const EntityKind* kind, bool addsOrRemoves) {
    // For example, "set controller" works without the events, while "remove controller" and "show
    // event" load them.
    const std::string name = kind->name();
    const bool events = name == "event" || (addsOrRemoves && name == "controller");
    return events ? StateParts::All : StateParts::WithoutEvents;
}

// Does not use withState, because the old state is replaced without being read.
int cmdInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "vxsim: init takes one preset name (see vxsim presets)\n";
        return 1;
    }
    // The preset is built before the lock is taken, so an unknown name leaves the existing file
    // alone.
    HostState state;
    if (!SimPresets::build(args[1], state)) {
        err << "vxsim: unknown preset '" << args[1] << "' (see vxsim presets)\n";
        return 1;
    }
    const std::string path = SimHost::stateFilePath();
    // Held until the function returns, so it covers the save.
    StateFileLock lock(path);
    std::string error;
    // Without the lock nothing is saved, and the message then comes from the lock instead of from
    // save.
    if (!lock.held() || !SimStateFile::save(path, state, error)) {
        err << "vxsim: " << (lock.held() ? error : lock.error()) << '\n';
        return 1;
    }
    out << "vxsim: " << path << " created from preset " << args[1] << '\n';
    return 0;
}

// "YYYY-MM-DD HH:MM:SS" of milliseconds read as UTC.
std::string dateTimeText(int64_t ms) {
    // Division truncates toward zero, so a negative remainder takes one second more off to round
    // down: -1500 ms gives -1 - 1 = -2 s, which is 23:59:58 on the day before the epoch.
    const time_t secs = static_cast<time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    struct tm utc {};
    // The question mark stays if gmtime_r cannot represent the time.
    char when[64] = "?";
    if (gmtime_r(&secs, &utc) != nullptr) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &utc);
    return when;
}

// clockMs has two meanings: a point in time while the clock is pinned, and an offset from real
// time otherwise.
void printClock(const HostState& state, std::ostream& out) {
    int64_t wall = 0;
    // When the local conversion fails, the pinned time is printed as UTC by the next branch.
    if (state.clockPinned && state.clockLocal && localWallOfEpoch(state.clockMs, wall))
        out << "clock: pinned at " << dateTimeText(wall) << " local time\n";
    else if (state.clockPinned) out << "clock: pinned at " << dateTimeText(state.clockMs) << " UTC\n";
    else out << "clock: real time + " << state.clockMs / 1000 << " s\n";
}

// With `only` set, the output stops after the heading lines and that kind; adapters, library and
// faults belong to the full listing.
void printState(const HostState& state, const EntityKind* only, std::ostream& out) {
    out << "state file: " << SimHost::stateFilePath() << '\n';
    out << "preset: " << (state.preset.empty() ? "-" : state.preset) << '\n';
    printClock(state, out);
    out << "controllers: " << state.controllers.size() << '\n';
    // Kinds are compared by address, so `only` has to be one of the objects that
    // SimEntityKinds::all() lists.
    for (const EntityKind* kind : SimEntityKinds::all())
        if (only == nullptr || only == kind) kind->show(state, out);
    if (only != nullptr) return;
    out << "adapters: " << state.adapters.size() << '\n';
    for (size_t i = 0; i < state.adapters.size(); ++i) {
        const AdapterModel& a = state.adapters[i];
        out << "  adapter " << i << ": " << a.instanceId << '\n';
        out << "    hardware id " << (a.hasHardwareId ? a.hardwareId : std::string("(none)")) << '\n';
        out << "    port " << (a.portPath.empty() ? std::string("(none)") : a.portPath) << '\n';
        out << "    inquiry";
        for (const InquiryRecord& r : a.inquiry)
            out << " path " << unsigned(r.pathId) << "/target " << unsigned(r.targetId) << "/lun "
                << unsigned(r.lun) << ';';
        out << (a.inquiry.empty() ? " (none)\n" : "\n");
    }
    out << "storage library: ";
    if (!state.library.present) out << "not installed";
    // The first id brings the heading, later ones a comma: "controllers 0, 1".
    for (size_t i = 0; i < state.library.controllerIds.size(); ++i)
        out << (i ? ", " : "controllers ") << state.library.controllerIds[i];
    if (state.library.present && state.library.controllerIds.empty()) out << "no controllers";
    out << '\n';
    out << "faults: " << (state.faults.empty() ? "none" : std::to_string(state.faults.size())) << '\n';
    for (const Fault& f : state.faults) out << "  fault " << f.id << ": " << describeFault(f) << '\n';
}

// The entity kind named by args[at]; null (after a message) when there is none.
const EntityKind* kindArg(const std::vector<std::string>& args, size_t at, std::ostream& err) {
    // A missing argument and an unknown name both end up null, and share the message below that
    // lists the valid kinds.
    const EntityKind* kind = at < args.size() ? SimEntityKinds::find(args[at]) : nullptr;
    if (kind == nullptr) {
        err << "vxsim: "
            << (at < args.size() ? "unknown kind " + fieldtext::quote(args[at]) : "a kind is needed") << " (";
        // The first kind gets no comma, which is why each one is compared with the head of the
        // list.
        for (const EntityKind* k : SimEntityKinds::all())
            err << (k == SimEntityKinds::all()[0] ? "" : ", ") << k->name();
        err << ")\n";
    }
    return kind;
}

int cmdShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const EntityKind* only = nullptr;
    // `only` is set inside the condition. With too many arguments kindArg is not reached, so the
    // message is printed here; for an unknown kind, kindArg has already printed one.
    if (args.size() > 2 || (args.size() == 2 && (only = kindArg(args, 1, err)) == nullptr)) {
        if (args.size() > 2) err << "vxsim: show takes at most a kind\n";
        return 1;
    }
    // The full listing includes the events, so it needs every part.
    const StateParts parts = only == nullptr ? StateParts::All : partsFor(only, false);
    return withState(err, parts, [&](HostState& state, bool&) {
        printState(state, only, out);
        return true;
    });
}

// Describes the kinds themselves and never opens the state file.
int cmdFields(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() > 2) {
        err << "vxsim: fields takes at most a kind\n";
        return 1;
    }
    const EntityKind* only = args.size() == 2 ? kindArg(args, 1, err) : nullptr;
    // A null `only` is also the normal case of no kind given, so the argument count tells the two
    // apart.
    if (args.size() == 2 && only == nullptr) return 1;
    for (const EntityKind* kind : SimEntityKinds::all())
        if (only == nullptr || only == kind) kind->describe(out);
    return 0;
}

// set KIND REF FIELD=VALUE...
int cmdSet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const EntityKind* kind = kindArg(args, 1, err);
    if (kind == nullptr) return 1;
    // The kind is checked first, so a misspelled one is reported before a missing argument.
    if (args.size() < 4) {
        err << "vxsim: set takes KIND REF FIELD=VALUE...\n";
        return 1;
    }
    // In "set drive 5 FIELD=VALUE" the assignments start at index 3, after the command, the kind
    // and the reference.
    const std::vector<std::string> assignments(args.begin() + 3, args.end());
    const StateParts parts = partsFor(kind, false);
    return withState(err, parts, [&](HostState& state, bool& changed) {
        std::string why;
        if (!kind->set(state, args[2], assignments, false, why)) {
            err << "vxsim: " << why << '\n';
            // Returning false keeps a partly applied list of assignments from being marked for
            // saving.
            return false;
        }
        changed = true;
        out << "vxsim: " << kind->name() << ' ' << args[2] << " set";
        // Counts everything that waits for a reboot, including changes queued by earlier commands.
        if (!state.pending.empty())
            out << " (" << state.pending.size() << " change(s) wait for vxsim reboot)";
        out << '\n';
        return true;
    });
}

// add KIND [REF] FIELD=VALUE...
int cmdAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const EntityKind* kind = kindArg(args, 1, err);
    if (kind == nullptr) return 1;
    size_t first = 2;
    std::string ref;
    // The reference is optional and is recognized by having no equals sign: "add drive 1/5
    // FIELD=VALUE" moves `first` to 3, "add drive FIELD=VALUE" leaves it at 2 and `ref` empty.
    if (args.size() > 2 && args[2].find('=') == std::string::npos) ref = args[first++];
    // kindArg succeeded, so there are at least two arguments and the range is valid, though it may
    // be empty.
    const std::vector<std::string> assignments(args.begin() + static_cast<long>(first), args.end());
    const StateParts parts = partsFor(kind, true);
    return withState(err, parts, [&](HostState& state, bool& changed) {
        std::string added, why;
        // `added` receives the new entity's description for the message, since the user may not
        // have given a reference.
        if (!kind->add(state, ref, assignments, added, why)) {
            err << "vxsim: " << why << '\n';
            return false;
        }
        changed = true;
        out << "vxsim: " << added << " added\n";
        return true;
    });
}

// remove KIND REF
int cmdRemove(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const EntityKind* kind = kindArg(args, 1, err);
    if (kind == nullptr) return 1;
    if (args.size() != 3) {
        err << "vxsim: remove takes KIND REF\n";
        return 1;
    }
    // Removing a controller also takes its events, so they must be loaded for it.
    const StateParts parts = partsFor(kind, true);
    return withState(err, parts, [&](HostState& state, bool& changed) {
        std::string why;
        if (!kind->remove(state, args[2], why)) {
            err << "vxsim: " << why << '\n';
            return false;
        }
        changed = true;
        out << "vxsim: " << kind->name() << ' ' << args[2] << " removed\n";
        return true;
    });
}

int cmdReboot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "vxsim: reboot takes no arguments\n";
        return 1;
    }
    return withState(err, [&](HostState& state, bool& changed) {
        // Taken before the reboot works on the pending list. Every note stands for one dropped
        // change, so 5 pending with 2 notes are reported as 3 applied.
        const size_t count = state.pending.size();
        std::vector<std::string> notes;
        // The reboot itself decides whether the state needs saving. Dropped changes are reported
        // on `err` but do not make the command fail.
        changed = SimEntityKinds::reboot(state, notes);
        for (const std::string& note : notes) err << "vxsim: dropped " << note << '\n';
        out << "vxsim: rebooted; " << count - notes.size() << " pending change(s) applied\n";
        return true;
    });
}

int cmdPresets(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "vxsim: presets takes no arguments\n";
        return 1;
    }
    for (const SimPreset& p : SimPresets::all()) {
        const std::string name = p.name;
        // Pads names to 18 columns: a name of 7 characters gets 11 spaces, and one of 18 or more
        // still gets a single space.
        out << name << std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') << p.description
            << (name == SimPresets::kDefault ? " (the default)" : "") << '\n';
    }
    return 0;
}

int cmdAdvance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    uint64_t seconds = 0;
    // At most about a hundred years at a time keeps the clock far from overflow.
    if (args.size() != 2 || !parseUnsigned(args[1], 3'200'000'000ull, seconds)) {
        err << "vxsim: advance takes a number of seconds (0 to 3200000000)\n";
        return 1;
    }
    return withState(err, StateParts::WithoutEvents, [&](HostState& state, bool& changed) {
        // The delta is subtracted from the limit instead of being added to the clock, so the check
        // itself cannot overflow. The largest delta is 3.2e12 ms, far below the limit of about
        // 2.3e18.
        const int64_t limit = INT64_MAX / 4;
        const int64_t delta = static_cast<int64_t>(seconds) * 1000;
        if (state.clockMs > limit - delta) {
            err << "vxsim: the clock cannot move that far\n";
            return false;
        }
        // Moves a pinned clock's time or an unpinned clock's offset, whichever clockMs currently
        // holds.
        state.clockMs += delta;
        changed = true;
        out << "vxsim: clock advanced by " << seconds << " s\n";
        return true;
    });
}

// "YYYY-MM-DD" and "HH:MM:SS" as the wall clock's milliseconds; `why` says
// what is wrong with them.
bool parseLocalDateTime(const std::string& date, const std::string& time, int64_t& wallMs, std::string& why) {
    // Matches text against a shape in which 'd' stands for one digit and other characters for
    // themselves. The length must agree too. The cast is needed because isdigit is undefined for
    // negative char values.
    auto digits = [](const std::string& text, const char* shape) {
        if (text.size() != std::strlen(shape)) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
                return false;
        return true;
    };
    if (!digits(date, "dddd-dd-dd") || !digits(time, "dd:dd:dd")) {
        why = "clock takes a local date and time, YYYY-MM-DD HH:MM:SS, or real";
        return false;
    }
    // The shapes are verified by now, so the offsets are in range and stoi sees only digits and
    // cannot throw. It reads base 10, so "08" is 8.
    const int year = std::stoi(date.substr(0, 4)), month = std::stoi(date.substr(5, 2)),
              day = std::stoi(date.substr(8, 2));
    const int hour = std::stoi(time.substr(0, 2)), minute = std::stoi(time.substr(3, 2)),
              second = std::stoi(time.substr(6, 2));
    // The month is tested first, so daysInMonth is asked only about months 1 to 12. A date such as
    // 2023-02-29 is refused here.
    if (month < 1 || month > 12 || day < 1 ||
        day > static_cast<int>(daysInMonth(static_cast<uint32_t>(year), static_cast<uint32_t>(month)))) {
        why = date + " is not a date";
        return false;
    }
    if (year < 1970) {
        why = "the clock cannot go back before 1970-01-01";
        return false;
    }
    // A leap second written as 60 is refused as well.
    if (hour > 23 || minute > 59 || second > 59) {
        why = time + " is not a time of day (00:00:00 to 23:59:59)";
        return false;
    }
    struct tm fields {};
    // struct tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm applies no time zone, so this is the wall clock's reading, not yet a point in time:
    // 1970-01-02 00:00:00 gives 86400000 in every zone. cmdClock converts it with
    // epochOfLocalWall.
    wallMs = static_cast<int64_t>(timegm(&fields)) * 1000;
    return true;
}

// clock: show it; clock DATE TIME: pin it at a local time; clock real: real time again.
int cmdClock(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool real = args.size() == 2 && args[1] == "real";
    int64_t epochMs = 0;
    // Date and time arrive as two separate arguments. They are resolved before the state is
    // opened, so a bad one changes nothing.
    if (args.size() == 3) {
        int64_t wallMs = 0;
        bool exists = false;
        std::string why;
        if (!parseLocalDateTime(args[1], args[2], wallMs, why)) {
            err << "vxsim: " << why << '\n';
            return 1;
        }
        // A local time can be missing where the zone's clocks jump forward, for instance at the
        // start of daylight saving time. Such a time is refused instead of being moved to a
        // neighboring one.
        if (!epochOfLocalWall(wallMs, epochMs, &exists) || !exists) {
            err << "vxsim: " << args[1] << ' ' << args[2]
                << " does not exist in the local time zone (its clocks skip it)\n";
            return 1;
        }
    } else if (args.size() != 1 && !real) {
        err << "vxsim: clock takes a local date and time, YYYY-MM-DD HH:MM:SS, or real\n";
        return 1;
    }
    return withState(err, StateParts::WithoutEvents, [&](HostState& state, bool& changed) {
        // Plain "clock" has one argument and only prints.
        if (args.size() > 1) {
            // Both flags switch together. Going back to real time also sets the offset to 0, which
            // discards earlier advances.
            state.clockPinned = state.clockLocal = !real;
            state.clockMs = real ? 0 : epochMs;
            changed = true;
        }
        printClock(state, out);
        return true;
    });
}

// keys [show|clear], keys at SECONDS KEY...
int cmdKeys(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // "keys" alone means "keys show".
    const std::string what = args.size() >= 2 ? args[1] : "show";
    if (what == "at") {
        uint64_t seconds = 0;
        // The form needs at least four arguments: keys, at, the seconds and one key.
        if (args.size() < 4 || !parseUnsigned(args[2], 3'200'000'000ull, seconds)) {
            err << "vxsim: keys at takes a number of seconds (0 to 3200000000) and one or more keys\n";
            return 1;
        }
        // Every key name is resolved before the state is opened, so one unknown key means that
        // none is added.
        std::vector<int> codes;
        for (size_t i = 3; i < args.size(); ++i) {
            const int code = SimConsole::keyCode(args[i]);
            if (code < 0) {
                err << "vxsim: unknown key '" << args[i]
                    << "' (ESC, ENTER, SPACE, TAB, BACKSPACE or one printable character)\n";
                return 1;
            }
            codes.push_back(code);
        }
        return withState(err, StateParts::WithoutEvents, [&](HostState& state, bool& changed) {
            // All keys of one command get the same time and are added in the order typed. The
            // bound on the seconds keeps the product at 3.2e12 ms or less.
            for (int code : codes) state.addKey({static_cast<int64_t>(seconds) * 1000, code});
            changed = true;
            out << "vxsim: " << codes.size() << " key(s) scripted at " << seconds << " s\n";
            return true;
        });
    }
    if (args.size() > 2 || (what != "show" && what != "clear")) {
        err << "vxsim: keys takes show, clear, or at SECONDS KEY...\n";
        return 1;
    }
    return withState(err, StateParts::WithoutEvents, [&](HostState& state, bool& changed) {
        if (what == "clear") {
            out << "vxsim: " << state.keys.size() << " key(s) cleared\n";
            // Clearing an empty list is not a change, so it causes no save. The count and this
            // flag must be taken before the list is emptied.
            changed = !state.keys.empty();
            state.keys.clear();
            return true;
        }
        if (state.keys.empty()) out << "vxsim: no keys scripted\n";
        for (const ScriptedKey& k : state.keys) {
            out << "at " << k.atMs / 1000;
            // Adding 1000 and cutting off the first digit keeps leading zeros: 2050 ms leaves 50,
            // which becomes "1050" and then "050", so the line reads 2.050.
            if (k.atMs % 1000 != 0) out << '.' << std::to_string(1000 + k.atMs % 1000).substr(1);
            out << " s: " << SimConsole::keyName(k.code) << '\n';
        }
        return true;
    });
}

// Works in two stages: the fault is parsed and checked on its own first, and only then matched
// against the controllers of the loaded state.
int cmdFaultAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* const kinds = "open, call, signature, status, overcount, classset or library";
    if (args.size() < 3) {
        err << "vxsim: fault add takes a kind: " << kinds << '\n';
        return 1;
    }
    Fault fault;
    if (!faultKindFromName(args[2], fault.kind)) {
        err << "vxsim: unknown fault kind '" << args[2] << "' (" << kinds << ")\n";
        return 1;
    }
    // Collects one flag per option seen, so that an option left out can be told from one given
    // with its default value.
    uint32_t given = 0;
    std::string why;
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Splits at the first equals sign; anything after it, further equals signs included,
        // belongs to the value.
        const size_t eq = a.find('=');
        FaultOption option{};
        if (eq == std::string::npos) {
            err << "vxsim: bad fault option '" << a << "' (options are KEY=VALUE)\n";
            return 1;
        }
        if (!parseFaultOption(a.substr(0, eq), a.substr(eq + 1), fault, option, why)) {
            err << "vxsim: " << why << '\n';
            return 1;
        }
        given |= option;
    }
    // Runs after the loop because it judges the options as a whole against the fault's kind, so
    // their order on the command line does not matter.
    if (!checkFaultOptions(fault, given, why)) {
        err << "vxsim: " << why << '\n';
        return 1;
    }
    // Depends on `given`, not on the value, so an error code the user did supply is not
    // overwritten.
    if (fault.kind == FaultKind::DeviceOpen && (given & kFaultError) == 0) fault.error = 5;  // access denied
    return withState(err, StateParts::WithoutEvents, [&](HostState& state, bool& changed) {
        // The number of controllers is known only once the state is loaded. A fault for any
        // controller skips this check.
        if (fault.controller != Fault::kAnyController &&
            static_cast<size_t>(fault.controller) >= state.controllers.size()) {
            err << "vxsim: there is no controller " << fault.controller << '\n';
            return false;
        }
        const uint32_t id = state.addFault(fault);
        // addFault reports with id 0 that it found no free id, and nothing is saved then.
        if (id == 0) {
            err << "vxsim: every fault id is in use\n";
            return false;
        }
        changed = true;
        out << "vxsim: fault " << id << " added\n";
        return true;
    });
}

int cmdFaultClear(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    uint64_t id = 0;
    // "fault clear" without an id clears every fault, just as "fault clear all" does.
    const bool all = args.size() == 2 || (args.size() == 3 && args[2] == "all");
    // The id is parsed only when exactly one was given, and it must fit the 32 bits of a fault id.
    if (!all && (args.size() != 3 || !parseUnsigned(args[2], UINT32_MAX, id))) {
        err << "vxsim: fault clear takes a fault id or all\n";
        return 1;
    }
    return withState(err, StateParts::WithoutEvents, [&](HostState& state, bool& changed) {
        if (all) {
            out << "vxsim: " << state.faults.size() << " fault(s) cleared\n";
            // Set before the list is emptied, so that clearing nothing does not count as a change.
            changed = !state.faults.empty();
            state.faults.clear();
            return true;
        }
        for (size_t i = 0; i < state.faults.size(); ++i) {
            if (state.faults[i].id == id) {
                // Returns right after the erase, so the loop never goes on over the shifted
                // elements.
                state.faults.erase(state.faults.begin() + static_cast<long>(i));
                changed = true;
                out << "vxsim: fault " << id << " cleared\n";
                return true;
            }
        }
        err << "vxsim: there is no fault " << id << '\n';
        return false;
    });
}

// The trace file of later runs: `on` creates it beside the state file,
// `off` removes that file, `show` prints the file in use, `clear` empties it.
int cmdTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Any argument count other than two leaves `what` empty, which ends in the message listing the
    // valid words; plain "trace" is such a case.
    const std::string what = args.size() == 2 ? args[1] : std::string();
    const std::string beside = SimTraceFile::besideStateFile();
    if (what == "on") {
        // Append mode creates the file if needed and keeps the lines of an existing trace.
        std::FILE* f = std::fopen(beside.c_str(), "a");
        if (f == nullptr) {
            err << "vxsim: cannot create " << beside << '\n';
            return 1;
        }
        std::fclose(f);
        // Prints the path in use, which may differ from the file just created when the environment
        // variable names another.
        out << "vxsim: tracing to " << SimTraceFile::path(true) << '\n';
        return 0;
    }
    if (what == "off") {
        // The result is ignored because a file that does not exist means that tracing there is off
        // already.
        std::remove(beside.c_str());
        // Asked again after the removal: the environment variable can still name a trace file, and
        // the user is told so.
        const std::string still = SimTraceFile::path(true);
        if (still.empty()) out << "vxsim: tracing off\n";
        else out << "vxsim: still tracing to " << still << " ($" << SimTraceFile::kTraceEnv << ")\n";
        return 0;
    }
    if (what != "show" && what != "clear") {
        err << "vxsim: trace takes on, off, show or clear\n";
        return 1;
    }
    // "show" and "clear" act on the file in use, not necessarily the one beside the state file.
    const std::string file = SimTraceFile::path(true);
    if (file.empty()) {
        err << "vxsim: no trace file: vxsim trace on, or set $" << SimTraceFile::kTraceEnv << '\n';
        return 1;
    }
    if (what == "clear") {
        // Opening for writing truncates the file to nothing. It stays in place, so tracing remains
        // on.
        std::FILE* f = std::fopen(file.c_str(), "w");
        if (f == nullptr) {
            err << "vxsim: cannot empty " << file << '\n';
            return 1;
        }
        std::fclose(f);
        return 0;
    }
    std::FILE* f = std::fopen(file.c_str(), "r");
    if (f == nullptr) return 0;  // nothing traced yet
    // Copied in blocks, so a long trace is never held in memory whole.
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.write(chunk, static_cast<std::streamsize>(n));
    std::fclose(f);
    return 0;
}

}  // namespace

// `args` starts with the command itself, without the program's name. The result is the exit
// status.
int runVxSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 1;
    }
    const std::string& cmd = args[0];
    if (cmd == "init") return cmdInit(args, out, err);
    if (cmd == "show") return cmdShow(args, out, err);
    if (cmd == "presets") return cmdPresets(args, out, err);
    if (cmd == "advance") return cmdAdvance(args, out, err);
    if (cmd == "clock") return cmdClock(args, out, err);
    if (cmd == "keys") return cmdKeys(args, out, err);
    if (cmd == "fields") return cmdFields(args, out, err);
    if (cmd == "set") return cmdSet(args, out, err);
    if (cmd == "add") return cmdAdd(args, out, err);
    if (cmd == "remove") return cmdRemove(args, out, err);
    if (cmd == "reboot") return cmdReboot(args, out, err);
    // "fault" needs its second word to be recognized; alone or with another word it falls through
    // to the unknown-command message with the usage text.
    if (cmd == "fault" && args.size() >= 2 && args[1] == "add") return cmdFaultAdd(args, out, err);
    if (cmd == "fault" && args.size() >= 2 && args[1] == "clear") return cmdFaultClear(args, out, err);
    if (cmd == "trace") return cmdTrace(args, out, err);
    // Help that was asked for is a result, so it goes to `out` with status 0, unlike the usage
    // printed after a mistake.
    if (cmd == "help" || cmd == "-h" || cmd == "--help") {
        out << kUsage;
        return 0;
    }
    err << "vxsim: unknown command '" << cmd << "'\n" << kUsage;
    return 1;
}

}  // namespace sim
