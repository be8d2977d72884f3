// The BIOS options on a simulated controller: the block is read, one byte
// changes, and the whole block goes back with a checksum the controller
// accepts (it refuses one that does not add up), or nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/AdapterSettings/AdpBiosCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterSettings/AdpBiosParser.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimFault.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

// Runs AdpBiosCp directly on a simulated controller and compares its text, its result, the
// commands sent and the model afterwards. The path is the same throughout: startPreset sets the
// controller up, an optional fault alters or fails a reply, and run executes one option. Counting
// the reads and writes of the boot block tells an option that was already set from one that was
// changed. The controller outlives a call of run, so two runs in one test share its state and its
// command counts until startPreset is called again.
class AdpBiosCpTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // The text is returned and the result goes through the pointer, so one call yields both.
    // Record, capture and command object are new for each call; only the simulated controller
    // carries over.
    std::string run(uint16_t option, uint32_t* result) {
        KorSasHwrCpController cpc(controller(0), nullptr);
        AdpBiosParsedObject record(TOKEN_ADPBIOS, option, 0);
        vxtest::ConsoleCapture console;
        AdpBiosCp cp;
        *result = cp.execute(&cpc, &record);
        return console.text();
    }
    // The block as read holds `disabled` in its BIOS byte, whatever the
    // model can say: the reply's first word carries the boot drive, that
    // byte and the error mode.
    void readBiosByteAs(uint8_t disabled) {
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.opcode = kDcmdCtrlGetBootDrive;
        f.offset = 0;
        // Bits 0 to 15 hold the boot drive, 16 to 23 the BIOS byte and 24 to 31 the error mode:
        // drive 1, byte 2 and mode 0 give 0x00020001. The casts keep the shifts unsigned, since a
        // byte promoted to int could reach the sign bit when shifted by 24.
        f.value = model().bootDrive | uint32_t{disabled} << 16 | uint32_t{model().biosErrorMode} << 24;
        // The fault has to outlast one read, because a test may call run twice and expect the same
        // byte both times.
        f.remaining = sim::Fault::kAlways;
        state().addFault(f);
    }
};

TEST_F(AdpBiosCpTest, EachOptionChangesItsByteOnlyWhenItDiffers) {
    // An empty `printed` stands for a silent refusal and expects kFailed. A null `check` means
    // that the case has no setting of its own to verify.
    struct Case {
        const char* name;
        void (*setup)(sim::ControllerModel&);
        uint16_t option;
        std::string printed;
        bool written;
        void (*check)(const sim::ControllerModel&);
    };
    // For the case that relies on the preset as it is, with auto select already off.
    const auto none = [](sim::ControllerModel&) {};
    const Case cases[] = {
        {"already enabled", [](sim::ControllerModel& c) { c.biosDisabled = false; }, TOKEN_ENABLE,
         "BIOS is Already Enabled on Adapter 0.\n", false, nullptr},
        {"disable", [](sim::ControllerModel& c) { c.biosDisabled = false; }, TOKEN_DISABLE,
         "BIOS is Disabled on Adapter 0.\n", true,
         [](const sim::ControllerModel& c) { EXPECT_TRUE(c.biosDisabled); }},
        {"enable", [](sim::ControllerModel& c) { c.biosDisabled = true; }, TOKEN_ENABLE,
         "BIOS is Enabled on Adapter 0.\n", true,
         [](const sim::ControllerModel& c) { EXPECT_FALSE(c.biosDisabled); }},
        {"bypass", [](sim::ControllerModel& c) { c.biosErrorMode = 0; }, TOKEN_BYPASSERROR,
         "BIOS is set to Bypass Error on Adapter 0.\n", true,
         [](const sim::ControllerModel& c) { EXPECT_EQ(c.biosErrorMode, 1); }},
        {"stop on error already", [](sim::ControllerModel& c) { c.biosErrorMode = 0; }, TOKEN_STOPONERROR,
         "BIOS is Already Stop On Error on Adapter 0.\n", false, nullptr},
        {"ignore with the headless capability",
         [](sim::ControllerModel& c) {
             // Mode 1 differs from the requested mode 2, so a write is needed and the capability
             // matters.
             c.biosErrorMode = 1;
             c.adapterOps2Bit18 = true;
         },
         TOKEN_HEADLESSCONTINUEONERROR, "BIOS is set to Ignore Error on Adapter 0.\n", true,
         [](const sim::ControllerModel& c) { EXPECT_EQ(c.biosErrorMode, 2); }},
        {"safe mode without it: silent refusal",
         [](sim::ControllerModel& c) {
             // The same start without the capability: the change to mode 3 is refused and mode 1
             // stays.
             c.biosErrorMode = 1;
             c.adapterOps2Bit18 = false;
         },
         TOKEN_HEADLESSAFEMODE, "", false,
         [](const sim::ControllerModel& c) { EXPECT_EQ(c.biosErrorMode, 1); }},
        {"safe mode already, capability not asked",
         [](sim::ControllerModel& c) {
             // The current mode is compared before the capability is looked at, so asking for the
             // mode already set succeeds even where a change to it would be refused.
             c.biosErrorMode = 3;
             c.adapterOps2Bit18 = false;
         },
         TOKEN_HEADLESSAFEMODE, "BIOS is Already Safe Mode on Adapter 0.\n", false, nullptr},
        {"auto select on", [](sim::ControllerModel& c) { c.biosAutoSelectBootVd = false; },
         TOKEN_ENBLAUTOSELECTBOOTLD, "Auto Select Boot is Enabled on Adapter 0.\n", true,
         [](const sim::ControllerModel& c) { EXPECT_TRUE(c.biosAutoSelectBootVd); }},
        {"auto select off already", none, TOKEN_DSBLAUTOSELECTBOOTLD,
         "Auto select Boot is already Disabled on Adapter 0.\n", false, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // This replaces the controller from SetUp and starts the command counts afresh, which the
        // exact counts below depend on.
        startPreset("default", [&](sim::ControllerModel& c) {
            k.setup(c);
            c.bootDrive = 1;  // a byte the options leave as it is
        });
        // Starts at 1 so that a 0 afterwards must come from the command.
        uint32_t result = 1;
        EXPECT_EQ(run(k.option, &result), k.printed);
        const bool refused = k.printed.empty();
        EXPECT_EQ(result, refused ? kFailed : 0u);
        // The block is read once even when the option is then refused or found to be set already.
        EXPECT_EQ(sent(kDcmdCtrlGetBootDrive), 1u);
        EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), k.written ? 1u : 0u);
        EXPECT_EQ(model().bootDrive, 1);
        if (k.check != nullptr) k.check(model());
    }
}

TEST_F(AdpBiosCpTest, OnlyTheValueOneCountsAsDisabled) {
    readBiosByteAs(2);
    uint32_t result = 1;
    EXPECT_EQ(run(TOKEN_DISABLE, &result), "BIOS is Disabled on Adapter 0.\n");
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 1u) << "2 is written over with 1";
    EXPECT_TRUE(model().biosDisabled);
    // The byte still reads as 2, which is not taken for enabled either, so this run writes as
    // well.
    EXPECT_EQ(run(TOKEN_ENABLE, &result), "BIOS is Enabled on Adapter 0.\n");
    EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 2u);
}

TEST_F(AdpBiosCpTest, DisplayLeavesOutAnUnknownErrorMode) {
    startPreset("default", [](sim::ControllerModel& c) {
        c.biosDisabled = true;
        c.biosErrorMode = 1;
        c.biosAutoSelectBootVd = true;
    });
    uint32_t result = 1;
    EXPECT_EQ(
        run(TOKEN_DISPLAY, &result),
        "BIOS on Adapter 0 is Disabled.\n    BIOS will Bypass error.\nAuto select Boot on Adapter 0 is Enabled.\n");
    EXPECT_EQ(result, 0u);

    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdCtrlGetBootDrive;
    // The BIOS byte of 0 contradicts the model, which is disabled, so the text must come from the
    // reply. Auto select lies outside this word and is still shown as enabled.
    f.value = model().bootDrive | 0u << 16 | 5u << 24;  // enabled, error mode 5
    state().addFault(f);
    EXPECT_EQ(run(TOKEN_DISPLAY, &result),
              "BIOS on Adapter 0 is Enabled.\nAuto select Boot on Adapter 0 is Enabled.\n");
    EXPECT_EQ(sent(kDcmdCtrlSetBootDrive), 0u);
}

TEST_F(AdpBiosCpTest, FailedReadsAndWrites) {
    uint32_t result = 0;
    // A failed information read passes the firmware's status on as the result, whereas a failed
    // read or write of the boot block gives kFailed.
    failWith(kDcmdCtrlGetInfo, 0x0C);
    EXPECT_EQ(run(TOKEN_DISPLAY, &result), "Adapter #0: Failed to Perform AdpAll information Operation.\n");
    EXPECT_EQ(result, 0x0Cu);

    // A fault set by failWith is used up by the command it fails: this run gets past the
    // information read that failed before. That is why the write fault below is set again before
    // each run.
    failWith(kDcmdCtrlGetBootDrive, 0x0C);
    EXPECT_EQ(run(TOKEN_DISPLAY, &result), "Failed to get data on Adapter 0\n");
    EXPECT_EQ(result, kFailed);

    failWith(kDcmdCtrlSetBootDrive, 0x0C);
    EXPECT_EQ(run(TOKEN_DISABLE, &result), "Failed to Disable BIOS on Adapter 0.\n");
    EXPECT_EQ(result, kFailed);
    EXPECT_FALSE(model().biosDisabled);
    failWith(kDcmdCtrlSetBootDrive, 0x0C);
    EXPECT_EQ(run(TOKEN_BYPASSERROR, &result), "Failed to set BIOS to Bypass Error on Adapter 0.\n");
    failWith(kDcmdCtrlSetBootDrive, 0x0C);
    EXPECT_EQ(run(TOKEN_ENBLAUTOSELECTBOOTLD, &result), "Failed to Enable Auto select Boot on Adapter 0.\n");
}

}  // namespace
