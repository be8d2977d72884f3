// The controller data object's answers from the controller information, the
// manufacturing defaults and the OEM id, asked of a simulated controller
// whose fields each case sets by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ArrayList.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"

namespace {

using sim::ControllerModel;

// What an output holds when the operation did not write it.
constexpr int kUntouched = 0xAB;

// Checks how the getters of AdapterDataCbx turn the fields of a simulated controller into a status
// and a value. A test sets the fields, directly on model() or by name through setFields, and then
// builds a new data object, because an object keeps the information block it has read and would
// miss the change. The ask helpers turn a getter call into an Answer, and expectAnswer compares
// it, with kUntouched standing for an output that was not written. Other tests count the commands
// sent, to tell values that are held from those asked for again.
struct Answer {
    uint32_t status;
    int out;
};

// T is deduced from the getter, so byte and wider outputs go through the same path and are widened
// to int at the end. The output starts at 0xAB, which is 171: a case that expected a real 171
// could not tell it from an output left alone, so no table uses that value.
template <typename T>
Answer askWith(AdapterDataCbx& data, uint32_t (AdapterDataCbx::*get)(T*)) {
    T out = kUntouched;
    const uint32_t status = (data.*get)(&out);
    return {status, static_cast<int>(out)};
}

// With the getter as a template argument, each instance is a plain function taking just the data
// object. Getters with different output types can so stand in one table column of type Answer
// (*)(AdapterDataCbx&).
template <auto get>
Answer ask(AdapterDataCbx& data) {
    return askWith(data, get);
}

// The level stays a run-time argument because it comes from the case table. The getters used with
// it write a byte, so the output needs no deduced type.
template <uint32_t (AdapterDataCbx::*get)(uint8_t*, uint8_t)>
Answer askLevel(AdapterDataCbx& data, uint8_t level) {
    uint8_t out = kUntouched;
    const uint32_t status = (data.*get)(&out, level);
    return {status, out};
}

// Both parts are checked even when the status is a failure, so a failing case must also say what
// the output holds afterwards. Most refusals leave kUntouched, but an unknown read policy code is
// written out along with kFailed.
void expectAnswer(const Answer& got, uint32_t status, int out) {
    EXPECT_EQ(got.status, status);
    EXPECT_EQ(got.out, out);
}

class AdapterDataCbxInfoTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default");
        // The copy is taken after the preset has run, since setFields goes back to it before every
        // case.
        initial_ = model();
    }

    // Puts controller 0 back as the preset made it, then sets its fields as
    // `vxsim set controller 0` does, from FIELD=VALUE words separated by
    // blanks.
    void setFields(const std::string& assignments) {
        // Without this reset the fields of one case would leak into the next: oem.id=2 from a RAID
        // 6 row would raise the minimum of a later RAID 60 row that does not name an OEM.
        model() = initial_;
        std::vector<std::string> words;
        for (size_t at = 0; at < assignments.size();) {
            // For the last word find gives npos, which min cuts down to the string's length. The
            // next start is then one past the end and the loop stops. An empty string gives no
            // words, and two blanks in a row would give an empty one.
            const size_t end = std::min(assignments.find(' ', at), assignments.size());
            words.push_back(assignments.substr(at, end - at));
            at = end + 1;
        }
        std::string why;
        // A refused field name or value fails here with its reason. ASSERT leaves just this
        // helper, so the calling test still goes on with its case.
        ASSERT_TRUE(sim::SimEntityKinds::find("controller")->set(state(), "0", words, true, why)) << why;
    }

    // The list's items; the list is deleted.
    static std::vector<int> take(ArrayList<unsigned char>* list) {
        // A null list and an empty one both come back as an empty vector, so a caller that must
        // tell them apart has to check the pointer itself. After the call the caller's pointer is
        // dangling and must be set again before use.
        std::vector<int> items;
        if (list == nullptr) return items;
        for (uint8_t i = 0; i < list->getCount(); ++i) items.push_back(list->get(i));
        vxDelete(list);
        return items;
    }

private:
    // Holds a default entity until SetUp replaces it with the preset's controller 0.
    ControllerModel initial_ = sim::newEntity<ControllerModel>();
};

TEST_F(AdapterDataCbxInfoTest, RaidLevelsFollowTheLevelBitsAndSpanning) {
    struct Case {
        const char* name;
        bool raid0, raid1, raid5, raid6, spanning;
        std::vector<int> levels;
    };
    // Levels 32, 33 and 34 are RAID 10, 50 and 60. Each needs spanning and its base level: with
    // RAID 1 and 6 and spanning, the list is 1, 6, 32 and 34, without 33 because RAID 5 is off.
    // RAID 0 with spanning adds no spanned level.
    const Case cases[] = {
        {"every level, spanning", true, true, true, true, true, {0, 1, 5, 6, 32, 33, 34}},
        {"every level, no spanning", true, true, true, true, false, {0, 1, 5, 6}},
        {"RAID 1 and 6, spanning", false, true, false, true, true, {1, 6, 32, 34}},
        {"RAID 0 only, spanning", true, false, false, false, true, {0}},
        {"none", false, false, false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes all five fields, so nothing is left over from the case before and no
        // reset is needed.
        ControllerModel& m = model();
        m.raid0Supported = c.raid0;
        m.raid1Supported = c.raid1;
        m.raid5Supported = c.raid5;
        m.raid6Supported = c.raid6;
        m.spanningSupported = c.spanning;
        AdapterDataCbx data(controller());
        ArrayList<unsigned char>* list = nullptr;
        // The list is set just by a successful call, so a failure must end the test before take
        // reads it.
        ASSERT_EQ(data.getSupportedRaidLevels(&list), 0u);
        EXPECT_EQ(take(list), c.levels);
    }
}

// Each level's limit word: the minimum from its low bits (per span for RAID
// 10, 50, 60), the maximum from bits 4 to 15, divided over the most spans
// for a spanned level.
TEST_F(AdapterDataCbxInfoTest, DriveAndSpanLimitsPerLevel) {
    // Lies outside the range of a byte, so it cannot be mistaken for a real limit in the table.
    constexpr int kRefused = -1;  // kFailed, the output untouched
    struct Case {
        const char* name;
        uint8_t level;
        int min, max, minSpans, maxSpans;
        const char* fields;
    };
    // Spanned maxima are divided: 240 drives over 4 spans give 60, and 64 over 8 give 8. An
    // unspanned maximum of 300 is cut to 255, the most a byte holds. With 0 spans there is nothing
    // to divide by, so the maximum is refused, while the span count itself is still answered as 0.
    // OEM 2 raises the minimum of RAID 6 and 60 from 3 to 4 and leaves RAID 5 at 3. An unknown
    // level has no drive limits but still answers 1 for both span counts.
    const Case cases[] = {
        {"RAID 10, word 0x0102 over 8 spans", 32, 1, 2, 2, 8,
         "limit.raid10.min-drives-per-span=1 limit.raid10.max-drives=16 limit.spans=8"},
        {"RAID 50 over 4 spans", 33, 3, 60, 2, 4,
         "limit.raid50.min-drives-per-span=3 limit.raid50.max-drives=240 limit.spans=4"},
        {"RAID 1", 1, 2, 32, 1, 1, "limit.raid1.min-drives=2 limit.raid1.max-drives=32"},
        {"RAID 1 with PRL 11 takes the PRL 11 maximum", 1, 2, 16, 1, 1,
         "cap.prl11=on limit.raid1.min-drives=2 limit.raid1.max-drives=32 limit.prl11.max-drives=16"},
        {"RAID 10 with spanned PRL 11 takes its maximum", 32, 2, 8, 2, 8,
         "cap.prl11-spanned=on limit.raid10.min-drives-per-span=2 limit.prl11-spanned.max-drives=64 limit.spans=8"},
        {"PRL 11", 35, 3, 24, 1, 1, "limit.prl11.min-drives=3 limit.prl11.max-drives=24"},
        {"RAID 6 from its nibble", 6, 3, 32, 1, 1, "limit.raid6.min-drives=3 limit.raid6.max-drives=32"},
        {"RAID 6 on OEM 2", 6, 4, 32, 1, 1, "limit.raid6.min-drives=3 limit.raid6.max-drives=32 oem.id=2"},
        {"RAID 60 on OEM 2", 34, 4, 32, 2, 8,
         "limit.raid60.min-drives-per-span=3 limit.raid60.max-drives=256 limit.spans=8 oem.id=2"},
        {"RAID 5 on OEM 2 keeps its minimum", 5, 3, 32, 1, 1,
         "limit.raid5.min-drives=3 limit.raid5.max-drives=32 oem.id=2"},
        {"a maximum beyond a byte", 0, 1, 255, 1, 1, "limit.raid0.min-drives=1 limit.raid0.max-drives=300"},
        {"RAID 10 without spans", 32, 2, kRefused, 2, 0, "limit.raid10.min-drives-per-span=2 limit.spans=0"},
        {"RAID 60 without spans", 34, 3, kRefused, 2, 0, "limit.raid60.min-drives-per-span=3 limit.spans=0"},
        {"an unknown level", 7, kRefused, kRefused, 1, 1, "limit.spans=8"},
    };
    // Maps the table's single number to both checks: kRefused means kFailed with the output left
    // alone, and another number means status 0 with that value.
    const auto expect = [](const Answer& got, int want) {
        if (want == kRefused) expectAnswer(got, kFailed, kUntouched);
        else expectAnswer(got, 0, want);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFields(c.fields);
        AdapterDataCbx data(controller());
        expect(askLevel<&AdapterDataCbx::getMinPdCount>(data, c.level), c.min);
        expect(askLevel<&AdapterDataCbx::getMaxPdCount>(data, c.level), c.max);
        expect(askLevel<&AdapterDataCbx::getMinSpanCount>(data, c.level), c.minSpans);
        expect(askLevel<&AdapterDataCbx::getMaxSpanCount>(data, c.level), c.maxSpans);
        // Level 35, PRL 11, lies just past the spanned range and must answer false, in line with
        // its span counts of 1 and 1.
        EXPECT_EQ(data.isSpannedRaidLevel(c.level), c.level >= 32 && c.level <= 34);
    }
}

TEST_F(AdapterDataCbxInfoTest, StripSizesRunFromTheSmallestCodeToTheLargest) {
    struct Case {
        const char* name;
        uint16_t minKb, maxKb;
        std::vector<int> codes;
    };
    // A code is one more than the power of two of the size in KiB: 1 KiB is code 1, 64 KiB (2 to
    // the 6th) is 7 and 256 KiB (2 to the 8th) is 9. A smallest size above the largest is no error
    // and gives an empty list.
    const Case cases[] = {
        {"1 KiB to 64 KiB", 1, 64, {1, 2, 3, 4, 5, 6, 7}},
        {"equal", 256, 256, {9}},
        {"smallest above largest", 1024, 64, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().minStripKb = c.minKb;
        model().maxStripKb = c.maxKb;
        AdapterDataCbx data(controller());
        ArrayList<unsigned char>* list = nullptr;
        ASSERT_EQ(data.getSupportedStripSizes(&list), 0u);
        const std::vector<int> codes = take(list);
        EXPECT_EQ(codes, c.codes);
        // An empty vector has no front or back, so the two single getters are compared just when
        // the list has codes. They must agree with its ends.
        if (!codes.empty()) {
            expectAnswer(ask<&AdapterDataCbx::getMinStripSize>(data), 0, codes.front());
            expectAnswer(ask<&AdapterDataCbx::getMaxStripSize>(data), 0, codes.back());
        }
    }
}

// The policy lists and two capabilities are the program's own: nothing is asked.
TEST_F(AdapterDataCbxInfoTest, FixedAnswersAskNothing) {
    // The controller claims this capability, yet the getter below must answer 0, which shows that
    // the field has no say in it.
    model().srl3Supported = true;
    AdapterDataCbx data(controller());
    ArrayList<unsigned char>* list = nullptr;
    ASSERT_EQ(data.getSupportedWritePolicies(&list), 0u);
    // The codes are those of the default policy getters: 1 is write through and 0 write back. Code
    // 2, adaptive write, can be a controller's default but is not in this list.
    EXPECT_EQ(take(list), (std::vector<int>{1, 0}));
    ASSERT_EQ(data.getSupportedReadPolicies(&list), 0u);
    // No read ahead comes first, then read ahead, then adaptive. The order is part of the check,
    // since the vectors are compared item by item.
    EXPECT_EQ(take(list), (std::vector<int>{2, 0, 1}));
    ASSERT_EQ(data.getSupportedIoPolicies(&list), 0u);
    EXPECT_EQ(take(list), (std::vector<int>{1, 0}));
    expectAnswer(ask<&AdapterDataCbx::getSrl3Supported>(data), 0, 0);
    expectAnswer(ask<&AdapterDataCbx::getSpanSlicingSupported>(data), 0, 1);
    // The capabilities were asked of the same object as the lists, so a read made by one of these
    // calls would show here.
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 0u);
    EXPECT_EQ(sent(kDcmdCtrlGetMfgDefaults), 0u);
}

// Every flag against its own field: on alone gives 1, off with all the
// others on gives 0, so a flag read from the wrong bit is caught.
TEST_F(AdapterDataCbxInfoTest, EachFlagComesFromItsOwnBit) {
    struct Case {
        const char* name;
        Answer (*get)(AdapterDataCbx&);
        // Points at the model field behind the getter; null means the battery, which is an entity
        // in a list and not a flag.
        bool ControllerModel::*field;
    };
    // These four getters return their value directly and have no status, so 0 is filled in to let
    // them share the table and its check.
    const auto bbu = [](AdapterDataCbx& d) { return Answer{0, d.getBbuCapabilityFlag()}; };
    const auto realTime = [](AdapterDataCbx& d) { return Answer{0, d.getRealTimeSchedulingSupported()}; };
    const auto ops2Bit18 = [](AdapterDataCbx& d) { return Answer{0, d.getAdapterOps2Bit18()}; };
    const auto statusBit10 = [](AdapterDataCbx& d) { return Answer{0, d.getSecurityStatusBit10()}; };
    using A = AdapterDataCbx;
    using M = ControllerModel;
    const Case cases[] = {
        {"SSD/HDD mix", ask<&A::getSsdHddMixInVdAllowed>, &M::mixSsdHdd},
        {"SAS/SATA SSD mix", ask<&A::getSasSataSsdMixInVdAllowed>, &M::mixSasSataSsd},
        {"SAS/SATA HDD mix", ask<&A::getSasSataHddMixInVdAllowed>, &M::mixSasSataHdd},
        {"revertible spares", ask<&A::getRevertibleHspSupported>, &M::revertibleSparesSupported},
        {"extended PHY counters", ask<&A::getPhyErrorCountersExtSupported>, &M::phyCountersExtSupported},
        {"disk cache policy", ask<&A::getDiskCachePolicySupported>, &M::diskCachePolicySupported},
        {"multipath", ask<&A::getMultipathSupported>, &M::multipathSupported},
        {"allowed-operations queries", ask<&A::getAllowedOpsSupported>, &M::allowedOpsSupported},
        {"alarm", ask<&A::getAlarmPresent>, &M::alarmPresent},
        {"all foreign at once", ask<&A::getImportAllForeignSupported>, &M::importAllForeignSupported},
        {"connector names", ask<&A::getConnectorNameSupported>, &M::connectorNamesSupported},
        {"adapter operations bit 24", ask<&A::getAdapterOpsBit24>, &M::adapterOpsBit24},
        {"key assigned", ask<&A::getSecurityKeyAssigned>, &M::keyAssigned},
        {"key failed", ask<&A::getSecurityKeyFailed>, &M::keyFailed},
        {"security", ask<&A::getSecuritySupported>, &M::securitySupported},
        {"expansion without drives", ask<&A::getOceWithoutDrivesSupported>, &M::oceWithoutDrivesSupported},
        {"spin-down", ask<&A::getSpinDownSupported>, &M::spinDownSupported},
        {"spin-up", ask<&A::getPdSpinUpSupported>, &M::pdSpinUpSupported},
        {"bad-block management", ask<&A::getLdBbmSupported>, &M::vdBbmSupported},
        {"snapshots", ask<&A::getSnapshotSupported>, &M::snapshotSupported},
        {"external key management", ask<&A::getEkmSupported>, &M::ekmSupported},
        {"protection information", ask<&A::getPiSupported>, &M::piSupported},
        {"break mirror", ask<&A::getLdMirrorSupported>, &M::breakMirrorSupported},
        {"drive temperature", ask<&A::getPdTemperatureSupported>, &M::pdTemperatureSupported},
        {"power saving without cache", ask<&A::getPowerSaveMaxNoCacheSupported>,
         &M::powerSaveMaxNoCacheSupported},
        {"power saving", ask<&A::getLdPowerSaveSupported>, &M::vdPowerSaveSupported},
        {"SSD write cache blocked", ask<&A::getBlockSsdWriteCacheChange>, &M::ssdWriteCacheChangeBlocked},
        {"suspend and resume", ask<&A::getBgOpSuspendResumeAllowed>, &M::bgOpSuspendResumeSupported},
        {"emergency spares", ask<&A::getEmergencySpareSupported>, &M::emergencySparesSupported},
        {"logical sector size", ask<&A::getLogicalSectorSizeSupported>, &M::logicalSectorSizeSupported},
        {"security status bit 9", ask<&A::getSecurityStatusBit9>, &M::securityStatusBit9},
        {"SSD cache write back", ask<&A::getSscWriteBackSupported>, &M::ssdCacheWriteBackSupported},
        {"SSD cache of RAID 5", ask<&A::getSscRaid5Supported>, &M::ssdCacheRaid5Supported},
        {"RAID-level bit 15", ask<&A::getRaidLevelBit15>, &M::raidLevelsBit15},
        {"SSD cache associations", ask<&A::getSscAssociationSupported>, &M::ssdCacheAssociationSupported},
        {"reboot required", ask<&A::getRebootRequired>, &M::rebootRequired},
        {"battery", bbu, nullptr},  // the battery entity, present or not
        {"real-time scheduling", realTime, &M::realTimeSchedulingSupported},
        {"second operations bit 18", ops2Bit18, &M::adapterOps2Bit18},
        {"security status bit 10", statusBit10, &M::securityStatusBit10},
    };
    // Sets one flag in the model. For the battery the list is emptied first, so switching it on
    // repeatedly leaves one battery and not several.
    const auto setFlag = [this](const Case& k, bool on) {
        if (k.field != nullptr) {
            model().*k.field = on;
            return;
        }
        model().batteries.clear();
        if (on) model().batteries.push_back(sim::newEntity<sim::BatteryModel>());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool on : {true, false}) {
            // This loop also sets the flag under test to the opposite value, so the call after it
            // must come second. With on true, the result is this flag alone; with on false, all
            // the others.
            for (const Case& other : cases) setFlag(other, !on);
            setFlag(c, on);
            // Must come after the flags are set, and be new for both passes: an object kept from
            // the first pass would answer from the block it had already read.
            AdapterDataCbx data(controller());
            expectAnswer(c.get(data), 0, on ? 1 : 0);
        }
    }
}

TEST_F(AdapterDataCbxInfoTest, ValuesAndTheirSpecialCodes) {
    struct Case {
        const char* name;
        Answer (*get)(AdapterDataCbx&);
        // Words in the form setFields takes. Fields not named keep the preset's values.
        const char* fields;
        uint32_t status;
        // What the output holds after the call, also when the status is kFailed.
        int out;
    };
    using A = AdapterDataCbx;
    // Zero often stands for a fallback: 0 drives per array gives 16, and byte 1929 at 0 takes the
    // drives per array, here 32. Policy codes are translated: write codes 0, 1, 2 become 1, 0, 2
    // and read codes 0, 1, 2 become 2, 0, 1. Code 3 fails for both, but the read getter still
    // writes the 3 while the write getter leaves its output. For cached I/O, 1 gives 0 and the
    // other values shown give 1. The key state is 0 just for an assigned key that has not failed,
    // and join mirror is the inverse of its field.
    const Case cases[] = {
        {"ECC bucket count", ask<&A::getEccBucketCount>, "ecc.bucket-count=12", 0, 12},
        {"word 1926", ask<&A::getInfoWord1926>, "info.word1926=0x1234", 0, 0x1234},
        {"most virtual drives", ask<&A::getMaxVdCount>, "limit.vds=64", 0, 64},
        {"virtual drives per array", ask<&A::getMaxVdsPerArray>, "limit.vds-per-array=64", 0, 64},
        {"virtual drives per array 0", ask<&A::getMaxVdsPerArray>, "limit.vds-per-array=0", 0, 16},
        {"byte 1929", ask<&A::getInfoByte1929>, "info.byte1929=5", 0, 5},
        {"byte 1929 0 falls back", ask<&A::getInfoByte1929>, "info.byte1929=0 limit.vds-per-array=32", 0, 32},
        {"key management mode", ask<&A::getKeyManagementMode>, "security.key-mode=4", 0, 4},
        {"word 1996", ask<&A::getInfoWord1996>, "info.word1996=20", 0, 20},
        {"word 1996 0", ask<&A::getInfoWord1996>, "info.word1996=0", 0, 16},
        {"largest SSD cache", ask<&A::getMaxSscdSize>, "cap.ssd-cache=on ssd-cache.max-gb=512", 0, 512},
        {"current SSD cache", ask<&A::getCurrentSscdSize>, "ssd-cache.current-gb=100", 0, 100},
        {"SSD caching", ask<&A::getQuickstackSupported>, "cap.ssd-cache=on ssd-cache.max-gb=512", 0, 1},
        {"no SSD caching", ask<&A::getQuickstackSupported>, "cap.ssd-cache=off ssd-cache.max-gb=512", 0, 0},
        {"memory", ask<&A::getMemoryPresent>, "memory-mb=4096", 0, 1},
        {"no memory", ask<&A::getMemoryPresent>, "memory-mb=0", 0, 0},
        {"PRL 11", ask<&A::getPrl11Supported>, "cap.prl11=on cap.prl11-spanned=off", 0, 1},
        {"spanned PRL 11", ask<&A::getPrl11Supported>, "cap.prl11=off cap.prl11-spanned=on", 0, 1},
        {"no PRL 11", ask<&A::getPrl11Supported>, "cap.prl11=off cap.prl11-spanned=off", 0, 0},
        {"key state without a key", ask<&A::getSecurityKeyState>,
         "security.key-assigned=off security.key-failed=on", 0, 1},
        {"key state, good key", ask<&A::getSecurityKeyState>,
         "security.key-assigned=on security.key-failed=off", 0, 0},
        {"key state, failed key", ask<&A::getSecurityKeyState>,
         "security.key-assigned=on security.key-failed=on", 0, 1},
        {"write through", ask<&A::getDefaultWritePolicy>, "mfg.write-policy=0", 0, 1},
        {"write back", ask<&A::getDefaultWritePolicy>, "mfg.write-policy=1", 0, 0},
        {"adaptive write", ask<&A::getDefaultWritePolicy>, "mfg.write-policy=2", 0, 2},
        {"unknown write code", ask<&A::getDefaultWritePolicy>, "mfg.write-policy=3", kFailed, kUntouched},
        {"no read ahead", ask<&A::getDefaultReadPolicy>, "mfg.read-policy=0", 0, 2},
        {"read ahead", ask<&A::getDefaultReadPolicy>, "mfg.read-policy=1", 0, 0},
        {"adaptive read", ask<&A::getDefaultReadPolicy>, "mfg.read-policy=2", 0, 1},
        {"unknown read code", ask<&A::getDefaultReadPolicy>, "mfg.read-policy=3", kFailed, 3},
        {"cached I/O", ask<&A::getDefaultIoPolicy>, "mfg.cached-io=1", 0, 0},
        {"direct I/O", ask<&A::getDefaultIoPolicy>, "mfg.cached-io=0", 0, 1},
        {"other I/O code", ask<&A::getDefaultIoPolicy>, "mfg.cached-io=2", 0, 1},
        {"caching with a bad battery", ask<&A::getDefaultCacheWhenBbuBad>, "mfg.cache-when-bbu-bad=1", 0, 1},
        {"no caching with a bad battery", ask<&A::getDefaultCacheWhenBbuBad>, "mfg.cache-when-bbu-bad=0", 0,
         0},
        {"unknown bad-battery code", ask<&A::getDefaultCacheWhenBbuBad>, "mfg.cache-when-bbu-bad=2", kFailed,
         kUntouched},
        {"default strip of 64 KiB", ask<&A::getDefaultStripeSize>, "mfg.strip-kb=64", 0, 7},
        {"uncertified drives: warn", ask<&A::getUncertifiedHddPolicy>, "mfg.uncertified-hdd=2", 0, 2},
        {"single-span PRL 11 as RAID 10", ask<&A::getTreatSingleSpanR1eAsR10>, "mfg.prl11-as-raid10=on", 0,
         1},
        {"power saving all disabled", ask<&A::getPowerSavingOptions>, "mfg.power-saving=255", 0, 255},
        {"join mirror allowed", ask<&A::getJoinMirrorAllowed>, "mfg.join-mirror-disabled=off", 0, 1},
        {"join mirror disabled", ask<&A::getJoinMirrorAllowed>, "mfg.join-mirror-disabled=on", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFields(c.fields);
        AdapterDataCbx data(controller());
        // The output is compared at its full width, so a 16-bit value such as 0x1234 would show a
        // getter that dropped the high byte.
        expectAnswer(c.get(data), c.status, c.out);
    }
}

TEST_F(AdapterDataCbxInfoTest, TemperaturesWithTheirSensors) {
    // The two sensors are set opposite to each other and the temperatures differ, so a getter that
    // read the other sensor's fields would fail on both outputs.
    model().rocSensor = true;
    model().rocTemperature = 62;
    model().boardSensor = false;
    model().boardTemperature = 41;
    AdapterDataCbx data(controller());
    uint8_t present = kUntouched;
    uint8_t degrees = kUntouched;
    EXPECT_EQ(data.getRocTemperature(&present, &degrees), 0u);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(degrees, 62);
    EXPECT_EQ(data.getControllerTemperature(&present, &degrees), 0u);
    EXPECT_EQ(present, 0);
    // A missing sensor does not blank the reading: the stored 41 is still handed out with status
    // 0, so a caller has to look at the present flag before using it.
    EXPECT_EQ(degrees, 41);
}

// The image table is searched by name; a text is taken up to its end and
// never past its field.
TEST_F(AdapterDataCbxInfoTest, VersionsAndNames) {
    struct Case {
        const char* name;
        const char* firmware;
        const char* bios;
        const char* bootBlock;
    };
    // An empty version means that the image is not in the table. In the second row the application
    // image is gone but the other two must still be found, so a lookup by fixed position would
    // fail.
    const Case cases[] = {
        {"every image", "4.680.00-8290", "6.33.01.0", "2.05.00.00-0010"},
        {"no application image", "", "6.33.01.0", "2.05.00.00-0010"},
        {"no image at all", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().firmwareVersion = c.firmware;
        model().biosVersion = c.bios;
        model().bootBlockVersion = c.bootBlock;
        // Emptied as well, so that the last row does not leave this image in the table.
        model().nvdataVersion = "";
        AdapterDataCbx data(controller());
        // Pairs each getter with the version its image was given, so the three can be checked by
        // one loop, listed or not.
        const struct {
            uint32_t (AdapterDataCbx::*get)(string*);
            const char* version;
        } versions[] = {{&AdapterDataCbx::getFirmwareVersion, c.firmware},
                        {&AdapterDataCbx::getBiosVersion, c.bios},
                        {&AdapterDataCbx::getBootBlockVersion, c.bootBlock}};
        for (const auto& v : versions) {
            string out = "kept";
            // An image that is not listed must give kFailed and leave the caller's string as it
            // was, not empty it.
            const bool listed = *v.version != '\0';
            EXPECT_EQ((data.*v.get)(&out), listed ? 0u : kFailed);
            EXPECT_STREQ(out.c_str(), listed ? v.version : "kept");
        }
    }

    const std::string fullName(80, 'N');  // fills its field: no terminator
    model().product = fullName;
    model().packageVersion = "24.7.0-0061";
    AdapterDataCbx data(controller());
    string out;
    EXPECT_EQ(data.getProductName(&out), 0u);
    // Comparing the whole text checks both ends: a name cut short by one, or one that ran on into
    // the bytes after the field, would not equal 80 letters.
    EXPECT_EQ(std::string(out.c_str()), fullName);
    EXPECT_EQ(data.getPackageVersion(&out), 0u);
    // The same string object still held the 80 letters, so this also shows that the getter
    // replaces the text and does not append to it.
    EXPECT_STREQ(out.c_str(), "24.7.0-0061");
}

// A count that claims more images than the table holds is not followed past
// the table: the text where a twenty-first entry would start is not an image.
TEST_F(AdapterDataCbxInfoTest, ImageCountBeyondTheTableIsNotFollowed) {
    // With no application image in the real table, a search that succeeds can have found its entry
    // just by reading past the end.
    model().firmwareVersion = "";
    // Entry 20 would start at byte 1624: byte 24 of the package version.
    model().packageVersion = std::string(24, 'x') + "APP";
    // Overwrites the image count in the reply with 1000, far beyond the twenty entries there is
    // room for. The fault stays on for every read of the block, so a second read would not bring
    // back the true count.
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdCtrlGetInfo;
    f.offset = 180;
    f.value = 1000;
    f.remaining = sim::Fault::kAlways;
    state().addFault(f);
    AdapterDataCbx data(controller());
    string out = "kept";
    EXPECT_EQ(data.getFirmwareVersion(&out), kFailed);
    EXPECT_STREQ(out.c_str(), "kept");
    // The real entries stay usable: too large a count limits the search to the table and does not
    // make the whole block invalid.
    EXPECT_EQ(data.getBiosVersion(&out), 0u);
}

TEST_F(AdapterDataCbxInfoTest, CompatibilityLevels) {
    struct Case {
        const char* name;
        uint16_t forward, backward;
        uint8_t updateForward;
    };
    // The third output is the program's own level, 0 in every row. A forward level of 1 is above
    // it and asks for an update, while a backward level of 1 does not.
    const Case cases[] = {
        {"both 0", 0, 0, 0},
        {"forward level 1", 1, 0, 1},
        {"backward level 1", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().forwardCompatibility = c.forward;
        model().backwardCompatibility = c.backward;
        AdapterDataCbx data(controller());
        uint8_t update = kUntouched;
        uint16_t fw = kUntouched;
        uint16_t app = kUntouched;
        EXPECT_EQ(data.checkFwForwardCompatibility(&update, &fw, &app), 0u);
        EXPECT_EQ(update, c.updateForward);
        EXPECT_EQ(fw, c.forward);
        EXPECT_EQ(app, 0);
        // The same three variables are used again, so in the second row the update flag has to go
        // from 1 back to 0 by this call's own write.
        EXPECT_EQ(data.checkFwBackwardCompatibility(&update, &fw, &app), 0u);
        EXPECT_EQ(update, 0);
        EXPECT_EQ(fw, c.backward);
        EXPECT_EQ(app, 0);
    }
}

TEST_F(AdapterDataCbxInfoTest, BlocksAreReadOnceAndRebootRequiredReadsAgain) {
    AdapterDataCbx data(controller());
    uint8_t out = kUntouched;
    // Two queries go to the controller information and two to the manufacturing defaults. One
    // command of each kind afterwards shows that the second query of each pair used the held
    // block.
    EXPECT_EQ(data.getMaxVdCount(&out), 0u);
    EXPECT_EQ(data.getSecurityKeyAssigned(&out), 0u);
    EXPECT_EQ(data.getDefaultWritePolicy(&out), 0u);
    EXPECT_EQ(data.getDefaultIoPolicy(&out), 0u);
    EXPECT_EQ(lengths(kDcmdCtrlGetInfo), std::vector<uint32_t>{2048});
    EXPECT_EQ(lengths(kDcmdCtrlGetMfgDefaults), std::vector<uint32_t>{72});

    // Set after the first read, so the 1 below can come just from a new read of the controller
    // information.
    model().rebootRequired = true;
    EXPECT_EQ(data.getRebootRequired(&out), 0u);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 2u);
    model().keyAssigned = true;  // not seen: the block read again is held
    EXPECT_EQ(data.getSecurityKeyAssigned(&out), 0u);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 2u);
}

TEST_F(AdapterDataCbxInfoTest, AFailedReadIsTriedAgainByTheNextQuery) {
    AdapterDataCbx data(controller());
    // Each fault is used up by the first command it meets, so the first query of each block fails
    // and the next one goes through.
    failWith(kDcmdCtrlGetInfo, 0x0C);
    failWith(kDcmdCtrlGetMfgDefaults, 0x0C);
    uint8_t out = kUntouched;
    // The firmware's status comes back as it is and is not turned into kFailed, so a caller can
    // tell a failed command from a refused argument.
    EXPECT_EQ(data.getMaxVdCount(&out), 0x0Cu);
    EXPECT_EQ(data.getDefaultStripeSize(&out), 0x0Cu);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(data.getMaxVdCount(&out), 0u);
    EXPECT_EQ(data.getDefaultStripeSize(&out), 0u);
    // Two each: the failed command and its repeat. A failed read that was held as if it were good
    // would leave this at 1.
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 2u);
    EXPECT_EQ(sent(kDcmdCtrlGetMfgDefaults), 2u);

    // The re-read of getRebootRequired fails: nothing is held afterwards.
    failWith(kDcmdCtrlGetInfo, 0x0C);
    // Needed because the successful queries above have written the output.
    out = kUntouched;
    EXPECT_EQ(data.getRebootRequired(&out), 0x0Cu);
    EXPECT_EQ(out, kUntouched);
    EXPECT_EQ(data.getMaxVdCount(&out), 0u);
    // The failed re-read is the third command and the query after it the fourth. Had the older
    // block been kept after the failure, that query would have used it and the count would stay at
    // 3.
    EXPECT_EQ(sent(kDcmdCtrlGetInfo), 4u);

    // The flags that answer for themselves say 0 without the information.
    model().batteries.assign(1, sim::newEntity<sim::BatteryModel>());
    // The battery and this bit are both on in the model, so a 0 below comes from the missing
    // information and not from the fields.
    model().securityStatusBit10 = true;
    AdapterDataCbx fresh(controller());
    // The fault has to last: the first getter's failed read is not held, so the second getter
    // reads again, and with a one-time fault it would succeed and answer 1.
    failWith(kDcmdCtrlGetInfo, 0x0C, sim::Fault::kAlways);
    EXPECT_FALSE(fresh.getBbuCapabilityFlag());
    EXPECT_EQ(fresh.getSecurityStatusBit10(), 0);
}

// The OEM id is asked on every call; 7 and 9 turn drive caches off by default.
TEST_F(AdapterDataCbxInfoTest, DiskCachePolicyFollowsTheOemId) {
    struct Case {
        uint8_t oem;
        int policy;
    };
    // OEM 8 lies between the two special ids and still gives 0, so a range check from 7 to 9 would
    // fail. OEM 2, which changes the RAID 6 minimum, has no effect here.
    const Case cases[] = {{0, 0}, {2, 0}, {7, 2}, {9, 2}, {8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.oem));
        model().oemId = c.oem;
        AdapterDataCbx data(controller());
        // Drops the commands of the earlier cases, so the lengths below belong to this case alone.
        forgetTrace();
        expectAnswer(ask<&AdapterDataCbx::getDefaultDiskCachePolicy>(data), 0, c.policy);
        expectAnswer(ask<&AdapterDataCbx::getOemId>(data), 0, c.oem);
        // One command for each of the two getters: the policy asks for the id itself and leaves
        // nothing for the second call to use.
        EXPECT_EQ(lengths(kDcmdCtrlGetOemInfo), (std::vector<uint32_t>{24, 24}));
    }
    failWith(kDcmdCtrlGetOemInfo, 0x32);
    AdapterDataCbx data(controller());
    // A failed query gives no policy at all. Falling back to 0 would look the same as an OEM whose
    // default is 0.
    expectAnswer(ask<&AdapterDataCbx::getDefaultDiskCachePolicy>(data), 0x32, kUntouched);
}

TEST_F(AdapterDataCbxInfoTest, ConfigurationAllowedOperations) {
    struct Case {
        const char* name;
        bool supported;
        uint32_t word;
        int bit0, bit1;
        // How many queries the two getters send together: one each when the controller supports
        // the query, none when it does not.
        size_t queries;
    };
    // The first two rows set one bit each, so swapped bits would show. In the last row the word is
    // 0 and both answers are still 1, because without support for the query the word is not asked
    // for.
    const Case cases[] = {
        {"bit 1 only", true, 0x2, 0, 1, 2},
        {"bit 0 only", true, 0x1, 1, 0, 2},
        {"no query: allowed", false, 0x0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().allowedOpsSupported = c.supported;
        model().cfgAllowedOps = c.word;
        AdapterDataCbx data(controller());
        forgetTrace();
        expectAnswer(ask<&AdapterDataCbx::getCfgAllowedOpBit0>(data), 0, c.bit0);
        expectAnswer(ask<&AdapterDataCbx::getCfgAllowedOpBit1>(data), 0, c.bit1);
        // The round brackets matter: they give as many entries of 4 bytes as there were queries,
        // so 2 gives {4, 4} and 0 gives an empty vector. Braces would make the list {2, 4}.
        EXPECT_EQ(lengths(kDcmdCfgGetAllowedOps), std::vector<uint32_t>(c.queries, 4));
    }
    // The last row switched the support off. Without this line the getter would answer 1 without
    // sending the command, and the fault would not be met.
    model().allowedOpsSupported = true;
    failWith(kDcmdCfgGetAllowedOps, 0x32);
    AdapterDataCbx data(controller());
    expectAnswer(ask<&AdapterDataCbx::getCfgAllowedOpBit0>(data), 0x32, kUntouched);
}

}  // namespace
