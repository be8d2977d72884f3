// Drive-information replies that describe another device than the one asked
// for, on the simulated `default` controller (enclosure 252, slots 0-7 with
// device id = slot; 0-1 the RAID 1 array, 2-4 the RAID 5 array, 5-6
// unconfigured good, 7 a spare). The fault rewrites the reply's first word
// (device id and sequence number) to 0: the reply names drive 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

class PdReplyIdRun : public vxtest::InProcessToolRunTest {
protected:
    // Every drive-information reply for `device` names drive 0 instead.
    void replyNamesDriveZero(uint16_t device) {
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.opcode = kDcmdPdGetInfo;
        f.target = sim::FaultTarget::Drive;
        f.targetId = device;
        f.offset = 0;
        f.value = 0;
        f.remaining = sim::Fault::kAlways;
        host().addFault(f);
    }
    // Every drive-information read of `device` fails outright.
    void readOfDriveFails(uint16_t device) {
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = kDcmdPdGetInfo;
        f.target = sim::FaultTarget::Drive;
        f.targetId = device;
        f.status = 0x03;
        f.remaining = sim::Fault::kAlways;
        host().addFault(f);
    }
    std::vector<uint8_t> driveStates() {
        std::vector<uint8_t> states;
        for (const sim::DriveModel& d : model().drives) states.push_back(d.state);
        return states;
    }
};

// The enclosure's reply names drive 0: the enclosure no longer describes
// itself as one, and a drive in it must not send the question of its
// position on to it for ever. The reply counts as a failed read of the
// enclosure, so the reports print what they print when that read fails.
TEST_F(PdReplyIdRun, AReplyThatNamesAnotherDeviceReportsAsAFailedReadOfTheDrive) {
    struct Command {
        std::vector<std::string> words;
        // The reports that read the drives themselves end where the failed
        // read ends them, with no firmware status to give: 1 instead.
        bool readsItself;
    };
    const Command commands[] = {
        {{"-PDList", "-a0"}, false},
        {{"-PDInfo", "-PhysDrv", "[252:1]", "-a0"}, false},
        {{"-LdPdInfo", "-a0"}, false},
        {{"-CfgDsply", "-a0"}, false},
        {{"-CfgQuickstackDsply", "-a0"}, false},
        {{"-ShowSummary", "-a0"}, true},
        {{"-AdpAlILog", "-a0"}, true},
        {{"-EncInfo", "-a0"}, true},
    };
    const std::string statusTail =
        "FW error description: \n The requested command has invalid arguments.  \n\nExit Code: 0x03\n";
    for (uint16_t device : {uint16_t{252}, uint16_t{1}}) {
        for (const Command& command : commands) {
            SCOPED_TRACE(command.words.front() + " on device " + std::to_string(device));
            installPreset("default");
            readOfDriveFails(device);
            vxtest::ToolRun failed = run(command.words);
            if (command.readsItself && failed.exitCode == 3) {
                const size_t at = failed.out.rfind(statusTail);
                ASSERT_NE(at, std::string::npos) << failed.out;
                failed.out.replace(at, statusTail.size(), "Exit Code: 0x01\n");
                failed.exitCode = 1;
            }

            installPreset("default");
            replyNamesDriveZero(device);
            const vxtest::ToolRun renamed = run(command.words);
            EXPECT_EQ(renamed.out, failed.out);
            EXPECT_EQ(renamed.exitCode, failed.exitCode);
        }
    }
}

// A command acts on the drive the user named or fails: a reply that names
// drive 0 never sends the operation to drive 0 (nor to any drive).
TEST_F(PdReplyIdRun, AnOperationNeverActsOnTheDriveAReplyNames) {
    struct Case {
        const char* name;
        void (*setup)(sim::ControllerModel&);
        uint16_t device;
        std::vector<std::string> words;
        uint32_t operation;
    };
    auto none = [](sim::ControllerModel&) {};
    const Case cases[] = {
        {"locate start", none, 1, {"-PdLocate", "-Start", "-PhysDrv", "[252:1]", "-a0"}, kDcmdPdStartLocate},
        {"locate stop", none, 1, {"-PdLocate", "-Stop", "-PhysDrv", "[252:1]", "-a0"}, kDcmdPdStopLocate},
        {"state change", none, 1, {"-PDOffline", "-PhysDrv", "[252:1]", "-a0"}, kDcmdPdSetState},
        {"hot spare", none, 5, {"-PDHSP", "-Set", "-PhysDrv", "[252:5]", "-a0"}, kDcmdCfgMakeHotSpare},
        {"hot spare removal",
         none,
         7,
         {"-PDHSP", "-Rmv", "-PhysDrv", "[252:7]", "-a0"},
         kDcmdCfgRemoveHotSpare},
        {"replace missing",
         [](sim::ControllerModel& c) {
             c.drives.at(3).missing = true;
             c.drives.at(3).state = static_cast<uint8_t>(sim::DriveState::UnconfiguredBad);
         },
         5,
         {"-PdReplaceMissing", "-PhysDrv", "[252:5]", "-Array1", "-row1", "-a0"},
         kDcmdPdReplaceMissing},
        {"spin-up before a new virtual drive",
         [](sim::ControllerModel& c) { c.drives.at(5).spunDown = true; },
         5,
         {"-CfgLdAdd", "-r0[252:5]", "-a0"},
         kDcmdPdSpinUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPreset("default", c.setup);
        const std::vector<uint8_t> before = driveStates();
        const size_t spares = model().spares.size();
        replyNamesDriveZero(c.device);
        const vxtest::ToolRun r = run(c.words);
        EXPECT_NE(r.exitCode, 0u) << r.out;
        EXPECT_TRUE(sent(c.operation).empty()) << r.out;
        EXPECT_EQ(driveStates(), before);
        EXPECT_EQ(model().spares.size(), spares);
    }
}

}  // namespace
