// -CfgAllFreeDrv on the simulated `default` controller with its configuration
// taken away and its enclosure holding N unconfigured-good SAS disks (device
// id = slot), all of one size unless a case makes one larger. Each run is the
// whole tool in this process; the host's state shows what it made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using HostChange = std::function<void(sim::ControllerModel&)>;

// `count` alike SAS hard disks in slots 0.. of enclosure 252, nothing configured.
void sasDisksOnly(sim::ControllerModel& c, uint8_t count) {
    c.virtualDrives.clear();
    c.arrays.clear();
    c.spares.clear();
    c.enclosures.at(0).slots = 16;
    const sim::DriveModel model = c.drives.at(0);
    c.drives.clear();
    for (uint8_t slot = 0; slot < count; ++slot) {
        sim::DriveModel d = model;
        d.id = slot;
        d.slot = slot;
        d.serial = "VXAUTO" + std::to_string(slot);
        d.sasAddress = model.sasAddress + slot;
        d.state = static_cast<uint8_t>(sim::DriveState::UnconfiguredGood);
        c.drives.push_back(d);
    }
}

const std::string kAutoConfigured = "Adapter 0: Created VD 0\n\nAdapter 0: Configured the Adapter!!\n";
const std::string kAutoFailed = "\nAdapter 0: Configure Adapter Failed\n";

class LdAutoCpTest : public vxtest::InProcessToolRunTest {
protected:
    void disks(uint8_t count, const HostChange& more = nullptr) {
        installPreset("default", [&](sim::ControllerModel& c) {
            sasDisksOnly(c, count);
            if (more) more(c);
        });
    }
    vxtest::ToolRun autoRun(const std::vector<std::string>& options) {
        std::vector<std::string> words{"-CfgAllFreeDrv"};
        words.insert(words.end(), options.begin(), options.end());
        words.push_back("-a0");
        return run(words);
    }
    // The drives of each span of the one new virtual drive, by device id.
    std::vector<std::vector<uint32_t>> spansOfNewVd() {
        std::vector<std::vector<uint32_t>> out;
        if (model().virtualDrives.size() != 1) return out;
        for (uint32_t array : model().virtualDrives[0].spans)
            for (const sim::ArrayModel& a : model().arrays)
                if (a.id == array) out.push_back(a.drives);
        return out;
    }
};

// How the free drives are divided: spans of equal size, the largest drives
// in the first span; one span fewer while the division does not come out or
// the creation fails, down to two.
TEST_F(LdAutoCpTest, SpansAndRetries) {
    using Spans = std::vector<std::vector<uint32_t>>;
    struct Case {
        const char* name;
        uint8_t drives;
        std::vector<std::string> options;
        sim::RaidLevel level;
        Spans spans;
    };
    const Case cases[] = {
        {"six drives, RAID 5 over two spans is RAID 50",
         6,
         {"-r5", "-SpanCount", "2"},
         sim::RaidLevel::Raid50,
         {{5, 4, 3}, {2, 1, 0}}},
        {"nine drives do not divide into four spans: three",
         9,
         {"-r5", "-SpanCount", "4"},
         sim::RaidLevel::Raid50,
         {{8, 7, 6}, {5, 4, 3}, {2, 1, 0}}},
        // Four spans of two are too few drives for RAID 5; eight do not
        // divide by three; two spans of four.
        {"eight drives, four spans refused, then two",
         8,
         {"-r5", "-SpanCount", "4"},
         sim::RaidLevel::Raid50,
         {{7, 6, 5, 4}, {3, 2, 1, 0}}},
        {"one span", 3, {"-r5"}, sim::RaidLevel::Raid5, {{2, 1, 0}}},
        {"RAID 1 over two spans is RAID 10",
         4,
         {"-r1", "-SpanCount", "2"},
         sim::RaidLevel::Raid10,
         {{3, 2}, {1, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        disks(k.drives);
        auto r = autoRun(k.options);
        EXPECT_EQ(r.out, clearLine() + kAutoConfigured + exitLine(0));
        ASSERT_EQ(model().virtualDrives.size(), 1u);
        EXPECT_EQ(model().virtualDrives[0].level, static_cast<uint8_t>(k.level));
        EXPECT_EQ(spansOfNewVd(), k.spans);
        EXPECT_TRUE(model().spares.empty());
    }
}

TEST_F(LdAutoCpTest, AFirmwareRefusalIsRetriedWithOneSpanFewer) {
    disks(12);
    failOnce(kDcmdCfgAdd, 0x0C);
    auto r = autoRun({"-r5", "-SpanCount", "4"});
    EXPECT_EQ(r.out, clearLine() + kAutoConfigured + exitLine(0));
    EXPECT_EQ(sent(kDcmdCfgAdd).size(), 2u);
    EXPECT_EQ(spansOfNewVd().size(), 3u);
}

// Requests that end without a virtual drive, and without sending one.
TEST_F(LdAutoCpTest, Refusals) {
    struct Case {
        const char* name;
        uint8_t drives;
        std::vector<std::string> options;
        std::string printed;
        uint32_t exit;
    };
    const Case cases[] = {
        // Two spans is the last retry.
        {"five drives over two spans", 5, {"-r5", "-SpanCount", "2"}, kAutoFailed, 1},
        {"SATA only on SAS drives",
         4,
         {"-r5", "-SATAOnly"},
         "\nNo Configurable Disk Available for Configuraiton on Adapter 0.\n",
         12},
        {"a spanned level on one span",
         4,
         {"-r10"},
         "\nAt least two arrays must be specified to configure spanned VD.\n",
         30},
        // Neither has a message of its own: no span would divide by zero, and
        // as many spares as drives leave nothing to build on.
        {"no span", 4, {"-r5", "-SpanCount", "0"}, "", 1},
        {"every drive a spare", 4, {"-r0", "-HspCount", "4"}, "", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        disks(k.drives);
        auto r = autoRun(k.options);
        EXPECT_EQ(r.out, clearLine() + k.printed + exitLine(k.exit));
        EXPECT_TRUE(model().virtualDrives.empty());
        EXPECT_TRUE(sent(kDcmdCfgAdd).empty());
    }
}

// The last attempt's status is the command's result.
TEST_F(LdAutoCpTest, TheLastRefusedAttemptGivesTheResult) {
    disks(9);
    failOnce(kDcmdCfgAdd, 0x0C);
    auto r = autoRun({"-r5", "-SpanCount", "3"});
    const std::string expected = clearLine() + kAutoFailed;
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_EQ(r.exitCode, 0x0Cu);
    EXPECT_TRUE(model().virtualDrives.empty());
}

// The largest drives are kept back and become spares after the creation.
TEST_F(LdAutoCpTest, HotSpares) {
    disks(7, [](sim::ControllerModel& c) { c.drives.at(2).blocks *= 2; });
    auto r = autoRun({"-r5", "-SpanCount", "2", "-HspCount", "1"});
    EXPECT_EQ(r.out, clearLine() + kAutoConfigured + exitLine(0));
    EXPECT_EQ(spansOfNewVd(), (std::vector<std::vector<uint32_t>>{{6, 5, 4}, {3, 1, 0}}));
    ASSERT_EQ(model().spares.size(), 1u);
    EXPECT_EQ(model().spares[0].drive, 2);
    EXPECT_EQ(model().spares[0].type, static_cast<uint8_t>(sim::SpareType::Global));
    EXPECT_TRUE(model().spares[0].revertible);
    EXPECT_FALSE(model().spares[0].enclosureAffinity);

    disks(3);
    r = autoRun({"-r1", "-HspCount", "1", "-HspType", "-Dedicated", "-EnclAffinity", "-nonRevertible"});
    EXPECT_EQ(r.out, clearLine() + kAutoConfigured + exitLine(0));
    ASSERT_EQ(model().virtualDrives.size(), 1u);
    ASSERT_EQ(model().spares.size(), 1u);
    EXPECT_EQ(model().spares[0].drive, 2);
    EXPECT_EQ(model().spares[0].type, static_cast<uint8_t>(sim::SpareType::Dedicated));
    EXPECT_EQ(model().spares[0].arrays, model().virtualDrives[0].spans);
    EXPECT_FALSE(model().spares[0].revertible);
    EXPECT_TRUE(model().spares[0].enclosureAffinity);
}

// The virtual drive stays when a spare is refused; the command fails.
TEST_F(LdAutoCpTest, ARefusedSpareFailsTheCommand) {
    disks(4);
    failOnce(kDcmdCfgMakeHotSpare, 0x0C);
    auto r = autoRun({"-r5", "-HspCount", "1"});
    const std::string expected = clearLine() + "Adapter 0: Created VD 0\n" + kAutoFailed;
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_EQ(r.exitCode, 0x0Cu);
    EXPECT_EQ(model().virtualDrives.size(), 1u);
    EXPECT_TRUE(model().spares.empty());
}

}  // namespace
