// The simulated firmware's event-log commands: records laid out as the list
// carries them, the filter word's locale mask and lowest class, and a start
// found in the middle of a large log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/FwEventLog.h"

namespace {

constexpr uint32_t kRecord = 256;
constexpr uint32_t kFirst = 8;  // the records follow the count and a reserved word

class FwEventLogCommandsTest : public vxtest::RaidTest {
protected:
    // The records the list gives from `from` through `filter`, with room for
    // `room` of them; the status.
    uint32_t list(uint32_t from, uint32_t filter, uint32_t room, std::vector<uint8_t>& out) {
        out.assign(kFirst + room * kRecord, 0xEE);
        DcmdCbxDpParams p(kDcmdCtrlGetEvents, from, filter, 0, out.data(), static_cast<uint32_t>(out.size()),
                          0, 0);
        return controller()->execute(&p);
    }
    uint32_t count(uint32_t from, uint32_t filter, uint32_t* n) {
        uint8_t reply[4] = {};
        DcmdCbxDpParams p(kDcmdCtrlCountEvents, from, filter, 0, reply, sizeof reply, 0, 0);
        const uint32_t status = controller()->execute(&p);
        *n = getLe32(reply);
        return status;
    }
    static std::vector<uint32_t> sequences(const std::vector<uint8_t>& reply) {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < getLe32(&reply[0]); ++i)
            out.push_back(getLe32(&reply[kFirst + i * kRecord]));
        return out;
    }
};

constexpr uint32_t filterOf(uint16_t locales, int8_t lowestClass) {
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
    for (const Logged& e : logged) sim::FwEventLog::log(model(), 0x51, e.eventClass, e.locale, "logged");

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

    ASSERT_EQ(list(3, filterOf(0xFFFF, -2), 1, reply), 0u);
    ASSERT_EQ(getLe32(&reply[0]), 1u) << "as many as the room holds";
    const uint8_t* r = &reply[kFirst];
    EXPECT_EQ(getLe32(r + 0), 3u);
    EXPECT_EQ(getLe32(r + 4), model().events[2].time);
    EXPECT_EQ(getLe32(r + 8), 0x51u);
    EXPECT_EQ(getLe16(r + 12), sim::EventLocale::kDrive);
    EXPECT_EQ(static_cast<int8_t>(r[15]), 2) << "critical";
    EXPECT_EQ(r[16], 0) << "no arguments";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 128)), "logged");

    ASSERT_EQ(list(1, filterOf(0xFFFF, -2), 1, reply), 0u);
    EXPECT_EQ(static_cast<int8_t>(reply[kFirst + 15]), -2) << "debug";
}

TEST_F(FwEventLogCommandsTest, AStartInTheMiddleOfALargeLog) {
    startPreset("large");
    std::vector<uint8_t> reply;
    ASSERT_EQ(list(5000, filterOf(0xFFFF, -2), 3, reply), 0u);
    EXPECT_EQ(sequences(reply), (std::vector<uint32_t>{5000, 5001, 5002}));
    uint32_t n = 0;
    ASSERT_EQ(count(9990, filterOf(0xFFFF, -2), &n), 0u);
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(count(10001, filterOf(0xFFFF, -2), &n), 35u) << "none from there on";
}

}  // namespace
