// Showing and changing virtual-drive properties on the `default` host (two
// virtual drives: 0 a RAID 1 "system", 1 a RAID 5 "data", both write back,
// read ahead, direct I/O; a healthy battery): the processor run in-process
// for the property words, the cache-policy byte changes, the write-back
// readiness and the refusals, and real runs for what must hold from one run
// to the next.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/VirtualDrive/LdPropertyCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/VirtualDrive/LdPropParser.h"
#include "raid/RaidManager.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"
#include "tests/raid/RaidTestSupport.h"

namespace {

using sim::ControllerModel;
using sim::VirtualDriveModel;
using Fixture = std::function<void(ControllerModel&)>;

constexpr uint16_t kGetProp = TOKEN_GET_LDPROPERTY;
constexpr uint16_t kSetProp = TOKEN_SET_LDPROPERTY;
// Stands in a drive list in place of drive numbers, as -LALL does on the command line. The list
// holds bytes, so this must be a value that fits one.
constexpr uint8_t kEveryVd = LdParsedObject::kAllLds;

// The drive model keeps its policies as plain numbers, so an enumerator needs this cast before it
// can be stored in a field or compared with one. It does not check that the enumerator fits a
// byte.
template <class E>
uint8_t code(E value) {
    return static_cast<uint8_t>(value);
}
using W = sim::WritePolicy;
using R = sim::ReadPolicy;
using Io = sim::IoPolicy;

// Hands a record straight to LdPropertyCp, without a command line or its parser, so a test can
// combine words, drives and -Immediate freely. A test first installs a host with startPreset, then
// calls get or set, then looks at the model and at the commands sent. Nothing carries over between
// table cases, because each one installs its preset again.
class LdPropertyCpTest : public vxtest::RaidTest {
protected:
    // What one processor run gives back: the captured text and the value execute returned, with 0
    // for success and kFailed or a firmware status otherwise.
    struct Outcome {
        std::string out;
        uint32_t result = 0;
    };

    // One record on adapter 0, on a fresh RAID snapshot as every run has.
    Outcome run(uint16_t command, uint16_t property, std::vector<uint8_t> lds = {1}, uint8_t immediate = 0,
                const std::string& name = "") {
        // The old snapshot has to go first, since the model may have been changed since it was
        // read. The trace is cleared only after the refresh, so that sent() counts the commands of
        // the processor alone. Each run clears it again, so a test must check its counts before it
        // calls get or set a second time.
        RaidManager::deleteAll();
        EXPECT_EQ(RaidManager::getInstance(controller())->refresh(), 0u);  // as every run does first
        forgetTrace();
        ArrayList<unsigned char> list(4);
        for (uint8_t ld : lds) list.add(ld);
        auto* record = new LdPropParsedObject(command, &list, property, immediate, name, 0);
        CpController cp(controller(), record);
        // The capture has to be in place before the processor runs, as it can only return what is
        // printed while it exists.
        vxtest::ConsoleCapture console;
        LdPropertyCp processor;
        Outcome o;
        o.result = processor.execute(&cp, record);
        // Flushed before the text is read, or output still held by the printer would be missing
        // from the comparison.
        OsVxPrint::getInstance()->flush();
        o.out = console.text();
        return o;
    }
    // Drive 1 is the default because the fixtures in the tables below mostly change
    // virtualDrives[1].
    Outcome get(uint16_t property, std::vector<uint8_t> lds = {1}) { return run(kGetProp, property, lds); }
    Outcome set(uint16_t property, std::vector<uint8_t> lds = {1}, uint8_t immediate = 0,
                const std::string& name = "") {
        return run(kSetProp, property, lds, immediate, name);
    }
    VirtualDriveModel& vd(size_t index) { return model().virtualDrives.at(index); }
};

// Builds the success line, which names the drive twice: setOk("name to archive") gives "Set name
// to archive on Adapter 0, VD 1 (target id: 1) success". One number serves for both places because
// drive number and target id are equal on this host, so it would not fit a host where they differ.
std::string setOk(const std::string& what, int vd = 1) {
    return "Set " + what + " on Adapter 0, VD " + std::to_string(vd) + " (target id: " + std::to_string(vd) +
           ") success\n";
}
// Carries no drive number, so it cannot tell which drive of a list failed. It is expected both for
// a name that is too long and for an immediate write back that is not possible.
const std::string kSetPropertyFailed = "\nAdapter 0: Set Property Failed on Vd object\n";

// Every case reads drive 1 after its fixture has run on a fresh `default` host; a null fixture
// leaves the preset as built. The whole output is compared, so blanks and empty lines count as
// well.
TEST_F(LdPropertyCpTest, ShowsEachProperty) {
    struct Case {
        const char* why;
        uint16_t property;
        Fixture fixture;
        std::string shown;
    };
    // The spacing after the last colon differs between these prefixes and is part of the expected
    // text: none for the cache policy, one blank for the access policy and the disk cache.
    const std::string cache = "Adapter 0-VD 1(target id: 1): Cache Policy:";
    const std::string access = "Adapter 0-VD 1(target id: 1): Access Policy: ";
    const std::string disk = "Adapter 0-VD 1(target id: 1): Disk Write Cache : ";
    const std::string power = "\nVirtual Drive:01(Target ID 01):  .\n\n\n";
    const std::string pi = "Virtual Drive:01(Target ID 01): .\nPI Enabled : ";
    const Case cases[] = {
        {"cache as made", TOKEN_CACHE, nullptr,
         cache + "WriteBack, ReadAhead, Direct, No Write Cache if bad BBU\n"},
        {"every cache bit", TOKEN_CACHE,
         [](ControllerModel& c) {
             // The single write policy AlwaysWriteBack decides two parts of the line: "WriteBack"
             // at its start and "Write Cache OK if bad BBU" at its end. Plain WriteBack gives the
             // same first word but ends in "No Write Cache if bad BBU".
             c.virtualDrives[1].writePolicy = code(W::AlwaysWriteBack);
             c.virtualDrives[1].readPolicy = code(R::AdaptiveReadAhead);
             c.virtualDrives[1].ioPolicy = code(Io::Cached);
         },
         cache + "WriteBack, ReadAdaptive, Cached, Write Cache OK if bad BBU\n"},
        {"the policy in effect, not the one set", TOKEN_CACHE,
         [](ControllerModel& c) {
             // The drive is still set to write back here; only the battery is gone, and that alone
             // turns the first word into WriteThrough. The ending still follows the policy that
             // was set.
             c.batteries.clear();
             c.virtualDrives[1].readPolicy = code(R::NoReadAhead);
         },
         cache + "WriteThrough, ReadAheadNone, Direct, No Write Cache if bad BBU\n"},
        {"read only", TOKEN_ACCESS,
         [](ControllerModel& c) { c.virtualDrives[1].access = code(sim::AccessPolicy::ReadOnly); },
         access + "ReadOnly\nCurrent Access Policy: ReadOnly\n\n"},
        {"blocked by its own policy", TOKEN_ACCESS,
         [](ControllerModel& c) {
             // With both set, the drive's own policy and the current one are Blocked, so there is
             // no difference to explain. With cacheBlocked alone, as in the next case, the policy
             // stays Read/Write while the current one is Blocked, and the reason line appears.
             c.virtualDrives[1].access = code(sim::AccessPolicy::Blocked);
             c.virtualDrives[1].cacheBlocked = true;
         },
         access + "Blocked\nCurrent Access Policy: Blocked\n\n"},
        {"blocked by an offline SSD cache volume", TOKEN_ACCESS,
         [](ControllerModel& c) { c.virtualDrives[1].cacheBlocked = true; },
         access +
             "Read/Write\nCurrent Access Policy: Blocked\nReason for difference in Access Policy: Associated "
             "Quickstack - SSD Caching virtual drive is offline\n\n"},
        {"an SSD cache volume gives no reason", TOKEN_ACCESS,
         [](ControllerModel& c) {
             // The two policies differ here too, but the drive is itself the SSD cache volume, so
             // the line about an associated caching drive is left out.
             c.virtualDrives[1].cacheBlocked = true;
             c.virtualDrives[1].ssdCache = true;
         },
         access + "Read/Write\nCurrent Access Policy: Blocked\n\n"},
        {"the disk's own cache", TOKEN_DSKCACHE, nullptr, disk + "Disk's Default\n"},
        {"disk cache disabled", TOKEN_DSKCACHE,
         [](ControllerModel& c) { c.virtualDrives[1].diskCache = code(sim::DiskCachePolicy::Disabled); },
         disk + "Disabled\n"},
        {"name", TOKEN_NAME, nullptr, "Adapter 0-VD 1(target id: 1): Name: data\n"},
        {"inconsistent", TOKEN_CONSISTENCY, [](ControllerModel& c) { c.virtualDrives[1].consistent = false; },
         "Virtual Drive:01(Target ID 01): Inconsistent.\n"},
        {"power saving, maximum without caching", TOKEN_PSPOLICY,
         [](ControllerModel& c) {
             // The text for value 6 depends on this capability: with it 6 reads "Maximum without
             // caching", and in the next case, without it, "Maximum". As the current policy, 254
             // reads "None" and 5 reads "Automatic".
             c.powerSaveMaxNoCacheSupported = true;
             c.virtualDrives[1].powerSave = 6;
             c.virtualDrives[1].powerSaveCurrent = 254;
         },
         power +
             "Default power saving policy : Maximum without caching\nCurrent power saving policy : None\n\n"},
        {"power saving, maximum where there is no other", TOKEN_PSPOLICY,
         [](ControllerModel& c) {
             c.virtualDrives[1].powerSave = 6;
             c.virtualDrives[1].powerSaveCurrent = 5;
         },
         power + "Default power saving policy : Maximum\nCurrent power saving policy : Automatic\n\n"},
        {"no protection information", TOKEN_DSBLPI, [](ControllerModel& c) { c.piSupported = true; },
         pi + " No \n "},
        {"protection information type 2", TOKEN_DSBLPI,
         [](ControllerModel& c) {
             // The preset has no protection information support, and without this flag the command
             // would be refused before it looked at the drive. The type then picks the text: 0
             // gives "No", 2 is printed as a number, and 8 is named as proprietary instead.
             c.piSupported = true;
             c.virtualDrives[1].piType = 2;
         },
         pi + " Yes,PI with type 2\n"},
        {"proprietary protection information", TOKEN_DSBLPI,
         [](ControllerModel& c) {
             c.piSupported = true;
             c.virtualDrives[1].piType = 8;
         },
         pi + " Yes,Proprietary type\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        startPreset("default", k.fixture);
        const Outcome o = get(k.property);
        EXPECT_EQ(o.out, k.shown);
        EXPECT_EQ(o.result, 0u);
    }
}

// -LALL takes the configuration's drives in order; a listed drive that is
// not there is named and passed over.
TEST_F(LdPropertyCpTest, Selection) {
    // The one list entry kEveryVd expands to both drives. In the second run the list {5, 0} is
    // worked through in the order given, so the message for drive 5 comes first, and the missing
    // drive does not turn the result into a failure.
    startPreset("default");
    EXPECT_EQ(get(TOKEN_NAME, {kEveryVd}).out,
              "Adapter 0-VD 0(target id: 0): Name: system\nAdapter 0-VD 1(target id: 1): Name: data\n");
    const Outcome missing = get(TOKEN_CONSISTENCY, {5, 0});
    EXPECT_EQ(missing.out,
              "Adapter 0: Virtual Drive 5 Does not Exist.\nVirtual Drive:00(Target ID 00): Consistent.\n");
    EXPECT_EQ(missing.result, 0u);
}

// Whatever the ground for the refusal, three things must hold: the result is kFailed, no property
// write is sent, and all virtual drives are as they were before the run.
TEST_F(LdPropertyCpTest, Refusals) {
    struct Case {
        const char* why;
        uint16_t command;
        uint16_t property;
        std::vector<uint8_t> lds;
        Fixture fixture;
        std::string printed;
    };
    // Arrays and spares are cleared along with the drives, so that no part of a configuration is
    // left behind for the command to find.
    const Fixture noVd = [](ControllerModel& c) {
        c.virtualDrives.clear();
        c.arrays.clear();
        c.spares.clear();
    };
    // The power saving case lists drives 5, 1 and 0 to show where the command stops: 5 is named
    // and passed over, 1 brings the refusal, and 0 is not reached, so the refusal is printed once.
    const Case cases[] = {
        {"no virtual drive to show",
         kGetProp,
         TOKEN_NAME,
         {kEveryVd},
         noVd,
         "No Logical drive configured.\n"},
        {"no virtual drive to change", kSetProp, TOKEN_WT, {0}, noVd, "No Logical drive configured.\n"},
        {"no power saving on virtual drives",
         kGetProp,
         TOKEN_PSPOLICY,
         {5, 1, 0},
         [](ControllerModel& c) { c.vdPowerSaveSupported = false; },
         "Adapter 0: Virtual Drive 5 Does not Exist.\nAdapter does not support Power savings on logical "
         "drives.\n"},
        {"no protection information to show",
         kGetProp,
         TOKEN_DSBLPI,
         {1},
         nullptr,
         "\nThis feature is not supported on Adapter\n"},
        {"no protection information to disable",
         kSetProp,
         TOKEN_DSBLPI,
         {1},
         nullptr,
         "\nThis feature is not supported on Adapter\n"},
        {"no disk cache policy",
         kSetProp,
         TOKEN_DSKCACHE_EN,
         {1},
         [](ControllerModel& c) { c.diskCachePolicySupported = false; },
         "Change setting of DiskCache Policy on Adapter 0 is not supported.\n"},
        {"an SSD's write cache kept as it is",
         kSetProp,
         TOKEN_DSKCACHE_DIS,
         {1},
         [](ControllerModel& c) {
             // The refusal needs both settings: the controller's block on changing SSD write
             // caches and an SSD to which it applies. One SSD is enough.
             c.ssdWriteCacheChangeBlocked = true;
             c.drives[3].media = code(sim::DriveMedia::Ssd);
         },
         "Not Allowed To Change Disk Cache Policy. AdpID =0 \n"},
        {"a name the field cannot hold", kSetProp, TOKEN_NAME, {1}, nullptr, kSetPropertyFailed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        startPreset("default", k.fixture);
        // A copy, not a reference, since the run works on the model itself and the comparison
        // below needs the earlier state.
        const ControllerModel before = model();
        // All cases pass this name, but only the last one sets it. It has 16 characters, one more
        // than the 15 of "fifteen-letters", which OtherChanges expects to be accepted.
        const Outcome o = run(k.command, k.property, k.lds, 0, "sixteen-letters!");
        EXPECT_EQ(o.out, k.printed);
        EXPECT_EQ(o.result, kFailed);
        EXPECT_EQ(model().virtualDrives, before.virtualDrives);
        EXPECT_EQ(sent(kDcmdLdSetProperties), 0u);
    }
}

// Each cache word changes only its bits of the default cache policy, in
// one property write; the rest of the drive stays as it was.
TEST_F(LdPropertyCpTest, CachePolicyChanges) {
    // Each row gives the drive's three policies before and after the word, so a change that spills
    // over into a neighbouring policy shows up as a mismatch.
    struct Case {
        uint16_t word;
        W write;
        R read;
        Io io;  // before
        W toWrite;
        R toRead;
        Io toIo;  // after
        const char* what;
    };
    // Rows start from a value other than the one the word sets, as otherwise a write that did
    // nothing would pass. TOKEN_RAN, for example, starts at WriteThrough, AdaptiveReadAhead,
    // Cached and must change only the middle one to NoReadAhead. TOKEN_FORCED_WB and
    // TOKEN_CACHE_BADBBU both end at AlwaysWriteBack, from different starts and with different
    // messages.
    const Case cases[] = {
        {TOKEN_RA, W::WriteBack, R::AdaptiveReadAhead, Io::Direct, W::WriteBack, R::ReadAhead, Io::Direct,
         "Read Policy to ReadAhead"},
        {TOKEN_RAA, W::WriteBack, R::ReadAhead, Io::Direct, W::WriteBack, R::AdaptiveReadAhead, Io::Direct,
         "Read Policy to Adaptive ReadAhead"},
        {TOKEN_RAN, W::WriteThrough, R::AdaptiveReadAhead, Io::Cached, W::WriteThrough, R::NoReadAhead,
         Io::Cached, "Read Policy to NoReadAhead"},
        {TOKEN_WT, W::WriteBack, R::AdaptiveReadAhead, Io::Cached, W::WriteThrough, R::AdaptiveReadAhead,
         Io::Cached, "Write Policy to WriteThrough"},
        {TOKEN_WB, W::WriteThrough, R::NoReadAhead, Io::Direct, W::WriteBack, R::NoReadAhead, Io::Direct,
         "Write Policy to WriteBack"},
        {TOKEN_FORCED_WB, W::WriteThrough, R::ReadAhead, Io::Direct, W::AlwaysWriteBack, R::ReadAhead,
         Io::Direct, "Write Policy to Forced WriteBack"},
        {TOKEN_CACHE_BADBBU, W::WriteBack, R::ReadAhead, Io::Direct, W::AlwaysWriteBack, R::ReadAhead,
         Io::Direct, "Write Cache OK if bad BBU"},
        {TOKEN_CACHE_BADBBU_NO, W::AlwaysWriteBack, R::ReadAhead, Io::Cached, W::WriteBack, R::ReadAhead,
         Io::Cached, "No Write Cache if bad BBU"},
        {TOKEN_CIO, W::WriteBack, R::NoReadAhead, Io::Direct, W::WriteBack, R::NoReadAhead, Io::Cached,
         "Cache Policy to Cached"},
        {TOKEN_DIO, W::AlwaysWriteBack, R::AdaptiveReadAhead, Io::Cached, W::AlwaysWriteBack,
         R::AdaptiveReadAhead, Io::Direct, "Cache Policy to Direct"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        startPreset("default", [&k](ControllerModel& c) {
            c.virtualDrives[1].writePolicy = code(k.write);
            c.virtualDrives[1].readPolicy = code(k.read);
            c.virtualDrives[1].ioPolicy = code(k.io);
        });
        // Copied after the preset is installed and before the command runs, so it holds the row's
        // starting state. Only the three policies are then replaced, and comparing the whole drive
        // also catches a change to its name, access or disk cache.
        VirtualDriveModel expected = vd(1);
        expected.writePolicy = code(k.toWrite);
        expected.readPolicy = code(k.toRead);
        expected.ioPolicy = code(k.toIo);
        const Outcome o = set(k.word);
        EXPECT_EQ(o.out, setOk(k.what));
        EXPECT_EQ(o.result, 0u);
        EXPECT_EQ(vd(1), expected);
        EXPECT_EQ(sent(kDcmdLdSetProperties), 1u);
    }
}

// Changes outside the cache policy. Each row edits a copy of the drive into what the command
// should leave behind, and the whole drive is compared with it.
TEST_F(LdPropertyCpTest, OtherChanges) {
    struct Case {
        uint16_t word;
        const char* name;
        std::function<void(VirtualDriveModel&)> expect;
        const char* what;
        // The number of property writes expected. It is 1 where the changed property is written
        // with the drive's properties, and 0 where the change travels by a command of its own.
        size_t propertyWrites;
    };
    const Case cases[] = {
        {TOKEN_ACCESS_RO, "", [](VirtualDriveModel& v) { v.access = code(sim::AccessPolicy::ReadOnly); },
         "Access Policy to Read Only", 1},
        {TOKEN_ACCESS_BLK, "", [](VirtualDriveModel& v) { v.access = code(sim::AccessPolicy::Blocked); },
         "Access Policy to Blocked", 1},
        {TOKEN_DSKCACHE_EN, "",
         [](VirtualDriveModel& v) { v.diskCache = code(sim::DiskCachePolicy::Enabled); },
         "Disk Cache Policy to Enabled", 1},
        {TOKEN_DSKCACHE_DIS, "",
         [](VirtualDriveModel& v) { v.diskCache = code(sim::DiskCachePolicy::Disabled); },
         "Disk Cache Policy to Disabled", 1},
        {TOKEN_NAME, "fifteen-letters", [](VirtualDriveModel& v) { v.name = "fifteen-letters"; },
         "name to fifteen-letters", 1},
        {TOKEN_NAME, "", [](VirtualDriveModel& v) { v.name = ""; }, "name to ", 1},
        // Marking goes to the firmware at once: nothing is left to write.
        {TOKEN_INCONSISTENT, "", [](VirtualDriveModel& v) { v.consistent = false; }, "target Inconsistent",
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        startPreset("default");
        VirtualDriveModel expected = vd(1);
        k.expect(expected);
        // The name is empty for the rows that do not set one. For TOKEN_NAME an empty name is a
        // valid value: it clears the drive's name, and the success line then reads "name to " with
        // nothing after it.
        const Outcome o = set(k.word, {1}, 0, k.name);
        EXPECT_EQ(o.out, setOk(k.what));
        EXPECT_EQ(o.result, 0u);
        EXPECT_EQ(vd(1), expected);
        EXPECT_EQ(sent(kDcmdLdSetProperties), k.propertyWrites);
    }
    // Kept out of the table because it needs a drive that is inconsistent to begin with, while the
    // table's rows start from the unchanged preset.
    startPreset("default", [](ControllerModel& c) { c.virtualDrives[1].consistent = false; });
    EXPECT_EQ(set(TOKEN_CONSISTENT).out, setOk("target Consistent"));
    EXPECT_TRUE(vd(1).consistent);
}

// Write back waits on the battery and on reconstructions: without
// -Immediate the policy changes and the user is told it is not in effect
// yet; with it nothing changes and the command fails.
TEST_F(LdPropertyCpTest, WriteBackReadiness) {
    struct Case {
        const char* why;
        Fixture fixture;
        // What is printed before the outcome; an empty reason means that write back can take
        // effect at once. The checks below derive every expectation from it.
        std::string reason;
    };
    // The status bits used are 10 for replacement, 11 for low capacity and 6 for a learn cycle. A
    // battery of type 0 and a missing battery are different cases: the first is reported as not
    // present, the second as a failed status query. The reconstruction runs on drive 0 although
    // the first run changes drive 1, so it holds back write back on other drives too.
    const Case cases[] = {
        {"healthy battery", nullptr, ""},
        {"no battery type", [](ControllerModel& c) { c.batteries.at(0).type = 0; }, "No battery present\n"},
        {"no battery at all", [](ControllerModel& c) { c.batteries.clear(); },
         "Adapter 0: Get BBU Status Failed.\n"},
        {"replace", [](ControllerModel& c) { c.batteries.at(0).status = 1u << 10; },
         "Battery needs replacement\n"},
        {"capacity low", [](ControllerModel& c) { c.batteries.at(0).status = 1u << 11; },
         "Battery capacity is below the threshold value\n"},
        {"learning",
         [](ControllerModel& c) {
             // Bit 6 counts only together with a battery type that learns. The next case sets the
             // same bit but leaves the preset's type, and write back is then ready.
             c.batteries.at(0).type = 1;
             c.batteries.at(0).status = 1u << 6;
         },
         "Learn cycle is active currently\n"},
        {"a battery type that does not learn", [](ControllerModel& c) { c.batteries.at(0).status = 1u << 6; },
         ""},
        {"reconstruction running", [](ControllerModel& c) { c.virtualDrives[0].reconRunning = true; },
         "Reconstruction is in progress\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // Puts every drive on write through after the case's own change, so that a switch to write
        // back can be seen in the model. The test for null is needed because calling an empty
        // std::function throws.
        const Fixture writeThrough = [&k](ControllerModel& c) {
            if (k.fixture) k.fixture(c);
            for (VirtualDriveModel& v : c.virtualDrives) v.writePolicy = code(W::WriteThrough);
        };
        startPreset("default", writeThrough);
        const bool ready = k.reason.empty();
        Outcome later = set(TOKEN_WB);
        // When not ready, the reason and the notice come before the normal success line. For a
        // battery of type 0 that is "No battery present", the notice, then "Set Write Policy to
        // WriteBack on Adapter 0, VD 1 (target id: 1) success", and the result is still 0.
        EXPECT_EQ(later.out,
                  k.reason +
                      (ready ? "" : "\nSo policy Change to WB will not come into effect immediately\n\n") +
                      setOk("Write Policy to WriteBack"));
        EXPECT_EQ(later.result, 0u);
        EXPECT_EQ(vd(1).writePolicy, code(W::WriteBack));

        // Installed again because the first run has already moved drive 1 to write back, which
        // would hide whether the immediate run changed it.
        startPreset("default", writeThrough);
        Outcome now = set(TOKEN_WB, {0, 1}, 1);
        // Two drives are listed, but when not ready the reason and the failure line appear once:
        // the first drive ends the command and the second is not tried. When ready, each drive
        // gets its success line in list order.
        EXPECT_EQ(now.out, ready ? setOk("Write Policy to WriteBack", 0) + setOk("Write Policy to WriteBack")
                                 : k.reason + kSetPropertyFailed);
        EXPECT_EQ(now.result, ready ? 0u : kFailed);
        // Both drives are checked, so a partial change of the list would be noticed: either both
        // are on write back or both are still on write through.
        for (size_t i : {0, 1}) EXPECT_EQ(vd(i).writePolicy, code(ready ? W::WriteBack : W::WriteThrough));
    }
}

// -ForcedWB keeps the cache whatever the battery says: nothing to check.
TEST_F(LdPropertyCpTest, ForcedWriteBackAsksNoBattery) {
    startPreset("default", [](ControllerModel& c) { c.batteries.clear(); });
    EXPECT_EQ(set(TOKEN_FORCED_WB).out, setOk("Write Policy to Forced WriteBack"));
    // Has to come before the get below, because that run clears the trace.
    EXPECT_EQ(sent(kDcmdBbuGetStatus), 0u);
    // With the batteries cleared, a drive on plain WriteBack is shown as WriteThrough in
    // ShowsEachProperty; the forced policy stays in effect as WriteBack.
    EXPECT_EQ(
        get(TOKEN_CACHE).out,
        "Adapter 0-VD 1(target id: 1): Cache Policy:WriteBack, ReadAhead, Direct, Write Cache OK if bad BBU\n");
}

TEST_F(LdPropertyCpTest, ProtectionInformationDisabled) {
    struct Case {
        const char* why;
        Fixture fixture;
        std::string printed;
        uint32_t result;
    };
    // A drive without protection information is not a success: the message names only the adapter
    // and the result is 1, not kFailed. In both cases the drive ends with type 0.
    const Case cases[] = {
        {"enabled", [](ControllerModel& c) { c.virtualDrives[1].piType = 1; }, setOk("PI Disabled"), 0},
        {"not enabled", nullptr, "Adapter 0: PI is not enabled on LD.\n", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        startPreset("default", [&k](ControllerModel& c) {
            // Set for both cases, since a controller without support refuses the command before
            // the drive's own type matters.
            c.piSupported = true;
            if (k.fixture) k.fixture(c);
        });
        const Outcome o = set(TOKEN_DSBLPI);
        EXPECT_EQ(o.out, k.printed);
        EXPECT_EQ(o.result, k.result);
        EXPECT_EQ(vd(1).piType, 0u);
    }
    startPreset("default", [](ControllerModel& c) {
        c.piSupported = true;
        c.virtualDrives[1].piType = 1;
    });
    // The firmware's status 0x04 becomes the command's result unchanged, and the failure line
    // names the adapter but not the drive.
    failWith(kDcmdLdDisableProtectionInfo, 0x04);
    const Outcome o = set(TOKEN_DSBLPI);
    EXPECT_EQ(o.out, "Adapter 0: Set PI Disable Failed.\n");
    EXPECT_EQ(o.result, 0x04u);
}

// The block an offline SSD cache volume puts on a drive is lifted drive by
// drive for a list, and for every drive at once with -LALL.
TEST_F(LdPropertyCpTest, RemoveBlockedAccess) {
    const Fixture bothBlocked = [](ControllerModel& c) {
        for (VirtualDriveModel& v : c.virtualDrives) v.cacheBlocked = true;
    };
    startPreset("default", bothBlocked);
    // One firmware command covers both drives, and the success line speaks of the adapter instead
    // of each drive.
    EXPECT_EQ(set(TOKEN_REMOVE_BLKACCESS, {kEveryVd}).out, "Adapter 0: Remove Blocked access is Success\n");
    EXPECT_EQ(sent(kDcmdLdRemoveBlockedAccess), 1u);
    EXPECT_FALSE(vd(0).cacheBlocked);
    EXPECT_FALSE(vd(1).cacheBlocked);

    // The preset is installed again to bring back the blocks the first run lifted. The lines then
    // follow the list, 1 before 0, and the blank at the end of the text passed to setOk leaves two
    // blanks before "on".
    startPreset("default", bothBlocked);
    EXPECT_EQ(set(TOKEN_REMOVE_BLKACCESS, {1, 0}).out,
              setOk("Remove Blocked access ") + setOk("Remove Blocked access ", 0));
    EXPECT_FALSE(vd(0).cacheBlocked);
    EXPECT_FALSE(vd(1).cacheBlocked);

    // A drive blocked by its own policy does not qualify.
    startPreset("default", [](ControllerModel& c) {
        // Both are set, so the block alone would qualify; it is the drive's own policy that rules
        // it out. Finding no drive to unblock prints a message and sends nothing, but it still
        // counts as success.
        c.virtualDrives[1].access = code(sim::AccessPolicy::Blocked);
        c.virtualDrives[1].cacheBlocked = true;
    });
    const Outcome none = set(TOKEN_REMOVE_BLKACCESS, {kEveryVd});
    EXPECT_EQ(none.out, "Access Policy is not Blocked on Vd object or SSCD is not Offline \n");
    EXPECT_EQ(none.result, 0u);
    EXPECT_EQ(sent(kDcmdLdRemoveBlockedAccess), 0u);
    EXPECT_TRUE(vd(1).cacheBlocked);
}

// A refused property write is reported for its drive, and the next drive
// is still changed; the command ends with the last drive's status.
TEST_F(LdPropertyCpTest, ARefusedWriteDoesNotStopTheOthers) {
    startPreset("default");
    // The fault is aimed at virtual drive 0, so the write for drive 1 goes through. Drive 0 comes
    // first in the list, which is why its status 0x03 is replaced by drive 1's success and the
    // result is 0.
    failWith(kDcmdLdSetProperties, 0x03, 1, sim::FaultTarget::VirtualDrive, 0);
    const Outcome o = set(TOKEN_ACCESS_RO, {0, 1});
    EXPECT_EQ(o.out, "Failed to set Access Policy to Read Only on Adapter 0, VD 0.\n" +
                         setOk("Access Policy to Read Only"));
    EXPECT_EQ(o.result, 0u);
    EXPECT_EQ(vd(0).access, code(sim::AccessPolicy::ReadWrite));
    EXPECT_EQ(vd(1).access, code(sim::AccessPolicy::ReadOnly));
}

// ---- Real runs ----

class LdPropertyRun : public vxtest::TempDirTest {
protected:
    // The state file has to exist before the first tool starts. The assertions end the test here
    // if the host cannot be built or saved, instead of letting the runs fail on a missing host.
    void SetUp() override {
        env_["VXSIM_STATE"] = dir_.file("host.state");
        sim::HostState s;
        ASSERT_TRUE(sim::SimPresets::build("default", s));
        std::string why;
        ASSERT_TRUE(sim::SimStateFile::save(dir_.file("host.state"), s, why)) << why;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    // Uses the same environment as tool(), so a change made to the simulated host, such as to its
    // battery, is seen by the next run of the tool.
    vxtest::ProcessResult simTool(const std::vector<std::string>& args) { return vxtest::runSim(args, env_); }
    std::map<std::string, std::string> env_;
};

// What each real run prints before its own output: a carriage return, 37 blanks and a newline. The
// in-process tests above do not get it, as they bypass the program's start and exit lines.
const std::string kStartLine = "\r" + std::string(37, ' ') + "\n";

// The steps build on each other through the state file, so their order matters: the policy set
// while there is no battery is the one that must show up once the battery is back.
TEST_F(LdPropertyRun, AChangeHoldsForTheNextRun) {
    auto s = tool({"-LDSetProp", "-Name", "archive", "-L1", "-a0"});
    EXPECT_EQ(s.out, kStartLine + setOk("name to archive") + "\nExit Code: 0x00\n");
    EXPECT_EQ(s.status, 0);
    auto g = tool({"-LDGetProp", "-Name", "-L1", "-a0"});
    EXPECT_EQ(g.out, kStartLine + "Adapter 0-VD 1(target id: 1): Name: archive\n\nExit Code: 0x00\n");

    // Without a battery write back is set but not in effect.
    ASSERT_EQ(simTool({"set", "battery", "0", "type=0"}).status, 0);
    // Drive 0 starts on write back, so it is first moved to write through to make the next command
    // a real change.
    ASSERT_EQ(tool({"-LDSetProp", "-WT", "-L0", "-a0"}).status, 0);
    auto wb = tool({"-LDSetProp", "-WB", "-L0", "-a0"});
    EXPECT_EQ(wb.out,
              kStartLine +
                  "No battery present\n\nSo policy Change to WB will not come into effect immediately\n\n" +
                  setOk("Write Policy to WriteBack", 0) + "\nExit Code: 0x00\n");
    EXPECT_EQ(
        tool({"-LDGetProp", "-Cache", "-L0", "-a0"}).out,
        kStartLine +
            "Adapter 0-VD 0(target id: 0): Cache Policy:WriteThrough, ReadAhead, Direct, No Write Cache if "
            "bad BBU\n\nExit Code: 0x00\n");
    // Only the battery changes here, with no further -LDSetProp. The same query now shows
    // WriteBack instead of WriteThrough, which proves that the policy was stored while it could
    // not take effect.
    ASSERT_EQ(simTool({"set", "battery", "0", "type=2"}).status, 0);
    EXPECT_EQ(
        tool({"-LDGetProp", "-Cache", "-L0", "-a0"}).out,
        kStartLine +
            "Adapter 0-VD 0(target id: 0): Cache Policy:WriteBack, ReadAhead, Direct, No Write Cache if "
            "bad BBU\n\nExit Code: 0x00\n");
}

}  // namespace
