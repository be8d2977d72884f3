// The settings file and the settings verification run in-process on the
// simulated host: what each prints, what reaches the firmware (counted in
// the host's trace) and what the controller holds afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterSettings/AdpSetVerifyCp.h"
#include "CpMgmt/CmdPro/AdapterSettings/AdpSettingsCldCp.h"
#include "CpMgmt/CpController.h"
#include "cli/ParserTestSupport.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/AdapterSettings/AdpSettingsParser.h"
#include "parsers/AdapterSettings/AdpVerifyParser.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidTestSupport.h"
#include "support/TestSupport.h"

namespace {

namespace mfg = cbxmfgdefaults;
using Block = std::vector<uint8_t>;

// The simulated firmware's answer to a block it will not keep; settings() is expected to return it
// unchanged.
constexpr uint8_t kStatusInvalidArgs = 0x03;
constexpr uint8_t kFailStatus = 0x1A;  // any status the firmware may answer

class AdpSettingsCmdTest : public vxtest::RaidTest {
protected:
    // Both values are conditions for the tests below. With OEM id 0 the settings command does
    // nothing, and with a valid length of 64 instead of 72 a key such as TTYLOGINFLASH is treated
    // as unknown.
    void SetUp() override {
        startPreset("default", [](sim::ControllerModel& c) {
            c.oemId = 8;
            c.mfgValidLength = 72;
        });
    }

    // The name is fixed, so each call replaces the file of the previous one. A test can hold only
    // one settings file at a time.
    std::string file(const std::string& content) {
        const std::string path = dir_.file("settings.txt");
        vxtest::writeFile(path, content);
        return path;
    }

    // Runs the settings command on adapter 0. The record lives on the stack and is handed to
    // execute() only; the CpController is given none.
    uint32_t settings(const std::string& path, uint8_t mode = AdpSettingsParser::Read) {
        CpController cp(controller(), nullptr);
        AdpSettingsPo record(TOKEN_ADPSETTINGS, path.c_str(), mode, 0);
        AdpSettingsCldCp processor;
        return processor.execute(&cp, &record);
    }

    uint32_t verify(const std::string& path) {
        CpController cp(controller(), nullptr);
        AdpSetVerifyPo record(TOKEN_ADPSETVERIFY, path.c_str(), 0);
        AdpSetVerifyCp processor;
        return processor.execute(&cp, &record);
    }

    // Reads the defaults block through the firmware command, as the processors do, and not from
    // the model. The read lands in the trace as well, which is why the tests that count commands
    // call forgetTrace() after it.
    Block defaults() {
        Block block(mfg::kLength, 0);
        DcmdCbxDpParams p(kDcmdCtrlGetMfgDefaults, 0, 0, 0, block.data(), mfg::kLength, 0, 0);
        EXPECT_EQ(controller()->execute(&p), 0u);
        return block;
    }

    vxtest::ScopedTempDir dir_;
};

TEST_F(AdpSettingsCmdTest, FileIsWrittenWithOneCommandAndChangesOnlyWhatItNames) {
    // The expected block is the one from before the run with three fields edited, so a change to
    // any byte the file does not name shows up in the last comparison. The OEM key is only echoed
    // on the console and adds no edit.
    Block expected = defaults();
    const std::string path = file(
        "# factory line 7\n"
        "BACKGROUNDRATE=50\n"
        "ENABLEPI=1\n"
        "SASADDRESS=50:06:05:b0:00:d1:5e:80\n"
        "OEM=8\n");
    forgetTrace();
    vxtest::ConsoleCapture console;
    EXPECT_EQ(settings(path), 0u);
    EXPECT_EQ(console.text(), "OEM =8\n");
    EXPECT_EQ(sent(kDcmdCtrlSetMfgDefaults), 1u);

    EXPECT_EQ(model().mfgBackgroundRate, 50);
    EXPECT_TRUE(model().mfgPiEnabled);
    EXPECT_EQ(model().sasAddress, 0x500605B000D15E80ull);
    expected[mfg::kBackgroundRate] = 50;
    // Only bit 5 is added and the other flags keep their values; the shift binds tighter than the
    // OR.
    putLe32(&expected[mfg::kExtendedFlags], getLe32(&expected[mfg::kExtendedFlags]) | 1u << 5);
    // The file gives the address with its highest byte first, but the block holds it in
    // little-endian order, so the first byte stored is 0x80 and the last 0x50.
    putLe64(&expected[mfg::kSasAddress], 0x500605B000D15E80ull);
    EXPECT_EQ(defaults(), expected);
}

TEST_F(AdpSettingsCmdTest, FileWithoutSettingsWritesTheBlockBackUnchanged) {
    const Block before = defaults();
    forgetTrace();
    vxtest::ConsoleCapture console;
    // A key without a value is passed over in silence, neither refused nor reported. The block is
    // still written once, with the contents that were read.
    EXPECT_EQ(settings(file("# nothing\n\nBACKGROUNDRATE=\n")), 0u);
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(sent(kDcmdCtrlSetMfgDefaults), 1u);
    EXPECT_EQ(defaults(), before);
}

TEST_F(AdpSettingsCmdTest, RefusedValueSendsNothing) {
    const Block before = defaults();
    // Two good lines come before the bad one, and 101 is over the limit for a rate. None of the
    // good values may be sent, and the unknown key after the bad line is not reported, because
    // processing ends at the refusal.
    const std::string path = file("BACKGROUNDRATE=40\nFLUSHTIME=9\nBACKGROUNDRATE=101\nNOSUCHKEY=1\n");
    forgetTrace();
    vxtest::ConsoleCapture console;
    EXPECT_EQ(settings(path), AdpSettingsCldCp::kInvalidValue);
    EXPECT_EQ(console.text(),
              "\nFailed to Program the Adapter because of invalid value of key: BACKGROUNDRATE.\n");
    EXPECT_EQ(sent(kDcmdCtrlSetMfgDefaults), 0u);
    EXPECT_EQ(defaults(), before);
}

TEST_F(AdpSettingsCmdTest, UnknownAndExtendedKeysAreReportedAndTheRestApplies) {
    // The shorter block does not reach the extended settings, so TTYLOGINFLASH is reported just
    // like the made-up key. Keys are put in upper case first, hence FOO for foo. Neither report
    // stops FLUSHTIME or changes the result.
    model().mfgValidLength = 64;
    forgetTrace();
    vxtest::ConsoleCapture console;
    EXPECT_EQ(settings(file("TTYLOGINFLASH=1\nfoo=1\nFLUSHTIME=9\n")), 0u);
    EXPECT_EQ(console.text(), "\nInvalid Key: TTYLOGINFLASH\n\nInvalid Key: FOO\n");
    EXPECT_EQ(model().mfgFlushTime, 9);
    EXPECT_FALSE(model().mfgTerminalLogInFlash);
}

TEST_F(AdpSettingsCmdTest, ControllerDecidesStripSizesAndBiosModes) {
    // Strips of 8 KiB to 1 MiB: exponents 4 to 11.
    model().minStripKb = 8;
    model().maxStripKb = 1024;
    vxtest::ConsoleCapture console;
    EXPECT_EQ(settings(file("STRIPESIZE=12\n")), AdpSettingsCldCp::kInvalidValue);
    EXPECT_EQ(settings(file("BIOSCONTINUEONERROR=2\n")), AdpSettingsCldCp::kInvalidValue);
    // BIOSCONTINUEONERROR=2 was refused just before; with this capability the same value is
    // accepted.
    model().adapterOps2Bit18 = true;
    EXPECT_EQ(settings(file("STRIPESIZE=4\nBIOSCONTINUEONERROR=2\n")), 0u);
    EXPECT_EQ(model().mfgStripKb, 8);
    EXPECT_EQ(model().mfgBiosContinueOnError, 2);
}

TEST_F(AdpSettingsCmdTest, OtherEditionsAndWriteDoNothing) {
    const std::string path = file("BACKGROUNDRATE=50\n");
    vxtest::ConsoleCapture console;
    // The OEM id is checked before the defaults are read, so not even the read command is sent.
    // The Write mode below ends equally early and creates no file.
    model().oemId = 0;
    forgetTrace();
    EXPECT_EQ(settings(path), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlGetMfgDefaults), 0u);

    model().oemId = 8;
    forgetTrace();
    EXPECT_EQ(settings(dir_.file("never-made.txt"), AdpSettingsParser::Write), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlGetMfgDefaults), 0u);
    EXPECT_FALSE(vxtest::fileExists(dir_.file("never-made.txt")));
    EXPECT_EQ(console.text(), "");
    EXPECT_NE(model().mfgBackgroundRate, 50);
}

TEST_F(AdpSettingsCmdTest, FileThatCannotBeReadSendsNothing) {
    vxtest::ConsoleCapture console;
    forgetTrace();
    const std::string missing = dir_.file("missing.txt");
    EXPECT_EQ(settings(missing), kFailed);
    EXPECT_EQ(console.text(), "ERROR: Failed to open file " + missing + ".\n");
    // A directory opens but does not read.
    EXPECT_EQ(settings(dir_.path()), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlSetMfgDefaults), 0u);
}

// Neither command reads what is not a settings file: a device that never
// ends, a directory, a FIFO nobody writes to, or a file beyond the limit.
TEST_F(AdpSettingsCmdTest, WhatIsNotASettingsFileIsRefusedUnread) {
    // Opening a FIFO for reading normally blocks until a writer appears. The kind of file has to
    // be checked first, or this case would hang instead of failing.
    const std::string fifo = dir_.file("fifo");
    if (vxtest::kPosixSpecialFiles) {
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    const std::string big = dir_.file("big.txt");
    // Comment lines only: read whole, such a file would apply nothing and pass.
    std::string lines;
    while (lines.size() <= (1u << 20)) lines += "# a comment line of a settings file\n";
    // The loop stops at the first size above 1048576 bytes, so the file is over the limit by no
    // more than one line.
    vxtest::writeFile(big, lines);
    struct Case {
        std::string path;
        std::string printed;
    };
    std::vector<Case> cases = {
        {dir_.path(), "ERROR: " + dir_.path() + " is not a regular file.\n"},
        {big, "ERROR: " + big + " is larger than a settings file can be (1048576 bytes).\n"},
    };
    if (vxtest::kPosixSpecialFiles) {
        cases.push_back({"/dev/zero", "ERROR: /dev/zero is not a regular file.\n"});
        cases.push_back({fifo, "ERROR: " + fifo + " is not a regular file.\n"});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        forgetTrace();
        {
            // The inner scope ends this capture before the one for verify() begins, which keeps
            // the two outputs apart.
            vxtest::ConsoleCapture console;
            EXPECT_EQ(settings(k.path), kFailed);
            EXPECT_EQ(console.text(), k.printed);
        }
        EXPECT_EQ(sent(kDcmdCtrlSetMfgDefaults), 0u);
        vxtest::ConsoleCapture console;
        EXPECT_EQ(verify(k.path), kFailed);
        // The verification prints its adapter heading before it looks at the file, so the refusal
        // comes after the heading; the settings command prints the refusal alone.
        EXPECT_EQ(console.text(), "Adapter #0\n\n" + k.printed);
    }
}

TEST_F(AdpSettingsCmdTest, FirmwareFailuresEndWithTheirStatus) {
    const std::string path = file("BACKGROUNDRATE=50\n");
    struct Case {
        uint32_t opcode;
        std::string printed;
    };
    // One case for each command the settings run depends on. The status comes back unchanged every
    // time, but only the failed read of the defaults has a message.
    const Case cases[] = {
        {kDcmdCtrlGetMfgDefaults, "\nFailed to get current setting on the adapter\n"},
        {kDcmdCtrlGetInfo, ""},
        {kDcmdCtrlSetMfgDefaults, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        vxtest::ConsoleCapture console;
        failWith(c.opcode, kFailStatus);
        EXPECT_EQ(settings(path), kFailStatus);
        EXPECT_EQ(console.text(), c.printed);
        // Removes the fault so that the next case meets only its own.
        state().faults.clear();
    }
    EXPECT_NE(model().mfgBackgroundRate, 50);
}

TEST_F(AdpSettingsCmdTest, FirmwareRefusesWhatItCannotKeep) {
    // The file takes any number here; the controller keeps this one as a
    // yes or no.
    const Block before = defaults();
    vxtest::ConsoleCapture console;
    // FLUSHTIME=9 is acceptable by itself, but both values travel in one block, and the firmware
    // refuses that block as a whole.
    EXPECT_EQ(settings(file("FLUSHTIME=9\nALLOWMIXINENCLOSURE=5\n")), kStatusInvalidArgs);
    EXPECT_EQ(defaults(), before);
}

TEST_F(AdpSettingsCmdTest, VerificationAfterSettingsFindsNoDifference) {
    const std::string path = file("BACKGROUNDRATE=50\nSPINDOWNTIME=45\nDISABLEHII=1\nSUBVENDORID=0x1000\n");
    // Set by hand so that the controller agrees with the SUBVENDORID line in the file; the
    // verification would list a difference otherwise.
    model().subVendorId = 0x1000;
    vxtest::ConsoleCapture console;
    ASSERT_EQ(settings(path), 0u);
    forgetTrace();
    EXPECT_EQ(verify(path), 0u);
    // The capture covers both commands, so this also shows that the settings run printed nothing.
    EXPECT_EQ(console.text(), "Adapter #0\n\n\nDifferences Found:\nNone\n");
    EXPECT_EQ(sent(kDcmdCtrlSetMfgDefaults), 0u);
}

TEST_F(AdpSettingsCmdTest, VerificationWithDifferences) {
    model().mfgBackgroundRate = 30;
    model().oemMaxDisks = 16;
    vxtest::ConsoleCapture console;
    // 31 differs from 30 and is listed, MAXDISKS equals the model's 16 and is not. Differences
    // appear under the verification's own field names, not the keys of the file, and finding one
    // makes the result kFailed.
    EXPECT_EQ(verify(file("BACKGROUNDRATE=31\nMAXDISKS=16\nDEVICEID=0\n")), kFailed);
    EXPECT_EQ(console.text(), "Adapter #0\n\n\nDifferences Found:\nbackGroundRate\nDeviceId\n");
}

TEST_F(AdpSettingsCmdTest, VerificationFailures) {
    struct Case {
        uint32_t opcode;
        std::string printed;
    };
    const std::string path = file("BACKGROUNDRATE=31\n");
    // These three reads come before the adapter heading, so none of the messages has "Adapter #0"
    // in front. The file is opened only afterwards, which is why the missing file below is
    // reported under the heading.
    const Case cases[] = {
        {kDcmdCtrlGetOemInfo, "\nFailed to read MFC feature data from adapter\n"},
        {kDcmdCtrlGetMfgDefaults, "\nFailed to read MFC default data from adapter\n"},
        {kDcmdCtrlGetMfgPciData, "\nFailed to read PCI data from adapter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        vxtest::ConsoleCapture console;
        failWith(c.opcode, kFailStatus);
        EXPECT_EQ(verify(path), kFailStatus);
        EXPECT_EQ(console.text(), c.printed);
        state().faults.clear();
    }
    vxtest::ConsoleCapture console;
    const std::string missing = dir_.file("missing.txt");
    EXPECT_EQ(verify(missing), kFailed);
    EXPECT_EQ(console.text(), "Adapter #0\n\nERROR: Failed to open file " + missing + ".\n");
}

// Each processor is given the other's record. Both must notice the wrong type before using any
// field of it, and the message names the type that was expected.
TEST_F(AdpSettingsCmdTest, RecordOfAnotherKindIsRefused) {
    CpController cp(controller(), nullptr);
    AdpSetVerifyPo verifyRecord(TOKEN_ADPSETVERIFY, "x", 0);
    AdpSettingsPo settingsRecord(TOKEN_ADPSETTINGS, "x", AdpSettingsParser::Read, 0);
    vxtest::ConsoleCapture console;
    EXPECT_EQ(AdpSettingsCldCp().execute(&cp, &verifyRecord), kFailed);
    EXPECT_EQ(AdpSetVerifyCp().execute(&cp, &settingsRecord), kFailed);
    EXPECT_EQ(console.text(),
              "Adapter #0: Dynamic cast failed on AdpSettingsPo *.\n"
              "Adapter #0: Dynamic cast failed on AdpSetVerifyPo *.\n");
}

}  // namespace
