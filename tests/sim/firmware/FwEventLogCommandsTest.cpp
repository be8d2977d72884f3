// The simulated firmware's event-log commands: records laid out as the list
// carries them, the filter word's locale mask and lowest class, and a start
// found in the middle of a large log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/EventsAndMonitoring/CbxEventRecord.h"
#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/FwEventLog.h"

namespace {

// Size of one record in a list reply. The tests put events into the model, either with
// FwEventLog::log or by name through the event kind, and read them back through the controller
// with the list and count commands. Both commands take a first sequence number and a filter word,
// which filterOf builds. Replies are picked apart by byte offset, each record starting at kFirst
// plus a multiple of this size.
constexpr uint32_t kRecord = 256;
constexpr uint32_t kFirst = 8;  // the records follow the count and a reserved word

class FwEventLogCommandsTest : public vxtest::RaidTest {
protected:
    // The records the list gives from `from` through `filter`, with room for
    // `room` of them; the status.
    uint32_t list(uint32_t from, uint32_t filter, uint32_t room, std::vector<uint8_t>& out) {
        // The buffer's size is what limits the number of records returned, and the 0xEE fill
        // exposes bytes that the handler did not write.
        out.assign(kFirst + room * kRecord, 0xEE);
        DcmdCbxDpParams p(kDcmdCtrlGetEvents, from, filter, 0, out.data(), static_cast<uint32_t>(out.size()),
                          0, 0);
        return controller()->execute(&p);
    }
    uint32_t count(uint32_t from, uint32_t filter, uint32_t* n) {
        // Zeroed, so a refused request that writes nothing gives a count of 0; the status has to
        // be looked at as well.
        uint8_t reply[4] = {};
        DcmdCbxDpParams p(kDcmdCtrlCountEvents, from, filter, 0, reply, sizeof reply, 0, 0);
        const uint32_t status = controller()->execute(&p);
        *n = getLe32(reply);
        return status;
    }
    static std::vector<uint32_t> sequences(const std::vector<uint8_t>& reply) {
        std::vector<uint32_t> out;
        // Relies on the reply's own count, which must not exceed the room the caller gave to list.
        for (uint32_t i = 0; i < getLe32(&reply[0]); ++i)
            out.push_back(getLe32(&reply[kFirst + i * kRecord]));
        return out;
    }
};

constexpr uint32_t filterOf(uint16_t locales, int8_t lowestClass) {
    // Locales take bits 0 to 15 and the signed class the top byte, as two's complement:
    // filterOf(0xFFFF, -2) is 0xFE00FFFF.
    return locales | static_cast<uint32_t>(static_cast<uint8_t>(lowestClass)) << 24;
}

TEST_F(FwEventLogCommandsTest, RecordsPassTheLocaleMaskAndTheLowestClass) {
    startPreset("default");
    using sim::EventClass;
    struct Logged {
        uint16_t locale;
        EventClass eventClass;
    } const logged[] = {
        {sim::EventLocale::kDrive, EventClass::Debug},           // 1
        {sim::EventLocale::kVirtualDrive, EventClass::Warning},  // 2
        {sim::EventLocale::kDrive, EventClass::Critical},        // 3
        {sim::EventLocale::kController, EventClass::Info},       // 4
    };
    // The preset's log is empty, so these four get the sequence numbers 1 to 4 that the expected
    // lists use.
    for (const Logged& e : logged) sim::FwEventLog::log(model(), 0x51, e.eventClass, e.locale, "logged");

    // Both conditions must hold. The classes run from -2 for debug over 0 and 1 to 2 for critical,
    // so drives at class 0 or above lose event 1 by its class and events 2 and 4 by their locale,
    // leaving 3. A filter that matches nothing is still a success with an empty list.
    struct Case {
        const char* what;
        uint32_t filter;
        std::vector<uint32_t> expected;
    } const cases[] = {
        {"everything", filterOf(0xFFFF, -2), {1, 2, 3, 4}},
        {"drives", filterOf(sim::EventLocale::kDrive, -2), {1, 3}},
        {"warnings and worse", filterOf(0xFFFF, 1), {2, 3}},
        {"drives, informational and worse", filterOf(sim::EventLocale::kDrive, 0), {3}},
        {"no locale", filterOf(0, -2), {}},
    };
    std::vector<uint8_t> reply;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(list(0, c.filter, 8, reply), 0u);
        EXPECT_EQ(sequences(reply), c.expected);
    }

    // Events 3 and 4 both pass the filter, but there is room for one.
    ASSERT_EQ(list(3, filterOf(0xFFFF, -2), 1, reply), 0u);
    ASSERT_EQ(getLe32(&reply[0]), 1u) << "as many as the room holds";
    const uint8_t* r = &reply[kFirst];
    EXPECT_EQ(getLe32(r + 0), 3u);
    // Index 2 is the third event, as sequence numbers start at 1.
    EXPECT_EQ(getLe32(r + 4), model().events[2].time);
    EXPECT_EQ(getLe32(r + 8), 0x51u);
    EXPECT_EQ(getLe16(r + 12), sim::EventLocale::kDrive);
    EXPECT_EQ(static_cast<int8_t>(r[15]), 2) << "critical";
    EXPECT_EQ(r[16], 0) << "no arguments";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 128)), "logged");

    ASSERT_EQ(list(1, filterOf(0xFFFF, -2), 1, reply), 0u);
    // The class byte is signed; read as unsigned, debug would be 254 and rank above critical.
    EXPECT_EQ(static_cast<int8_t>(reply[kFirst + 15]), -2) << "debug";
}

// Events added by name carry their arguments where the record's argument
// block lays them out for their type (offsets from the record's start); the
// rest of the block stays zero.
TEST_F(FwEventLogCommandsTest, ArgumentsLaidOutByTheirType) {
    startPreset("default");
    struct Put {
        uint32_t offset;
        uint32_t width;  // bytes, little-endian
        uint64_t value;
    };
    struct Case {
        std::vector<std::string> words;
        uint8_t type;
        // Only nonzero values are listed. In the first case byte 37 holds the sense length 3 and
        // the sense data begins at 56 with 112 (0x70); its second byte is 0 and so has no entry.
        // The text AB appears as 0x4241 because the low byte comes first.
        std::vector<Put> area;
    } const cases[] = {
        // A drive's sense bytes without a type: the sense data alone, as before.
        {{"sense=112,0,3"}, 1, {{37, 1, 3}, {56, 1, 0x70}, {58, 1, 3}}},
        {{"arg-type=cdb-sense", "arg.pd=5", "arg.enclosure-index=1", "arg.slot=3", "arg.cdb=0x28,0",
          "sense=112"},
         1,
         {{32, 2, 5}, {34, 1, 1}, {35, 1, 3}, {36, 1, 2}, {37, 1, 1}, {40, 1, 0x28}, {56, 1, 0x70}}},
        {{"arg-type=ld-lba", "arg.lba=0x100000005", "arg.ld=7"}, 4, {{32, 8, 0x100000005}, {40, 2, 7}}},
        {{"arg-type=ld-lba-pd-lba", "arg.lba=9", "arg.pd-lba=11", "arg.ld=2", "arg.pd=4", "arg.slot=6"},
         6,
         {{32, 8, 9}, {40, 8, 11}, {48, 2, 2}, {52, 2, 4}, {55, 1, 6}}},
        {{"arg-type=pd-state", "arg.pd=3", "arg.previous=0", "arg.new=24"}, 15, {{32, 2, 3}, {40, 4, 24}}},
        {{"arg-type=str", "arg.text=AB"}, 18, {{32, 2, 0x4241}}},
        {{"arg-type=time", "arg.clock=1000", "arg.elapsed=300"}, 19, {{32, 4, 1000}, {36, 4, 300}}},
        {{"arg-type=ld-prop", "arg.ld=1", "arg.old-props=1,2", "arg.new-name=Z", "arg.new-props=0,0,0,0,1"},
         21,
         {{32, 2, 1}, {36, 2, 1}, {56, 1, 1}, {57, 1, 2}, {68, 2, 1}, {72, 1, 'Z'}, {92, 1, 1}}},
        {{"arg-type=pd-spare", "arg.pd=9", "arg.spare-type=0x3", "arg.arrays=1,4"},
         22,
         {{32, 2, 9}, {40, 1, 3}, {43, 1, 2}, {44, 2, 1}, {46, 2, 4}}},
        {{"arg-type=pd-address", "arg.pd=8", "arg.enclosure=252", "arg.enclosure-index=2", "arg.slot=7",
          "arg.sas-address=0x5000c50000001234", "arg.sas-address2=0x1"},
         29,
         {{32, 2, 8}, {34, 2, 252}, {36, 1, 2}, {37, 1, 7}, {40, 8, 0x5000c50000001234}, {48, 8, 1}}},
        {{"arg-type=path", "arg.value=1"}, 34, {{36, 4, 1}}},
        // A type without a layout of its own carries the bytes as given.
        {{"arg-type=type7", "arg.bytes=1,2,3"}, 7, {{32, 1, 1}, {33, 1, 2}, {34, 1, 3}}},
    };
    const sim::EntityKind* events = sim::SimEntityKinds::find("event");
    std::vector<uint8_t> reply;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        std::string added, why;
        ASSERT_TRUE(events->add(state(), "", c.words, added, why)) << why;
        // Starting at the newest event's own sequence gives just the record added in this case.
        ASSERT_EQ(list(model().events.back().sequence, filterOf(0xFFFF, -2), 1, reply), 0u);
        const uint8_t* record = &reply[kFirst];
        EXPECT_EQ(CbxEventRecord(record).argumentType(), c.type);
        // A whole record, so that the offsets in the table can be used as they are; bytes without
        // an entry stay 0.
        std::vector<uint8_t> expected(kRecord, 0);
        for (const Put& put : c.area)
            for (uint32_t i = 0; i < put.width; ++i)
                expected[put.offset + i] = static_cast<uint8_t>(put.value >> 8 * i);
        // Compares all 96 bytes of the argument block, so a stray value outside the listed fields
        // fails too.
        EXPECT_EQ(std::vector<uint8_t>(record + 32, record + 128),
                  std::vector<uint8_t>(expected.begin() + 32, expected.begin() + 128));
    }

    // A list longer than its room in the record is refused.
    std::string added, why;
    const size_t before = model().events.size();
    // The CDB has the 16 bytes from 40 to 55, up to the sense data at 56, so seventeen values
    // cannot fit.
    std::string seventeen = "arg.cdb=0";
    for (int i = 1; i < 17; ++i) seventeen += ",0";
    EXPECT_FALSE(events->add(state(), "", {"arg-type=cdb-sense", seventeen}, added, why));
    EXPECT_NE(why.find("arg.cdb"), std::string::npos) << why;
    // The refusal comes before anything is logged.
    EXPECT_EQ(model().events.size(), before);
}

TEST_F(FwEventLogCommandsTest, AStartInTheMiddleOfALargeLog) {
    startPreset("large");
    std::vector<uint8_t> reply;
    ASSERT_EQ(list(5000, filterOf(0xFFFF, -2), 3, reply), 0u);
    // The starting sequence number is itself included.
    EXPECT_EQ(sequences(reply), (std::vector<uint32_t>{5000, 5001, 5002}));
    uint32_t n = 0;
    ASSERT_EQ(count(9990, filterOf(0xFFFF, -2), &n), 0u);
    // The log ends at 10000, and 9990 to 10000 with both ends counted is 11.
    EXPECT_EQ(n, 11u);
    // One past the last event is an error status, unlike a filter that merely matches nothing.
    EXPECT_EQ(count(10001, filterOf(0xFFFF, -2), &n), 35u) << "none from there on";
}

}  // namespace
