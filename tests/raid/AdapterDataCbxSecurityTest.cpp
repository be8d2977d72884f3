// The controller's security key through the data object, against a firmware
// that keeps only salted hashes: a wrong key changes nothing, the right one
// unlocks the drives locked with it, a change takes effect only once confirmed
// with the current key, destroy waits for the secure virtual drives to go,
// texts that do not fit their fields never leave the program, and no key
// text reaches the trace, the state file or a log.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/LogFiles.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/SimHost.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"

namespace {

// These statuses come from the controller and pass through the data object unchanged, whereas
// kFailed marks a text refused before a command is sent.
constexpr uint32_t kKeyExists = 0x43;
constexpr uint32_t kAuthenticationFailed = 0x48;
constexpr uint32_t kSecureVdPresent = 75;

class AdapterDataCbxSecurityTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        // The drives are locked in the model before any key has been set, so that a successful
        // verify has something to unlock.
        startPreset("default", [](sim::ControllerModel& c) {
            c.securitySupported = true;
            c.ekmSupported = true;
            // Drives 0 and 1 locked with the controller's key, drive 2 with another.
            c.drives[0].locked = c.drives[1].locked = c.drives[2].locked = true;
            c.drives[2].foreignKey = true;
        });
    }

    // The data object takes pointers to its own string type, so the texts are converted here. The
    // final 0 asks for a new key; changing an existing one takes 4.
    uint32_t create(AdapterDataCbx& data, const char* key, const char* passPhrase = "",
                    const char* keyId = "") {
        string k(key), p(passPhrase), id(keyId);
        return data.setSecurityKey(&k, &p, &id, 0);
    }
    uint32_t verify(AdapterDataCbx& data, const char* key) {
        string k(key);
        return data.verifySecurityKey(&k, 0);
    }
    // One entry for each drive in the order of the model, so that a comparison also catches a
    // wrong drive being unlocked.
    std::vector<bool> locked() {
        std::vector<bool> out;
        for (const sim::DriveModel& d : model().drives) out.push_back(d.locked);
        return out;
    }
};

const std::vector<bool> kAllLocked = {true, true, true, false, false, false, false, false};
const std::vector<bool> kForeignStillLocked = {false, false, true, false, false, false, false, false};

TEST_F(AdapterDataCbxSecurityTest, VerifyUnlocksTheDrivesOnlyWithTheRightKey) {
    AdapterDataCbx data(controller());
    ASSERT_EQ(create(data, "Secret#Key1", "Pass#Phrase2", "Key-7"), 0u);
    EXPECT_TRUE(model().keyAssigned);
    EXPECT_EQ(model().keyId, "Key-7");
    EXPECT_EQ(mailboxes(kDcmdCtrlSetSecurityKey), std::vector<uint32_t>{0});
    // 36 bytes for the key, 72 for the pass phrase and 256 for the key id make 364, whatever the
    // length of the texts.
    EXPECT_EQ(lengths(kDcmdCtrlSetSecurityKey), std::vector<uint32_t>{364});

    // A wrong key, and a right key's prefix, open nothing.
    for (const char* wrong : {"Secret#Key2", "Secret#Key", ""}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(verify(data, wrong), kAuthenticationFailed);
        EXPECT_EQ(locked(), kAllLocked);
    }
    // Three commands for three wrong keys: even the empty one is sent, and it is the controller
    // that turns it down. The block has the same size each time.
    EXPECT_EQ(lengths(kDcmdCtrlVerifySecurityKey), std::vector<uint32_t>(3, 104));

    // The pass phrase stands for the key; a drive locked by another key stays locked.
    EXPECT_EQ(verify(data, "Pass#Phrase2"), 0u);
    EXPECT_EQ(locked(), kForeignStillLocked);
    // Verifying again succeeds although no drive is left that this key could unlock.
    EXPECT_EQ(verify(data, "Secret#Key1"), 0u);

    // A second key is refused while one exists.
    EXPECT_EQ(create(data, "Other#Key9"), kKeyExists);
    // The refused creation must leave the first key in force and the second one unknown, which
    // these two calls check.
    EXPECT_EQ(verify(data, "Secret#Key1"), 0u);
    EXPECT_EQ(verify(data, "Other#Key9"), kAuthenticationFailed);
}

TEST_F(AdapterDataCbxSecurityTest, AChangeTakesEffectOnlyWhenConfirmedWithTheCurrentKey) {
    AdapterDataCbx data(controller());
    ASSERT_EQ(create(data, "Old#Key1"), 0u);
    string next("New#Key2"), none(""), id("Key-8");
    // With 4 the same command is accepted although a key exists, but the new key only waits until
    // the change is confirmed.
    ASSERT_EQ(data.setSecurityKey(&next, &none, &id, 4), 0u);
    EXPECT_EQ(verify(data, "New#Key2"), kAuthenticationFailed) << "not before the confirmation";

    string wrong("Wrong#Key3");
    // A failed confirmation does not discard the waiting change: the right key still completes it
    // further down.
    EXPECT_EQ(data.confirmSecurityKeyChange(&wrong), kAuthenticationFailed);
    EXPECT_EQ(data.confirmSecurityKeyChangeNoKey(), kAuthenticationFailed) << "mode 0 needs the current key";
    EXPECT_EQ(verify(data, "Old#Key1"), 0u);

    string current("Old#Key1");
    ASSERT_EQ(data.confirmSecurityKeyChange(&current), 0u);
    EXPECT_EQ(verify(data, "New#Key2"), 0u);
    EXPECT_EQ(verify(data, "Old#Key1"), kAuthenticationFailed);
    // The key id sent with the change is in force along with the new key.
    EXPECT_EQ(model().keyId, "Key-8");
    // Two confirmations with a key and one without: the one without a key sends a block of the
    // same size.
    EXPECT_EQ(lengths(kDcmdCtrlConfirmSecurityKeyChange), std::vector<uint32_t>(3, 104));

    // Key management mode 4 confirms without a key.
    model().keyManagementMode = 4;
    string third("Third#Key4");
    ASSERT_EQ(data.setSecurityKey(&third, &none, &none, 4), 0u);
    // The very call that failed in mode 0 now succeeds, and the waiting key takes effect.
    EXPECT_EQ(data.confirmSecurityKeyChangeNoKey(), 0u);
    EXPECT_EQ(verify(data, "Third#Key4"), 0u);
}

TEST_F(AdapterDataCbxSecurityTest, ExternalKeyManagementSendsAnEmptyBlockWithItsFlags) {
    AdapterDataCbx data(controller());
    ASSERT_EQ(data.setEkmSecurityKey(16), 0u);
    EXPECT_TRUE(model().keyAssigned);
    // A key counts as assigned, yet there is no hash, since no key text was handed over.
    EXPECT_TRUE(model().keyHash.empty());
    EXPECT_EQ(data.setEkmSecurityKey(16), kKeyExists);
    // Both calls reached the controller with their flags in the mailbox, so the second was refused
    // there and not in the program.
    EXPECT_EQ(mailboxes(kDcmdCtrlSetSecurityKey), (std::vector<uint32_t>{16, 16}));
    EXPECT_EQ(lengths(kDcmdCtrlSetSecurityKey), (std::vector<uint32_t>{364, 364}));
}

TEST_F(AdapterDataCbxSecurityTest, DestroyWaitsForTheSecureVirtualDrives) {
    AdapterDataCbx data(controller());
    string escrow("Escrow#Key5");
    EXPECT_NE(data.destroySecurityKey(), 0u) << "no key to destroy";
    ASSERT_EQ(create(data, "Secret#Key1", "", "Key-7"), 0u);
    ASSERT_EQ(data.setEscrowKey(&escrow), 0u);
    EXPECT_FALSE(model().escrowHash.empty());
    model().virtualDrives[1].secured = true;

    // The refusal must leave everything as it was: the key stays assigned and still verifies.
    EXPECT_EQ(data.destroySecurityKey(), kSecureVdPresent);
    EXPECT_TRUE(model().keyAssigned);
    EXPECT_EQ(verify(data, "Secret#Key1"), 0u);

    model().virtualDrives[1].secured = false;
    EXPECT_EQ(data.destroySecurityKey(), 0u);
    EXPECT_FALSE(model().keyAssigned);
    EXPECT_EQ(model().keyId, "");
    // The escrow key goes together with the security key, so nothing of the old pair remains.
    EXPECT_TRUE(model().keyHash.empty() && model().escrowHash.empty());
    // One entry for each of the three destroy calls, the two refused ones included; the command
    // carries no data block.
    EXPECT_EQ(lengths(kDcmdCtrlDestroySecurityKey), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(create(data, "Fresh#Key6"), 0u) << "a new key after the old one went";
}

// A key keeps its terminator in 36 bytes, a pass phrase in 72; a key id may
// fill its 256. A text past its field is refused before anything is sent.
TEST_F(AdapterDataCbxSecurityTest, TextsPastTheirFieldsNeverLeave) {
    AdapterDataCbx data(controller());
    // Each of the first three rows is one character too long in a single field. The last fills all
    // of them: 35 and 71 characters plus a terminator, and 256 without one.
    const struct {
        size_t key, passPhrase, keyId;
        uint32_t status;
    } rows[] = {
        {36, 0, 0, kFailed},
        {8, 72, 0, kFailed},
        {8, 0, 257, kFailed},
        {35, 71, 256, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.key) + "/" + std::to_string(row.passPhrase) + "/" +
                     std::to_string(row.keyId));
        // Clears the commands of the row before, so that the count below belongs to this row
        // alone.
        forgetTrace();
        string key(std::string(row.key, 'k').c_str()), pass(std::string(row.passPhrase, 'p').c_str()),
            id(std::string(row.keyId, 'i').c_str());
        EXPECT_EQ(data.setSecurityKey(&key, &pass, &id, 0), row.status);
        EXPECT_EQ(sent(kDcmdCtrlSetSecurityKey), row.status == 0 ? 1u : 0u);
    }
    EXPECT_EQ(model().keyId, std::string(256, 'i'));

    forgetTrace();
    // The last row left a key of 35 times the letter k, so the text that fits is also the right
    // key for the final verify.
    string tooLong(std::string(36, 'k').c_str()), fits(std::string(35, 'k').c_str());
    EXPECT_EQ(data.verifySecurityKey(&tooLong, 0), kFailed);
    EXPECT_EQ(data.confirmSecurityKeyChange(&tooLong), kFailed);
    // An escrow key fills the 104-byte block but for its terminator.
    string escrowTooLong(std::string(104, 'e').c_str());
    EXPECT_EQ(data.setEscrowKey(&escrowTooLong), kFailed);
    EXPECT_EQ(data.setSecurityKey(nullptr, &fits, &fits, 0), kFailed);
    EXPECT_EQ(data.verifySecurityKey(nullptr, 0), kFailed);
    // Five refused calls have left no command at all.
    EXPECT_EQ(sim::SimHost::instance().trace().size(), 0u);
    // Shows that the object can still send, so the empty trace above comes from the refusals.
    EXPECT_EQ(data.verifySecurityKey(&fits, 0), 0u);
}

TEST_F(AdapterDataCbxSecurityTest, AKeyIdOfTheFieldsFullWidthRoundTrips) {
    AdapterDataCbx data(controller());
    const std::string full(256, 'x');
    // The long id comes first, so that remains of it would show behind the shorter one and in
    // place of the empty one.
    for (const std::string& text : {full, std::string("Key-7"), std::string()}) {
        SCOPED_TRACE(text.size());
        string id(text.c_str());
        ASSERT_EQ(data.setSecurityKeyId(&id), 0u);
        EXPECT_EQ(model().keyId, text);
        // The placeholders prove that both getters write their output, even when the id is empty.
        string viaDevice("(untouched)"), direct("(untouched)");
        ASSERT_EQ(data.getSecurityKeyId(&viaDevice), 0u);
        ASSERT_EQ(data.getSecurityKeyIdDirect(&direct), 0u);
        EXPECT_STREQ(viaDevice.c_str(), text.c_str());
        EXPECT_STREQ(direct.c_str(), text.c_str());
    }
    // The controller is device 0xFFFF.
    EXPECT_EQ(mailboxes(kDcmdCtrlSetSecurityKeyId), std::vector<uint32_t>(3, 0xFFFF));
    EXPECT_EQ(mailboxes(kDcmdCtrlGetDeviceSecurityKeyId), std::vector<uint32_t>(3, 0xFFFF));
    string tooLong(std::string(257, 'x').c_str());
    forgetTrace();
    EXPECT_EQ(data.setSecurityKeyId(&tooLong), kFailed);
    EXPECT_EQ(sent(kDcmdCtrlSetSecurityKeyId), 0u);

    failWith(kDcmdCtrlGetSecurityKeyId, 0x01);
    string out("(untouched)");
    EXPECT_EQ(data.getSecurityKeyIdDirect(&out), 0x01u);
    // A failed read leaves the caller's text alone.
    EXPECT_STREQ(out.c_str(), "(untouched)");
}

// Searches by length and does not stop at a zero byte, which matters for the raw trace records.
bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

TEST_F(AdapterDataCbxSecurityTest, NoKeyTextReachesTheTraceTheStateFileOrALog) {
    vxtest::ScopedTempDir dir;
    // Set before the first key is sent, so that the calls below run with debug logging on.
    setDebugLogLevel(4);
    const std::vector<std::string> secrets = {"Create#Key1", "Pass#Phrase1", "Change#Key2", "Escrow#Key3"};
    AdapterDataCbx data(controller());
    ASSERT_EQ(create(data, "Create#Key1", "Pass#Phrase1", "Key-7"), 0u);
    EXPECT_EQ(verify(data, "Create#Key1"), 0u);
    EXPECT_EQ(verify(data, "Wrong#Key9"), kAuthenticationFailed);
    string next("Change#Key2"), none(""), current("Create#Key1"), escrow("Escrow#Key3");
    ASSERT_EQ(data.setSecurityKey(&next, &none, &none, 4), 0u);
    ASSERT_EQ(data.confirmSecurityKeyChange(&current), 0u);
    ASSERT_EQ(data.setEscrowKey(&escrow), 0u);

    // The trace, record by record, byte for byte.
    std::string traced;
    for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
        traced.append(reinterpret_cast<const char*>(&r), sizeof r);
    // The six calls above send at least one command each; with an empty trace the search below
    // would find nothing and prove nothing.
    EXPECT_GE(sim::SimHost::instance().trace().size(), 6u);

    // The state file, what `vxsim show` prints, the events and the log files.
    std::string error;
    ASSERT_TRUE(sim::SimStateFile::save(dir.file("vxsim.state"), state(), error)) << error;
    std::ostringstream shown;
    // Goes through every kind of entity, so that a key text printed by any of them is found.
    for (const sim::EntityKind* kind : sim::SimEntityKinds::all()) kind->show(state(), shown);
    std::string logs;
    for (const char* name : {"VxDbg.log", "Vexaro.log"})
        if (vxtest::fileExists(dir.file(name))) logs += vxtest::readFile(dir.file(name));

    const std::string stateFile = vxtest::readFile(dir.file("vxsim.state"));
    // These two texts must be present, which shows that the file really holds the security
    // settings before the search for key texts relies on it.
    EXPECT_TRUE(contains(stateFile, "security.key-hash=")) << "the hash is kept";
    EXPECT_TRUE(contains(stateFile, "Key-7")) << "the key id is no secret";
    for (const std::string& secret : secrets) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(contains(traced, secret));
        EXPECT_FALSE(contains(stateFile, secret));
        EXPECT_FALSE(contains(shown.str(), secret));
        EXPECT_FALSE(contains(logs, secret));
    }
}

}  // namespace
