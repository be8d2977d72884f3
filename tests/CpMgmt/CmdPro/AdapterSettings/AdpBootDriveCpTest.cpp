// The boot drive on the simulated `default` controller: virtual drives 0
// (RAID 1) and 1 (RAID 5) and eight drives in enclosure 252, device id =
// slot; drive 5 is made a JBOD drive where a case needs one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CpMgmt/CmdPro/AdapterSettings/AdpBootDriveCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterSettings/AdpBootDriveParser.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

// Checks how AdpBootDriveCp shows, sets and clears the boot drive, by its message, its result and
// the block left in the controller. That block is one number with a flag for a physical drive, so
// a new boot drive replaces the old one whatever its kind, and 0xFFFF means that there is none. A
// test prepares the controller with startPreset, and run turns a virtual drive number or an
// "enclosure:slot" text into the parsed record that the command executes. Requests refused for a
// missing or unsuitable drive must leave the block alone.
constexpr uint16_t kNone = 0xFFFF;
constexpr uint16_t kJbodDrive = 5;

class AdpBootDriveCpTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default", jbod); }
    // Kept apart from SetUp because startPreset builds the controller anew, so a case that calls
    // it has to make the JBOD drive again.
    static void jbod(sim::ControllerModel& c) {
        c.drives.at(kJbodDrive).state = static_cast<uint8_t>(sim::DriveState::Jbod);
    }

    // Callers give either `ld` or `drive`; kNoLd and a null pointer mean absent, and a show
    // request passes both as absent.
    std::string run(uint16_t action, uint8_t ld, const char* drive, uint32_t* result) {
        ArrayList<EnclSlotId*> list(1);
        // Declared outside the branch because the list holds only its address, which must stay
        // valid until execute has returned.
        EnclSlotId at(252, 0);
        if (drive != nullptr) {
            // %u writes a full unsigned int, so the numbers are read into these first and narrowed
            // afterwards: "252:5" gives enclosure 252 and slot 5.
            unsigned e = 0, s = 0;
            EXPECT_EQ(std::sscanf(drive, "%u:%u", &e, &s), 2);
            at = EnclSlotId(static_cast<uint16_t>(e), static_cast<uint8_t>(s));
            list.add(&at);
        }
        // Without a physical drive the record gets no list at all, not an empty one.
        AdpBootDriveParsedObject record(TOKEN_ADPBOOTDRV, drive != nullptr ? &list : nullptr, action, 0);
        if (ld != AdpBootDriveParsedObject::kNoLd) record.setLdNumber(ld);
        KorSasHwrCpController cpc(controller(0), nullptr);
        vxtest::ConsoleCapture console;
        AdpBootDriveCp cp;
        *result = cp.execute(&cpc, &record);
        // The managers are shared state that this run does not own; they are dropped so that the
        // next run does not work from the drives of an earlier preset.
        RaidManager::deleteAll();
        return console.text();
    }
    std::string get(uint32_t* result) {
        return run(TOKEN_GET, AdpBootDriveParsedObject::kNoLd, nullptr, result);
    }
};

TEST_F(AdpBootDriveCpTest, SetUnsetAndShow) {
    using Setup = std::function<void(sim::ControllerModel&)>;
    // `bootDrive` and `isPd` are what the block must hold after the run, also where the command
    // only shows it or refuses.
    struct Case {
        const char* name;
        Setup setup;
        uint16_t action;
        uint8_t ld;
        const char* drive;
        std::string printed;
        uint32_t result;
        uint16_t bootDrive;  // the block afterwards
        bool isPd;
    };
    const uint8_t noLd = AdpBootDriveParsedObject::kNoLd;
    // A boot drive that is already set lets the refused cases prove that it stays: they expect 1
    // afterwards.
    const Setup bootVd1 = [](sim::ControllerModel& c) { c.bootDrive = 1, c.bootDriveIsPd = false; };
    // Showing never repairs the block: with 7 stored and no such virtual drive, none is reported
    // but 7 remains. Unsetting does not compare numbers: naming drive 0 clears a block that holds
    // 1. A physical drive is stored by device id, so "252:5" leaves 5 with the flag set.
    const Case cases[] = {
        {"no boot drive, though drive 0 exists", [](sim::ControllerModel& c) { c.bootDrive = kNone; },
         TOKEN_GET, noLd, nullptr,
         "Adapter 0: No Virtual drive or Physical Drive is configured as boot drive.\n", 0, kNone, false},
        {"a virtual drive", bootVd1, TOKEN_GET, noLd, nullptr,
         "Adapter 0: Boot Virtual Drive - #1 (target id - 1).\n", 0, 1, false},
        {"a virtual drive since removed",
         [](sim::ControllerModel& c) { c.bootDrive = 7, c.bootDriveIsPd = false; }, TOKEN_GET, noLd, nullptr,
         "Adapter 0: No Virtual drive or Physical Drive is configured as boot drive.\n", 0, 7, false},
        {"a physical drive",
         [](sim::ControllerModel& c) { c.bootDrive = kJbodDrive, c.bootDriveIsPd = true; }, TOKEN_GET, noLd,
         nullptr, "Adapter 0: Boot Physical Drive -- EnclId- 252 Slotid - 5.\n", 0, kJbodDrive, true},
        {"set a virtual drive", [](sim::ControllerModel& c) { c.bootDrive = kNone; }, TOKEN_SET, 1, nullptr,
         "Boot Virtual Drive is set to #1 (target id #1) on Adapter 0\n", 0, 1, false},
        {"set a virtual drive that does not exist", bootVd1, TOKEN_SET, 3, nullptr,
         "Adapter 0: Virtual Drive 3 Does not Exist.\n", kFailed, 1, false},
        {"unset through another virtual drive", bootVd1, TOKEN_UNSET, 0, nullptr,
         "Boot Virtual Drive is unset to #0 (target id #0) on Adapter 0\n", 0, kNone, false},
        {"a JBOD drive replaces the virtual drive", bootVd1, TOKEN_SET, noLd, "252:5",
         "Boot Physical drive is successfully set on Adapter 0\n", 0, kJbodDrive, true},
        {"unset a physical drive",
         [](sim::ControllerModel& c) { c.bootDrive = kJbodDrive, c.bootDriveIsPd = true; }, TOKEN_UNSET, noLd,
         "252:5", "Boot Physical drive is successfully unset on Adapter 0\n", 0, kNone, false},
        {"an online drive is no JBOD drive", bootVd1, TOKEN_SET, noLd, "252:2",
         "Adapter 0: Physical Device at Enclosure - 252, Slot - 2 is not a JBOD disk .\n", kFailed, 1, false},
        {"no drive in that slot", bootVd1, TOKEN_SET, noLd, "252:20",
         "Adapter 0: Device at Enclosure - 252, Slot - 20 is not found.\n", kFailed, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        startPreset("default", [&](sim::ControllerModel& c) {
            jbod(c);
            k.setup(c);
        });
        uint32_t result = 1;
        EXPECT_EQ(run(k.action, k.ld, k.drive, &result), k.printed);
        EXPECT_EQ(result, k.result);
        EXPECT_EQ(model().bootDrive, k.bootDrive);
        EXPECT_EQ(model().bootDriveIsPd, k.isPd);
        // A refusal has to come before the write, not from a write that failed.
        if (k.result != 0) {
            EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 0u);
        }
    }
}

TEST_F(AdpBootDriveCpTest, OneBootDriveAtATime) {
    uint32_t result = 1;
    // Setting the drives one after the other, with no unset between, shows that the second takes
    // the first one's place. The asserts stop the test if either set fails, as the final text
    // would then prove nothing.
    run(TOKEN_SET, 0, nullptr, &result);
    ASSERT_EQ(result, 0u);
    run(TOKEN_SET, AdpBootDriveParsedObject::kNoLd, "252:5", &result);
    ASSERT_EQ(result, 0u);
    EXPECT_EQ(get(&result), "Adapter 0: Boot Physical Drive -- EnclId- 252 Slotid - 5.\n");
}

TEST_F(AdpBootDriveCpTest, FailedBlockReadOrWrite) {
    uint32_t result = 0;
    failWith(kDcmdCtrlSetBootDrive, 0x0C);
    EXPECT_EQ(run(TOKEN_SET, AdpBootDriveParsedObject::kNoLd, "252:5", &result),
              "Failed to set Boot Physical Drive on Adapter 0\n");
    EXPECT_EQ(result, kFailed);
    // The drive was valid and the write was attempted, but the flag stays false because the
    // controller refused it.
    EXPECT_FALSE(model().bootDriveIsPd);

    // Unsetting reads the block before writing it, so a failed read already ends in the unset
    // message.
    failWith(kDcmdCtrlGetBootDrive, 0x0C);
    EXPECT_EQ(run(TOKEN_UNSET, 1, nullptr, &result), "Failed to unset Boot Virtual Drive on Adapter 0\n");
    EXPECT_EQ(result, kFailed);

    // The same failed read has a message of its own when the drive is only shown.
    failWith(kDcmdCtrlGetBootDrive, 0x0C);
    EXPECT_EQ(get(&result), "Adapter 0: Failed to get Boot Virtual Drive.\n");
    EXPECT_EQ(result, kFailed);
}

}  // namespace
