// The event log command as runs of the tool on the simulated host: the text
// of an event record for every argument type and time stamp, the walks over
// the log in batches, from a mark and newest first, the class words as a
// yes/no answer, the event file written whole and appended to by later
// adapters, the consistency-check inconsistencies, and firmware replies
// that would otherwise make the walks overrun or never end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimEntityKinds.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using sim::EventArgType;
using sim::EventClass;
using sim::EventModel;

// The text every record of the table below starts with: sequence number,
// the time of a time stamp of 0, code 0x71 of class info on drives.
std::string recordHead(uint32_t seq, const std::string& description = "d") {
    // The fixed text takes 21 characters with the number padded to eight hex digits, so 64 bytes
    // hold any 32-bit sequence number.
    char text[64];
    std::snprintf(text, sizeof text, "\n\nseqNum: 0x%.8x\n", seq);
    // The literal is wrapped in std::string because a char array and a literal can't be added.
    // Code, class and locale repeat what event() sets, so a test that changes one of them must
    // replace that part of the head.
    return text + std::string("Time: Sat Jan  1 00:00:00 2000\n\n") +
           "Code: 0x00000071\nClass: 0\nLocale: 0x02\n" + "Event Description: " + description + "\n" +
           "Event Data:\n===========\n";
}

// Goes with argPd 4, argEnclosureIndex 1 and argSlot 2 in event(). Change either side and the
// expectations for each type that names a drive go wrong.
const std::string kPdLines = "Device ID: 4\nEnclosure Index: 1\nSlot Number: 2\n";

// Makes an event whose printed head is exactly recordHead(seq). The time isn't set here, and
// recordHead counts on it being 0. The drive arguments are filled in whatever the type, so a case
// that prints drive lines needs to add just its own fields.
EventModel event(uint32_t seq, EventArgType type = EventArgType::None) {
    EventModel e = sim::newEntity<EventModel>();
    e.sequence = seq;
    e.code = 0x71;
    e.eventClass = static_cast<uint8_t>(EventClass::Info);
    e.locale = 0x0002;
    e.description = "d";
    e.argType = static_cast<uint8_t>(type);
    e.argPd = 4;
    e.argEnclosureIndex = 1;
    e.argSlot = 2;
    return e;
}

// One row pairs the arguments put into an event with the lines the tool must print for them. The
// expectation is written by hand, not computed from the model, so that it pins order, wording and
// number base.
struct ArgCase {
    const char* name;
    EventArgType type;
    // A plain function pointer, so the lambdas in the table can't capture anything; all values
    // must be written inside them.
    void (*fill)(EventModel&);
    std::string lines;  // what follows "Event Data:"
};

// Gives the dump of a buffer whose first byte is set and whose others are zero, each byte as four
// hex digits and a blank. hexBytes(0x28, 16) is "0028 " and then fifteen times "0000 ". It adds no
// line end, and the next label does follow directly on the last blank.
std::string hexBytes(uint32_t first, size_t count) {
    char text[8];
    std::snprintf(text, sizeof text, "%.4x ", first);
    std::string out = text;
    for (size_t i = 1; i < count; ++i) out += "0000 ";
    return out;
}

// The table is built on the first call and then shared, so the record count in the header and the
// loop over the cases see the same rows. The types with a number for a name aren't alike: 7, 30
// and 33 print "None", while 14 prints nothing below the heading.
const std::vector<ArgCase>& argCases() {
    static const std::vector<ArgCase> cases = {
        {"none", EventArgType::None, [](EventModel&) {}, "None\n"},
        {"cdb-sense", EventArgType::CdbSense,
         [](EventModel& e) {
             // One byte is set in each buffer, so both lengths print as 1, yet the dumps still
             // cover the whole fields: 16 entries for the CDB and 64 for the sense data.
             e.argCdb = {0x28};
             e.sense = {0x70};
         },
         kPdLines + "CDB Length: 1\nCDB Data:\n" + hexBytes(0x28, 16) + "Sense Length: 1\nSense Data:\n" +
             hexBytes(0x70, 64)},
        {"ld", EventArgType::Ld, [](EventModel& e) { e.argLd = 3; }, "Target Id: 3\n"},
        {"ld-count", EventArgType::LdCount,
         [](EventModel& e) {
             e.argLd = 1;
             e.argCount = 4;
         },
         "LD Count: 4\nTarget Id: 1\n"},
        {"ld-lba", EventArgType::LdLba,
         [](EventModel& e) {
             e.argLba = 5;
             e.argLd = 2;
         },
         "LBA: 5\nTarget Id: 2\n"},
        {"ld-owner", EventArgType::LdOwner,
         [](EventModel& e) {
             e.argLd = 1;
             // The same two fields serve three argument types: here they are owners, in the two
             // state types below they are states. Just the labels and the place of the target line
             // differ.
             e.argPrevious = 2;
             e.argNew = 3;
         },
         "Previous Owner: 2\nNew Owner: 3\nTarget Id: 1\n"},
        {"ld-lba-pd-lba", EventArgType::LdLbaPdLba,
         [](EventModel& e) {
             e.argLba = 10;
             // Two different addresses, 10 and 20, show that the drive's address isn't taken from
             // the field of the virtual drive's, or the other way round.
             e.argPdLba = 20;
             e.argLd = 1;
         },
         "VD LBA: 10\nPD LBA: 20\nTarget Id: 1\n" + kPdLines},
        {"type7", EventArgType::Type7, [](EventModel&) {}, "None\n"},
        {"ld-state", EventArgType::LdState,
         [](EventModel& e) {
             e.argLd = 1;
             e.argPrevious = 3;
             e.argNew = 1;
         },
         "Target Id: 1\nPrevious state: 3\nNew state: 1\n"},
        {"ld-strip", EventArgType::LdStrip,
         [](EventModel& e) {
             e.argStrip = 9;
             e.argLd = 2;
         },
         "Target Id: 2\nStrip: 9\n"},
        {"pd", EventArgType::Pd, [](EventModel&) {}, kPdLines},
        {"pd-err", EventArgType::PdError, [](EventModel& e) { e.argError = 7; }, kPdLines + "Error: 7\n"},
        {"pd-lba", EventArgType::PdLba, [](EventModel& e) { e.argLba = 100; }, kPdLines + "LBA: 100\n"},
        {"pd-lba-ld", EventArgType::PdLbaLd,
         [](EventModel& e) {
             e.argLba = 100;
             e.argLd = 3;
         },
         kPdLines + "Target Id: 3\nLBA: 100\n"},
        {"type14", EventArgType::Type14, [](EventModel&) {}, ""},
        {"pd-state", EventArgType::PdState,
         [](EventModel& e) {
             e.argPrevious = 0;
             e.argNew = 24;
         },
         kPdLines + "Previous state: 0\nNew state: 24\n"},
        {"pci", EventArgType::Pci,
         [](EventModel& e) {
             // The four identifiers print in hex without prefix or leading zeros, so 0x5d comes
             // out as "5d".
             e.argPci = {0x1000, 0x5d, 0x1028, 0x1f4a};
         },
         "VendorId: 1000\nDeviceId: 5d\nSubVendorId: 1028\nSubDeviceId: 1f4a\n"},
        {"rate", EventArgType::Rate, [](EventModel& e) { e.argRate = 30; }, "Rate: 30\n"},
        {"str", EventArgType::Text, [](EventModel& e) { e.argText = "hello"; }, "String: hello\n"},
        {"time", EventArgType::Time,
         [](EventModel& e) {
             // One day plus 3661 seconds is one day, one hour, one minute and one second after the
             // start of 2000, so every part of the printed time differs from that of a zero stamp.
             e.argClock = 86400 + 3661;
             e.argElapsed = 42;
         },
         "Elapsed Time since power-on: 42\nTime: Sun Jan  2 01:01:01 2000\n\n"},
        {"ecc", EventArgType::Ecc,
         [](EventModel& e) {
             // Both registers are padded to eight hex digits: 0x12 becomes 0x00000012.
             e.argEcar = 0x12;
             e.argElog = 0xabc;
             e.argText = "ecc";
         },
         "ECAR Register: 0x00000012\nELOG Register: 0x00000abc\nDescription: ecc\n"},
        {"ld-prop", EventArgType::LdProps,
         [](EventModel& e) {
             e.argLd = 1;
             e.argOldProps = {1, 0, 2, 3, 0};  // default cache, access, disk cache, current cache, no BGI
             e.argOldName = "a";
             // The print order is not the storage order. The values 4, 5, 6, 7 stand for default
             // cache, access, disk cache and current cache, and print as access 5, current 7,
             // default 4, disk 6. Distinct numbers reveal any two that get swapped.
             e.argNewProps = {4, 5, 6, 7, 1};
             e.argNewName = "b";
         },
         "Target Id: 1\nPrevious LD Properties\nAccess Policy: 0\nCurrent Cache Policy: 3\nDefault Cache "
         "Policy: 1\nDisk Cache Policy: 2\nName: a\nNoBgi: 0\nNew LD Properties\nAccess Policy: 5\nCurrent "
         "Cache Policy: 7\nDefault Cache Policy: 4\nDisk Cache Policy: 6\nName: b\nNoBgi: 1\n"},
        {"pd-spare, no type, no arrays", EventArgType::PdSpare, [](EventModel&) {},
         kPdLines + "Spare Type:   \nArrays Dedicated to:\n"},
        {"pd-spare", EventArgType::PdSpare,
         [](EventModel& e) {
             // The three low bits each add one phrase, with a blank between the phrases that stays
             // when a phrase is absent. So 7 gives all three, 1 gives "Dedicated" with two blanks
             // after it, and 0 in the case above gives blanks alone.
             e.argSpareType = 7;
             e.argArrays = {1, 2};
         },
         kPdLines + "Spare Type: Dedicated Revertible Enclosure Affinity\nArrays Dedicated to:1 2 \n"},
        {"pd-index", EventArgType::PdIndex, [](EventModel& e) { e.argIndex = 5; }, kPdLines + "Index: 5\n"},
        {"diag-pass", EventArgType::DiagPass,
         [](EventModel& e) {
             e.argPassCount = 3;
             e.argText = "mem";
         },
         "Pass Count: 3\nDiag Name : mem\n"},
        {"diag-pass-fail", EventArgType::DiagPassFail,
         [](EventModel& e) {
             e.argPassCount = 1;
             e.argFailureOffset = 64;
             // The data bytes print in decimal, unlike the registers of the ecc case: 0xaa is 170
             // and 0x55 is 85.
             e.argGoodData = 0xaa;
             e.argBadData = 0x55;
             e.argText = "x";
         },
         "Pass Count: 1\nOffset of Failure: 64\nGood Data: 170\nBad Data: 85\nDiag Name : x\n"},
        // A block address beyond 32 bits is shown whole.
        {"pd-lba-lba", EventArgType::PdLbaLba,
         [](EventModel& e) {
             // Two to the power of 32 plus 5 is 4294967301; if the upper half were dropped on the
             // way, the line would read 5.
             e.argLba = (uint64_t{1} << 32) + 5;
             e.argRemappedLba = 7;
         },
         kPdLines + "Bad LBA     : 4294967301\nRemapped LBA: 7\n"},
        {"port-phy", EventArgType::PortPhy,
         [](EventModel& e) {
             e.argPort = 1;
             e.argPhy = 6;
         },
         "Port: 1\nPhy : 6\n"},
        {"pd-missing", EventArgType::PdMissing,
         [](EventModel& e) {
             e.argArray = 2;
             e.argRow = 1;
         },
         kPdLines + "Array: 2\nRow: 1\n"},
        {"pd-address", EventArgType::PdAddress,
         [](EventModel& e) {
             // The enclosure's device ID is printed between the drive's ID and the enclosure
             // index, so kPdLines can't be used for this case. The second address isn't set and
             // shows as 0.
             e.argEnclosure = 252;
             e.argSasAddress = 0x5000c500a1b2c3d4;
         },
         "Device ID: 4\nEnclosure Device ID: 252\nEnclosure Index: 1\nSlot Number: 2\nSAS Address 1: "
         "5000c500a1b2c3d4\nSAS Address 2: 0\n"},
        {"type30", EventArgType::Type30, [](EventModel&) {}, "None\n"},
        {"type33", EventArgType::Type33, [](EventModel&) {}, "None\n"},
        {"path", EventArgType::Path, [](EventModel& e) { e.argValue = 1; }, "Redundant path is 1 \n"},
    };
    return cases;
}

// Replaces byte `offset` of the first record of every event-list reply.
uint32_t gPatchOffset = 0;
// The two patch values are globals because the override is a plain function and can't carry state.
// A test sets them before its run.
uint8_t gPatchValue = 0;
// Lets the simulated firmware build a proper reply and then spoils one byte of it. A reply starts
// with 8 bytes, the count word first, and the 256-byte records follow. A failed, too short or
// empty reply goes through unchanged, as it has no record to patch.
uint8_t patchedEvents(sim::FwRequest& r) {
    const uint8_t status = sim::SimFirmware::builtIn(kDcmdCtrlGetEvents)(r);
    if (status == sim::kFwOk && r.length >= 8 + 256 && getLe32(r.data) > 0)
        r.data[8 + gPatchOffset] = gPatchValue;
    return status;
}

// Every list read answers with `gRepeatCount` copies of one record numbered
// `gRepeatSeq`, whatever was asked.
uint32_t gRepeatSeq = 1;
// An upper limit: a request with room for fewer records gets fewer, so the copies stay inside the
// caller's buffer even when 128 are asked for and one fits.
uint32_t gRepeatCount = 1;
uint32_t gClaimedCount = 0;  // the count word, when not 0
// The built-in handler supplies a well-formed first record, which is then copied and renumbered.
// When it answers with a status other than success, or the buffer can't take one record, its reply
// stands as it is.
uint8_t repeatingEvents(sim::FwRequest& r) {
    const uint8_t status = sim::SimFirmware::builtIn(kDcmdCtrlGetEvents)(r);
    if (status != sim::kFwOk || r.length < 8 + 256) return status;
    // The 8 leading bytes come off first. A buffer of 32776 bytes has room for (32776 - 8) / 256 =
    // 128 records.
    const uint32_t room = (r.length - 8) / 256;
    const uint32_t n = gRepeatCount < room ? gRepeatCount : room;
    for (uint32_t i = 0; i < n; ++i) {
        // Record 0 is the source of the copies and mustn't be copied onto itself. The sequence
        // number is the first word of a record, so the write below renumbers each copy, the first
        // included.
        if (i > 0) std::memcpy(r.data + 8 + 256 * i, r.data + 8, 256);
        putLe32(r.data + 8 + 256 * i, gRepeatSeq);
    }
    // Written last, over the count of the built-in reply. A claimed count may exceed n on purpose:
    // the buffer then holds fewer records than the word says.
    putLe32(r.data, gClaimedCount != 0 ? gClaimedCount : n);
    return status;
}

// Each test installs a log, runs the tool on it, and compares three things: the screen text, the
// event file, and the requests that reached the firmware.
class AdpEventLogRun : public vxtest::InProcessToolRunTest {
protected:
    // The default host with `events` in place of its log.
    void installLog(const std::vector<EventModel>& events, int controllers = 1) {
        // With the marks at 0, before the oldest event, a walk from any of them begins at the
        // oldest one. Tests about the marks therefore install their own preset instead.
        installPreset(controllers == 2 ? "two-controllers" : "default", [&](sim::ControllerModel& c) {
            c.events = events;
            c.eventClearSeq = 0;
            c.eventShutdownSeq = 0;
            c.eventBootSeq = 0;
        });
    }
    // Numbers run from 1 without gaps, so the last number equals the count, which the batch tests
    // rely on. A count of 0 gives an empty log.
    static std::vector<EventModel> numbered(uint32_t count) {
        std::vector<EventModel> events;
        for (uint32_t seq = 1; seq <= count; ++seq) events.push_back(event(seq));
        return events;
    }
    std::string file(const char* name = "ev.log") { return dir_.file(name); }
    // With a file named, the events go to the file and the screen shows just the closing lines;
    // `printed` is for whatever else a command puts before them.
    std::string ok(const std::string& printed = "") {
        return clearLine() + printed + "Success in AdpEventLog\n" + exitLine(0);
    }
    // Heads each adapter's part of the file in the walks from a mark. The lists of latest events
    // and of inconsistencies don't carry it.
    static std::string header(int adapter, uint32_t count) {
        return "\nAdapter: " + std::to_string(adapter) + " - Number of Events : " + std::to_string(count) +
               "\n\n";
    }
};

// All types go into one log and one file, so the comparison also shows that no record's lines
// spill into the next. The cases fit in one batch of 128.
TEST_F(AdpEventLogRun, EveryArgumentTypePrintsItsLines) {
    std::vector<EventModel> events;
    std::string expected = header(0, static_cast<uint32_t>(argCases().size()));
    uint32_t seq = 1;
    for (const ArgCase& c : argCases()) {
        EventModel e = event(seq, c.type);
        // Runs after event() has set the defaults, so that a case can override them.
        c.fill(e);
        events.push_back(e);
        // The number moves on here, after the event above has used it, which keeps event and
        // expected text on the same number.
        expected += recordHead(seq++) + c.lines;
    }
    installLog(events);
    const vxtest::ToolRun r = run({"-AdpEventLog", "-GetEvents", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, ok());
    EXPECT_EQ(vxtest::readTextFile(file()), expected);
    EXPECT_EQ(r.exitCode, 0u);
}

// What the typed model cannot say: argument types past the last one, a
// description that fills its field without a terminator, a spare whose array
// count is beyond what the area holds.
TEST_F(AdpEventLogRun, RecordFieldsTheFirmwareOverstates) {
    // The event is installed with `type`, then the byte at `offset` of its record is overwritten
    // in the reply. This is how a value that EventArgType or the array list can't express reaches
    // the tool.
    struct Patch {
        const char* name;
        EventArgType type;
        uint32_t offset;
        uint8_t value;
        std::string lines;
    };
    // The list ends at 42 though the count byte will say 200: the tool is expected to stop at the
    // last entry the record has room for.
    const std::string arrays42 = [] {
        std::string s;
        for (int i = 1; i <= 42; ++i) s += std::to_string(i) + " ";
        return s;
    }();
    // Byte 16 of a record is the argument type, and byte 43 is the array count of a spare. The
    // types 35 and 255 both fall back to "None".
    const Patch patches[] = {
        {"type 35", EventArgType::None, 16, 35, "None\n"},
        {"type 255", EventArgType::None, 16, 255, "None\n"},
        {"array count 200", EventArgType::PdSpare, 32 + 4 + 7, 200,
         kPdLines + "Spare Type: Dedicated  \nArrays Dedicated to:" + arrays42 + "\n"},
    };
    for (const Patch& p : patches) {
        EventModel e = event(1, p.type);
        e.argSpareType = 1;
        // Fills every entry with its own number, so the printed list shows exactly how far the
        // tool read. For the "None" cases these fields are set too but leave no trace in the text.
        for (uint32_t i = 1; i <= 42; ++i) e.argArrays.push_back(i);
        installLog({e});
        gPatchOffset = p.offset;
        gPatchValue = p.value;
        sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetEvents, patchedEvents,
                                                         sim::FwNeeds::ModelAndEventLog);
        run({"-AdpEventLog", "-IncludeDeleted", "-f", file(), "-a0"});
        EXPECT_EQ(vxtest::readTextFile(file()), header(0, 1) + recordHead(1) + p.lines) << p.name;
    }

    // 128 description bytes without a NUL: 127 are shown.
    const std::string long128(128, 'x');
    installLog({event(1)});
    sim::SimHost::instance().firmwareOverrides().set(
        kDcmdCtrlGetEvents,
        [](sim::FwRequest& r) {
            const uint8_t status = sim::SimFirmware::builtIn(kDcmdCtrlGetEvents)(r);
            // The description is the second half of the 256-byte record, so 128 bytes from offset
            // 128 fill it to the very end and leave no terminator inside the record.
            if (status == sim::kFwOk && r.length >= 8 + 256) std::memset(r.data + 8 + 128, 'x', 128);
            return status;
        },
        sim::FwNeeds::ModelAndEventLog);
    run({"-AdpEventLog", "-IncludeDeleted", "-f", file(), "-a0"});
    EXPECT_EQ(vxtest::readTextFile(file()), header(0, 1) + recordHead(1, std::string(127, 'x')) + "None\n");
}

TEST_F(AdpEventLogRun, TimeStampsSinceBootAndOnTheCalendar) {
    struct TimeCase {
        uint32_t stamp;
        std::string line;
    };
    // A top byte of 0xFF marks seconds since boot in the other 24 bits: 0x12C is 300. 0xFEFFFFFF
    // is thus the highest stamp still read as a date. 5097600 is 59 days, January's 31 and 28
    // more, which lands on the leap day.
    const TimeCase cases[] = {
        {0xFF00012C, "Seconds since last reboot: 300\n"},
        {0xFEFFFFFF, "Time: Thu Jul 28 02:07:59 2135\n\n"},
        {0, "Time: Sat Jan  1 00:00:00 2000\n\n"},
        {5097600, "Time: Tue Feb 29 00:00:00 2000\n\n"},
        // 2026-07-01 12:00:00: summer time takes nothing off the wall clock.
        {836222400, "Time: Wed Jul  1 12:00:00 2026\n\n"},
    };
    std::vector<EventModel> events;
    std::string expected = header(0, std::size(cases));
    uint32_t seq = 1;
    for (const TimeCase& c : cases) {
        EventModel e = event(seq);
        e.time = c.stamp;
        events.push_back(e);
        std::string head = recordHead(seq++);
        // Cuts out the zero stamp's whole time line with the blank line after it, because the line
        // for seconds since boot has no blank line. The length is fixed, since every head starts
        // out with the same time text.
        head.replace(head.find("Time: "), std::string("Time: Sat Jan  1 00:00:00 2000\n\n").size(), c.line);
        expected += head + "None\n";
    }
    // In a zone with daylight saving, and in one without.
    for (const char* zone : {"CET-1CEST,M3.5.0,M10.5.0/3", "UTC0"}) {
        const char* before = std::getenv("TZ");
        // A copy is needed because setenv may change the storage that getenv's pointer refers to.
        // From here on `before` serves just to tell an unset variable from an empty one.
        const std::string saved = before != nullptr ? before : "";
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ; the tool runs in this same process and so
        // sees the new zone.
        tzset();
        installLog(events);
        run({"-AdpEventLog", "-GetEvents", "-f", file(), "-a0"});
        // The zone is put back before the comparison, so a mismatch can't leave later tests in the
        // wrong one. A variable that wasn't set is removed again, not set to an empty string.
        if (before != nullptr) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        EXPECT_EQ(vxtest::readTextFile(file()), expected) << zone;
    }
}

// A batch of 128 records fetches the next from past its last one; a short
// batch, or one that reaches the newest event, is the last.
TEST_F(AdpEventLogRun, TheLogIsReadInBatchesOfOneHundredTwentyEight) {
    struct BatchCase {
        uint32_t events;
        size_t reads;
        std::vector<uint32_t> starts;
    };
    // An empty log is settled by the count, with no read at all. 128 events fill one batch, but it
    // reaches the newest, so no second read follows; with 129 the second starts at 129. For 300
    // the third starts at 257 and brings the last 44.
    const BatchCase cases[] = {
        {0, 0, {}}, {1, 1, {1}}, {128, 1, {1}}, {129, 2, {1, 129}}, {300, 3, {1, 129, 257}},
    };
    for (const BatchCase& c : cases) {
        installLog(numbered(c.events));
        const vxtest::ToolRun r = run({"-AdpEventLog", "-IncludeDeleted", "-f", file(), "-a0"});
        EXPECT_EQ(r.out, ok()) << c.events;
        const auto reads = sent(kDcmdCtrlGetEvents);
        // Must stop the test on a mismatch, as the loop below indexes the expected starts by the
        // number of reads.
        ASSERT_EQ(reads.size(), c.reads) << c.events;
        for (size_t i = 0; i < reads.size(); ++i) {
            EXPECT_EQ(reads[i][0], c.starts[i]) << c.events;
            EXPECT_EQ(reads[i][1], 0x0000FFFFu) << "every locale, from class info on";
        }
        const std::string text = vxtest::readTextFile(file());
        size_t records = 0;
        // The word occurs once in each record and not in the header, so counting it counts
        // records.
        for (size_t at = text.find("seqNum"); at != std::string::npos; at = text.find("seqNum", at + 1))
            ++records;
        EXPECT_EQ(records, c.events);
        EXPECT_EQ(text.substr(0, header(0, c.events).size()), header(0, c.events));
    }
}

TEST_F(AdpEventLogRun, EachMarkStartsItsOwnWalk) {
    std::vector<EventModel> events = numbered(10);
    events[1].eventClass = static_cast<uint8_t>(EventClass::Debug);  // below info: not counted or listed
    installPreset("default", [&](sim::ControllerModel& c) {
        c.events = events;
        c.eventClearSeq = 0;  // before the oldest: the walk starts at the oldest
        // The event at a mark belongs to the walk: from 4 to 10 there are 7 events, from 7 to 10
        // there are 4. The whole log gives 9 of its 10, as the debug event is left out.
        c.eventShutdownSeq = 4;
        c.eventBootSeq = 7;
    });
    struct MarkCase {
        const char* option;
        uint32_t start;
        uint32_t count;
    };
    for (const MarkCase& m : {MarkCase{"-GetSinceReboot", 7, 4}, MarkCase{"-GetSinceShutdown", 4, 7},
                              MarkCase{"-GetEvents", 1, 9}, MarkCase{"-IncludeDeleted", 1, 9}}) {
        run({"-AdpEventLog", m.option, "-f", file(), "-a0"});
        // The count request carries the start number in its first word, so it shows where the walk
        // begins. One per run means that no walk from another mark was made as well.
        const auto counts = sent(kDcmdCtrlCountEvents);
        ASSERT_EQ(counts.size(), 1u) << m.option;
        EXPECT_EQ(counts[0][0], m.start) << m.option;
        const std::string text = vxtest::readTextFile(file());
        EXPECT_EQ(text.substr(0, header(0, m.count).size()), header(0, m.count)) << m.option;
        char first[32];
        std::snprintf(first, sizeof first, "seqNum: 0x%.8x", m.start);
        // The plain search finds the first record of the file, the exact one finds the record at
        // the mark. Equal positions mean the file opens with that record.
        EXPECT_EQ(text.find("seqNum"), text.find(first)) << m.option;
    }
}

TEST_F(AdpEventLogRun, ClassWordsAnswerWhetherSuchAnEventExists) {
    std::vector<EventModel> events = numbered(3);
    // The newest event is a warning and the two older ones are info, so the answer for the latest
    // event differs from that for the whole log.
    events[2].eventClass = static_cast<uint8_t>(EventClass::Warning);
    struct ClassCase {
        std::vector<std::string> words;
        uint32_t exit;
    };
    // Exit code 0 means yes and 1 means no. With several words one match is enough: there is no
    // critical event, but "-info -critical" still answers yes.
    const ClassCase cases[] = {
        {{"-GetEvents", "-warning"}, 0},
        {{"-GetEvents", "-critical", "-fatal"}, 1},
        {{"-GetEvents", "-info", "-critical"}, 0},
        {{"-GetLatest", "1", "-warning"}, 0},
        {{"-GetLatest", "1", "-critical"}, 1},
        // Without a file nothing is written: the walk goes on past the
        // newest event, a warning, until an info event answers.
        {{"-GetLatest", "1", "-info"}, 0},
    };
    for (const ClassCase& c : cases) {
        installLog(events);
        std::vector<std::string> line = {"-AdpEventLog"};
        line.insert(line.end(), c.words.begin(), c.words.end());
        line.push_back("-a0");
        const vxtest::ToolRun r = run(line);
        // The success line appears for both answers, since the command itself worked; the exit
        // code alone carries the no.
        EXPECT_EQ(r.out, clearLine() + "Success in AdpEventLog\n" + exitLine(c.exit)) << c.words[1];
        EXPECT_EQ(r.exitCode, c.exit);
    }
    // Without a file, the walk stops at the first event that answers.
    installLog(numbered(300));
    run({"-AdpEventLog", "-GetEvents", "-info", "-a0"});
    // Reading 300 events in full would take three batches. The first record already answers, so
    // the second batch is never asked for.
    EXPECT_EQ(sent(kDcmdCtrlGetEvents).size(), 1u);
}

// The firmware answers a count with "no events" (35): an answer, not a
// failure, and nothing of it reaches the exit code.
TEST_F(AdpEventLogRun, AnEmptyLogIsNoFailure) {
    installLog({});
    // The 1 expected here is the answer "no fatal event", not the firmware's 35.
    vxtest::ToolRun r = run({"-AdpEventLog", "-GetSinceReboot", "-fatal", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Success in AdpEventLog\n" + exitLine(1));
    r = run({"-AdpEventLog", "-GetEvents", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, ok());
    // The file is still written, with a header that counts 0 events.
    EXPECT_EQ(vxtest::readTextFile(file()), header(0, 0));
    r = run({"-AdpEventLog", "-GetEventLogInfo", "-a0"});
    EXPECT_EQ(r.out,
              clearLine() + "Adapter #0\n\n" +
                  "Newest Seqnum: 0x00000000\nOldest Seqnum: 0x00000001\nClear Seqnum: 0x00000000\nShutdown "
                  "Seqnum: 0x00000000\nReboot Seqnum: 0x00000000\n\n" +
                  "Success in AdpEventLog\n" + exitLine(0));
}

TEST_F(AdpEventLogRun, LatestEventsNewestFirstDownToTheOldest) {
    installLog(numbered(3));
    // More events are asked for than exist. The walk takes one request per number, 3, 2, 1, and
    // ends at the oldest instead of going on to 0.
    run({"-AdpEventLog", "-GetLatest", "5", "-f", file(), "-a0"});
    EXPECT_EQ(vxtest::readTextFile(file()),
              recordHead(3) + "None\n" + recordHead(2) + "None\n" + recordHead(1) + "None\n");
    const auto reads = sent(kDcmdCtrlGetEvents);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0][0], 3u);
    EXPECT_EQ(reads[2][0], 1u);
    // The low half is the same as in the walks from a mark; the top byte differs and lets in the
    // classes below info too.
    EXPECT_EQ(reads[0][1], 0xFE00FFFFu) << "every locale and class";

    run({"-AdpEventLog", "-GetLatest", "2", "-f", file(), "-a0"});
    EXPECT_EQ(vxtest::readTextFile(file()), recordHead(3) + "None\n" + recordHead(2) + "None\n");
    const vxtest::ToolRun none = run({"-AdpEventLog", "-GetLatest", "0", "-f", file(), "-a0"});
    EXPECT_EQ(none.out, ok());
    // Asking for none still replaces the file, so the two records of the run before are gone.
    EXPECT_EQ(vxtest::readTextFile(file()), "");
    // The list holds the requests of the last run alone: the runs before this one did read events.
    EXPECT_TRUE(sent(kDcmdCtrlGetEvents).empty());

    // Where numbers are missing, the reply is the next event up, written once.
    std::vector<EventModel> gaps = {event(1), event(5)};
    installLog(gaps);
    run({"-AdpEventLog", "-GetLatest", "9", "-f", file(), "-a0"});
    EXPECT_EQ(vxtest::readTextFile(file()), recordHead(5) + "None\n" + recordHead(1) + "None\n");
    // The numbers 5, 4, 3, 2 and 1 are each asked for. For 4, 3 and 2 the reply is event 5 again,
    // which must be recognised as already written.
    EXPECT_EQ(sent(kDcmdCtrlGetEvents).size(), 5u);
}

// A newest number far past the log's last event (the log information's
// first word answered as 0xFFFFFFFF) costs a few requests, not one per
// number: the walk finds the last event and goes on from there.
TEST_F(AdpEventLogRun, ANewestNumberPastTheLogIsNotWalkedNumberByNumber) {
    installLog(numbered(3));
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdCtrlGetEventLogInfo;
    f.offset = 0;
    f.value = 0xFFFFFFFF;
    // The false number has to stay for the whole run, however often the tool reads the log
    // information.
    f.remaining = sim::Fault::kAlways;
    host().addFault(f);
    const vxtest::ToolRun r = run({"-AdpEventLog", "-GetLatest", "2", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, ok());
    EXPECT_EQ(vxtest::readTextFile(file()), recordHead(3) + "None\n" + recordHead(2) + "None\n");
    // Halving a 32-bit range takes at most 32 steps, so 40 leaves room for such a search and the
    // reads after it. Stepping down by one would take billions.
    EXPECT_LE(sent(kDcmdCtrlGetEvents).size(), 40u);
}

// Replies that would keep a walk going for ever, or past its buffer.
TEST_F(AdpEventLogRun, WalksEndWhateverTheFirmwareAnswers) {
    auto& overrides = sim::SimHost::instance().firmwareOverrides();
    // Newest first: the same event whatever is asked; one request per number
    // the log holds, and the event written once.
    installLog(numbered(4));
    gRepeatSeq = 9;
    gRepeatCount = 1;
    gClaimedCount = 0;
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetEvents, repeatingEvents,
                                                     sim::FwNeeds::ModelAndEventLog);
    vxtest::ToolRun r = run({"-AdpEventLog", "-GetLatest", "100", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, ok());
    // The log holds the numbers 1 to 4, which caps the walk at four requests even though 100
    // events were asked for and event 9 comes back each time.
    EXPECT_EQ(sent(kDcmdCtrlGetEvents).size(), 4u);
    EXPECT_EQ(vxtest::readTextFile(file()), recordHead(9) + "None\n");

    // From a mark: a full batch that goes back before its start.
    installLog(numbered(1000));
    gRepeatSeq = 1;
    gRepeatCount = 128;
    overrides.set(kDcmdCtrlGetEvents, repeatingEvents, sim::FwNeeds::ModelAndEventLog);
    r = run({"-AdpEventLog", "-IncludeDeleted", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, clearLine() + "AdpEventLog failed\n" + exitLine(1));
    // The first batch is full and ends with number 1, so the next starts at 2. That reply begins
    // with 1 again, before its start, and the walk fails instead of looping.
    EXPECT_EQ(sent(kDcmdCtrlGetEvents).size(), 2u);

    // A count word beyond the records the reply can hold.
    installLog(numbered(5));
    gRepeatSeq = 1;
    gRepeatCount = 1;
    // One more than the 128 records of a full batch. Trusting the word would mean reading past the
    // end of the reply.
    gClaimedCount = 129;
    overrides.set(kDcmdCtrlGetEvents, repeatingEvents, sim::FwNeeds::ModelAndEventLog);
    r = run({"-AdpEventLog", "-IncludeDeleted", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, clearLine() + "AdpEventLog failed\n" + exitLine(1));
    // The limit depends on the request: 2 would be fine for a batch, but a walk over the latest
    // events asks for one record at a time.
    gClaimedCount = 2;
    overrides.set(kDcmdCtrlGetEvents, repeatingEvents, sim::FwNeeds::ModelAndEventLog);
    r = run({"-AdpEventLog", "-GetLatest", "1", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, clearLine() + "AdpEventLog failed\n" + exitLine(1));
    // Back to reporting the true count, since the override's globals outlive the test.
    gClaimedCount = 0;
}

// The first adapter of a run writes the file anew, the later ones append;
// a run that fails leaves the file as it was.
TEST_F(AdpEventLogRun, TheFileIsWrittenWholeAndAppendedByLaterAdapters) {
    for (const char* adapters : {"-a0,1", "-aALL"}) {
        installPreset("two-controllers", [](sim::ControllerModel& c) {
            c.events = numbered(2);
            c.eventClearSeq = c.eventShutdownSeq = c.eventBootSeq = 0;
        });
        // Event 7 exists on this controller alone, so its place in the file shows which adapter
        // was written first.
        host().controllers.at(1).events = {event(7)};
        host().controllers.at(1).eventClearSeq = 0;
        host().controllers.at(1).eventBootSeq = 0;
        host().controllers.at(1).eventShutdownSeq = 0;
        // The old line must vanish, although the second adapter appends: the file is emptied once
        // per run, not once per adapter.
        vxtest::writeFile(file(), "from before\n");
        const vxtest::ToolRun r = run({"-AdpEventLog", "-GetEvents", "-f", file(), adapters});
        EXPECT_EQ(r.exitCode, 0u) << adapters;
        // The host's second controller is adapter 0.
        EXPECT_EQ(vxtest::readTextFile(file()), header(0, 1) + recordHead(7) + "None\n" + header(1, 2) +
                                                    recordHead(1) + "None\n" + recordHead(2) + "None\n")
            << adapters;
        EXPECT_FALSE(vxtest::fileExists(file() + ".partial"));
    }

    // A name that is no regular file is never opened.
    vxtest::ToolRun r = run({"-AdpEventLog", "-GetEvents", "-f", dir_.path(), "-a0"});
    EXPECT_EQ(r.out, clearLine() + "AdpEventLog failed\n" + exitLine(1));

    // The disk fills up: the file keeps what it held.
    VX_SKIP_WITHOUT_POSIX_FILES("/dev/full to link the temporary file to");
    installLog(numbered(3));
    vxtest::writeFile(file(), "earlier\n");
    // The tool writes to the temporary name first. Linked to /dev/full, every write to it fails
    // for lack of space, while the file itself stays out of reach.
    ASSERT_EQ(symlink("/dev/full", (file() + ".partial").c_str()), 0);
    r = run({"-AdpEventLog", "-GetEvents", "-f", file(), "-a0"});
    EXPECT_EQ(r.out, clearLine() + "\n File write failed \n" + "AdpEventLog failed\n" + exitLine(1));
    EXPECT_EQ(vxtest::readTextFile(file()), "earlier\n");
    // The link has to go as well, so a failed run leaves nothing behind under the temporary name.
    EXPECT_FALSE(vxtest::fileExists(file() + ".partial"));
}

TEST_F(AdpEventLogRun, ConsistencyCheckInconsistenciesOfChosenDrives) {
    // Code 0x3F and locale 1 set these apart from the plain events. The strip repeats the sequence
    // number, so each one can be told by its data too.
    auto inconsistency = [](uint32_t seq, uint16_t target) {
        EventModel e = event(seq, EventArgType::LdStrip);
        e.code = 0x3F;
        e.locale = 0x0001;
        e.argLd = target;
        e.argStrip = seq;
        return e;
    };
    // Event 2 is a drive event in the midst of the inconsistencies and must not show up in any of
    // the lists.
    std::vector<EventModel> events = {inconsistency(1, 0), event(2), inconsistency(3, 1),
                                      inconsistency(4, 0)};
    installLog(events);
    vxtest::ToolRun r = run({"-AdpEventLog", "-GetCCIncon", "-f", file(), "-L0", "-a0"});
    EXPECT_EQ(r.out, ok());
    auto strip = [](uint32_t seq, int target) {
        std::string head = recordHead(seq);
        // 16 and 12 are the lengths of the texts being replaced; they must cover each old value
        // fully, or digits of it would stay behind.
        head.replace(head.find("Code: 0x00000071"), 16, "Code: 0x0000003f");
        head.replace(head.find("Locale: 0x02"), 12, "Locale: 0x01");
        return head + "Target Id: " + std::to_string(target) + "\nStrip: " + std::to_string(seq) + "\n";
    };
    EXPECT_EQ(vxtest::readTextFile(file()), "Adapter #0\n\n" + strip(1, 0) + strip(4, 0));

    r = run({"-AdpEventLog", "-GetCCIncon", "-f", file(), "-LALL", "-a0"});
    // The list is grouped by drive, not by number: drive 0 gives events 1 and 4, then drive 1
    // gives event 3.
    EXPECT_EQ(vxtest::readTextFile(file()), "Adapter #0\n\n" + strip(1, 0) + strip(4, 0) + strip(3, 1));

    r = run({"-AdpEventLog", "-GetCCIncon", "-f", file(), "-L7", "-a0"});
    const std::string missing = "Adapter 0: Virtual Drive 7 Does not Exist.\n";
    const std::string noErrors = "There are no CC errors logged. \n\n";
    EXPECT_EQ(r.out, clearLine() + missing + noErrors + "AdpEventLog failed\n" + exitLine(1));
    // Both messages go to the file as well as to the screen, so the file is written even though
    // the command fails.
    EXPECT_EQ(vxtest::readTextFile(file()), "Adapter #0\n\n" + missing + noErrors);

    installLog({event(1)});
    r = run({"-AdpEventLog", "-GetCCIncon", "-f", file(), "-L0", "-a0"});
    // Unlike a drive that doesn't exist, a log without any inconsistency counts as success.
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: No VD related event logged.\n" + "Success in AdpEventLog\n" +
                         exitLine(0));
}

// The large host's 10,000 events: every one reaches the file, read in the
// fewest batches of 128.
TEST_F(AdpEventLogRun, ALargeLogTakesTheFewestBatches) {
    installPreset("large");
    const vxtest::ToolRun r = run({"-AdpEventLog", "-IncludeDeleted", "-f", file(), "-a0"});
    EXPECT_EQ(r.exitCode, 0u);
    // Rounds up: 10127 / 128 is 79, that is 78 full batches for 9984 events and one for the last
    // 16.
    EXPECT_EQ(sent(kDcmdCtrlGetEvents).size(), (10000u + 127) / 128);
    const std::string text = vxtest::readTextFile(file());
    size_t records = 0;
    for (size_t at = text.find("seqNum"); at != std::string::npos; at = text.find("seqNum", at + 1))
        ++records;
    EXPECT_EQ(records, 10000u);
}

}  // namespace
