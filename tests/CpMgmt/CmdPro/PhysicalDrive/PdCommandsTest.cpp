// The drive commands as runs of the tool on the simulated `default`
// controller: enclosure 252 with slots 0-7 (device id = slot), drives 0-1
// the RAID 1 array, 2-4 the RAID 5 array, 5-6 unconfigured good, 7 a spare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using sim::DriveState;

// The model keeps a drive's state as a plain byte, so the enum has to be converted before it is
// stored or compared.
uint8_t code(DriveState s) { return static_cast<uint8_t>(s); }

// The enclosure is fixed at 252, so these helpers fit the drives of the unchanged preset; other
// enclosures are spelled out where they occur.
std::string slotText(int slot) { return "EnclId-252 SlotId-" + std::to_string(slot); }
// The online message has no adapter prefix, unlike the offline, good and JBOD messages. The
// expected texts are compared exactly, so the difference matters.
std::string onlineLine(int slot) { return slotText(slot) + " state changed to OnLine.\n"; }
std::string offlineLine(int slot) { return "Adapter: 0: " + slotText(slot) + " state changed to OffLine.\n"; }
std::string goodLine(int slot) {
    return "Adapter: 0: " + slotText(slot) + " state changed to Unconfigured-Good.\n";
}
std::string jbodLine(int slot) { return "Adapter: 0: " + slotText(slot) + " state changed to JBOD.\n"; }
// The tool prints this line in two situations: when it refuses a change itself without sending a
// command, and when the firmware refuses one that was sent. The number of commands in the trace
// tells them apart.
std::string failedLine(int slot) {
    return "Adapter: 0: Failed to change PD state at " + slotText(slot) + ".\n";
}
// Written as "Adapter 0:" and not "Adapter: 0:" as in the messages about state changes.
std::string notFoundLine(const char* enclosure, int slot) {
    return "Adapter 0: Device at Enclosure - " + std::string(enclosure) + ", Slot - " + std::to_string(slot) +
           " is not found.\n";
}
// Printed in place of a state change when a JBOD drive is to become good without the force option.
const std::string kUseForce =
    "To prevent data loss and adverse effect on system, please stop all the IOs to this drive.If it is a file "
    "system drive, please unmount it.\n\n use -force option if you are sure to perform this operation\n";
// The two reasons why a "?" for the enclosure cannot be resolved; they also end with different
// exit codes, 1 for this one and 2 for the next.
const std::string kMultipleEnclosures =
    "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n";
const std::string kDirectDevice =
    "Enclosure ID could not be resolved. \nEnclosure with direct connected device detected.\n";

// Unlike the tests of background operations, these install the preset without pinning the clock,
// because no command here waits.
class PdRun : public vxtest::InProcessToolRunTest {
protected:
    uint8_t stateOf(uint16_t id) {
        for (const sim::DriveModel& d : model().drives)
            if (d.id == id) return d.state;
        // Records the failure and lets the test go on; 0xFF just gives the caller a value to
        // compare.
        ADD_FAILURE() << "no drive " << id;
        return 0xFF;
    }
    // The length of the controller's event log. An install replaces the log, so the number to
    // compare with has to be taken after it.
    size_t events() { return model().events.size(); }
    // Sets up a JBOD drive completely: the controller supports the mode, has it turned on, and
    // drive 5 is in it. Being static, it can be called from a lambda without captures.
    static void jbodDrive5(sim::ControllerModel& c) {
        c.jbodSupported = true;
        c.jbod = true;
        c.drives.at(5).state = code(DriveState::Jbod);
    }
};

TEST_F(PdRun, StateCommandsChangeEachDriveInTurnAndStopAtTheFirstFailure) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::string printed;
        uint32_t exitCode;
        // Counts what was sent and not what worked. It is 0 when the tool refuses by itself, as
        // for a drive that is already online, and 1 with no change when the firmware refuses, as
        // for the unconfigured drive 6.
        size_t setStateCommands;
        // Changes made before a failure stay. In the case with the missing third drive, slots 0
        // and 2 are changed, slot 9 ends the command with exit code 1, and slot 3 is never
        // reached.
        size_t changes;
        // Drives and the states they must have after the run, including drives that must not have
        // changed.
        std::vector<std::pair<uint16_t, DriveState>> after;
    };
    // name, words, printed, exit code, state commands sent, changes made, states after
    const Case cases[] = {
        {"offline",
         {"-PDOffline", "-PhysDrv", "[252:0]", "-a0"},
         offlineLine(0),
         0,
         1,
         1,
         {{0, DriveState::Offline}}},
        {"online of a drive already online sends nothing",
         {"-PDOnline", "-PhysDrv", "[252:1]", "-a0"},
         failedLine(1),
         1,
         0,
         0,
         {{1, DriveState::Online}}},
        {"the same drive twice",
         {"-PDOffline", "-PhysDrv", "[252:0,252:0]", "-a0"},
         offlineLine(0) + failedLine(0),
         1,
         1,
         1,
         {{0, DriveState::Offline}}},
        {"a missing third drive ends the command before the fourth",
         {"-PDOffline", "-PhysDrv", "[252:0,252:2,252:9,252:3]", "-a0"},
         offlineLine(0) + offlineLine(2) + notFoundLine("252", 9),
         1,
         2,
         2,
         {{0, DriveState::Offline}, {2, DriveState::Offline}, {3, DriveState::Online}}},
        {"a change the firmware refuses",
         {"-PDOffline", "-PhysDrv", "[252:6]", "-a0"},
         failedLine(6),
         1,
         1,
         0,
         {{6, DriveState::UnconfiguredGood}}},
        {"JBOD",
         {"-PDMakeJBOD", "-PhysDrv", "[252:6]", "-a0"},
         jbodLine(6),
         0,
         1,
         1,
         {{6, DriveState::Jbod}}},
        {"good of a JBOD drive needs Force",
         {"-PDMakeGood", "-PhysDrv", "[252:5]", "-a0"},
         kUseForce,
         1,
         0,
         0,
         {{5, DriveState::Jbod}}},
        {"good of a JBOD drive with Force",
         {"-PDMakeGood", "-PhysDrv", "[252:5]", "-Force", "-a0"},
         goodLine(5),
         0,
         1,
         1,
         {{5, DriveState::UnconfiguredGood}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so no case sees the changes of the one before. Drive 5 is a
        // JBOD drive in each of them, though just the two cases about making it good use it.
        installPreset("default", [](sim::ControllerModel& m) {
            m.jbodSupported = true;
            m.jbod = true;
            m.drives.at(5).state = code(DriveState::Jbod);
        });
        // Taken between the install and the run, so that entries which come with the preset do not
        // count.
        const size_t before = events();
        auto r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.exitCode));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(sent(kDcmdPdSetState).size(), c.setStateCommands);
        for (const auto& [id, state] : c.after) EXPECT_EQ(stateOf(id), code(state)) << "drive " << id;
        // Every change is logged (a member's with its virtual drive's); a refusal is not.
        if (c.changes == 0) EXPECT_EQ(events(), before);
        else EXPECT_GE(events(), before + c.changes);
    }
}

TEST_F(PdRun, GoodReportsWhenTheControllerMayConvertNoMoreJbodDrives) {
    // The option to force is given and the drive is in the right state, so the used-up number of
    // conversions is the one thing left to stop the command.
    installPreset("default", [](sim::ControllerModel& c) {
        jbodDrive5(c);
        c.jbodConversionsLeft = 0;
    });
    auto r = run({"-PDMakeGood", "-PhysDrv", "[252:5]", "-Force", "-a0"});
    EXPECT_NE(
        r.out.find("The drive cannot be converted from JBOD to Unconfigured Good because, Maximum allowed "
                   "drive conversion has been reached. \n"),
        std::string::npos)
        << r.out;
    // The specific message replaces the general one; the two must not appear together.
    EXPECT_EQ(r.out.find("Failed to change PD state"), std::string::npos);
    // A decimal 95, which the exit line prints as 0x5f.
    EXPECT_EQ(r.exitCode, 95u);
    EXPECT_EQ(stateOf(5), code(DriveState::Jbod));
}

TEST_F(PdRun, OfflineThenOnlineAgainSeenByTheNextRun) {
    installPreset("default");
    EXPECT_EQ(run({"-PDOffline", "-PhysDrv", "[252:3]", "-a0"}).out,
              clearLine() + offlineLine(3) + exitLine(0));
    // Bringing the drive back works because it is still offline from the run before. The host
    // keeps its state between runs, while the tool's own state is reset.
    auto back = run({"-PDOnline", "-PhysDrv", "[252:3]", "-a0"});
    EXPECT_EQ(back.out, clearLine() + onlineLine(3) + exitLine(0));
    // One command and not two, because the trace starts anew with each run. The count is asserted
    // since the next line uses the first element without a check.
    ASSERT_EQ(sent(kDcmdPdSetState).size(), 1u);
    EXPECT_EQ(sent(kDcmdPdSetState)[0][1], 24u);
    EXPECT_EQ(stateOf(3), code(DriveState::Online));
}

TEST_F(PdRun, EnclosureGivenAsQuestionMark) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*setup)(sim::ControllerModel&);
        std::string printed;
        uint32_t exitCode;
    };
    const Case cases[] = {
        {"one enclosure", [](sim::ControllerModel&) {}, offlineLine(3), 0},
        {"two enclosures",
         [](sim::ControllerModel& c) {
             // A copy of the existing enclosure under another id. Slot 3 would still be found in
             // just one of them, but the question mark is refused as soon as there are two.
             c.enclosures.push_back(c.enclosures.at(0));
             c.enclosures.back().id = 250;
         },
         kMultipleEnclosures, 1},
        {"a drive attached without an enclosure",
         [](sim::ControllerModel& c) { c.drives.at(6).enclosure = 0xFFFF; }, kDirectDevice, 2},
        {"no enclosure: the drive attached without one",
         [](sim::ControllerModel& c) {
             // Both steps are needed: without enclosures the drives must not refer to one any
             // more, and 0xFFFF marks a drive that has none. The question mark then means those
             // drives, and the message shows N/A.
             c.enclosures.clear();
             for (sim::DriveModel& d : c.drives) d.enclosure = 0xFFFF;
         },
         "Adapter: 0: EnclId-N/A SlotId-3 state changed to OffLine.\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPreset("default", c.setup);
        auto r = run({"-PDOffline", "-PhysDrv", "[?:3]", "-a0"});
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.exitCode));
        // The expected state follows from the exit code: a refused command must leave drive 3
        // online. This includes the case where the drive without an enclosure is another one,
        // drive 6.
        EXPECT_EQ(stateOf(3), code(c.exitCode == 0 ? DriveState::Offline : DriveState::Online));
    }
}

TEST_F(PdRun, ALooseDriveListIsRefusedBeforeAnythingIsSent) {
    // The command line's check refuses some of these, the list's parse the rest.
    for (const char* list : {"[252:1:2]", "[?252:3]", "[252:3x]", "[52428:3]", "[65535:3]", "[252:300]"}) {
        // Several of these would reach the real drive 3 if the extra characters were ignored, such
        // as "3x" or "?252". The number 65535 equals the model's mark for no enclosure and must
        // not be accepted as a typed id.
        SCOPED_TRACE(list);
        installPreset("default");
        for (const char* command : {"-PDOffline", "-PDOnline"}) {
            auto r = run({command, "-PhysDrv", list, "-a0"});
            // Only the absence of a success message is checked, because the wording depends on
            // which of the two checks refuses the list.
            EXPECT_EQ(r.out.find("state changed"), std::string::npos) << r.out;
            EXPECT_EQ(r.exitCode, 1u);
            EXPECT_TRUE(sent(kDcmdPdSetState).empty());
        }
    }
}

TEST_F(PdRun, LocateStartsOrStopsAndReportsTheFirmwaresRefusal) {
    installPreset("default");
    // Neither start nor stop is given, and the command then means start.
    auto start = run({"-PdLocate", "-PhysDrv", "[252:1,252:2]", "-a0"});
    EXPECT_EQ(start.out, clearLine() +
                             "Adapter: 0: Device at EnclId-252 SlotId-1  -- PD Locate Start Command was "
                             "successfully sent to Firmware \n"
                             "Adapter: 0: Device at EnclId-252 SlotId-2  -- PD Locate Start Command was "
                             "successfully sent to Firmware \n" +
                             exitLine(0));
    ASSERT_EQ(sent(kDcmdPdStartLocate).size(), 2u);
    // The second command of the run carries device id 2 in its first mailbox word; in this preset
    // the id equals the slot.
    EXPECT_EQ(sent(kDcmdPdStartLocate)[1][0], 2u) << "device id, argument 0";

    auto stop = run({"-PdLocate", "-Stop", "-PhysDrv", "[252:1]", "-a0"});
    EXPECT_EQ(stop.out, clearLine() +
                            "Adapter: 0: Device at EnclId-252 SlotId-1  -- PD Locate Stop Command was "
                            "successfully sent to Firmware \n" +
                            exitLine(0));
    EXPECT_EQ(sent(kDcmdPdStopLocate).size(), 1u);

    // The fault goes to the installed host and survives the start of the next run, which clears
    // the trace but not the host.
    failOnce(kDcmdPdStartLocate, 0x0C);
    auto refused = run({"-PdLocate", "-Start", "-PhysDrv", "[252:1,252:2]", "-a0"});
    // rfind() with position 0 tests a prefix: it looks at the start of the text and nowhere else.
    EXPECT_EQ(
        refused.out.rfind(
            clearLine() + "Adapter: 0: Physical Device at EnclId-252 SlotId-1 could not be located\n", 0),
        0u)
        << refused.out;
    EXPECT_EQ(refused.exitCode, 0x0Cu);
    // The refusal ends the list: slot 2 gets no command, and the firmware status becomes the exit
    // code.
    EXPECT_EQ(sent(kDcmdPdStartLocate).size(), 1u);
}

TEST_F(PdRun, MarkMissingLeavesARowThatTheMissingReportShows) {
    installPreset("default", [](sim::ControllerModel& c) {
        // The drive has to be offline first, because the firmware refuses to mark an online
        // member, as the end of this test shows.
        c.drives.at(3).state = code(DriveState::Offline);
        // The size of the report comes from the array: 1953525168 / 2048 is 953869.7 and is
        // printed as 953869 MB.
        c.arrays.at(1).blocks = 1953525168;
    });
    auto mark = run({"-PdMarkMissing", "-PhysDrv", "[252:3]", "-a0"});
    EXPECT_EQ(mark.out, clearLine() + "EnclId-252 SlotId-3 is marked Missing.\n" + exitLine(0));

    // Drive 3 is the second of the drives 2 to 4, so it shows as row 1 of array 1, both counted
    // from 0.
    auto report = run({"-PdGetMissing", "-a0"});
    EXPECT_EQ(report.out, clearLine() +
                              "    Adapter 0 - Missing Physical drives\n\n"
                              "    No.   Array   Row   Size Expected\n"
                              "    0     1       1     953869 MB\n" +
                              exitLine(0));

    // An online member cannot be marked missing: the firmware refuses it.
    auto refused = run({"-PdMarkMissing", "-PhysDrv", "[252:0]", "-a0"});
    EXPECT_NE(refused.out.find("Adapter: 0: Failed to change PD state at EnclId-252 SlotId-0.\n"),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.exitCode, 0u);
}

TEST_F(PdRun, MissingReport) {
    struct Case {
        const char* name;
        void (*setup)(sim::ControllerModel&);
        std::string printed;
    };
    const Case cases[] = {
        {"no missing row", [](sim::ControllerModel&) {}, "    Adapter 0 - No Missing Drive is Found.\n"},
        {"no virtual drive prints nothing, even with arrays",
         [](sim::ControllerModel& c) { c.virtualDrives.clear(); }, ""},
        {"rows in configuration order",
         [](sim::ControllerModel& c) {
             // Drive 4 is set before drive 0, yet the report lists array 0 first: its order comes
             // from the configuration. The numbers in the first column go on across the arrays.
             c.drives.at(4).missing = true;
             c.drives.at(4).state = code(DriveState::UnconfiguredBad);
             c.drives.at(0).missing = true;
             c.drives.at(0).state = code(DriveState::UnconfiguredBad);
             c.arrays.at(0).blocks = 2048 * 100;
             // One block short of 8 MB, which shows that the size is rounded down to 7.
             c.arrays.at(1).blocks = 2048 * 7 + 2047;
         },
         "    Adapter 0 - Missing Physical drives\n\n"
         "    No.   Array   Row   Size Expected\n"
         "    0     0       0     100 MB\n"
         "    1     1       2     7 MB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPreset("default", c.setup);
        auto r = run({"-PdGetMissing", "-a0"});
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(0));
    }

    // A failed read of the report's own (the run's preparation reads the
    // configuration too: the reads from the report's first on fail).
    for (uint32_t failing : {0u, 1u}) {
        SCOPED_TRACE(failing);
        // Installed again for each round, since the fault of the round before never runs out.
        installPreset("default");
        // A run without faults, made to count the reads. This keeps the test free of a fixed
        // number for the reads made during preparation.
        run({"-PdGetMissing", "-a0"});
        const size_t reads = sent(kDcmdCfgRead).size();
        // Keeps the number computed below at 1 or more; with no reads at all the unsigned
        // subtraction would wrap around.
        ASSERT_GE(reads, 2u);
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = kDcmdCfgRead;
        f.status = 0x03;
        f.remaining = sim::Fault::kAlways;
        // The report's own reads are the last two. With 4 reads in total, the first round fails
        // from the 3rd on and the second round from the 4th, so each of the two is once the first
        // to fail.
        f.nth = static_cast<uint32_t>(reads - 1 + failing);
        host().addFault(f);
        auto r = run({"-PdGetMissing", "-a0"});
        // Nothing of the report may appear when one of its reads fails, not even the header.
        EXPECT_EQ(r.out, clearLine() + exitLine(1));
    }
}

TEST_F(PdRun, InfoGoesOnPastADriveThatIsNotThere) {
    installPreset("default");
    auto r = run({"-PdInfo", "-PhysDrv", "[252:2,252:9,252:3]", "-a0"});
    // Unlike the state commands, which stop at a missing drive with exit code 1, the information
    // command reports it, goes on and ends with 0.
    EXPECT_EQ(r.exitCode, 0u);
    const size_t first = r.out.find("Slot Number: 2\n");
    const size_t missing = r.out.find(notFoundLine("252", 9));
    const size_t third = r.out.find("Slot Number: 3\n");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(third, std::string::npos);
    // The positions prove the order. npos is the largest value, so a message that was not found
    // also makes one of the comparisons fail.
    EXPECT_TRUE(first < missing && missing < third && third != std::string::npos) << r.out;
    // The adapter header belongs to the list command and must not appear here.
    EXPECT_EQ(r.out.find("Adapter #"), std::string::npos);

    installPreset("default", [](sim::ControllerModel& c) {
        c.enclosures.push_back(c.enclosures.at(0));
        c.enclosures.back().id = 250;
    });
    // Drives cannot be looked up without an enclosure, so here the command does end with an error.
    auto unresolved = run({"-PdInfo", "-PhysDrv", "[?:2]", "-a0"});
    EXPECT_EQ(unresolved.out, clearLine() + kMultipleEnclosures + exitLine(1));
}

TEST_F(PdRun, ListOrdersDrivesByEnclosureAndSlotUnderTheAdaptersHeader) {
    installPreset("default", [](sim::ControllerModel& c) {
        c.enclosures.push_back(c.enclosures.at(0));
        c.enclosures.back().id = 8;
        // Drive 5 moves to an enclosure whose id is smaller as a number but larger as text: 8 must
        // come before 252.
        c.drives.at(5).enclosure = 8;
        c.drives.at(5).slot = 3;
        // A drive without an enclosure must come last, although its slot 0 is the lowest; 0xFFFF
        // is the highest id.
        c.drives.at(6).enclosure = 0xFFFF;
        c.drives.at(6).slot = 0;
    });
    auto r = run({"-PDList", "-a0"});
    EXPECT_EQ(r.exitCode, 0u);
    ASSERT_EQ(r.out.rfind(clearLine() + "Adapter #0\n\nEnclosure Device ID: 8\nSlot Number: 3\n", 0), 0u)
        << r.out;
    // Reads the order back from the output as "enclosure:slot" pairs, so the check does not depend
    // on the other lines printed for each drive.
    std::vector<std::string> order;
    for (size_t at = r.out.find("Enclosure Device ID: "); at != std::string::npos;
         at = r.out.find("Enclosure Device ID: ", at + 1)) {
        // `end` is at the line end before the slot label, so the search for the next line end has
        // to start one character later.
        const size_t end = r.out.find("\nSlot Number: ", at);
        const size_t slotEnd = r.out.find('\n', end + 1);
        // 21 is the length of "Enclosure Device ID: " and 14 that of the slot label with its
        // leading line end; what is left in each case is the bare value.
        order.push_back(r.out.substr(at + 21, end - at - 21) + ":" +
                        r.out.substr(end + 14, slotEnd - end - 14));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"8:3", "252:0", "252:1", "252:2", "252:3", "252:4", "252:7",
                                               "N/A:0"}));

    installPreset("default", [](sim::ControllerModel& c) {
        // Arrays, spares and virtual drives go together with the drives, so that nothing in the
        // model refers to a drive that is gone.
        c.drives.clear(), c.arrays.clear(), c.spares.clear(), c.virtualDrives.clear();
    });
    // A controller without drives still gets its header, and an empty list is not an error.
    EXPECT_EQ(run({"-PDList", "-a0"}).out, clearLine() + "Adapter #0\n\n" + exitLine(0));
}

}  // namespace
