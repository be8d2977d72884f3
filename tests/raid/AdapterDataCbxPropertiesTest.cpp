// The controller's property block through the data object: every getter reads
// its own field of the simulated controller's model, every setter with a
// commit changes that field and nothing else, and the block is read once and
// written once per change, never on a failed read, never twice for a failed
// write, never without a commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/os/SimDriver.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"

namespace {

using P = sim::ControllerProperties;
using Field = std::variant<uint8_t P::*, uint16_t P::*, bool P::*>;

uint32_t valueOf(const P& p, const Field& field) {
    return std::visit([&](auto member) { return static_cast<uint32_t>(p.*member); }, field);
}

void assign(P& p, const Field& field, uint32_t value) {
    std::visit([&](auto member) { p.*member = static_cast<std::decay_t<decltype(p.*member)>>(value); },
               field);
}

// Calls a getter of any output width, its output poisoned first so that a
// getter that leaves bytes unwritten is caught.
template <typename Out>
Out outOf(uint32_t (AdapterDataCbx::*)(Out*));
template <auto Get>
uint32_t readVia(AdapterDataCbx& data, uint32_t* out) {
    using Out = decltype(outOf(Get));
    Out value = static_cast<Out>(~Out{0});
    const uint32_t status = (data.*Get)(&value);
    *out = value;
    return status;
}

// Calls a setter whether it takes its value by pointer or by value.
template <typename Arg>
Arg argOf(uint32_t (AdapterDataCbx::*)(Arg));
template <auto Set>
uint32_t writeVia(AdapterDataCbx& data, uint32_t value) {
    using Arg = decltype(argOf(Set));
    if constexpr (std::is_pointer_v<Arg>) {
        std::remove_pointer_t<Arg> v = static_cast<std::remove_pointer_t<Arg>>(value);
        return (data.*Set)(&v);
    } else {
        return (data.*Set)(static_cast<Arg>(value));
    }
}

struct PropertyCase {
    const char* name;
    Field field;
    uint32_t (*get)(AdapterDataCbx&, uint32_t*);
    uint32_t (*set)(AdapterDataCbx&, uint32_t);
    uint32_t written;  // a value in the field's range, other than the preset's
};

#define VX_PROPERTY(Name, member, written)                                                                \
    {                                                                                                     \
#Name, &P::member, readVia < &AdapterDataCbx::get##Name>, writeVia < &AdapterDataCbx::set##Name>, \
            written                                                                                       \
    }

// A bit setter is given 3: only its bit 0 counts.
const PropertyCase kProperties[] = {
    VX_PROPERTY(PropertiesSeqNum, sequence, 0x1234),
    VX_PROPERTY(PredFailPollInterval, predFailPollInterval, 0x0258),
    VX_PROPERTY(InterruptThrottleCount, interruptThrottleCount, 0x0120),
    VX_PROPERTY(InterruptThrottleCompletion, interruptThrottleTime, 0x0321),
    VX_PROPERTY(RebuildRate, rebuildRate, 60),
    VX_PROPERTY(PatrolReadRate, patrolReadRate, 61),
    VX_PROPERTY(BgiRate, bgiRate, 62),
    VX_PROPERTY(CcRate, ccRate, 63),
    VX_PROPERTY(ReconRate, reconRate, 64),
    VX_PROPERTY(CacheFlushInterval, cacheFlushInterval, 200),
    VX_PROPERTY(SpinupDriveCount, spinupDriveCount, 201),
    VX_PROPERTY(SpinupDelay, spinupDelay, 202),
    VX_PROPERTY(ClusterEnabled, cluster, 1),
    VX_PROPERTY(CoercionMode, coercion, 2),
    VX_PROPERTY(AutoRebuildDisabled, autoRebuildDisabled, 203),
    VX_PROPERTY(BatteryWarningDisabled, batteryWarningDisabled, 204),
    VX_PROPERTY(EccBucketSize, eccBucketSize, 205),
    VX_PROPERTY(EccBucketLeakRate, eccBucketLeakRate, 0x0A0B),
    VX_PROPERTY(RestoreHotSpareOnInsertion, restoreHotSpare, 206),
    VX_PROPERTY(ExposeEnclDevices, exposeEnclosures, 207),
    VX_PROPERTY(MaintainPdFailHistory, maintainFailHistory, 208),
    VX_PROPERTY(AbortCcOnError, abortCcOnError, 209),
    VX_PROPERTY(LoadBalanceMode, loadBalance, 210),
    VX_PROPERTY(AutoDetectBackplaneDisabled, backplaneDetectDisabled, 211),
    VX_PROPERTY(DefaultSnapshotSpace, snapshotSpace, 65),
    VX_PROPERTY(AutoSnapshotSpace, autoSnapshotSpace, 66),
    VX_PROPERTY(DefaultViewSpace, viewSpace, 67),
    VX_PROPERTY(SpinDownTime, spinDownTime, 0x0B0C),
    VX_PROPERTY(DefaultLdPowerSavePolicy, powerSavePolicy, 212),
    VX_PROPERTY(PowerSaveDisabledInterval, powerSaveWindowInterval, 213),
    VX_PROPERTY(PowerSaveDisabledTime, powerSaveWindowStart, 0x0C0D),
    VX_PROPERTY(SpinupEnclDriveCount, spinupEnclosureDriveCount, 214),
    VX_PROPERTY(SpinupEnclDelay, spinupEnclosureDelay, 215),
    VX_PROPERTY(CopybackDisabled, copybackDisabled, 3),
    VX_PROPERTY(CopybackOnSmartError, copybackOnSmart, 3),
    VX_PROPERTY(PrCorrectUnconfiguredAreas, patrolCorrectsUnconfigured, 3),
    VX_PROPERTY(FdeOnlyEncryption, fdeOnly, 3),
    VX_PROPERTY(NcqDisabled, ncqDisabled, 3),
    VX_PROPERTY(SsdCopybackOnSmartError, ssdCopybackOnSmart, 3),
    VX_PROPERTY(SsdPatrolReadEnabled, ssdPatrolRead, 3),
    VX_PROPERTY(SpinDownUnconfigured, spinDownUnconfigured, 3),
    VX_PROPERTY(AutoEnhancedImport, autoEnhancedImport, 3),
    VX_PROPERTY(OnlineCtrlResetDisabled, onlineResetDisabled, 3),
    VX_PROPERTY(BootWithPinnedCache, bootWithPinnedCache, 3),
    VX_PROPERTY(SpinDownHotSpareDisabled, spinDownSparesDisabled, 3),
    VX_PROPERTY(EnableJbod, jbod, 3),
    VX_PROPERTY(CacheBypassDisabled, cacheBypassDisabled, 3),
    VX_PROPERTY(UseDiskActivityForLocate, locateByActivity, 3),
    VX_PROPERTY(PiEnabled, piEnabled, 3),
    VX_PROPERTY(PreventPiImport, preventPiImport, 3),
    VX_PROPERTY(EmergencyGhspEnabled, emergencyGlobalSpare, 3),
    VX_PROPERTY(EmergencyUgSpareEnabled, emergencyUnconfiguredSpare, 3),
    VX_PROPERTY(EmergencySpareForSmarterEnabled, emergencySpareOnSmart, 3),
    VX_PROPERTY(ForceSgpio, forceSgpio, 3),
};

#undef VX_PROPERTY

bool isBit(const PropertyCase& c) { return std::holds_alternative<bool P::*>(c.field); }

constexpr uint8_t kStatus = 0x0C;  // any firmware status will do

class AdapterDataCbxPropertiesTest : public vxtest::RaidTest {
protected:
    void SetUp() override { startPreset("default"); }

    // Every field of every controller as `vxsim show` names them, one a line.
    static std::vector<std::string> shown(const sim::HostState& s) {
        std::ostringstream out;
        sim::SimEntityKinds::find("controller")->show(s, out);
        std::istringstream in(out.str());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The lines where two showings differ, as "got | expected".
    static std::string differences(const sim::HostState& got, const sim::HostState& expected) {
        const std::vector<std::string> a = shown(got), b = shown(expected);
        std::string out;
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "", y = i < b.size() ? b[i] : "";
            if (x != y) out += x + " | " + y + "\n";
        }
        return out;
    }

    void failNext(uint32_t opcode) { failWith(opcode, kStatus); }
};

// Distinct values in every field (two-byte values with distinct bytes, the
// bits alternating), all answered from one read.
TEST_F(AdapterDataCbxPropertiesTest, EveryGetterAnswersItsFieldFromOneRead) {
    for (size_t i = 0; i < std::size(kProperties); ++i) {
        const Field& f = kProperties[i].field;
        const auto n = static_cast<uint32_t>(i);
        if (std::holds_alternative<uint16_t P::*>(f)) assign(model(), f, 0xA100 + n * 0x0101 + 1);
        else if (isBit(kProperties[i])) assign(model(), f, n % 2);
        else assign(model(), f, 10 + n);
    }
    AdapterDataCbx data(controller());
    for (const PropertyCase& c : kProperties) {
        SCOPED_TRACE(c.name);
        uint32_t got = 0;
        ASSERT_EQ(c.get(data, &got), 0u);
        const uint32_t expected = valueOf(model(), c.field);
        // Cluster mode is answered as on or off.
        const auto* byte = std::get_if<uint8_t P::*>(&c.field);
        EXPECT_EQ(got, byte != nullptr && *byte == &P::cluster ? (expected != 0 ? 1u : 0u) : expected);
    }
    EXPECT_EQ(lengths(kDcmdCtrlGetProperties), std::vector<uint32_t>{64});
}

// One bit on at a time: each bit getter answers 1 for its own bit only.
TEST_F(AdapterDataCbxPropertiesTest, EachBitGetterReadsItsOwnBit) {
    for (const PropertyCase& on : kProperties) {
        if (!isBit(on)) continue;
        SCOPED_TRACE(on.name);
        for (const PropertyCase& c : kProperties)
            if (isBit(c)) assign(model(), c.field, &c == &on);
        AdapterDataCbx data(controller());
        for (const PropertyCase& c : kProperties) {
            if (!isBit(c)) continue;
            uint32_t got = 0;
            ASSERT_EQ(c.get(data, &got), 0u) << c.name;
            EXPECT_EQ(got, &c == &on ? 1u : 0u) << c.name;
        }
    }
}

TEST_F(AdapterDataCbxPropertiesTest, ClusterModeIsOnForAnyNonzeroByte) {
    for (const uint8_t cluster : {0, 1, 7, 255}) {
        SCOPED_TRACE(int{cluster});
        model().cluster = cluster;
        AdapterDataCbx data(controller());
        uint8_t enabled = 0xEE;
        ASSERT_EQ(data.getClusterEnabled(&enabled), 0u);
        EXPECT_EQ(enabled, cluster != 0 ? 1 : 0);
    }
}

// The whole controller is compared before and after, as `vxsim show` prints
// it: the setter's field, and only that field, has the new value.
TEST_F(AdapterDataCbxPropertiesTest, EverySetterWithACommitChangesOnlyItsField) {
    const sim::ControllerModel preset = model();
    for (const PropertyCase& c : kProperties) {
        SCOPED_TRACE(c.name);
        model() = preset;
        ASSERT_NE(valueOf(preset, c.field), c.written & (isBit(c) ? 1u : ~0u));
        sim::HostState expected = state();
        // A block carrying another sequence number than the controller's is
        // a stale one and is refused whole; any other write moves it on.
        const bool stale = std::string(c.name) == "PropertiesSeqNum";
        if (!stale) {
            assign(expected.controllers[0], c.field, isBit(c) ? c.written & 1 : c.written);
            ++expected.controllers[0].sequence;
        }
        {
            AdapterDataCbx data(controller());
            ASSERT_EQ(c.set(data, c.written), 0u);
            EXPECT_EQ(data.commitProperties(), stale ? uint32_t{sim::kFwSequenceMismatch} : 0u);
        }
        EXPECT_EQ(differences(state(), expected), "");
    }
}

TEST_F(AdapterDataCbxPropertiesTest, ABitSetterStoresBitZeroOfItsValue) {
    model().copybackDisabled = true;
    AdapterDataCbx data(controller());
    uint32_t value = 2;
    ASSERT_EQ(data.setCopybackDisabled(&value), 0u);
    ASSERT_EQ(data.commitProperties(), 0u);
    EXPECT_FALSE(model().copybackDisabled);
    value = 3;
    ASSERT_EQ(data.setCopybackDisabled(&value), 0u);
    ASSERT_EQ(data.commitProperties(), 0u);
    EXPECT_TRUE(model().copybackDisabled);
}

// What the firmware gave comes back byte for byte but for the changed field,
// the bits of the on/off word that no operation names among them (the
// simulated firmware keeps no such bits, so they are put into the reply).
TEST_F(AdapterDataCbxPropertiesTest, ACommitSendsTheBlockAsReadWithTheChangeMade) {
    constexpr uint32_t kSwitchesOffset = 32;
    constexpr uint32_t kUnnamedBits = 0xFFC00200;  // bit 9 and bits 22 to 31
    sim::Fault unnamed;
    unnamed.kind = sim::FaultKind::Overcount;
    unnamed.opcode = kDcmdCtrlGetProperties;
    unnamed.offset = kSwitchesOffset;
    unnamed.value = kUnnamedBits | 1u << 13;  // and JBOD on
    unnamed.remaining = sim::Fault::kAlways;
    state().addFault(unnamed);

    uint8_t asRead[64] = {};
    DcmdCbxDpParams read(kDcmdCtrlGetProperties, 0, 0, 0, asRead, 0, 0, 0);
    ASSERT_EQ(controller()->execute(&read), 0u);
    ASSERT_EQ(getLe32(asRead + kSwitchesOffset), unnamed.value);

    std::vector<uint8_t> written;
    sim::SimHost::instance().setRequestObserver([&](const uint8_t* request, DWORD size) {
        const uint8_t* frame = request + sim::request::kFrame;
        const uint32_t length = getLe32(frame + sim::frame::kTransferLength);
        if (getLe32(frame + sim::frame::kOpcode) == kDcmdCtrlSetProperties &&
            sim::request::kData + length <= size)
            written.assign(request + sim::request::kData, request + sim::request::kData + length);
    });
    AdapterDataCbx data(controller());
    uint8_t rate = 30;
    ASSERT_EQ(data.setRebuildRate(&rate), 0u);
    ASSERT_EQ(data.commitProperties(), 0u);
    sim::SimHost::instance().setRequestObserver(nullptr);

    asRead[8] = 30;
    ASSERT_EQ(written.size(), sizeof asRead);
    EXPECT_EQ(std::memcmp(written.data(), asRead, sizeof asRead), 0);
    EXPECT_EQ(model().rebuildRate, 30);
    EXPECT_TRUE(model().jbod);
}

TEST_F(AdapterDataCbxPropertiesTest, SettersThenOneCommitSendOneReadAndOneWrite) {
    {
        AdapterDataCbx data(controller());
        uint8_t rebuild = 40, cc = 50;
        ASSERT_EQ(data.setRebuildRate(&rebuild), 0u);
        ASSERT_EQ(data.setCcRate(&cc), 0u);
        EXPECT_EQ(sent(kDcmdCtrlSetProperties), 0u);
        ASSERT_EQ(data.commitProperties(), 0u);
        // The commit does not read the block again, nor send it twice.
        EXPECT_EQ(data.commitProperties(), 0u);
    }
    EXPECT_EQ(lengths(kDcmdCtrlGetProperties), std::vector<uint32_t>{64});
    EXPECT_EQ(lengths(kDcmdCtrlSetProperties), std::vector<uint32_t>{64});
    EXPECT_EQ(model().rebuildRate, 40);
    EXPECT_EQ(model().ccRate, 50);
}

TEST_F(AdapterDataCbxPropertiesTest, NothingIsWrittenWithoutAChangeOrWithoutACommit) {
    {
        AdapterDataCbx data(controller());
        EXPECT_EQ(data.commitProperties(), 0u);  // nothing held
        uint8_t rate = 0;
        ASSERT_EQ(data.getRebuildRate(&rate), 0u);
        EXPECT_EQ(data.commitProperties(), 0u);  // held, unchanged
        rate = 90;
        ASSERT_EQ(data.setRebuildRate(&rate), 0u);
    }  // changed, never committed
    EXPECT_EQ(sent(kDcmdCtrlGetProperties), 2u) << "read again for the change, under the lock";
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 0u);
    EXPECT_EQ(model().rebuildRate, 30);
}

TEST_F(AdapterDataCbxPropertiesTest, AFailedReadHoldsNothingAndIsTriedAgain) {
    AdapterDataCbx data(controller());
    failNext(kDcmdCtrlGetProperties);
    uint8_t rate = 70;
    EXPECT_EQ(data.setRebuildRate(&rate), kStatus);
    EXPECT_EQ(data.commitProperties(), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 0u);

    failNext(kDcmdCtrlGetProperties);
    uint16_t leak = 0xBEEF;
    EXPECT_EQ(data.getEccBucketLeakRate(&leak), kStatus);
    EXPECT_EQ(leak, 0xBEEF);

    ASSERT_EQ(data.getRebuildRate(&rate), 0u);
    EXPECT_EQ(rate, 30);
    EXPECT_EQ(sent(kDcmdCtrlGetProperties), 3u);
}

TEST_F(AdapterDataCbxPropertiesTest, AFailedWriteIsNotSentAgainWithoutANewChange) {
    AdapterDataCbx data(controller());
    uint8_t rate = 80;
    ASSERT_EQ(data.setRebuildRate(&rate), 0u);
    failNext(kDcmdCtrlSetProperties);
    EXPECT_EQ(data.commitProperties(), kStatus);
    EXPECT_EQ(data.commitProperties(), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 1u);
    EXPECT_EQ(model().rebuildRate, 30);

    // A new change sends the held block, the earlier change with it.
    uint8_t cc = 20;
    ASSERT_EQ(data.setCcRate(&cc), 0u);
    EXPECT_EQ(data.commitProperties(), 0u);
    EXPECT_EQ(model().rebuildRate, 80);
    EXPECT_EQ(model().ccRate, 20);
}

TEST_F(AdapterDataCbxPropertiesTest, MissingArgumentsFailBeforeAnyCommand) {
    AdapterDataCbx data(controller());
    EXPECT_EQ(data.getRebuildRate(nullptr), kFailed);
    EXPECT_EQ(data.getClusterEnabled(nullptr), kFailed);
    EXPECT_EQ(data.getLoadBalanceMode(nullptr), kFailed);
    EXPECT_EQ(data.getCopybackDisabled(nullptr), kFailed);
    EXPECT_EQ(data.setRebuildRate(nullptr), kFailed);
    EXPECT_EQ(data.setPropertiesSeqNum(nullptr), kFailed);
    EXPECT_EQ(data.setCopybackDisabled(nullptr), kFailed);
    EXPECT_EQ(data.commitProperties(), 0u);
    EXPECT_EQ(sent(kDcmdCtrlGetProperties), 0u);
}

TEST_F(AdapterDataCbxPropertiesTest, ReservedOperationsLoadAndTouchesMarkTheBlockChanged) {
    AdapterDataCbx data(controller());
    for (auto op : {&AdapterDataCbx::reservedPropertiesOpA, &AdapterDataCbx::reservedPropertiesOpB,
                    &AdapterDataCbx::reservedPropertiesOpC, &AdapterDataCbx::reservedPropertiesOpD,
                    &AdapterDataCbx::reservedPropertiesOpE, &AdapterDataCbx::reservedPropertiesOpF})
        EXPECT_EQ((data.*op)(), 0u);
    EXPECT_EQ(data.commitProperties(), 0u);
    EXPECT_EQ(sent(kDcmdCtrlGetProperties), 1u);
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 0u);
    for (auto touch :
         {&AdapterDataCbx::reservedPropertiesTouchA, &AdapterDataCbx::reservedPropertiesTouchB}) {
        EXPECT_EQ((data.*touch)(), 0u);
        EXPECT_EQ(data.commitProperties(), 0u);
    }
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 2u);

    // A touch whose read failed leaves a commit with nothing to send.
    AdapterDataCbx fresh(controller());
    failNext(kDcmdCtrlGetProperties);
    EXPECT_EQ(fresh.reservedPropertiesTouchA(), kStatus);
    EXPECT_EQ(fresh.commitProperties(), kFailed);
    EXPECT_EQ(fresh.commitProperties(), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 2u);
}

}  // namespace
