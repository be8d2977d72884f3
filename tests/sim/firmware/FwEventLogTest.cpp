// The firmware's own event log: numbers continue past the marks it keeps,
// records are stamped with the controller's clock, and a full log drops its
// oldest record.
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/FwEventLog.h"

#include <gtest/gtest.h>

#include "sim/os/SimClock.h"

namespace {

using sim::EventClass;
using sim::FwEventLog;

// Works on the log's functions directly, with a fresh controller model for each test, and checks
// both the numbers returned and the records left in the model's event list. The clock is the one
// thing shared beyond a test, so the test that pins it also has to release it.
TEST(FwEventLog, NumbersContinuePastTheNewestRecordOrMark) {
    sim::ControllerModel c = sim::newEntity<sim::ControllerModel>();
    EXPECT_EQ(FwEventLog::newest(c), 0u);
    EXPECT_EQ(FwEventLog::oldest(c), 1u) << "an empty log's oldest is the next to come";

    // No records exist yet, so the first number is one past the higher mark: 40 and 35 lead to 41.
    c.eventBootSeq = 40;
    c.eventClearSeq = 35;
    EXPECT_EQ(FwEventLog::log(c, 0x10, EventClass::Info, sim::EventLocale::kDrive, "first"), 41u);
    EXPECT_EQ(FwEventLog::log(c, 0x11, EventClass::Warning, sim::EventLocale::kVirtualDrive, "second"), 42u);
    EXPECT_EQ(FwEventLog::newest(c), 42u);
    EXPECT_EQ(FwEventLog::oldest(c), 41u);
    ASSERT_EQ(c.events.size(), 2u);
    EXPECT_EQ(c.events[1].code, 0x11);
    EXPECT_EQ(c.events[1].eventClass, static_cast<uint8_t>(EventClass::Warning));
    EXPECT_EQ(c.events[1].locale, sim::EventLocale::kVirtualDrive);
    EXPECT_EQ(c.events[1].description, "second");
}

TEST(FwEventLog, RecordsCarryTheControllerClockFrom2000) {
    sim::ControllerModel c = sim::newEntity<sim::ControllerModel>();
    c.timeOffset = 3600;
    // 2001-01-01 00:00:00 UTC: 366 days after the controller's epoch.
    sim::SimClock::instance().pin(978307200LL * 1000 + 999);
    FwEventLog::log(c, 1, EventClass::Info, sim::EventLocale::kController, std::string(300, 'x'));
    // Released before the checks, because a failing ASSERT leaves the test at once and would keep
    // the clock pinned for the tests after it.
    sim::SimClock::instance().unpin();
    ASSERT_EQ(c.events.size(), 1u);
    // The 999 ms are dropped. 366 * 86400 + 3600 gives 31626000 seconds.
    EXPECT_EQ(c.events[0].time, 366u * 86400 + 3600);
    EXPECT_EQ(c.events[0].description.size(), FwEventLog::kDescriptionMax) << "cut to the record's field";
}

TEST(FwEventLog, AFullLogDropsItsOldestRecord) {
    sim::ControllerModel c = sim::newEntity<sim::ControllerModel>();
    for (size_t i = 0; i < FwEventLog::kCapacity + 2; ++i)
        FwEventLog::log(c, 1, EventClass::Info, sim::EventLocale::kController, "e");
    EXPECT_EQ(c.events.size(), FwEventLog::kCapacity);
    // Two records too many push out numbers 1 and 2, while the numbering itself runs on.
    EXPECT_EQ(FwEventLog::oldest(c), 3u);
    EXPECT_EQ(FwEventLog::newest(c), FwEventLog::kCapacity + 2);
}

}  // namespace
