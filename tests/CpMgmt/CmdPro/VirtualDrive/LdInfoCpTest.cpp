// Virtual-drive information and the virtual-drive and drive listing on the
// small configuration of the simulated `levels` controller
// (tests/CpMgmt/CmdPro/SmallConfiguration.h): six virtual drives (targets 0
// to 5; 2 and 5 SSD cache volumes), a RAID 10 over two spans, and a hot
// spare (enclosure 253, slot 11) dedicated to the array of target 3. The
// texts of virtual drives and drives are written out by hand there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/VirtualDrive/LdInfoCp.h"
#include "CpMgmt/CmdPro/VirtualDrive/LdPdInfoCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/VirtualDrive/LdInfoParser.h"
#include "parsers/VirtualDrive/LdPdInfoParser.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "tests/CpMgmt/CmdPro/SmallConfiguration.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

constexpr uint8_t kAll = LdParsedObject::kAllLds;
// The configuration numbers its targets 0 to 5 without a gap, so a loop up to and including this
// value visits each virtual drive once.
constexpr uint16_t kLastTarget = 5;

// Runs the two command classes directly on a simulated controller. The helpers return the console
// text and hand back the command's result through a pointer; the static functions build the
// expected text from the handwritten drive texts, so a change to the configuration must be matched
// there and in the tables below.
class LdInfoCpTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("levels", vxtest::useSmallConfiguration); }

    // An entry is a target number, or kAll alone for the whole selection. The order and duplicates
    // of `lds` go into the record unchanged, which the selection test relies on.
    std::string ldInfo(std::vector<uint8_t> lds, uint32_t* result) {
        ArrayList<unsigned char> list(4);
        for (uint8_t ld : lds) list.add(ld);
        LdInfoParsedObject record(TOKEN_LDINFO, &list, 0, 0);
        EXPECT_EQ(manager()->refresh(), 0u);  // as every run does before the command
        KorSasHwrCpController cpc(controller(0), nullptr);
        vxtest::ConsoleCapture console;
        LdInfoCp cp;
        *result = cp.execute(&cpc, &record);
        return console.text();
    }
    // Unlike ldInfo, this does no refresh of the manager before the command runs.
    std::string ldPdInfo(uint32_t* result) {
        LdPdInfoParsedObject record(TOKEN_LDPDINFO, 0);
        KorSasHwrCpController cpc(controller(0), nullptr);
        vxtest::ConsoleCapture console;
        LdPdInfoCp cp;
        *result = cp.execute(&cpc, &record);
        return console.text();
    }

    RaidManager* manager() { return RaidManager::getInstance(controller(0)); }
    // Number and target id are the same here because the targets have no gaps. Only 2 and 5, the
    // SSD cache volumes, get the prefix.
    static std::string heading(uint16_t target) {
        const std::string t = std::to_string(target);
        return std::string(target == 2 || target == 5 ? "Quickstack " : "") + "Virtual Drive: " + t +
               " (Target Id: " + t + ")\n";
    }
    // One drive as the information shows it, spares included.
    static std::string shown(uint16_t target) {
        std::string text = heading(target) + vxtest::smallConfigVdText(target) + "\n\n";
        // Target 3 is the only drive on array 1, to which the spare in slot 11 is dedicated. The
        // global hot spare appears under no drive.
        if (target == 3) text += "Number of Dedicated Hot Spares: 1\n    0 : EnclId - 253 SlotId - 11 \n";
        return text;
    }
    // Numbering starts at 0 on each call, so with one call per span the drives {7, 8} of the
    // second span are again PD 0 and PD 1.
    static std::string pds(const std::vector<uint16_t>& ids) {
        std::string text;
        int k = 0;
        for (uint16_t id : ids)
            text += "\nPD: " + std::to_string(k++) + " Information\n" + vxtest::smallConfigDriveText(id);
        return text;
    }
};

TEST_F(LdInfoCpTest, AllDrivesInOrderWithTheirSpares) {
    uint32_t result = 1;
    const std::string printed = ldInfo({kAll}, &result);
    std::string expected = "\nAdapter 0 -- Virtual Drive Information:\n";
    for (uint16_t t = 0; t <= kLastTarget; ++t) expected += shown(t);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(result, 0u);
}

TEST_F(LdInfoCpTest, SelectedDrives) {
    struct Case {
        const char* name;
        std::vector<uint8_t> lds;
        // Missing 20 is stored as -21 and read back as -1 - (-21) = 20. The extra 1 keeps a
        // missing drive 0 (-1) apart from target 0.
        std::vector<int> shownOrMissing;  // a target, or -1 - the missing number
        uint32_t result;
    };
    // The last drive handled decides the result: {20, 4} ends on an existing drive and gives 0,
    // {4, 20} ends on a missing one and gives kFailed.
    const Case cases[] = {
        {"a list in its own order, duplicates kept", {5, 3, 3}, {5, 3, 3}, 0},
        {"a missing drive is skipped", {20, 4}, {-1 - 20, 4}, 0},
        {"the last drive missing fails the command", {4, 20}, {4, -1 - 20}, kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t result = 1;
        const std::string printed = ldInfo(c.lds, &result);
        std::string expected = "\nAdapter 0 -- Virtual Drive Information:\n";
        for (int t : c.shownOrMissing)
            expected += t >= 0 ? shown(static_cast<uint16_t>(t))
                               : "Adapter 0: Virtual Drive " + std::to_string(-1 - t) + " Does not Exist.\n";
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(LdInfoCpTest, NoVirtualDrive) {
    // Replaces the host that SetUp started. The spares go too, as one of them is dedicated to an
    // array that is removed here.
    startPreset("levels", [](sim::ControllerModel& c) {
        c.virtualDrives.clear();
        c.arrays.clear();
        c.spares.clear();
    });
    // With no drives at all, an explicit target 0 gets the same line as kAll, not the "Does not
    // Exist" one, and neither is a failure.
    for (uint8_t ld : {kAll, uint8_t{0}}) {
        uint32_t result = 1;
        EXPECT_EQ(ldInfo({ld}, &result),
                  "\nAdapter 0 -- Virtual Drive Information:\nAdapter 0: No Virtual Drive Configured.\n");
        EXPECT_EQ(result, 0u);
    }
    uint32_t result = 1;
    EXPECT_EQ(ldPdInfo(&result), "Adapter #0\n\nNumber of Virtual Disks: 0\n");
    EXPECT_EQ(result, 0u);
}

// A virtual-drive list that counts more than its 64 places is a failed read
// of it, as a refused one is.
TEST_F(LdInfoCpTest, AnOvercountedListIsAFailedRead) {
    // Puts 200 in the count field of the list reply, above the 64 places. The fault stays for
    // every read, so an earlier read cannot use it up before the command's own.
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdLdGetList;
    f.offset = cbxldlist::kCount;
    f.value = 200;
    f.remaining = sim::Fault::kAlways;
    state().addFault(f);
    uint32_t result = 0;
    EXPECT_EQ(ldInfo({kAll}, &result), "Failed to get VD count on adapter 0.\n");
    EXPECT_EQ(result, kFailed);
}

TEST_F(LdInfoCpTest, Failures) {
    uint32_t result = 0;
    // The command returns kFailed here, not the firmware's status 0x0C.
    failWith(kDcmdLdGetList, 0x0C, sim::Fault::kAlways);
    EXPECT_EQ(ldInfo({kAll}, &result), "Failed to get VD count on adapter 0.\n");
    EXPECT_EQ(result, kFailed);

    // Called directly because ldInfo always supplies a record. The list fault is still active, yet
    // only the cast message appears, so the record is checked before the list is read.
    KorSasHwrCpController cpc(controller(0), nullptr);
    vxtest::ConsoleCapture console;
    LdInfoCp cp;
    EXPECT_EQ(cp.execute(&cpc, nullptr), kFailed);
    EXPECT_EQ(console.text(), "Adapter #0: Dynamic cast failed on LdInfoParsedObject *....\n");
}

TEST_F(LdInfoCpTest, ListingOfDrivesSpanBySpan) {
    uint32_t result = 1;
    const std::string printed = ldPdInfo(&result);
    EXPECT_EQ(result, 0u);
    struct Vd {
        uint16_t target;
        std::vector<std::vector<uint16_t>> spans;
    };
    // The inner numbers are drive ids, not arrays: target 2 lies on array 2, whose one drive is
    // 31, and target 4 spans arrays 3 and 4, hence {2, 3} and {7, 8}.
    const Vd vds[] = {
        {0, {{0}}}, {1, {{0}}}, {2, {{31}}}, {3, {{1}}}, {4, {{2, 3}, {7, 8}}}, {5, {{32}}},
    };
    std::string expected = "Adapter #0\n\nNumber of Virtual Disks: 6\n";
    for (const Vd& vd : vds) {
        // The listing has no spare block and no blank lines after the drive's text, so shown()
        // cannot be used here.
        expected += heading(vd.target) + vxtest::smallConfigVdText(vd.target) +
                    "Number of Spans: " + std::to_string(vd.spans.size()) + "\n";
        for (size_t j = 0; j < vd.spans.size(); ++j)
            expected += "Span: " + std::to_string(j) +
                        " - Number of PDs: " + std::to_string(vd.spans[j].size()) + "\n" + pds(vd.spans[j]);
    }
    EXPECT_EQ(printed, expected);

    // The message stands without the "Adapter #0" heading, so nothing may be printed before the
    // configuration has been read.
    failWith(kDcmdCfgRead, 0x0C, sim::Fault::kAlways);
    EXPECT_EQ(ldPdInfo(&result), "Failed to get Disk Group list\n");
    EXPECT_NE(result, 0u);
}

}  // namespace
