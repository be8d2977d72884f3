/*
 * Checks the text form of a simulated host's state: that it can be written and read back
 * unchanged, that damaged or wrong text is refused with a useful message, and that later changes
 * can be appended to it. Most tests build a HostState from a preset, edit it through the entity
 * kinds, pass it through format and parse, and compare the formatted texts, so a difference counts
 * when it shows in the file. Helpers derive good and bad values from the field declarations, so a
 * newly declared field is tested without new code here. The journal tests keep one SimStateImage
 * beside the growing text; its changes must be appended in the order they were produced.
 */
#include "sim/model/SimStateFile.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <functional>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateImage.h"
#include "support/TestSupport.h"

namespace {

using sim::Fault;
using sim::FaultKind;
using sim::HostState;
using sim::SimPresets;
using sim::SimStateFile;

// Builds a state out of values that are awkward to write: a text with blanks, '#' and '%', a byte
// with its high bit set, an added drive and two faults. Each call builds the same state anew,
// which lets a test compare a loaded file with a second call instead of keeping the first.
HostState sample() {
    HostState s;
    SimPresets::build("two-controllers", s);
    s.clockPinned = true;
    s.clockMs = 1767225600123;
    s.controllers[1].osName = "Win 2022 #1 9%";  // blanks, '#', '%'
    // Index 15 is the last of the 16 bytes, and 0xA5 is negative where char is signed. A writer
    // that forgets the unsigned conversion, or drops the last byte, therefore fails the
    // comparison.
    s.controllers[1].perfTuning[15] = static_cast<char>(0xA5);
    s.controllers[1].drives.push_back(sim::newEntity<sim::DriveModel>());
    Fault f;
    f.kind = FaultKind::FirmwareStatus;
    f.opcode = kDcmdCtrlSetProperties;
    f.status = 0x0C;
    f.controller = 1;
    f.remaining = 3;
    s.addFault(f);
    // The same Fault object is used again, so the second fault keeps the opcode and status of the
    // first and differs in kind, controller and count. Its controller and count are the two
    // special values, any controller and always, which the file must carry as well as plain
    // numbers.
    f.kind = FaultKind::SignatureUnchanged;
    f.controller = Fault::kAnyController;
    f.remaining = Fault::kAlways;
    s.addFault(f);
    return s;
}

TEST(SimStateFile, FormatThenParseGivesTheSameState) {
    const HostState s = sample();
    const std::string text = SimStateFile::format(s);
    HostState back;
    std::string error;
    ASSERT_TRUE(SimStateFile::parse(text, back, error)) << error;
    // Comparing the two texts covers all that the format writes, but would miss a field that
    // format itself leaves out. The checks after it therefore look at single members of the parsed
    // state.
    EXPECT_EQ(SimStateFile::format(back), text);
    EXPECT_EQ(back.controllers[1].osName, s.controllers[1].osName);
    EXPECT_EQ(back.controllers[1].perfTuning, s.controllers[1].perfTuning);
    ASSERT_EQ(back.faults.size(), 2u);
    EXPECT_EQ(back.faults[0].opcode, kDcmdCtrlSetProperties);
    EXPECT_EQ(back.faults[1].remaining, Fault::kAlways);
    // The two added faults took ids 1 and 2, so the next one is 3. The counter has to be in the
    // file, or a host read back could give an id out twice.
    EXPECT_EQ(back.nextFaultId, 3u);
    EXPECT_TRUE(back.clockPinned);
    EXPECT_EQ(back.clockMs, 1767225600123);
    // One record per line: a text with blanks stays on its line.
    EXPECT_EQ(text.find("Win 2022"), std::string::npos);
}

// A state file text from records: the header, the records, the end record.
std::string stateText(const std::vector<std::string>& records) {
    // The end record counts the header and the records before it, but not itself. Two records
    // therefore give "end 3", and none gives "end 1".
    std::string text = "vxsim-state 3\n";
    for (const std::string& r : records) text += r + "\n";
    return text + "end " + std::to_string(records.size() + 1) + "\n";
}

TEST(SimStateFile, BadFilesAreRejectedWithTheLine) {
    const std::string ctrl = "controller 0 path=x";
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", "empty state file"},
        {"hello 1\n", "line 1: not a vxsim state file"},
        {"vxsim-state 1\n", "line 1: state version 1 is not supported"},
        {stateText({"bogus 1"}), "line 2: unknown record 'bogus'"},
        {"vxsim-state 3\n# note\n\ncontroller 1 path=x\nend 2\n", "line 4: controllers must be numbered"},
        {stateText({"controller 0 pci.vendor=0x10000"}), "line 2: bad value '0x10000' of pci.vendor"},
        {stateText({"controller 0 pci.dev=32"}), "bad value '32' of pci.dev (0 to 31)"},
        {stateText({"controller 0 prop.rebuild-rate=101"}), "of prop.rebuild-rate (0 to 100)"},
        {stateText({"controller 0 colour=red"}), "line 2: controller has no field 'colour'"},
        {stateText({"drive 0 id=1"}), "line 2: no such controller"},
        {stateText({ctrl, "drive 0 id=1 state=sleepy"}), "bad value 'sleepy' of state (unconfigured-good,"},
        {stateText({ctrl, "drive 0 id=1", "drive 0 id=1"}), "two drives with id=1 on controller 0"},
        {stateText({ctrl, "vd 0 target=2 spans=1,x"}), "bad value '1,x' of spans"},
        {stateText({"controller 0 prop.perf-tuning=00"}), "of prop.perf-tuning (16 bytes in hex)"},
        {stateText({"fault 1 kind=melt count=1 controller=any error=0 opcode=0 status=0"}),
         "line 2: unknown fault kind"},
        {stateText({"fault 1 kind=call count=0 controller=any error=0 opcode=0 status=0"}),
         "line 2: bad fault count"},
        {"vxsim-state 3\npreset x\nend 3\n", "line 3: the end record does not count the 2 records"},
        {"vxsim-state 3\nend 1\npreset x\n", "line 3: a record after the end record"},
        {"vxsim-state 3\npreset x\n", "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HostState out;
        // A marker that the parser would overwrite if it filled the caller's state as it went. It
        // must survive a failure, so a caller may keep using the state it had.
        out.preset = "untouched";
        std::string error;
        EXPECT_FALSE(SimStateFile::parse(c.text, out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(out.preset, "untouched");
    }
}

// Every line boundary and a cut inside the last line: whatever is left of a
// good file is refused, never taken for a smaller host.
TEST(SimStateFile, AFileCutShortIsRefused) {
    HostState s;
    SimPresets::build("default", s);
    const std::string text = SimStateFile::format(s);
    // The first cut takes away just the final newline, the second also the last digit of the end
    // record's count. Both are refused, so a last line without its newline does not count as
    // complete even when its words are all there.
    std::vector<size_t> cuts = {text.size() - 1, text.size() - 2};
    // The bound leaves out the newline that ends the text, since a cut after it would be the whole
    // file. The loop relies on the text ending in a newline: the last find then stops at size - 1
    // and never returns npos, which would wrap to 0 when 1 is added.
    for (size_t at = text.find('\n'); at + 1 < text.size(); at = text.find('\n', at + 1))
        cuts.push_back(at + 1);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        HostState out;
        std::string error;
        EXPECT_FALSE(SimStateFile::parse(text.substr(0, cut), out, error));
        EXPECT_FALSE(error.empty());
    }
    // The uncut text must parse, or the refusals above would prove nothing about the cuts.
    HostState whole;
    std::string error;
    EXPECT_TRUE(SimStateFile::parse(text, whole, error)) << error;
}

TEST(SimStateFile, ErrorsQuoteOnlyAShortPrefixOfTheOffendingText) {
    // One mebibyte of a single letter, placed in turn as a record name, a field name and a value,
    // as each is quoted by a different message. The error must stay under 200 characters and show
    // "..." inside the closing quote, so that a reader can see the text was shortened.
    const std::string huge(1 << 20, 'z');
    const std::string texts[] = {
        stateText({huge}),
        stateText({"controller 0 " + huge + "=1"}),
        stateText({"controller 0 product=" + huge}),
    };
    for (const std::string& text : texts) {
        HostState out;
        std::string error;
        EXPECT_FALSE(SimStateFile::parse(text, out, error));
        EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
        EXPECT_NE(error.find("zzz...'"), std::string::npos) << error.substr(0, 200);
    }
}

// A value of each field that is not its default and lies at an end of its
// declared range, as the declaration writes it.
std::string otherValue(const sim::FieldSpec& f) {
    using sim::FieldType;
    // The result must be spelled exactly as show prints it, because the round trip test compares
    // the two as text. An example for UInt: with a range of 0 to 100, a default of 30 gives "100",
    // and a default of 100 gives "0".
    switch (f.type) {
        case FieldType::UInt: return std::to_string(f.max == std::stoull(f.defaultValue) ? f.min : f.max);
        case FieldType::Int: return std::to_string(f.min);
        case FieldType::Hex: {
            char buf[24];
            // Prefix, up to 16 digits and the terminating null need 19 bytes, so the largest
            // 64-bit value fits the buffer.
            std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(f.max));
            return buf;
        }
        case FieldType::Bool: return std::string(f.defaultValue) == "on" ? "off" : "on";
        // The value is exactly f.max characters long: a limit of 16 gives 13 times 'x' and then
        // "%# ". Those three characters, the last a blank at the very end, must be escaped in the
        // file to come back. A limit below 3 gives an empty text.
        case FieldType::Text: return std::string(f.max > 3 ? f.max - 3 : 0, 'x') + (f.max >= 3 ? "%# " : "");
        case FieldType::Bytes: {
            // f.max counts bytes, and each byte is two hex digits, so a field of 16 bytes gets 32
            // digits.
            std::string out;
            for (uint64_t i = 0; i < f.max; ++i) out += "a5";
            return out;
        }
        case FieldType::Enum: {
            // The names end with a null pointer, and the scan looks one ahead of `last`, so the
            // list must hold at least one name. The last name is taken unless it is the default;
            // then the first is.
            size_t last = 0;
            while (f.names[last + 1] != nullptr) ++last;
            return std::string(f.defaultValue) == f.names[last] ? f.names[0] : f.names[last];
        }
        // Largest first, and for a range that starts at 0 the 0 comes twice: 0 to 100 gives
        // "100,0,0". A list that is sorted or stripped of duplicates on the way would not match.
        case FieldType::List: return std::to_string(f.max) + ",0," + std::to_string(f.min);
    }
    // Reached only for a type that the switch does not name.
    return "";
}

// Values outside each field's declared range or type.
std::vector<std::string> refusedValues(const sim::FieldSpec& f) {
    using sim::FieldType;
    // Bad values are derived from the declared limits, one step outside them, together with texts
    // of the wrong form. For Text the length alone is tested, since no character is refused here.
    switch (f.type) {
        case FieldType::UInt:
        case FieldType::Hex: {
            // The last entry has 23 digits, more than the 20 of the largest 64-bit number, so it
            // must be caught as too large and not wrap into the range.
            std::vector<std::string> out = {"", "-1", "ten", "99999999999999999999999"};
            // At the largest 64-bit value, max + 1 would wrap to 0, which may well be allowed. The
            // next line guards min - 1 against wrapping in the same way.
            if (f.max < UINT64_MAX) out.push_back(std::to_string(f.max + 1));
            if (f.min > 0) out.push_back(std::to_string(f.min - 1));
            return out;
        }
        case FieldType::Int: return {"", "x", std::to_string(f.min - 1), std::to_string(f.max + 1)};
        case FieldType::Bool: return {"", "maybe", "2"};
        case FieldType::Text: return {std::string(f.max + 1, 'x')};
        // For 16 bytes these are nothing, 31 digits and 32 letters that are not hex digits: empty,
        // one digit short, and the right length with the wrong characters.
        case FieldType::Bytes: return {"", std::string(2 * f.max - 1, 'a'), std::string(2 * f.max, 'g')};
        // The "0" makes sure that an enum is given by name and that its number is not taken
        // instead.
        case FieldType::Enum: return {"", "bogus", "0"};
        case FieldType::List: return {"", ",", "1,", std::to_string(f.max + 1), "x"};
    }
    return {};
}

// A host with one entity of every kind, each named by its REF.
HostState everyKind(std::map<std::string, std::string>& refs) {
    // The checks here are EXPECT and not ASSERT, because a fatal assertion can stand only in a
    // function that returns void. After a failure the function goes on, so the first failure
    // reported is the one to look at.
    HostState s;
    SimPresets::build("default", s);
    std::string added, error;
    EXPECT_TRUE(sim::SimEntityKinds::find("event")->add(s, "", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("snapshot")->add(s, "", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("view")->add(s, "", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("controller")->set(s, "0", {"version.firmware=9.9"}, false, error));
    // Entities that nothing names, so that their keys may change, and the
    // largest drive and array ids, which the lists of the others may name.
    EXPECT_TRUE(sim::SimEntityKinds::find("enclosure")->add(s, "0/0", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("drive")->add(s, "0/65534", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("array")->add(s, "0/65534", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("hostcache")->add(s, "", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("hostdev")->add(s, "", {}, added, error)) << error;
    EXPECT_TRUE(sim::SimEntityKinds::find("lib-controller")->add(s, "7", {}, added, error)) << error;
    // There must be one entry for each kind that SimEntityKinds::all returns; the round trip test
    // stops at a kind without one. A reference without a slash means controller 0 for the kinds
    // that belong to a controller: the array added as "0/65534" is named "65534" here.
    refs = {{"controller", "0"},     {"battery", "0"},   {"connector", "1"}, {"enclosure", "0"},
            {"drive", "0/65534"},    {"array", "65534"}, {"vd", "0/1"},      {"spare", "7"},
            {"event", "0"},          {"pending", "1"},   {"hostcache", "0"}, {"hostdev", "0"},
            {"lib-controller", "7"}, {"snapshot", "0"},  {"view", "64"}};
    return s;
}

// The text `vxsim show` gives one entity: "  NAME: VALUE" lines.
std::string shownField(const sim::EntityKind& kind, const HostState& s, const std::string& ref,
                       const std::string& field) {
    std::ostringstream out;
    // Prints all entities of the kind and cuts one value out of the text. On failure it returns a
    // note in brackets, which equals no expected value and shows up in the message of the failed
    // comparison.
    kind.show(s, out);
    const std::string text = out.str();
    // These kinds are headed by the bare reference; the others are headed by controller and key.
    // So battery "0" is looked up as "battery 0/0", while hostdev "0" stays "hostdev 0". A new
    // kind without a controller in its reference has to be added to this set.
    static const std::set<std::string> kHostWide = {"controller", "pending", "hostcache", "hostdev",
                                                    "lib-controller"};
    std::string canonical =
        ref.find('/') == std::string::npos && kHostWide.count(kind.name()) == 0 ? "0/" + ref : ref;
    // The newline after the reference makes it match whole: without it "drive 0/6" would also be
    // found at the start of "drive 0/65534".
    const size_t entity = text.find(std::string(kind.name()) + " " + canonical + "\n");
    if (entity == std::string::npos) return "(entity not shown)";
    // The line start and the colon enclose the name, so "link-speed" does not match the line of
    // "link-speed.1". The newline that ends the heading serves as the line start of the first
    // field.
    const size_t at = text.find("\n  " + field + ": ", entity);
    if (at == std::string::npos) return "(field not shown)";
    // The 5 is the newline, two blanks, the colon and the blank after it. For the field "slot" the
    // value starts 9 characters after `at`.
    const size_t start = at + 5 + field.size();
    return text.substr(start, text.find('\n', start) - start);
}

// Sets one field at a time, writes and reads the host, and checks what show prints. Comparing with
// show, and not just with a second format, also catches a field that is stored under another's
// name.
TEST(SimStateFile, EveryDeclaredFieldRoundTripsThroughSetFileAndShow) {
    std::map<std::string, std::string> refs;
    const HostState base = everyKind(refs);
    for (const sim::EntityKind* kind : sim::SimEntityKinds::all()) {
        ASSERT_EQ(refs.count(kind->name()), 1u) << kind->name() << " has no entity in the fixture";
        for (const sim::FieldSpec& f : kind->fields()) {
            const std::string value = otherValue(f);
            SCOPED_TRACE(std::string(kind->name()) + " " + f.name + "=" + value);
            // Each field starts from a fresh copy, so that a value set for one field cannot make
            // the next one invalid or hide its loss.
            HostState s = base;
            std::string error;
            ASSERT_TRUE(kind->set(s, refs[kind->name()], {std::string(f.name) + "=" + value}, true, error))
                << error;
            // The key field moves the entity: it is found under its new key.
            std::string ref = refs[kind->name()];
            // These two kinds are found by their position in the list, so a change of their first
            // field does not change the reference.
            const bool byIndex =
                kind->name() == std::string("controller") || kind->name() == std::string("hostcache");
            if (f.name == kind->fields()[0].name && !byIndex) {
                // Just the part after the slash is the key. With a new value V, drive "0/65534"
                // becomes "0/V", and a reference without a slash, such as "7", becomes V.
                const size_t slash = ref.find('/');
                ref = (slash == std::string::npos ? "" : ref.substr(0, slash + 1)) + value;
            }
            HostState back;
            ASSERT_TRUE(SimStateFile::parse(SimStateFile::format(s), back, error)) << error;
            EXPECT_EQ(SimStateFile::format(back), SimStateFile::format(s));
            EXPECT_EQ(shownField(*kind, back, ref, f.name), value);
        }
    }
}

// Tries each refused value through set and through add, then wrong field names and wrong
// references. The host is compared once at the end, which is enough because a change by one of the
// refused calls would still be there.
TEST(SimStateFile, RefusedValuesAndNamesChangeNothing) {
    std::map<std::string, std::string> refs;
    HostState s = everyKind(refs);
    const std::string before = SimStateFile::format(s);
    for (const sim::EntityKind* kind : sim::SimEntityKinds::all()) {
        const std::string ref = refs[kind->name()];
        const sim::FieldSpec last = kind->fields().back();
        // The good change is put first in the list, so code that applies changes one by one would
        // have made it before it met the bad one. All the changes of a call must be checked before
        // the first is applied.
        const std::string good = std::string(last.name) + "=" + otherValue(last);
        for (const sim::FieldSpec& f : kind->fields()) {
            for (const std::string& value : refusedValues(f)) {
                SCOPED_TRACE(std::string(kind->name()) + " " + f.name + "=" + value);
                std::string error;
                // A good change beside the bad one is not made either.
                EXPECT_FALSE(kind->set(s, ref, {good, std::string(f.name) + "=" + value}, true, error));
                EXPECT_NE(error.find(f.name), std::string::npos) << error;
                std::string added;
                EXPECT_FALSE(kind->add(s, "", {std::string(f.name) + "=" + value}, added, error));
            }
        }
        std::string error, added;
        EXPECT_FALSE(kind->set(s, ref, {"colour=red"}, true, error));
        EXPECT_NE(error.find("has no field 'colour'"), std::string::npos) << error;
        // The second field is used so that the reference, and not a change of key, is what is
        // wrong. Each kind must therefore declare at least two fields.
        EXPECT_FALSE(kind->set(s, "9/99", {std::string(kind->fields()[1].name) + "=1"}, true, error));
        EXPECT_FALSE(kind->remove(s, "4242", error));
        EXPECT_NE(error.find("there is no"), std::string::npos) << error;
    }
    EXPECT_EQ(SimStateFile::format(s), before);
}

// A record may name its fields in any order, each once; a name that begins
// or extends another's names only itself.
// A virtual drive of an older file still names the snapshot fields it no
// longer has: the file reads, and writes back without them.
TEST(SimStateFile, RetiredSnapshotFieldsOfOlderFilesArePassedOver) {
    HostState back;
    std::string error;
    ASSERT_TRUE(SimStateFile::parse(stateText({"controller 0 path=x",
                                               "vd 0 target=3 snapshots=on snapshot.times=100,200 "
                                               "snapshot.name=nightly view.times=- view.name=morning"}),
                                    back, error))
        << error;
    ASSERT_EQ(back.controllers.at(0).virtualDrives.size(), 1u);
    // The flag beside the retired fields is still read: passing them over must not drop the rest
    // of the record.
    EXPECT_TRUE(back.controllers[0].virtualDrives[0].snapshots);
    EXPECT_EQ(SimStateFile::format(back).find("snapshot.times"), std::string::npos);
    // The allowance is tied to the kind of record. The same name on a drive is an unknown field
    // and fails the whole file.
    EXPECT_FALSE(
        SimStateFile::parse(stateText({"controller 0 path=x", "drive 0 id=1 snapshot.times=1"}), back, error))
        << "only a virtual drive had them";
}

// Puts "link-speed.1" before "link-speed" and the id last, then checks through show that each
// value reached its own field. The refused records that follow include names that are nearly
// right.
TEST(SimStateFile, ARecordNamesEachFieldOnceInAnyOrder) {
    const std::string ctrl = "controller 0 path=x";
    HostState back;
    std::string error;
    ASSERT_TRUE(SimStateFile::parse(stateText({ctrl,
                                               "drive 0 link-speed.1=3g sas-address.1=0x2 slot=4 "
                                               "sas-address=0x1 link-speed=12g id=9"}),
                                    back, error))
        << error;
    const sim::EntityKind& drive = *sim::SimEntityKinds::find("drive");
    const std::pair<const char*, const char*> fields[] = {
        {"id", "9"},
        {"slot", "4"},
        {"link-speed", "12g"},
        {"link-speed.1", "3g"},
        {"sas-address", "0x1"},
        {"sas-address.1", "0x2"},
    };
    for (const auto& [field, value] : fields) EXPECT_EQ(shownField(drive, back, "9", field), value) << field;

    struct Case {
        std::string record;
        std::string expected;
    };
    const Case cases[] = {
        {"drive 0 id=1 link-speed=6g link-speed=3g", "line 3: empty or repeated key"},
        {"drive 0 slot=2 id=1 link-speed=6g slot=2", "line 3: empty or repeated key"},
        {"drive 0 id=1 =6g", "line 3: empty or repeated key"},
        {"drive 0 id=1 link=6g", "line 3: drive has no field 'link'"},
        {"drive 0 id=1 link-speed.12=6g", "line 3: drive has no field 'link-speed.12'"},
        {"drive 0 id=1 slot=2 3", "line 3: positional value after key=value"},
        {"fault 1 kind=call count=1 count=2 controller=any error=0 opcode=0 status=0",
         "line 3: empty or repeated key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        HostState out;
        EXPECT_FALSE(SimStateFile::parse(stateText({ctrl, c.record}), out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// A record as the file writes it is read in one walk; spaced, ordered or
// escaped otherwise, it reads word by word into the same entity.
TEST(SimStateFile, ARecordReadsTheSameHoweverItIsSpaced) {
    const std::string ctrl = "controller 0 path=x";
    // In "serial=S=1" the first '=' ends the name and the second belongs to the value. "%20" is
    // the blank inside "A B", which cannot stand as it is because blanks separate the fields.
    const std::string written = "drive 0 id=1 slot=2 state=offline serial=S=1 product=A%20B link-speed=3g";
    std::string error;
    HostState expected;
    ASSERT_TRUE(SimStateFile::parse(stateText({ctrl, written}), expected, error)) << error;
    // The variants cover a tab, a doubled, a trailing and a leading blank, a vertical tab,
    // reversed fields and needless escapes. In the last, %31 is '1', %6c is 'l' and %3d is '=', so
    // it says the same as the record above.
    const std::string variants[] = {
        "drive\t0 id=1 slot=2 state=offline serial=S=1 product=A%20B link-speed=3g",
        "drive 0  id=1 slot=2 state=offline serial=S=1 product=A%20B link-speed=3g",
        "drive 0 id=1 slot=2 state=offline serial=S=1 product=A%20B link-speed=3g ",
        " drive 0 id=1 slot=2 state=offline serial=S=1 product=A%20B link-speed=3g",
        "drive 0 id=1 slot=2\tstate=offline serial=S=1 product=A%20B\vlink-speed=3g",
        "drive 0 link-speed=3g product=A%20B serial=S=1 state=offline slot=2 id=1",
        "drive 0 id=%31 slot=2 state=off%6cine serial=S%3d1 product=A%20B link-speed=3g",
    };
    for (const std::string& line : variants) {
        SCOPED_TRACE(line);
        HostState back;
        ASSERT_TRUE(SimStateFile::parse(stateText({ctrl, line}), back, error)) << error;
        EXPECT_EQ(SimStateFile::format(back), SimStateFile::format(expected));
    }
}

// Runs each declared default through the parser for its type, so a default outside its own range
// is found here and not when a record omits the field. Just success is checked; the parsed values
// are thrown away.
TEST(SimStateFile, DefaultsOfEveryDeclarationAreValid) {
    for (const sim::EntityKind* kind : sim::SimEntityKinds::all()) {
        for (const sim::FieldSpec& f : kind->fields()) {
            SCOPED_TRACE(std::string(kind->name()) + " " + f.name);
            std::vector<uint32_t> list;
            std::string text, why;
            uint64_t u = 0;
            int64_t i = 0;
            bool b = false;
            using sim::FieldType;
            namespace ft = sim::fieldtext;
            // The last branch takes UInt, Hex and Enum together, so an enum's default name is read
            // as an unsigned number by parseUnsigned.
            const bool ok = f.type == FieldType::Text || f.type == FieldType::Bytes
                                ? ft::parseText(f, f.defaultValue, text, why)
                            : f.type == FieldType::List ? ft::parseList(f, f.defaultValue, list, why)
                            : f.type == FieldType::Bool ? ft::parseBool(f, f.defaultValue, b, why)
                            : f.type == FieldType::Int  ? ft::parseSigned(f, f.defaultValue, i, why)
                                                        : ft::parseUnsigned(f, f.defaultValue, u, why);
            EXPECT_TRUE(ok) << why;
        }
    }
}

TEST(SimStateFile, PresetsLoadWithTheirEntities) {
    struct Expected {
        const char* preset;
        size_t controllers, enclosures, drives, vds, spares;
    };
    // The numbers follow the order of the struct: controllers, enclosures, drives, virtual drives,
    // spares. They must be changed along with the presets.
    const Expected cases[] = {
        {"none", 0, 0, 0, 0, 0},    {"default", 1, 1, 8, 2, 1},   {"two-controllers", 2, 0, 0, 0, 0},
        {"library", 1, 1, 8, 2, 1}, {"large", 2, 10, 240, 64, 4}, {"levels", 1, 2, 44, 11, 2},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.preset);
        HostState built, back;
        ASSERT_TRUE(SimPresets::build(e.preset, built));
        std::string error;
        ASSERT_TRUE(SimStateFile::parse(SimStateFile::format(built), back, error)) << error;
        // Counts in `back`, the host that went through the file, so an entity lost in writing or
        // reading fails here as well as one the preset does not build.
        auto count = [&](const char* kind) { return sim::SimEntityKinds::find(kind)->count(back); };
        EXPECT_EQ(count("controller"), e.controllers);
        EXPECT_EQ(count("enclosure"), e.enclosures);
        EXPECT_EQ(count("drive"), e.drives);
        EXPECT_EQ(count("vd"), e.vds);
        EXPECT_EQ(count("spare"), e.spares);
    }
    HostState d;
    SimPresets::build("default", d);
    const sim::ControllerModel& c = d.controllers[0];
    // The set keeps each pair of interface and media once. Two interfaces times two media make 4,
    // so the default preset must have at least one drive of each combination.
    std::set<std::pair<uint8_t, uint8_t>> kinds;
    for (const sim::DriveModel& drive : c.drives) kinds.insert({drive.interface, drive.media});
    EXPECT_EQ(kinds.size(), 4u) << "SAS and SATA, hard disk and SSD";
    EXPECT_EQ(c.virtualDrives[0].level, static_cast<uint8_t>(sim::RaidLevel::Raid1));
    EXPECT_EQ(c.virtualDrives[1].level, static_cast<uint8_t>(sim::RaidLevel::Raid5));
    EXPECT_EQ(c.spares[0].type, static_cast<uint8_t>(sim::SpareType::Global));
}

class SimStateFileOnDisk : public vxtest::TempDirTest {};

TEST_F(SimStateFileOnDisk, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    const std::string path = dir_.file("host.state");
    // The file exists beforehand with text that is no state, so the later load succeeds only if
    // save has replaced it.
    vxtest::writeFile(path, "old contents\n");
    std::string error;
    {
        // The lock is taken before the save and ends with this block, so it is no longer held when
        // the file is loaded below.
        sim::StateFileLock lock(path);
        ASSERT_TRUE(lock.held()) << lock.error();
        ASSERT_TRUE(SimStateFile::save(path, sample(), error)) << error;
    }
    HostState back;
    // Starts as true so that load has to clear it; otherwise the check below could pass without
    // load having set it.
    bool missing = true;
    ASSERT_TRUE(SimStateFile::load(path, back, missing, error)) << error;
    EXPECT_FALSE(missing);
    EXPECT_EQ(SimStateFile::format(back), SimStateFile::format(sample()));

    DIR* d = opendir(dir_.path().c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d)) EXPECT_EQ(std::string(e->d_name).find(".tmp"), std::string::npos);
    // The loop uses EXPECT, which does not leave the test, so the directory is closed even when a
    // leftover file is found.
    closedir(d);

    // Both an absent and a bad file make load return false. The `missing` flag is what tells them
    // apart, so a caller must look at it before treating the error as damage.
    EXPECT_FALSE(SimStateFile::load(dir_.file("absent.state"), back, missing, error));
    EXPECT_TRUE(missing);
    // A save that cannot write leaves the old file as it was.
    EXPECT_FALSE(SimStateFile::save(dir_.file("no/such/dir/x.state"), sample(), error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos);
}

}  // namespace

namespace journal {

using sim::SimStateImage;

// The default host with a few events, so that every kind of section is there.
HostState withEvents() {
    HostState s;
    SimPresets::build("default", s);
    std::string added, error;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sim::SimEntityKinds::find("event")->add(s, "", {}, added, error));
    return s;
}

// The change that turns `image` (holding `before`) into `after`.
std::string changeOf(SimStateImage& image, const HostState& after) {
    // The callers use one image for several calls, and each change is measured from the state
    // given in the call before. A change that is produced but not appended would leave the text
    // behind the image, and later changes would then apply to the wrong records.
    std::string change, error;
    EXPECT_TRUE(image.change(after, true, change, error)) << error;
    return change;
}

size_t linesOf(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A change costs the records it changes, and the snapshot with its changes
// reads back as the changed state.
TEST(SimStateFileJournal, AChangeIsTheRecordsItChanges) {
    // Returns an edit to be run later. The pointers are copied into it, which is enough because
    // the arguments are string literals and outlive the test.
    auto set = [](const char* kind, const char* ref, const char* field) {
        return [=](HostState& s) {
            std::string why;
            EXPECT_TRUE(sim::SimEntityKinds::find(kind)->set(s, ref, {field}, true, why)) << why;
        };
    };
    auto add = [](const char* kind) {
        return [=](HostState& s) {
            std::string added, why;
            EXPECT_TRUE(sim::SimEntityKinds::find(kind)->add(s, "", {}, added, why)) << why;
        };
    };
    struct Edit {
        const char* what;
        std::function<void(HostState&)> apply;
        size_t lines;  // of the change, its commit record included
    };
    // Each run of neighbouring records costs a replace line and its new records, and the whole
    // change costs one commit line. One drive is 1 + 1 + 1 = 3, two drives apart are 2 + 2 + 1 =
    // 5, and a removal has no new records, so 1 + 1 = 2. The added fault also moves the next id, a
    // second kind of record, hence 5. Dropping the oldest event and logging one is a run without
    // records and a run with one: 1 + 2 + 1 = 4. An edit that changes nothing writes nothing, not
    // even a commit.
    const Edit edits[] = {
        {"nothing", [](HostState&) {}, 0},
        {"one drive", set("drive", "5", "state=offline"), 3},
        {"two drives apart",
         [&](HostState& s) { set("drive", "0", "state=failed")(s), set("drive", "7", "temperature=40")(s); },
         5},
        {"a new drive", add("drive"), 3},
        {"a new event", add("event"), 3},
        {"the first virtual drive removed",
         [](HostState& s) { s.controllers[0].virtualDrives.erase(s.controllers[0].virtualDrives.begin()); },
         2},
        {"the clock", [](HostState& s) { s.clockMs += 1500; }, 3},
        {"a fault and the next id", [](HostState& s) { s.addFault(Fault()); }, 5},
        {"the oldest event dropped as one is logged",
         [&](HostState& s) {
             s.controllers[0].events.erase(s.controllers[0].events.begin());
             add("event")(s);
         },
         4},
        {"every event removed", [](HostState& s) { s.controllers[0].events.clear(); }, 2},
    };
    HostState state = withEvents();
    const std::string snapshot = SimStateFile::format(state);
    std::string text = snapshot, error;
    SimStateImage image;
    ASSERT_TRUE(image.load(snapshot, error)) << error;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.apply(state);
        const std::string change = changeOf(image, state);
        EXPECT_EQ(linesOf(change), e.lines) << change;
        // The edits pile up: neither the state nor the text is reset between cases, so each parse
        // replays the snapshot and all the changes so far, in order. The order of the table
        // therefore matters.
        text += change;
        HostState back;
        ASSERT_TRUE(SimStateFile::parse(text, back, error)) << error;
        EXPECT_EQ(SimStateFile::format(back), SimStateFile::format(state));
    }
    // A change of one drive names that drive alone.
    HostState one = withEvents();
    SimStateImage fresh;
    ASSERT_TRUE(fresh.load(SimStateFile::format(one), error)) << error;
    set("drive", "5", "state=offline")(one);
    const std::string change = changeOf(fresh, one);
    // rfind with position 0 can match only at the start, so this tests a prefix. The line says
    // that, starting at drive record 5, one record is replaced by those that follow.
    EXPECT_EQ(change.rfind("replace drive 5 1\ndrive 0 id=5 ", 0), 0u) << change;
    EXPECT_NE(change.find(" state=offline "), std::string::npos) << change;
    // "commit 2" and its newline are 9 characters. The 2 counts the replace line and the drive
    // record, but not the commit itself.
    EXPECT_EQ(change.substr(change.size() - 9), "commit 2\n");
}

// Whatever a call does to a list of records, the change it makes reads back
// as the list it left: records changed, added and removed anywhere at once.
TEST(SimStateFileJournal, AnyEditOfAListReadsBackAsItWasLeft) {
    HostState state = withEvents();
    std::string error, text = SimStateFile::format(state);
    SimStateImage image;
    ASSERT_TRUE(image.load(text, error)) << error;
    // The seed is fixed and the standard defines the numbers this generator yields, so a failing
    // round fails again at the same place.
    std::mt19937 random(7);
    uint32_t nextSeq = 100;
    for (int round = 0; round < 200; ++round) {
        std::vector<sim::EventModel>& events = state.controllers[0].events;
        // The remainder is 0 to 3 and the loop runs down through 0, which makes one to four edits
        // before the change is taken. Several edits in one change are the point: they can overlap,
        // touch or cancel each other.
        for (int edit = static_cast<int>(random() % 4); edit >= 0; --edit) {
            // The position may equal the size, which for an insertion means the end of the list.
            // Erasing and changing need an existing record, so they do nothing at that position,
            // nor on an empty list.
            const size_t at = events.empty() ? 0 : random() % (events.size() + 1);
            switch (random() % 3) {
                case 0:
                    if (at < events.size()) events.erase(events.begin() + static_cast<long>(at));
                    break;
                case 1: {
                    sim::EventModel e = sim::newEntity<sim::EventModel>();
                    e.sequence = nextSeq++;
                    events.insert(events.begin() + static_cast<long>(at), e);
                    break;
                }
                default:
                    if (at < events.size()) events[at].code = static_cast<uint16_t>(random());
            }
        }
        SCOPED_TRACE(round);
        text += changeOf(image, state);
        HostState back;
        // Stops at the first failure, because the later rounds append to the same text and would
        // fail for the same reason.
        ASSERT_TRUE(SimStateFile::parse(text, back, error)) << error;
        ASSERT_EQ(SimStateFile::format(back), SimStateFile::format(state));
    }
}

// A run that dies while it appends leaves a change without its commit: that
// change was never acknowledged and is left out, wherever it was cut.
TEST(SimStateFileJournal, AChangeCutShortIsLeftOut) {
    HostState s0 = withEvents();
    const std::string snapshot = SimStateFile::format(s0);
    SimStateImage image;
    std::string error, added;
    ASSERT_TRUE(image.load(snapshot, error)) << error;
    HostState s1 = s0;
    ASSERT_TRUE(sim::SimEntityKinds::find("drive")->set(s1, "5", {"state=offline"}, true, error)) << error;
    const std::string first = changeOf(image, s1);
    HostState s2 = s1;
    ASSERT_TRUE(sim::SimEntityKinds::find("event")->add(s2, "", {}, added, error)) << error;
    s2.addFault(Fault());
    // This change touches events as well as faults, so it holds more than one replace. A cut
    // between them must not let the first part through: a change applies whole or not at all.
    const std::string second = changeOf(image, s2);
    const std::string text = snapshot + first + second;
    // Cuts at each byte, from the bare snapshot to the full text. The state may move on only when
    // the last byte of a commit line, its newline, is there: one byte short of the end of `first`
    // still gives s0.
    for (size_t cut = snapshot.size(); cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        const HostState& expected = cut < snapshot.size() + first.size() ? s0 : cut < text.size() ? s1 : s2;
        HostState back;
        ASSERT_TRUE(SimStateFile::parse(text.substr(0, cut), back, error)) << error;
        EXPECT_EQ(SimStateFile::format(back), SimStateFile::format(expected));
        SimStateImage cutImage;
        ASSERT_TRUE(cutImage.load(text.substr(0, cut), error));
        // At these three lengths the text ends with the snapshot or with a whole change. Elsewhere
        // load still succeeds, but reports the torn end, so that the next write does not put a
        // change behind half a record.
        const bool atBoundary =
            cut == snapshot.size() || cut == snapshot.size() + first.size() || cut == text.size();
        EXPECT_EQ(cutImage.torn(), !atBoundary);
        // A file that ends in a torn change is written anew, not appended to.
        EXPECT_EQ(cutImage.needsSnapshot(), !atBoundary);
    }
}

// The counterpart of the torn change: an unfinished last change is left out, but a mistake in a
// change that has its commit, or in a block of records, refuses the whole file.
TEST(SimStateFileJournal, AnythingElseWrongInTheChangesIsRefused) {
    HostState s;
    SimPresets::build("default", s);
    const std::string snapshot = SimStateFile::format(s);
    const std::string drive0 = "drive 0 id=0 enclosure=252";
    const std::string controller = "vxsim-state 4\ncontroller 0 path=x\n";
    struct Case {
        std::string text;
        std::string expected;
    };
    // A block record gives a kind, a number of records and their length in bytes. "event 0 seq=1"
    // is 13 characters and a newline, so one such event is 14 bytes and two are 28; with the
    // comment line "# c" it is 14 + 4 = 18. The end record counts the block line and the records
    // inside, hence "end 4" for header, controller, block and one event. Changes may follow the
    // end record in version 4, but not in version 3.
    const Case cases[] = {
        {snapshot + "replace drive 8 1\ncommit 1\n", "replace reaches past the 8 drive records"},
        {snapshot + "replace drive 0 1\n" + drive0 + "\ncommit 1\n",
         "the commit record does not count the 2 records of its change"},
        {snapshot + "replace drive 0 1\nvd 0 target=9\ncommit 2\n",
         "a 'vd' record in a change of drive records"},
        {snapshot + "replace drive 0 1\n" + drive0 + " state=sleepy\ncommit 2\n",
         "bad value 'sleepy' of state"},
        {snapshot + "replace drive 0 1\n" + drive0 + "\ndrive 0 id=0\ncommit 3\n", "two drives with id=0"},
        {snapshot + "replace colour 0 1\ncommit 1\n", "replace takes a kind of record"},
        {snapshot + "commit 0\n", "a commit record outside a change"},
        {snapshot + "preset x\n", "a record after the end record that begins no change"},
        {snapshot + "zz", "the file ends inside a record that begins no change"},
        {"vxsim-state 3\nend 1\nreplace drive 0 0\ncommit 1\n", "line 3: a record after the end record"},
        {"vxsim-state " + std::to_string(SimStateFile::kVersion + 1) + "\nend 1\n",
         "state version " + std::to_string(SimStateFile::kVersion + 1) + " is not supported"},
        {controller + "block event 1 13\nevent 0 seq=1\nend 4\n",
         "line 4: the block of event records is not as long as its block record says"},
        {controller + "block event 2 28\nevent 0 seq=1\nend 4\n", "line 5: a 'end' record inside the block"},
        {controller + "block event 1 14\nevent 0 seq=1\nend 3\n", "the end record does not count"},
        {controller + "block drive 1 14\nend 3\n", "block takes a kind of record read when needed"},
        {controller + "block event 1 14\nevent 0 seq=1\nevent 0 seq=2\nend 5\n",
         "line 5: a 'event' record outside its block"},
        {controller + "block event 1 14\nevent 0 seq=1", "the file was cut"},
        {controller + "block event 1 18\n# c\nevent 0 seq=1\nend 4\n",
         "line 4: a '#' record inside the block"},
        // An index that does not add up to its block, or names no run.
        {controller + "block event 1 14 0:1:14:13\nevent 0 seq=1\nend 4\n", "an index of them by controller"},
        {controller + "block event 1 14 0:2:14:13:13\nevent 0 seq=1\nend 4\n", "an index of them"},
        {controller + "block event 1 14 0:1:13:13:13\nevent 0 seq=1\nend 4\n", "an index of them"},
        {controller + "block event 1 14 0:1:14:14:13\nevent 0 seq=1\nend 4\n", "an index of them"},
        {controller + "block event 2 28 1:1:14:13:13 0:1:14:13:13\nevent 0 seq=1\nevent 1 seq=1\nend 5\n",
         "an index of them"},
    };
    for (const Case& c : cases) {
        // The snapshot in front is long and the same in many cases, so just the last 120
        // characters are shown, where the cases differ.
        SCOPED_TRACE(c.text.substr(c.text.size() > 120 ? c.text.size() - 120 : 0));
        HostState out;
        // Many of these texts begin with a complete, valid snapshot. The marker shows that not
        // even that part reaches the caller when something after it is refused.
        out.preset = "untouched";
        std::string error;
        EXPECT_FALSE(SimStateFile::parse(c.text, out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(out.preset, "untouched");
    }
    HostState out;
    std::string error;
    // The same block with the right length, first without an index and then with one, must be
    // read. This shows that the cases above fail for their wrong numbers and not for having a
    // block or an index.
    EXPECT_TRUE(SimStateFile::parse(controller + "block event 1 14\nevent 0 seq=1\nend 4\n", out, error))
        << error;
    EXPECT_TRUE(
        SimStateFile::parse(controller + "block event 1 14 0:1:14:13:13\nevent 0 seq=1\nend 4\n", out, error))
        << error;
    // A file of the first version with changes still reads with them.
    EXPECT_TRUE(SimStateFile::parse(
        "vxsim-state 4\npreset a\nend 2\nreplace preset 0 1\npreset b\ncommit 2\n", out, error))
        << error;
    EXPECT_EQ(out.preset, "b");
}

}  // namespace journal
