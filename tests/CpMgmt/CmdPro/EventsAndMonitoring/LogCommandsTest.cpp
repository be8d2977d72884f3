// The terminal-log, bad-block and seek-test commands as runs of the tool on
// the simulated host: the terminal log chunk by chunk, its clear and its
// battery setting; the bad-block table of chosen or all virtual drives; and
// the seek test, which no controller serves.
#include <gtest/gtest.h>

#include <string>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// Each test installs a preset controller in the simulated host, changes its model through the
// callback, runs the tool in process and compares the printed text and the exit code. What went to
// the controller is checked through sent(), which gives the mailbox words of one opcode for the
// latest run, so it has to be read before the next run. Trouble is brought in two ways: a fault
// makes a command return a status, and a firmware override lets the command succeed but alters its
// reply. The model lives on between runs under one preset, and some tests build on what an earlier
// run left there.
class LogCommandsRun : public vxtest::InProcessToolRunTest {
protected:
    // The firmware answers the nth call of `opcode` with `status`.
    void failNth(uint32_t opcode, uint8_t status, uint32_t nth) {
        sim::Fault f;
        f.kind = sim::FaultKind::FirmwareStatus;
        f.opcode = opcode;
        f.status = status;
        // The count starts at one: 2 lets the first terminal-log read through and fails the
        // second. The clear test arms 1 after a clear has already succeeded, and the next clear is
        // the one that fails.
        f.nth = nth;
        host().addFault(f);
    }
    static bool endsWithExit(const std::string& out, uint32_t code) {
        const std::string tail = exitLine(code);
        return out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// Numbered lines make a lost, repeated or swapped chunk visible in a plain string comparison. A
// shorter text is a prefix of a longer one, so logText(1016) is also the first chunk of
// logText(5000).
std::string logText(size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line)
        text += "T" + std::to_string(line) + ": fw heartbeat ok\n";
    // The cut usually falls inside a line: 1016 bytes are lines T0 to T47 (998 bytes) and 18 bytes
    // of T48, without a newline. A separator printed between chunks would therefore show.
    text.resize(bytes);
    return text;
}

// The title is expected for an empty log too, directly followed by the exit line.
const std::string kTermLogTitle = "Firmware Term Log Information on controller 0:\n";

// A chunk carries at most 1016 text bytes; only a full one has a next, read
// at the offset past it. The chunks are printed back to back.
TEST_F(LogCommandsRun, TheTerminalLogIsReadChunkByChunk) {
    struct ChunkCase {
        size_t bytes;
        std::vector<uint32_t> offsets;
    };
    // 1500 bytes are 1016 and then 484, and the short second chunk ends the log. 1016 and 2032
    // fill their last chunk exactly, so one more read is expected, which finds nothing.
    const ChunkCase cases[] = {
        {0, {0}}, {100, {0}}, {1016, {0, 1016}}, {1500, {0, 1016}}, {2032, {0, 1016, 2032}},
    };
    for (const ChunkCase& c : cases) {
        installPreset("default", [&](sim::ControllerModel& m) { m.terminalLog = logText(c.bytes); });
        const vxtest::ToolRun r = run({"-FwTermLog", "-Dsply", "-a0"});
        EXPECT_EQ(r.out, clearLine() + kTermLogTitle + logText(c.bytes) + exitLine(0)) << c.bytes;
        const auto reads = sent(kDcmdCtrlReadTerminalLog);
        // The fatal check on the size keeps the loop below from indexing past either list.
        ASSERT_EQ(reads.size(), c.offsets.size()) << c.bytes;
        for (size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(reads[i][0], c.offsets[i]) << c.bytes;
    }
}

// A chunk's byte count the reader cannot trust ends the log.
TEST_F(LogCommandsRun, AChunkCountBeyondTheChunkEndsTheLog) {
    // An honest log of 5000 bytes would take five reads, at 0, 1016, 2032, 3048 and 4064, so
    // stopping after one is clearly the doing of the altered count.
    installPreset("default", [](sim::ControllerModel& m) { m.terminalLog = logText(5000); });
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlReadTerminalLog, [](sim::FwRequest& r) {
        // The built-in handler fills the reply first, and the override then spoils one byte of it,
        // so the text itself stays genuine.
        const uint8_t status = sim::SimFirmware::builtIn(kDcmdCtrlReadTerminalLog)(r);
        // Byte 5 is the second byte of the little-endian count at offset 4 and weighs 256, so 0x10
        // claims at least 4096 bytes. The length check keeps the write inside the reply.
        if (r.length >= 8) r.data[5] = 0x10;  // 4096 + what it holds
        return status;
    });
    const vxtest::ToolRun r = run({"-FwTermLog", "-Dsply", "-a0"});
    // The text of the chunk in hand is still printed, held to the 1016 bytes it can carry.
    EXPECT_EQ(r.out, clearLine() + kTermLogTitle + logText(1016) + exitLine(0));
    EXPECT_EQ(sent(kDcmdCtrlReadTerminalLog).size(), 1u);
}

TEST_F(LogCommandsRun, AFailedReadKeepsWhatWasPrinted) {
    installPreset("default", [](sim::ControllerModel& m) { m.terminalLog = logText(1500); });
    // 1500 bytes need two reads. The first succeeds and is printed before the second fails, and
    // the status 3 becomes the exit code.
    failNth(kDcmdCtrlReadTerminalLog, 3, 2);
    const vxtest::ToolRun r = run({"-FwTermLog", "-Dsply", "-a0"});
    const std::string printed =
        clearLine() + kTermLogTitle + logText(1016) + "Error reading firmware term log data.\n";
    // Comparing just the head leaves open what the tool prints after the error line.
    EXPECT_EQ(r.out.substr(0, printed.size()), printed);
    EXPECT_EQ(r.exitCode, 3u);
}

TEST_F(LogCommandsRun, ClearAndTheBatterySetting) {
    installPreset("default", [](sim::ControllerModel& m) { m.terminalLog = logText(300); });
    vxtest::ToolRun r = run({"-FwTermLog", "-Clear", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Firmware termlog is cleared on Adapter 0\n" + exitLine(0));
    EXPECT_EQ(model().terminalLog, "");

    struct BatteryCase {
        const char* word;
        std::string printed;
        uint8_t setting;
    };
    // The order matters: each -BBUGet reads back what the run before it set, since the preset is
    // installed once for the whole table.
    const BatteryCase cases[] = {
        {"-BBUOn", "Battery is set to ON for TTY history on Adapter 0\n", 1},
        {"-BBUGet", "Battery is ON for TTY history on Adapter 0\n", 1},
        {"-BBUOffTemp", "Battery is set to temporarily off for this boot for TTY history on Adapter 0\n", 2},
        {"-BBUGet", "Battery is temporarily off for this boot for TTY history on Adapter 0\n", 2},
        {"-BBUOff", "Battery is set to OFF for TTY history on Adapter 0\n", 0},
        {"-BBUGet", "Battery is OFF for TTY history on Adapter 0\n", 0},
    };
    for (const BatteryCase& c : cases) {
        r = run({"-FwTermLog", c.word, "-a0"});
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(0)) << c.word;
        EXPECT_EQ(model().terminalLogBattery, c.setting) << c.word;
    }
    // Off for this boot: the setting it had comes back at the next start.
    run({"-FwTermLog", "-BBUOn", "-a0"});
    // The run before this one switched the battery on. The table above had left it at 0, and
    // without that step the value waiting for the next start would not be 1.
    run({"-FwTermLog", "-BBUOffTemp", "-a0"});
    ASSERT_EQ(host().pending.size(), 1u);
    EXPECT_EQ(host().pending[0].field, "termlog.battery");
    EXPECT_EQ(host().pending[0].value, "1");
    run({"-FwTermLog", "-BBUOff", "-a0"});
    EXPECT_TRUE(host().pending.empty()) << "a setting for good withdraws the one that waited";

    // 7 is none of the settings 0, 1 and 2 used above. The tool then prints Unknown and still
    // exits with 0, because the command itself succeeded.
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetTerminalLogBattery, [](sim::FwRequest& r) {
        r.data[0] = 7;
        return sim::kFwOk;
    });
    r = run({"-FwTermLog", "-BBUGet", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Battery is Unknown for TTY history on Adapter 0\n" + exitLine(0));

    // The status of the failed clear, 4, comes back as the exit code.
    failNth(kDcmdCtrlClearTerminalLog, 4, 1);
    r = run({"-FwTermLog", "-Clear", "-a0"});
    const std::string failed = clearLine() + "Failed sending command to Adapter 0\n";
    EXPECT_EQ(r.out.substr(0, failed.size()), failed);
    EXPECT_EQ(r.exitCode, 4u);
}

// The bad-block table: the target id, then each count in 16 digits.
std::string bbtHeading() {
    return "\nAdapter 0 -- Virtual Drive Information:\n"
           "TargetID        Corrected Entries        UnCorrected Entries\n";
}
// The counts are passed as finished 16-digit texts. They are decimal: 12 bad blocks read as
// 0000000000000012.
std::string bbtLine(int target, const char* corrected, const char* uncorrected) {
    return std::to_string(target) + " " + std::string(14, ' ') + corrected + " " + std::string(22, ' ') +
           uncorrected + " \n";
}

TEST_F(LogCommandsRun, BadBlockCountsOfChosenDrives) {
    installPreset("default", [](sim::ControllerModel& m) {
        // One drive gets a corrected count and the other an uncorrected one, so mixed-up columns
        // or drives cannot cancel out.
        m.virtualDrives.at(0).badBlocksCorrected = 3;
        m.virtualDrives.at(1).badBlocks = 12;
    });
    const std::string heading = "TargetID        Corrected Entries        UnCorrected Entries\n";
    const std::string line0 = bbtLine(0, "0000000000000003", "0000000000000000");
    const std::string line1 = bbtLine(1, "0000000000000000", "0000000000000012");
    const std::string missing = "Adapter 0: Virtual Drive 3 Does not Exist.\n";
    struct BbtCase {
        const char* drives;
        std::string printed;
        uint32_t exit;
    };
    // Chosen drives come in the order given, and the column titles are repeated for each further
    // drive found, while -LALL prints them once. With -L3,0 the titles wait until drive 0, the
    // first that exists.
    const BbtCase cases[] = {
        {"-L0", bbtHeading() + line0, 0},
        {"-L1,0", bbtHeading() + line1 + heading + line0, 0},
        {"-LALL", bbtHeading() + line0 + line1, 0},
        // A drive that does not exist fails the command wherever it stands.
        {"-L0,3", bbtHeading() + line0 + missing, 1},
        {"-L3,0", "\nAdapter 0 -- Virtual Drive Information:\n" + missing + heading + line0, 1},
    };
    for (const BbtCase& c : cases) {
        const vxtest::ToolRun r = run({"-GetBbtEntries", c.drives, "-a0"});
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.exit)) << c.drives;
    }
    // The last run read drive 0 by its reference: target id and sequence number.
    const auto one = sent(kDcmdLdGetBadBlockLog);
    // The last run was -L3,0, so a single command also shows that none went out for the missing
    // drive 3.
    ASSERT_EQ(one.size(), 1u);
    // The sequence number fills the upper 16 bits; the lower half is zero because the target id is
    // 0.
    EXPECT_EQ(one[0][0], uint32_t{model().virtualDrives.at(0).sequence} << 16);
}

TEST_F(LogCommandsRun, BadBlockManagementOffOrNoDrives) {
    installPreset("default", [](sim::ControllerModel& m) { m.mfgVdBbm = false; });
    for (const char* drives : {"-L0", "-LALL"}) {
        const vxtest::ToolRun r = run({"-GetBbtEntries", drives, "-a0"});
        const std::string printed = clearLine() + "\nAdapter 0 -- Virtual Drive Information:\n" +
                                    "Adapter 0: LD bad block management is not enabled.\n";
        EXPECT_EQ(r.out.substr(0, printed.size()), printed) << drives;
        EXPECT_EQ(r.exitCode, 1u) << drives;
    }
    installPreset("default", [](sim::ControllerModel& m) {
        m.virtualDrives.clear();
        m.spares.clear();
    });
    for (const char* drives : {"-L0", "-LALL"}) {
        const vxtest::ToolRun r = run({"-GetBbtEntries", drives, "-a0"});
        // Having no drives is no failure, so the exit code is 0, unlike the 1 for disabled
        // management above.
        EXPECT_EQ(r.out, clearLine() + "\nAdapter 0 -- Virtual Drive Information:\n" +
                             "Adapter 0: No Virtual Drive Configured.\n" + exitLine(0))
            << drives;
    }
}

// With every drive, a line per drive of the list as far as the reply counts
// entries.
TEST_F(LogCommandsRun, AllDrivesFollowTheListAsFarAsTheReplyCounts) {
    installPreset("default", [](sim::ControllerModel& m) { m.virtualDrives.at(1).badBlocksCorrected = 9; });
    sim::SimHost::instance().firmwareOverrides().set(kDcmdLdGetAllBadBlockLogs, [](sim::FwRequest& r) {
        const uint8_t status = sim::SimFirmware::builtIn(kDcmdLdGetAllBadBlockLogs)(r);
        // The entry of drive 1, with its 9 corrected blocks, may still be in the reply, but the
        // count now covers drive 0 alone. A line showing 9 would mean the count was ignored.
        r.data[0] = 1;  // one entry counted
        return status;
    });
    const vxtest::ToolRun r = run({"-GetBbtEntries", "-LALL", "-a0"});
    EXPECT_EQ(r.out,
              clearLine() + bbtHeading() + bbtLine(0, "0000000000000000", "0000000000000000") + exitLine(0));
}

// No controller runs the seek test: every selected adapter says so, and the
// command fails, since it did nothing.
TEST_F(LogCommandsRun, TheSeekTestIsUnsupportedOnEveryAdapter) {
    installPreset("default");
    vxtest::ToolRun r = run({"-FullStrSeekTest", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Un-supported command\n" + exitLine(1));
    installPreset("two-controllers");
    for (const char* adapters : {"-a0,1", "-aALL"}) {
        r = run({"-FullStrSeekTest", adapters});
        // Two adapters give two refusals but one exit line, whether they are listed or taken with
        // -aALL.
        EXPECT_EQ(r.out, clearLine() + "Un-supported command\nUn-supported command\n" + exitLine(1))
            << adapters;
        EXPECT_EQ(r.exitCode, 1u);
    }
}

}  // namespace

namespace {

// Lines the grammar refuses never reach a controller.
TEST_F(LogCommandsRun, MalformedLinesReachNoController) {
    installPreset("default");
    const std::vector<std::vector<std::string>> lines = {
        {"-FullStrSeekTest"},
        {"-FullStrSeekTest", "5", "-a0"},
        {"-AdpEventLog", "-GetEvents", "-info", "-info", "-a0"},
        {"-AdpEventLog", "-GetEvents", "-f", "ev.log", "-info", "-a0"},
        {"-AdpEventLog", "-Clear", "-info", "-a0"},
        {"-AdpEventLog", "-a0", "-GetEvents"},
        {"-AdpEventLog", "-GetCCIncon", "-L0", "-a0"},
        {"-FwTermLog", "-a0"},
        {"-FwTermLog", "-Clear", "-Dsply", "-a0"},
        {"-GetBbtEntries", "-a0"},
    };
    for (const auto& line : lines) {
        const vxtest::ToolRun r = run(line);
        EXPECT_NE(r.exitCode, 0u) << line[0] << " " << line[1];
        // An exit code alone could also come from a failed command. The absence of this opcode,
        // which the accepted line below does send, shows the refusal came first.
        EXPECT_TRUE(sent(kDcmdCtrlGetInfo).empty()) << line[0] << " " << line[1];
    }
    // This line has the event types before -f, where a refused line above has -info after it. It
    // also exits with 1, but after reaching the controller.
    const vxtest::ToolRun accepted =
        run({"-AdpEventLog", "-GetEvents", "-fatal", "-info", "-f", "ev.log", "-a0"});
    EXPECT_EQ(accepted.exitCode, 1u) << "no fatal or info event since the last clear";
    EXPECT_FALSE(sent(kDcmdCtrlGetInfo).empty());
}

}  // namespace
