// The mirror commands (-LDViewMirror, -LDJoinMirror, -LDBreakMirror)
// in-process on the simulated `default` host, whose RAID 5 (target 1, three
// disks) and RAID 1 (target 0, two disks) are given mirrors that are split
// off: what each run prints, what the join sends and leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

constexpr uint32_t kMirrorExitFailed = 1;
constexpr uint32_t kHasMirror = 1u << 16;  // of the allowed-operations word

void dropMirror(sim::VirtualDriveModel& v) {
    v.mirrored = false;
    v.allowedOps &= ~kHasMirror;
}

class LdMirrorRun : public vxtest::InProcessToolRunTest {
protected:
    void startMirrored(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        installPreset("default", [&](sim::ControllerModel& c) {
            for (sim::VirtualDriveModel& v : c.virtualDrives) {
                v.mirrored = true;
                v.mirrorBroken = true;
                v.allowedOps |= kHasMirror;
            }
            if (change) change(c);
        });
    }
    sim::VirtualDriveModel& vd(size_t index) { return model().virtualDrives.at(index); }
    void expectRun(std::vector<std::string> words, const std::string& printed, uint32_t exitCode) {
        std::string line;
        for (const std::string& w : words) line += w + " ";
        SCOPED_TRACE(line);
        auto r = run(std::move(words));
        EXPECT_EQ(r.out, clearLine() + printed + exitLine(exitCode));
        EXPECT_EQ(r.exitCode, exitCode);
    }
};

// The lines of `text` that start with one of the headings, in order.
std::vector<std::string> headingLines(const std::string& text) {
    static const char* const kHeadings[] = {
        "Number of DISK GROUPS", "DISK GROUP", "Number of Spans", "SPAN:", "Virtual Drive", "Physical Disk"};
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        for (const char* h : kHeadings)
            if (line.rfind(h, 0) == 0) {
                out.push_back(line);
                break;
            }
        start = end + 1;
    }
    return out;
}

// Each drive's mirror is its own disk group, shown in turn; the drive looked
// up after a mirror was shown is the controller's, not one of the mirror's.
TEST_F(LdMirrorRun, ViewShowsEachMirrorInTurn) {
    startMirrored();
    auto r = run({"-LDViewMirror", "-L1,0", "-a0"});
    EXPECT_EQ(r.exitCode, 0u) << r.out;
    const std::vector<std::string> expected = {
        "Number of DISK GROUPS: 1",   "DISK GROUP: 0",
        "Number of Spans: 1",         "SPAN: 0",
        "Virtual Drive Information:", "Virtual Drive: 0 (Target Id: 1)",
        "Physical Disk Information:", "Physical Disk: 0",
        "Physical Disk: 1",           "Physical Disk: 2",
        "Number of DISK GROUPS: 1",   "DISK GROUP: 0",
        "Number of Spans: 1",         "SPAN: 0",
        "Virtual Drive Information:", "Virtual Drive: 0 (Target Id: 0)",
        "Physical Disk Information:", "Physical Disk: 0",
        "Physical Disk: 1",
    };
    EXPECT_EQ(headingLines(r.out), expected) << r.out;
    EXPECT_EQ(r.out.find("Failed to get"), std::string::npos) << r.out;
    // A drive without a mirror ends the command.
    startMirrored([](sim::ControllerModel& c) { dropMirror(c.virtualDrives.at(0)); });
    expectRun({"-LDViewMirror", "-L0,1", "-a0"}, "VD does not have mirror", kMirrorExitFailed);
    EXPECT_TRUE(sent(kDcmdLdGetMirrorConfig).empty());
}

// Data source 1 overwrites the virtual drive: only with -force. Source 0
// needs none. A successful join prints nothing.
TEST_F(LdMirrorRun, JoinWithAndWithoutForce) {
    startMirrored();
    expectRun({"-LDJoinMirror", "-DataSrc", "1", "-L1", "-a0"},
              "Performing this operation will change the Data on Source VD.\n"
              " use -force option if you are sure to perform this operation\n",
              kMirrorExitFailed);
    EXPECT_TRUE(sent(kDcmdLdJoinMirror).empty());
    EXPECT_TRUE(vd(1).mirrorBroken);

    expectRun({"-LDJoinMirror", "-DataSrc", "1", "-force", "-L1", "-a0"}, "", 0);
    ASSERT_EQ(sent(kDcmdLdJoinMirror).size(), 1u);
    EXPECT_EQ(sent(kDcmdLdJoinMirror)[0][1] & 0xFF, 1u) << "the data source in mailbox byte 4";
    EXPECT_FALSE(vd(1).mirrorBroken);

    expectRun({"-LDJoinMirror", "-DataSrc", "0", "-L0", "-a0"}, "", 0);
    EXPECT_FALSE(vd(0).mirrorBroken);
}

TEST_F(LdMirrorRun, RefusalsAndFailures) {
    const struct {
        const char* what;
        std::function<void(sim::ControllerModel&)> change;
        std::vector<std::string> words;
        std::string printed;
        uint32_t exitCode;
    } cases[] = {
        {"break",
         nullptr,
         {"-LDBreakMirror", "-L1", "-a0"},
         "\nInvalid operation!! \nBreak mirror is an offline operation.\n",
         kMirrorExitFailed},
        {"no mirror support",
         [](sim::ControllerModel& c) { c.breakMirrorSupported = false; },
         {"-LDBreakMirror", "-L1", "-a0"},
         "\nThis feature is not supported\n",
         kMirrorExitFailed},
        {"no virtual drive",
         [](sim::ControllerModel& c) { c.virtualDrives.clear(); },
         {"-LDBreakMirror", "-LALL", "-a0"},
         "Adapter 0: No Virtual Drive Configured.\n",
         0},
        {"no mirror",
         [](sim::ControllerModel& c) { dropMirror(c.virtualDrives.at(0)); },
         {"-LDJoinMirror", "-DataSrc", "0", "-L0,1", "-a0"},
         "VD does not have mirror",
         kMirrorExitFailed},
        {"missing, then joined",
         nullptr,
         {"-LDJoinMirror", "-DataSrc", "0", "-L7,1", "-a0"},
         "Adapter 0: Virtual Drive 7 Does not Exist.\n",
         kMirrorExitFailed},
        {"source beyond a byte",
         nullptr,
         {"-LDJoinMirror", "-DataSrc", "257", "-L1", "-a0"},
         "Failed to parse command. Use -h option for usage.\n",
         kMirrorExitFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startMirrored(c.change);
        auto r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.exitCode));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(sent(kDcmdLdMirrorOp0100).empty()) << "nothing breaks a mirror";
        if (std::string(c.what) == "missing, then joined") {
            EXPECT_FALSE(vd(1).mirrorBroken) << "the drive after the missing one was joined";
        }
    }
    // The firmware's refusal (a mirror that is not split off) ends the run
    // with its status after the failure line.
    startMirrored([](sim::ControllerModel& c) { c.virtualDrives.at(1).mirrorBroken = false; });
    auto r = run({"-LDJoinMirror", "-DataSrc", "0", "-L1", "-a0"});
    EXPECT_EQ(r.out.rfind(clearLine() + "Failed to Join the mirror\n", 0), 0u) << r.out;
    EXPECT_EQ(r.exitCode, 0x39u);
}

}  // namespace
