// The controller's PHYs and its SAS pass-through: the PHY table read once,
// each PHY's error counters asked in the base form (PHYs from 8 on as a
// second group) or the extended one, no PHY at or past the count asked for,
// and page 8 of a target written and read back whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"

namespace {

// Every PHY's counters tell the PHY and the counter apart.
uint32_t counterOf(uint32_t phy, uint32_t i) { return 1000 * phy + i; }

class AdapterDataCbxPhysTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default", [](sim::ControllerModel& c) {
            c.phyCount = 12;
            c.phyDisabled = {3, 9};
            for (uint32_t phy = 0; phy < 12; ++phy)
                for (uint32_t i = 0; i < 7; ++i) c.phyErrors.push_back(counterOf(phy, i));
        });
    }
};

// The requests as the firmware received them, passed on to its own handler.
std::vector<std::vector<uint8_t>> seen;
sim::FwHandler realPassThrough = nullptr;
uint8_t recordPassThrough(sim::FwRequest& r) {
    seen.emplace_back(r.data, r.data + r.length);
    return realPassThrough(r);
}

// Forgets what was seen and puts the recorder in front of the firmware's own
// handler, on this test's host.
class Spy {
public:
    Spy() {
        seen.clear();
        realPassThrough = sim::SimFirmware::builtIn(kDcmdSasPassThrough);
        sim::SimHost::instance().firmwareOverrides().set(kDcmdSasPassThrough, recordPassThrough);
    }
};

TEST_F(AdapterDataCbxPhysTest, TheTableGivesTheCountAndTheDisabledPhys) {
    AdapterDataCbx data(controller());
    uint32_t count = 0;
    ASSERT_EQ(data.getPhyCount(&count), 0u);
    EXPECT_EQ(count, 12u);
    for (int32_t phy = 0; phy < 12; ++phy) {
        uint8_t disabled = 0xAA;
        ASSERT_EQ(data.getPhyDisabled(phy, &disabled), 0u) << phy;
        EXPECT_EQ(disabled, phy == 3 || phy == 9 ? 1 : 0) << phy;
    }
    uint8_t out = 0xAA;
    EXPECT_EQ(data.getPhyDisabled(12, &out), kFailed);
    EXPECT_EQ(data.getPhyDisabled(-1, &out), kFailed);
    EXPECT_EQ(out, 0xAA);
    EXPECT_EQ(data.getPhyEntryRef(&out, 5), 0u);
    EXPECT_EQ(out, 0) << "the entry's first byte: nothing is attached to PHY 5";
    EXPECT_EQ(data.getPhyEntryRef(&out, 12), kFailed);
    EXPECT_EQ(lengths(kDcmdPhyGetTable), std::vector<uint32_t>{264});
}

// The table has room for 16 entries: a larger count reaches no further.
TEST_F(AdapterDataCbxPhysTest, ACountPastTheTableStopsAtItsRoom) {
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdPhyGetTable;
    f.value = 4000;
    state().addFault(f);
    AdapterDataCbx data(controller());
    uint8_t disabled = 0;
    EXPECT_EQ(data.getPhyDisabled(15, &disabled), 0u);
    EXPECT_EQ(data.getPhyDisabled(16, &disabled), kFailed);
    EXPECT_EQ(data.getPhyEntryRef(&disabled, 200), kFailed);
}

TEST_F(AdapterDataCbxPhysTest, AFailedTableReadIsReturnedAndTriedAgain) {
    failWith(kDcmdPhyGetTable, 0x01);
    AdapterDataCbx data(controller());
    uint32_t counters[7] = {};
    EXPECT_EQ(data.getPhyErrorCounters(0, counters), 0x01u);
    EXPECT_EQ(sent(kDcmdSasPassThrough), 0u);
    EXPECT_EQ(data.getPhyErrorCounters(0, counters), 0u);
    EXPECT_EQ(sent(kDcmdPhyGetTable), 2u);
}

TEST_F(AdapterDataCbxPhysTest, ErrorCountersInTheBaseAndTheExtendedForm) {
    AdapterDataCbx data(controller());
    const struct {
        uint32_t phy;
        bool extended;
        uint8_t extendedByte;
        uint32_t target;
        uint8_t highPhy;
    } rows[] = {
        {2, false, 0, 2, 0}, {7, false, 0, 7, 0}, {8, false, 0, 0, 1},
        {9, false, 0, 1, 1}, {9, true, 1, 9, 0},  {11, true, 1, 11, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.phy) + (row.extended ? " extended" : " base"));
        Spy spy;
        uint32_t counters[7] = {};
        const uint32_t status = row.extended ? data.getPhyErrorCountersExt(row.phy, counters)
                                             : data.getPhyErrorCounters(row.phy, counters);
        ASSERT_EQ(status, 0u);
        for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(counters[i], counterOf(row.phy, i)) << i;
        ASSERT_EQ(seen.size(), 1u);
        const std::vector<uint8_t>& q = seen[0];
        ASSERT_EQ(q.size(), 59u);
        EXPECT_EQ(q[0], 1);
        EXPECT_EQ(q[1], row.extendedByte);
        EXPECT_EQ(getLe16(q.data() + 4), 28);
        EXPECT_EQ(q[6], 19);
        EXPECT_EQ(q[22], 1);
        EXPECT_EQ(q[23], 15);
        EXPECT_EQ(getLe32(q.data() + 24), row.target);
        EXPECT_EQ(q[28], row.highPhy);
    }
}

TEST_F(AdapterDataCbxPhysTest, NoPhyAtOrPastTheCountIsAskedFor) {
    model().phyCount = 8;
    AdapterDataCbx data(controller());
    uint32_t counters[7] = {7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(data.getPhyErrorCounters(8, counters), kFailed);
    EXPECT_EQ(data.getPhyErrorCountersExt(8, counters), kFailed);
    EXPECT_EQ(data.getPhyErrorCounters(0, nullptr), kFailed);
    EXPECT_EQ(sent(kDcmdSasPassThrough), 0u);
    EXPECT_EQ(counters[0], 7u);

    // A table that claims more PHYs than the controller has: the firmware refuses.
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdPhyGetTable;
    f.value = 16;
    state().addFault(f);
    AdapterDataCbx claiming(controller());
    EXPECT_EQ(claiming.getPhyErrorCountersExt(12, counters), 0x03u);
    EXPECT_EQ(counters[0], 7u);
    failWith(kDcmdSasPassThrough, 0x2D);
    EXPECT_EQ(claiming.getPhyErrorCounters(1, counters), 0x2Du);
}

TEST_F(AdapterDataCbxPhysTest, QueryAsksTheLengthThenTheWholeAnswer) {
    AdapterDataCbx data(controller());
    uint8_t callers[4] = {};
    void* buffer = callers;
    Spy spy;
    ASSERT_EQ(data.passThroughQuery(15, 19, 1, 4, 1, &buffer, sizeof callers), 0u);
    ASSERT_NE(buffer, static_cast<void*>(callers));
    const auto* answer = static_cast<const uint8_t*>(buffer);
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(getLe32(answer + 4 * i), counterOf(4, i)) << i;
    vxFree(buffer);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].size(), 35u);
    EXPECT_EQ(seen[0][0], 0) << "the length query";
    EXPECT_EQ(seen[1].size(), 31u + 28u);
    EXPECT_EQ(seen[1][0], 6) << "the alternate form";
    EXPECT_EQ(getLe16(seen[1].data() + 4), 28);

    void* none = nullptr;
    EXPECT_EQ(data.passThroughQuery(15, 19, 1, 4, 0, &none, 4), kFailed);
    buffer = callers;
    EXPECT_EQ(data.passThroughQuery(15, 19, 1, 4, 0, &buffer, 0), kFailed);
    EXPECT_EQ(seen.size(), 2u);
}

std::vector<uint8_t> pageOf(uint8_t records, uint8_t fill) {
    std::vector<uint8_t> page(48 + 20 * (records - 1u), fill);
    page[24] = records;
    return page;
}

TEST_F(AdapterDataCbxPhysTest, PageEightIsKeptPerTargetAndReadBackWhole) {
    AdapterDataCbx data(controller());
    std::vector<uint8_t> written = pageOf(3, 0x5A);
    void* source = written.data();
    uint32_t length = static_cast<uint32_t>(written.size());
    ASSERT_EQ(data.passThroughWritePage(9, 0, 8, 5, 0, &source, &length), 0u);
    EXPECT_EQ(lengths(kDcmdSasPassThrough), std::vector<uint32_t>{31 + 88});

    forgetTrace();
    void* out = nullptr;
    int32_t outLength = 0;
    ASSERT_EQ(data.passThroughReadPage(8, 0, 8, 5, 0, &out, &outLength), 0u);
    ASSERT_EQ(outLength, 88);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + 88), written);
    vxFree(out);
    EXPECT_EQ(lengths(kDcmdSasPassThrough), (std::vector<uint32_t>{79, 119}));

    // Another target has a page of one record: one request.
    forgetTrace();
    ASSERT_EQ(data.passThroughReadPage(8, 0, 8, 6, 0, &out, &outLength), 0u);
    EXPECT_EQ(outLength, 48);
    vxFree(out);
    EXPECT_EQ(lengths(kDcmdSasPassThrough), std::vector<uint32_t>{79});

    // Other pages carry no data and give nothing.
    forgetTrace();
    out = nullptr;
    EXPECT_EQ(data.passThroughReadPage(8, 0, 3, 5, 0, &out, &outLength), 0x02u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(lengths(kDcmdSasPassThrough), std::vector<uint32_t>{31});
}

TEST_F(AdapterDataCbxPhysTest, PagesThatDoNotFitTheirLengthByteAreRefused) {
    AdapterDataCbx data(controller());
    // A write longer than one byte can tell never leaves.
    std::vector<uint8_t> big(256, 1);
    void* source = big.data();
    uint32_t length = 256;
    EXPECT_EQ(data.passThroughWritePage(9, 0, 8, 5, 0, &source, &length), kFailed);
    EXPECT_EQ(data.passThroughWritePage(9, 0, 8, 5, 0, nullptr, &length), kFailed);
    EXPECT_EQ(sent(kDcmdSasPassThrough), 0u);

    // A page whose record count does not match its length: the firmware refuses
    // and keeps nothing.
    std::vector<uint8_t> bad = pageOf(2, 1);
    bad[24] = 3;
    source = bad.data();
    length = static_cast<uint32_t>(bad.size());
    EXPECT_EQ(data.passThroughWritePage(9, 0, 8, 5, 0, &source, &length), 0x03u);
    EXPECT_TRUE(model().sasPages.empty());

    // A head counting more records than a request can ask for.
    model().sasPages = {7, 48};
    for (uint8_t b : pageOf(1, 0)) model().sasPages.push_back(b);
    model().sasPages[2 + 24] = 12;
    forgetTrace();
    void* out = nullptr;
    int32_t outLength = 0;
    EXPECT_EQ(data.passThroughReadPage(8, 0, 8, 7, 0, &out, &outLength), kFailed);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(sent(kDcmdSasPassThrough), 1u);
}

}  // namespace
