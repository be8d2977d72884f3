// The drive-security commands as runs of the tool on the simulated `default`
// controller (drive security supported, no key; enclosure 252, device id =
// slot; drives 5 and 6 unconfigured good; virtual drives 0 and 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// Runs the drive-security commands against a simulated controller and checks the printed text, the
// exit code, the controller's state and the commands that reached it. A test installs a preset
// with its tweaks, calls run() with the words of a command line, then reads model() and sent(). A
// key made by one run stays on the controller for the next, until installPreset() starts afresh.
// sent() covers the latest run alone, so it has to be read before another run. Expected output is
// put together from the texts and builders below, between clearLine() and exitLine().
const std::string kInvalidInput = "Invalid input\n";
const std::string kSecDone = "Adapter 0: Operation successfully done.\n";
const std::string kSecFailed = "Adapter 0: Operation failed.\n";
// Both the destroy command and the instant erase print this text when -Force is absent. Outputs
// are compared character by character, so the spaces before the line ends belong to the expected
// text here and in the other constants.
const std::string kUseForceSec =
    "Performing this operation will result in data corruption or data lost, use -force option if you are sure "
    "to perform this operation. \n";
const std::string kKeyIdTooLongText = "KeyID must not exceed 256 characters. \n";

// The field name is a parameter because the same rule is reported for "Security Key" and for
// "Passphrase". The line breaks inside the sentence are printed as they stand.
std::string formRuleText(const std::string& field) {
    return field +
           " is case-sensitive.  It must be between eight and thirty-two \ncharacters and contain at least one "
           "number, one lowercase letter, one \nuppercase letter and one non-alphanumeric character(e.g. < > @ "
           "+). \n";
}
// The enclosure is fixed at 252, the only one of the preset; the callers add the end of the
// sentence, since the two outcomes end differently.
std::string eraseText(const char* what, int slot) {
    return "Adapter 0: " + std::string(what) + " on device at Enclosure - 252, Slot - " +
           std::to_string(slot);
}
// The refusal has a space between full stop and line end, the success text has none; merging the
// two endings would break the exact comparisons.
std::string eraseNotAllowed(int slot) { return eraseText("Secure Erase is not allowed", slot) + ". \n"; }
std::string eraseDone(int slot) { return eraseText("Pd Secure Erase is successfully done", slot) + ".\n"; }
// Number and target id are printed from one argument, which holds for the virtual drives used
// here, 0 and 1.
std::string vdHeading(int number) {
    return "Virtual Drive: " + std::to_string(number) + " (Target Id: " + std::to_string(number) + ")\n";
}

class SecurityRun : public vxtest::InProcessToolRunTest {
protected:
    // Creates the controller's key `key` through the tool.
    void createKey(const std::string& key) {
        auto r = run({"-CreateSecurityKey", "-SecurityKey", key, "-a0"});
        // ASSERT_EQ leaves only this helper when it fails, not the test that called it; the test
        // still counts as failed.
        ASSERT_EQ(r.out, clearLine() + kSecDone + exitLine(0));
    }
};

// The keys sit on the edges of the rule. "Abcdef1!" has 8 characters and passes, "Abcde1!" has 7
// and fails; 8 + 24 = 32 passes, 8 + 25 = 33 fails. "Abcdefg1" is long enough but has only letters
// and a digit. The last three test what counts as non-alphanumeric: '~' and the byte C3 do, the
// control character 7F does not.
TEST_F(SecurityRun, KeysFollowTheFormRule) {
    const struct {
        std::string key;
        bool accepted;
    } cases[] = {
        {"Abcdef1!", true},
        {"Abcde1!", false},
        {"Abcdef1!" + std::string(24, 'x'), true},
        {"Abcdef1!" + std::string(25, 'x'), false},
        {"Abcdefg1", false},
        {"Abcdef1~", true},
        {"Abcdef1\xC3", true},
        {"Abcdef1\x7F", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Needed for each key: a key accepted in an earlier turn would still be assigned, and
        // creating over it is refused with another message.
        installPreset("default");
        auto r = run({"-CreateSecurityKey", "-SecurityKey", c.key, "-a0"});
        const std::string printed = c.accepted ? kSecDone : formRuleText("Security Key");
        EXPECT_EQ(r.out, clearLine() + printed + exitLine(c.accepted ? 0 : 1));
        EXPECT_EQ(model().keyAssigned, c.accepted);
        // A key that breaks the rule is turned down by the tool itself, so the controller gets no
        // command at all for it.
        EXPECT_EQ(sent(kDcmdCtrlSetSecurityKey).size(), c.accepted ? 1u : 0u);
    }
}

TEST_F(SecurityRun, RefusalsSendNothingThatChangesTheController) {
    const std::string key = "Abcdef1!";
    // One character over the limit of 256.
    const std::string id257(257, 'i');
    // The first three values after the name describe the controller before the run; the words are
    // the command line and printed is the whole message between the clear line and the exit line.
    struct Case {
        const char* name;
        uint32_t oem;
        bool keyAssigned;
        bool securitySupported;
        std::vector<std::string> words;
        std::string printed;
    };
    // Some cases also fix which check wins. The key "x" breaks the form rule, yet with a key id of
    // 257 characters the length message is printed. The 104 times 'k' has no digit or capital, yet
    // as a current key it gives "Invalid input" and not the form text.
    const Case cases[] = {
        {"pass phrase without a key",
         0,
         false,
         true,
         {"-CreateSecurityKey", "-Passphrase", key, "-a0"},
         kInvalidInput},
        {"a key on an OEM 2 controller",
         2,
         false,
         true,
         {"-CreateSecurityKey", "-SecurityKey", key, "-a0"},
         kInvalidInput},
        {"a short pass phrase",
         0,
         false,
         true,
         {"-CreateSecurityKey", "-SecurityKey", key, "-Passphrase", "Ab1!xyz", "-a0"},
         formRuleText("Passphrase")},
        {"a key id of 257 before the key",
         0,
         false,
         true,
         {"-CreateSecurityKey", "-SecurityKey", "x", "-KeyID", id257, "-a0"},
         kKeyIdTooLongText},
        {"create over a key",
         0,
         true,
         true,
         {"-CreateSecurityKey", "-SecurityKey", key, "-a0"},
         "FW already has Security key.  Can not create key but change Security key is possible. \n"},
        {"change without a key",
         0,
         false,
         true,
         {"-ChangeSecurityKey", "-OldSecurityKey", key, "-SecurityKey", key, "-a0"},
         "FW does not have Security key, create Security key first. \n"},
        {"verify without a key",
         0,
         false,
         true,
         {"-VerifySecurityKey", "-SecurityKey", key, "-a0"},
         "FW does not have Security key, create Security key first. \n"},
        {"no drive security",
         0,
         false,
         false,
         {"-CreateSecurityKey", "-SecurityKey", key, "-a0"},
         "Encryption is disabled on adapter 0 \n"},
        {"old pass phrase on a controller of no special OEM",
         0,
         true,
         true,
         {"-ChangeSecurityKey", "-OldPassphrase", key, "-Passphrase", key, "-a0"},
         kInvalidInput},
        {"a verify key longer than its block",
         0,
         true,
         true,
         {"-VerifySecurityKey", "-SecurityKey", std::string(104, 'k'), "-a0"},
         kInvalidInput},
        {"a current key longer than its block",
         0,
         true,
         true,
         {"-ChangeSecurityKey", "-OldSecurityKey", std::string(104, 'k'), "-SecurityKey", key, "-a0"},
         kInvalidInput},
        {"external key management not supported",
         0,
         false,
         true,
         {"-CreateSecurityKey", "-UseEKMS", "-a0"},
         "External Key Management Server is not supported\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPreset("default", [&](sim::ControllerModel& m) {
            // The state is written straight into the model. keyAssigned is only the flag here,
            // with no key behind it, which is enough because these runs end before a key would be
            // compared.
            m.oemId = c.oem;
            m.keyAssigned = c.keyAssigned;
            m.securitySupported = c.securitySupported;
        });
        auto r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(1));
        EXPECT_EQ(r.exitCode, 1u);
        // The three commands that set, check or confirm a key are counted one by one, so a failure
        // names the opcode, in hex.
        for (uint32_t op :
             {kDcmdCtrlSetSecurityKey, kDcmdCtrlVerifySecurityKey, kDcmdCtrlConfirmSecurityKeyChange})
            EXPECT_EQ(sent(op).size(), 0u) << std::hex << op;
    }
}

// 256 characters is the longest id accepted, so no byte is left for an end mark. Comparing the
// whole string catches both a lost last character and a read that runs on past the field.
TEST_F(SecurityRun, AKeyIdFillsItsFieldWithoutATerminator) {
    installPreset("default");
    auto r = run({"-CreateSecurityKey", "-SecurityKey", "Abcdef1!", "-KeyID", std::string(256, 'i'), "-a0"});
    EXPECT_EQ(r.out, clearLine() + kSecDone + exitLine(0));
    EXPECT_EQ(model().keyId, std::string(256, 'i'));
}

// The order of the runs matters: had the change with the wrong current key gone through, the next
// change, which gives "Abcdef1!" as the current key, would fail.
TEST_F(SecurityRun, ChangeNeedsTheCurrentKeyAndVerifyTellsTheKeysApart) {
    installPreset("default");
    createKey("Abcdef1!");
    auto wrong =
        run({"-ChangeSecurityKey", "-OldSecurityKey", "Wrong1!x", "-SecurityKey", "Zyxwvu2@", "-a0"});
    // rfind(text, 0) == 0 asks whether the output starts with the text. What is printed after this
    // line is left open, as is the exact exit code, which only has to differ from 0.
    EXPECT_EQ(wrong.out.rfind(clearLine() + kSecFailed, 0), 0u) << wrong.out;
    EXPECT_NE(wrong.exitCode, 0u);
    auto changed =
        run({"-ChangeSecurityKey", "-OldSecurityKey", "Abcdef1!", "-SecurityKey", "Zyxwvu2@", "-a0"});
    EXPECT_EQ(changed.out, clearLine() + kSecDone + exitLine(0));
    // Verify checks no form: a key of three characters is sent and refused.
    for (const auto& [key, ok] :
         std::vector<std::pair<std::string, bool>>{{"Zyxwvu2@", true}, {"Abcdef1!", false}, {"abc", false}}) {
        // After the change the new key passes and the former one fails, so the change replaced the
        // key and did not add a second one.
        auto v = run({"-VerifySecurityKey", "-SecurityKey", key, "-a0"});
        const std::string line = ok ? "Adapter 0: Security Key verification completed successfully.\n"
                                    : "Adapter 0: Security Key verification failed.\n";
        EXPECT_EQ(v.out.rfind(clearLine() + line, 0), 0u) << key << v.out;
        EXPECT_EQ(v.exitCode == 0, ok) << key;
        // One in every turn, not 1, 2, 3, because sent() starts over with each run. It also shows
        // that the refused keys were judged by the controller and not by the tool.
        EXPECT_EQ(sent(kDcmdCtrlVerifySecurityKey).size(), 1u) << key;
    }
}

// With oemId 2 the -Passphrase option carries the key, for creating as well as for verifying;
// -SecurityKey is refused there, as RefusalsSendNothingThatChangesTheController shows.
TEST_F(SecurityRun, OnOem2ControllersThePassPhraseIsTheKey) {
    installPreset("default", [](sim::ControllerModel& c) { c.oemId = 2; });
    auto r = run({"-CreateSecurityKey", "-Passphrase", "Abcdef1!", "-a0"});
    EXPECT_EQ(r.out, clearLine() + kSecDone + exitLine(0));
    // The phrase was used as the key and not stored as a pass phrase beside it.
    EXPECT_TRUE(model().passPhraseHash.empty());
    auto v = run({"-VerifySecurityKey", "-Passphrase", "Abcdef1!", "-a0"});
    EXPECT_EQ(v.exitCode, 0u) << v.out;
    // A pass phrase that breaks the rule is named as the key.
    installPreset("default", [](sim::ControllerModel& c) { c.oemId = 2; });
    // The preset was installed anew, so no key is assigned and the form rule is what refuses
    // "short", which has five lowercase letters.
    auto bad = run({"-CreateSecurityKey", "-Passphrase", "short", "-a0"});
    EXPECT_EQ(bad.out, clearLine() + formRuleText("Security Key") + exitLine(1));
}

// Destroying needs -Force, an assigned key and the word that fits the controller:
// -DeleteSecurityKey where oemId is 2, -DestroySecurityKey where it is 0. Each refused case breaks
// one of these conditions and meets the other two.
TEST_F(SecurityRun, DestroyDecisions) {
    struct Case {
        const char* name;
        uint32_t oem;
        bool key;
        bool secureVd;
        std::vector<std::string> words;
        std::string printed;
        bool destroyed;
    };
    const Case cases[] = {
        {"without Force", 0, true, false, {"-DestroySecurityKey", "-a0"}, kUseForceSec, false},
        {"no key",
         0,
         false,
         false,
         {"-DestroySecurityKey", "-Force", "-a0"},
         "Security key is not assigned, can not destroy. \n",
         false},
        {"the OEM 2 word elsewhere",
         0,
         true,
         false,
         {"-DeleteSecurityKey", "-Force", "-a0"},
         kInvalidInput,
         false},
        {"the plain word on OEM 2",
         2,
         true,
         false,
         {"-DestroySecurityKey", "-Force", "-a0"},
         kInvalidInput,
         false},
        {"with Force",
         0,
         true,
         false,
         {"-DestroySecurityKey", "-Force", "-a0"},
         "Security key has been destroyed on adapter 0 \n",
         true},
        {"the OEM 2 word on OEM 2",
         2,
         true,
         false,
         {"-DeleteSecurityKey", "-Force", "-a0"},
         "Security key has been destroyed on adapter 0 \n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPreset("default", [&](sim::ControllerModel& m) { m.oemId = c.oem; });
        if (c.key) {
            // The option has to follow the OEM, since -SecurityKey on an OEM 2 controller gives
            // "Invalid input" and the case would start without its key.
            auto k =
                run({"-CreateSecurityKey", c.oem == 2 ? "-Passphrase" : "-SecurityKey", "Abcdef1!", "-a0"});
            ASSERT_EQ(k.exitCode, 0u) << k.out;
        }
        auto r = run(c.words);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.destroyed ? 0 : 1));
        // The key is gone after a destroy and otherwise as it was: the case without Force keeps
        // its key, the case that never had one still has none.
        EXPECT_EQ(model().keyAssigned, c.key && !c.destroyed);
        EXPECT_EQ(sent(kDcmdCtrlDestroySecurityKey).size(), c.destroyed ? 1u : 0u);
    }
}

// -Force does not override this refusal: a secured virtual drive keeps the key in place.
TEST_F(SecurityRun, DestroyIsRefusedWhileSecureVirtualDrivesNeedTheKey) {
    installPreset("default");
    createKey("Abcdef1!");
    model().virtualDrives.at(0).secured = true;
    auto r = run({"-DestroySecurityKey", "-Force", "-a0"});
    EXPECT_EQ(r.out.rfind(
                  clearLine() + "Unable to destroy Security Key as one or more secure VDs are present.\n", 0),
              0u)
        << r.out;
    // Not the 1 that the refusals in DestroyDecisions end with, so a caller can tell this one
    // apart by its exit code.
    EXPECT_EQ(r.exitCode, 75u);
    EXPECT_TRUE(model().keyAssigned);
}

// Covers the controller's own key id, set and read back, and the ids kept by single drives. No key
// is created first: the id can be set without one.
TEST_F(SecurityRun, KeyIds) {
    installPreset("default", [](sim::ControllerModel& c) {
        c.drives.at(1).keyId = "drive one";
        c.drives.at(2).keyId = "drive two";
    });
    auto set = run({"-SetKeyID", "-KeyID", std::string(256, 'i'), "-a0"});
    EXPECT_EQ(set.out, clearLine() + "Creation of Key ID on Adapter 0 Successful\n" + exitLine(0));
    auto get = run({"-GetKeyID", "-a0"});
    EXPECT_EQ(get.out, clearLine() + "Key ID on Adapter-0: " + std::string(256, 'i') + "\n" + exitLine(0));

    // The id set before was accepted at 256 characters; one more is refused before anything is
    // sent.
    auto tooLong = run({"-SetKeyID", "-KeyID", std::string(257, 'i'), "-a0"});
    EXPECT_EQ(tooLong.out, clearLine() + kKeyIdTooLongText + exitLine(1));
    EXPECT_EQ(sent(kDcmdCtrlSetSecurityKeyId).size(), 0u);

    // With -PhysDrv the ids come from the named drives, in the order of the list, and not from the
    // controller, whose id is the long one set above.
    auto drives = run({"-GetKeyID", "-PhysDrv", "[252:1,252:2]", "-a0"});
    EXPECT_EQ(drives.out, clearLine() + "Key ID on Device(Encl-252 Slot-1): drive one\n" +
                              "Key ID on Device(Encl-252 Slot-2): drive two\n" + exitLine(0));
    // Slot 9 is empty, as the preset fills 0 to 7. The error is the whole output: drive 1, named
    // after it, is not reported.
    auto missing = run({"-GetKeyID", "-PhysDrv", "[252:9,252:1]", "-a0"});
    EXPECT_EQ(missing.out,
              clearLine() + "Adapter 0: Device at Enclosure - 252, Slot - 9 is not found.\n" + exitLine(1));

    installPreset("default", [](sim::ControllerModel& c) { c.securitySupported = false; });
    // Reading and setting the id are both refused when the controller has no drive security;
    // words[0] tells which of the two failed.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"-GetKeyID", "-a0"},
          std::vector<std::string>{"-SetKeyID", "-KeyID", "x", "-a0"}}) {
        auto r = run(words);
        EXPECT_EQ(r.out, clearLine() + "Encryption is disabled on adapter 0 \n" + exitLine(1)) << words[0];
    }
}

TEST_F(SecurityRun, MakeSecureFailsWhenANamedDriveStaysUnsecured) {
    const auto capable = [](sim::ControllerModel& c) {
        for (sim::DriveModel& d : c.drives) d.securityCapable = true;
    };
    // With no virtual drives at all, -LALL has nothing to do. That is reported but counts as
    // success, exit code 0.
    installPreset("default", [](sim::ControllerModel& c) { c.virtualDrives.clear(); });
    auto none = run({"-LDMakeSecure", "-LALL", "-a0"});
    EXPECT_EQ(none.out, clearLine() + "Adapter 0: No Virtual Drive Configured.\n" + exitLine(0));

    installPreset("default", capable);
    createKey("Abcdef1!");
    const std::string notAllowed = "\nMaking LD Secure is not allowed. \n";
    const std::string done = "\nMaking LD secure is successfully done. \n";
    // Virtual drive 0 may not be made secure; 5 does not exist.
    model().virtualDrives.at(0).allowedOps &= ~(1u << 6);
    // The list puts the two failures first: 5 is missing, 0 is refused, and 1 must still be made
    // secure. One failure is enough for exit code 1, even though the last drive succeeds.
    auto r = run({"-LDMakeSecure", "-L5,0,1", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Adapter 0: Virtual Drive 5 Does not Exist.\n" + vdHeading(0) +
                         notAllowed + vdHeading(1) + done + exitLine(1));
    // The model is checked as well as the text, so a printed success without effect, or a refusal
    // that still secured the drive, would be noticed.
    EXPECT_FALSE(model().virtualDrives.at(0).secured);
    EXPECT_TRUE(model().virtualDrives.at(1).secured);
}

TEST_F(SecurityRun, InstantSecureEraseDecisions) {
    // Sets the full state of a drive locked by another controller's key; the tests below erase a
    // drive in this state only if the controller supports drive security.
    const auto foreignLocked = [](sim::DriveModel& d) {
        d.securityCapable = true;
        d.secured = true;
        d.foreignKey = true;
        d.locked = true;
    };
    struct Case {
        const char* name;
        bool force;
        std::string printed;
        uint32_t exitCode;
        // Erases and reprovisions are counted apart because they are different controller commands
        // behind the same tool command.
        size_t erases;
        size_t reprovisions;
    };
    // Drive 5 is locked by a foreign key, drive 6 only secured (neither
    // locked nor foreign); drive 3 allows reprovision where the case says.
    const Case cases[] = {
        {"the second of three erased", true, eraseNotAllowed(6) + eraseDone(5) + eraseNotAllowed(6), 1, 1, 0},
        {"Force is asked only where something is sent", false, eraseNotAllowed(6) + kUseForceSec, 1, 0, 0},
    };
    // With Force, the list 6, 5, 6 gives refused, erased, refused: one erase sent and exit code 1.
    // Without Force, drive 6 is refused first, then drive 5 would need a command, so the force
    // text is printed and the run ends there; the second 6 gets no line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installPreset("default", [&](sim::ControllerModel& m) {
            foreignLocked(m.drives.at(5));
            m.drives.at(6).securityCapable = true;
            m.drives.at(6).secured = true;
        });
        // Drive 6 is named twice on purpose: a refusal must not stop the drives after it, and a
        // repeated drive is handled again, not dropped.
        std::vector<std::string> words = {"-PDInstantSecureErase", "-PhysDrv", "[252:6,252:5,252:6]"};
        if (c.force) words.push_back("-Force");
        words.push_back("-a0");
        auto r = run(words);
        EXPECT_EQ(r.out, clearLine() + c.printed + exitLine(c.exitCode));
        EXPECT_EQ(sent(kDcmdPdInstantSecureErase).size(), c.erases);
        EXPECT_EQ(sent(kDcmdPdReprovision).size(), c.reprovisions);
    }

    installPreset("default", [&](sim::ControllerModel& m) {
        foreignLocked(m.drives.at(5));
        // Drive 6 is neither secured nor locked this time; this bit alone lets it be
        // reprovisioned.
        m.drives.at(6).infoOps |= 1u << 17;
    });
    auto all = run({"-PDInstantSecureErase", "-PhysDrv", "[252:5,252:6]", "-Force", "-a0"});
    // Both drives report the same success text although drive 5 is erased and drive 6
    // reprovisioned; only the count of commands below tells them apart.
    EXPECT_EQ(all.out, clearLine() + eraseDone(5) + eraseDone(6) + exitLine(0));
    EXPECT_EQ(sent(kDcmdPdReprovision).size(), 1u);

    // Without drive security on the controller a foreign lock is not erased.
    installPreset("default", [&](sim::ControllerModel& m) {
        foreignLocked(m.drives.at(5));
        m.securitySupported = false;
    });
    // The same drive that was erased above is refused here even with -Force; only the controller's
    // support has changed.
    auto unsupported = run({"-PDInstantSecureErase", "-PhysDrv", "[252:5]", "-Force", "-a0"});
    EXPECT_EQ(unsupported.out, clearLine() + eraseNotAllowed(5) + exitLine(1));

    // The old command answers the same with and without -Force, and always with exit code 1. Drive
    // 5 is still locked from the preset above.
    for (bool force : {false, true}) {
        std::vector<std::string> words = {"-PDReprovision", "-PhysDrv", "[252:5]"};
        if (force) words.push_back("-Force");
        words.push_back("-a0");
        auto old = run(words);
        EXPECT_EQ(old.out, clearLine() +
                               "This option is deprecated So please use PdInstantSecureErase option.\n " +
                               exitLine(1));
        // Sizes cannot be negative, so a sum of 0 means that neither command was sent.
        EXPECT_EQ(sent(kDcmdPdInstantSecureErase).size() + sent(kDcmdPdReprovision).size(), 0u);
    }
}

}  // namespace
