// The controller's connector names: read once, each entry's id and name, and
// no index at or past the entries the table holds, whatever count it claims.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/model/SimEntityKinds.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/SimHost.h"

namespace {

// Runs the connector name table through AdapterDataCbx against a simulated controller started from
// the default preset. A test shapes the model or adds a fault first and then builds the data
// object, since the table is read at the first query and held from then on. The count, id and name
// queries share that one held table, so the number of reads sent shows whether it was used again.
class AdapterDataCbxConnectorsTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // The out pointer starts at a local string, so an unchanged pointer means that nothing was
    // handed back. A returned string belongs to the caller and is freed here by the unique_ptr.
    std::string nameOf(AdapterDataCbx& data, uint8_t index, uint32_t expectedStatus = 0) {
        string untouched;
        string* name = &untouched;
        EXPECT_EQ(data.getConnectorName(index, &name), expectedStatus) << int{index};
        if (name == &untouched) return "(untouched)";
        std::unique_ptr<string> owned(name);
        return owned != nullptr ? owned->c_str() : "(null)";
    }
};

TEST_F(AdapterDataCbxConnectorsTest, EntriesByIndexFromOneRead) {
    model().connectors.push_back(sim::newConnector(7, "ABCDEFGHIJKLMNOP"));  // the name fills its field
    AdapterDataCbx data(controller());
    uint8_t count = 0;
    ASSERT_EQ(data.getConnectorNameCount(&count), 0u);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(nameOf(data, 0), "Port 0 - 3");
    EXPECT_EQ(nameOf(data, 1), "Port 4 - 7");
    EXPECT_EQ(nameOf(data, 2), "ABCDEFGHIJKLMNOP");
    uint8_t id = 0xAA;
    // Index and id differ: entry 2 carries id 7.
    ASSERT_EQ(data.getConnectorTableEntryId(2, &id), 0u);
    EXPECT_EQ(id, 7);
    ASSERT_EQ(data.getConnectorTableEntryId(1, &id), 0u);
    EXPECT_EQ(id, 1);

    // Past the count: refused, the name null, the id untouched.
    EXPECT_EQ(nameOf(data, 3, kFailed), "(null)");
    EXPECT_EQ(nameOf(data, 255, kFailed), "(null)");
    id = 0xAA;
    EXPECT_EQ(data.getConnectorTableEntryId(3, &id), kFailed);
    EXPECT_EQ(id, 0xAA);
    EXPECT_EQ(lengths(kDcmdConnectorGetNames), std::vector<uint32_t>{168});
}

// The table has room for eight entries: a larger count reaches no further.
TEST_F(AdapterDataCbxConnectorsTest, ACountPastTheTableStopsAtItsRoom) {
    // Ids 2 to 7 join the preset's two connectors, so all eight entries are real and index 7 is
    // the last valid one.
    for (uint8_t i = 2; i < 8; ++i) model().connectors.push_back(sim::newConnector(i, "Port"));
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdConnectorGetNames;
    f.value = 200;
    state().addFault(f);
    AdapterDataCbx data(controller());
    uint8_t count = 0;
    ASSERT_EQ(data.getConnectorNameCount(&count), 0u);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(nameOf(data, 7), "Port");
    EXPECT_EQ(nameOf(data, 8, kFailed), "(null)");
    uint8_t id = 0xAA;
    EXPECT_EQ(data.getConnectorTableEntryId(8, &id), kFailed);
}

TEST_F(AdapterDataCbxConnectorsTest, AFailedReadIsReturnedAndTriedAgain) {
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdConnectorGetNames;
    f.status = 0x01;
    state().addFault(f);
    AdapterDataCbx data(controller());
    uint8_t count = 0xAA;
    EXPECT_EQ(data.getConnectorNameCount(&count), 0x01u);
    EXPECT_EQ(count, 0xAA);
    EXPECT_EQ(nameOf(data, 0), "Port 0 - 3");
    // The failed read counts too: one that failed, one that filled the table.
    EXPECT_EQ(sent(kDcmdConnectorGetNames), 2u);
}

}  // namespace
