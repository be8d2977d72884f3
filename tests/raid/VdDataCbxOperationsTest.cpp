// The virtual-drive operations on the simulated host: the mailbox each one
// sends, and what the firmware makes of it in the model (and on its clock).
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/CbxOpcodes.h"
#include "platform/VxPlatform.h"
#include "raid/CbxListFormats.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidTestSupport.h"
#include "raid/VdDataCbx.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/SimHost.h"
#include "sim/model/SimModel.h"
#include "sim/firmware/FwEventLog.h"

namespace {

using sim::RaidLevel;

// Status for a command whose reference carries an outdated sequence number. Tests compare with
// this exact value where another refusal would also give a nonzero result.
constexpr uint8_t kWrongSequence = 0x67;
// Byte offset into the progress block, read with getLe32. The value there is a count, so it
// returns to 0 once the suspended operation is resumed.
constexpr uint32_t kProgressPaused = 24;  // u32 of suspended operations in the progress block

// The firmware's answers are freed by the caller with vxFree.
struct VxFreeDeleter {
    // unique_ptr calls this for non-null pointers, so a Block built from a null answer is
    // harmless.
    void operator()(void* p) const { vxFree(p); }
};
using Block = std::unique_ptr<uint8_t, VxFreeDeleter>;

// Shared fixture: it reads the model and the command trace directly, so a test can compare what an
// operation returned with what was sent and what changed.
class VdOperationsTest : public vxtest::RaidTest {
protected:
    // The numbers in the tests rest on this preset: virtual drives 0 and 1 at sequence 1, array 1
    // made of physical drives 2, 3 and 4, drive 5 free to add and drive 7 a spare.
    void SetUp() override { startPreset("default"); }

    // The drive's data object, its reference as the firmware gives it now.
    std::unique_ptr<VdDataCbx> vd(uint16_t target) {
        // A target the model does not hold keeps kNoSeqNum. The number is looked up once per call,
        // so an object a test holds on to goes stale when the model's sequence moves on, while a
        // new vd() call picks up the current one.
        uint16_t seq = VdIdCbx::kNoSeqNum;
        for (const sim::VirtualDriveModel& v : model().virtualDrives)
            if (v.target == target) seq = v.sequence;
        return std::make_unique<VdDataCbx>(controller(), new VdIdCbx(0, target, seq));
    }

    // Returns the model's own element, not a copy, so a test that writes to it changes what the
    // firmware works with. An unknown target throws, which fails the test at once instead of
    // letting it check the wrong drive.
    sim::VirtualDriveModel& modelVd(uint16_t target) {
        for (sim::VirtualDriveModel& v : model().virtualDrives)
            if (v.target == target) return v;
        throw std::runtime_error("no such virtual drive");
    }

    // The mailbox words of the last command with `opcode`.
    std::vector<uint32_t> lastWords(uint32_t opcode) {
        // Stays empty when no record matches, so a test that indexes the result must already know
        // that the command was sent.
        std::vector<uint32_t> words;
        // Each match overwrites the one before, which leaves the latest. The frame type is checked
        // too, so a record of another frame kind with the same number is not taken for this
        // command.
        for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
            if (r.opcode == opcode && r.frameCommand == kFrameDcmd) words.assign(r.mbox, r.mbox + 3);
        return words;
    }

    // Counts records of any opcode, unlike sent(), so after forgetTrace() a count of 0 proves that
    // an operation was refused before reaching the controller.
    size_t traced() { return sim::SimHost::instance().trace().size(); }

    // Needs at least one logged event, as back() on an empty list is undefined.
    const sim::EventModel& lastEvent() { return model().events.back(); }

    // Makes progress exact: an operation takes 100 seconds and the pinned clock moves with Sleep,
    // which counts in milliseconds. Sleep(20'000) is therefore 20 percent of an operation.
    void pinClock() {
        model().operationSeconds = 100;
        sim::SimHost::instance().clock().pin(1'700'000'000'000);
    }

    // Makes a new object on each call, even for a device id used before. The fixture keeps
    // ownership and the caller gets a plain pointer to put in a list.
    PhysicalDevice* drive(uint16_t deviceId) {
        drives_.push_back(std::make_unique<PhysicalDevice>(new PdDataCbx(controller(), new PdIdCbx(deviceId)),
                                                           controller()));
        return drives_.back().get();
    }

private:
    // Holds the objects by pointer, so those already handed out by drive() stay at the same
    // address while the vector grows. They live until the fixture is destroyed.
    std::vector<std::unique_ptr<PhysicalDevice>> drives_;
};

// The reference word of the default preset's drives: target id, then the
// sequence number (1) in the upper half.
constexpr uint32_t ref(uint8_t target) { return target | (1u << 16); }

TEST_F(VdOperationsTest, EachOperationNamesTheDriveAsItsMailboxFormSays) {
    // One row per operation: the call, the opcode it must send and the first two mailbox words.
    // The third word is expected to be 0 in every row.
    struct Case {
        const char* name;
        std::function<uint32_t(VdDataCbx&)> call;
        uint32_t opcode;
        uint32_t word0;
        uint32_t word1;
    };
    // Most rows use ref(1), which is 0x00010001; rows that share an opcode differ in the second
    // word, as fast init (0) and full init (1) do. For secure erase, 0x0155AA02 is the bytes 02 AA
    // 55 01: mode, two patterns, flag. The sequence number must still be 1 in later rows, so no
    // operation listed here may raise it.
    const Case cases[] = {
        {"consistency check", [](VdDataCbx& v) { return v.startConsistencyCheck(); },
         kDcmdLdStartConsistencyCheck, ref(1), 0},
        {"stop check", [](VdDataCbx& v) { return v.stopConsistencyCheck(); }, kDcmdLdStopConsistencyCheck,
         ref(1), 0},
        {"fast init", [](VdDataCbx& v) { return v.startInit(); }, kDcmdLdStartInit, ref(1), 0},
        {"full init", [](VdDataCbx& v) { return v.startFullInit(); }, kDcmdLdStartInit, ref(1), 1},
        {"stop init", [](VdDataCbx& v) { return v.stopInit(); }, kDcmdLdStopInit, ref(1), 0},
        {"suspend", [](VdDataCbx& v) { return v.suspendLdOperation(); }, kDcmdLdPauseOperation, ref(1), 0},
        {"resume", [](VdDataCbx& v) { return v.resumeLdOperation(); }, kDcmdLdPauseOperation, ref(1), 1},
        {"suspend recon", [](VdDataCbx& v) { return v.suspendReconstruction(); }, kDcmdLdPauseReconstruction,
         ref(1), 0},
        {"resume recon", [](VdDataCbx& v) { return v.resumeReconstruction(); }, kDcmdLdPauseReconstruction,
         ref(1), 1},
        {"make secure", [](VdDataCbx& v) { return v.makeSecure(); }, kDcmdLdMakeSecure, ref(1), 0},
        {"bad blocks", [](VdDataCbx& v) { return v.clearBadBlockTable(); }, kDcmdLdClearBadBlockTable, ref(1),
         0},
        {"blocked access", [](VdDataCbx& v) { return v.removeBlockedAccess(false); },
         kDcmdLdRemoveBlockedAccess, ref(1), 0},
        // Every drive: target 255, with this drive's own sequence number.
        {"blocked access, all", [](VdDataCbx& v) { return v.removeBlockedAccess(true); },
         kDcmdLdRemoveBlockedAccess, ref(255), 0},
        {"consistent", [](VdDataCbx& v) { return v.setConsistent(1); }, kPrvLdSetConsistent, 1, 1},
        // Zero patterns become 0xAA and 0x55; mode in byte 4, flag in byte 7.
        {"secure erase", [](VdDataCbx& v) { return v.startSecureErase(2, 1, 0, 0); }, kDcmdLdStartSecureErase,
         ref(1), 0x0155AA02},
        {"secure erase, patterns", [](VdDataCbx& v) { return v.startSecureErase(3, 0, 0x11, 0x22); },
         kDcmdLdStartSecureErase, ref(1), 0x00221103},
        {"stop erase", [](VdDataCbx& v) { return v.stopSecureErase(); }, kDcmdLdStopSecureErase, ref(1), 0},
        {"protection information", [](VdDataCbx& v) { return v.ldOp14(); }, kDcmdLdDisableProtectionInfo,
         ref(1), 0},
        {"mirror", [](VdDataCbx& v) { return v.ldOp11Set(); }, kDcmdLdMirrorOp0100, ref(1), 0},
        {"join mirror", [](VdDataCbx& v) { return v.joinMirror(1); }, kDcmdLdJoinMirror, ref(1), 1},
        {"repository clean-up", [](VdDataCbx& v) { return v.snapshotOp0D(); }, kDcmdLdCleanRepository, ref(1),
         255},
        {"disable snapshots by word", [](VdDataCbx& v) { return v.disableSnapshotB(0x12345678); },
         kDcmdLdDisableSnapshot, 0x12345678, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the earlier rows' commands. Several rows share an opcode, and the count of
        // exactly one below would fail without this.
        forgetTrace();
        std::unique_ptr<VdDataCbx> data = vd(1);
        // The status is ignored on purpose: the row is about the mailbox, and the firmware may
        // well refuse, for example to stop a check that is not running.
        c.call(*data);
        EXPECT_EQ(sent(c.opcode), 1u);
        EXPECT_EQ(lastWords(c.opcode), (std::vector<uint32_t>{c.word0, c.word1, 0}));
    }
}

// A check runs on the controller's clock; suspended, it stands still and
// the progress block says so; resumed, it ends with the drive consistent.
TEST_F(VdOperationsTest, ConsistencyCheckSuspendedResumedAndCompleted) {
    pinClock();
    modelVd(0).consistent = false;
    std::unique_ptr<VdDataCbx> data = vd(0);
    ASSERT_EQ(data->startConsistencyCheck(), 0u);
    EXPECT_TRUE(modelVd(0).ccRunning);
    // The drive is unchanged and its reference still valid, so the running check is what makes the
    // second start fail.
    EXPECT_NE(data->startConsistencyCheck(), 0u) << "one check at a time";

    uint8_t block[VdData::kProgressSize];
    Sleep(20'000);
    // Suspending 20 seconds into the 100 fixes the progress that the rest of the test counts from.
    ASSERT_EQ(data->suspendLdOperation(), 0u);
    ASSERT_EQ(data->getProgress(block), 0u);
    EXPECT_EQ(getLe32(block) & 1u, 1u) << "still running";
    EXPECT_EQ(getLe32(block + kProgressPaused), 1u) << "suspended";
    // Progress is a 16-bit fraction at byte 4, where 65535 stands for the whole. After 20 of 100
    // seconds it is 20 * 65535 / 100 = 13107.
    const uint16_t reached = getLe16(block + 4);
    EXPECT_EQ(reached, 20u * 65535 / 100);

    // Five times the length of a whole check, so one that kept running while suspended would have
    // finished here.
    Sleep(500'000);
    ASSERT_EQ(data->getProgress(block), 0u);
    EXPECT_EQ(getLe16(block + 4), reached) << "a suspended check does not move";
    EXPECT_FALSE(modelVd(0).consistent);

    ASSERT_EQ(data->resumeLdOperation(), 0u);
    // Resuming is refused when no operation is suspended; it does not count as a success without
    // effect.
    EXPECT_NE(data->resumeLdOperation(), 0u) << "nothing left to resume";
    ASSERT_EQ(data->getProgress(block), 0u);
    EXPECT_EQ(getLe32(block + kProgressPaused), 0u);
    Sleep(30'000);
    ASSERT_EQ(data->getProgress(block), 0u);
    // 20 seconds before the pause plus 30 after it make 50 percent: 50 * 65535 / 100 is 32767 in
    // whole numbers. The 500 suspended seconds add nothing.
    EXPECT_EQ(getLe16(block + 4), 50u * 65535 / 100);

    // Taken just before the last 50 seconds, so the later comparison shows that finishing the
    // check logged an event, not starting or resuming it.
    const size_t events = model().events.size();
    Sleep(50'000);
    // Keep this read between the sleep and the looks at the model: the test relies only on the
    // finish being visible once progress has been asked for.
    ASSERT_EQ(data->getProgress(block), 0u);
    EXPECT_EQ(getLe32(block), 0u) << "done";
    EXPECT_TRUE(modelVd(0).consistent);
    ASSERT_GT(model().events.size(), events);
    EXPECT_EQ(lastEvent().locale, sim::EventLocale::kVirtualDrive);
    EXPECT_NE(lastEvent().description.find("VD 0"), std::string::npos);

    // A fresh object reads the drive consistent.
    uint8_t consistent = 0;
    ASSERT_EQ(vd(0)->getConsistent(&consistent), 0u);
    EXPECT_EQ(consistent, 1u);
}

TEST_F(VdOperationsTest, ConsistencyCheckOnlyOnARedundantUsableDrive) {
    // Two different reasons for refusal: RAID 0 has no redundancy to compare, and a degraded drive
    // has lost part of what it would be compared with.
    modelVd(0).level = static_cast<uint8_t>(RaidLevel::Raid0);
    modelVd(1).state = static_cast<uint8_t>(sim::VdState::Degraded);
    EXPECT_NE(vd(0)->startConsistencyCheck(), 0u);
    EXPECT_NE(vd(1)->startConsistencyCheck(), 0u);
    EXPECT_FALSE(modelVd(0).ccRunning);
    EXPECT_FALSE(modelVd(1).ccRunning);
    EXPECT_NE(vd(1)->stopConsistencyCheck(), 0u) << "no check to stop";
    modelVd(1).sequence = 7;
    // Built by hand because vd() would pick up the new number 7. No check is running either, so
    // the exact status shows that the sequence number is judged before the state of the drive.
    auto stale = std::make_unique<VdDataCbx>(controller(), new VdIdCbx(0, 1, 6));
    EXPECT_EQ(stale->stopConsistencyCheck(), kWrongSequence);
}

TEST_F(VdOperationsTest, InitializationFastAtOnceFullOnTheClock) {
    pinClock();
    modelVd(1).consistent = false;
    ASSERT_EQ(vd(1)->startInit(), 0u);
    // No Sleep comes before these checks: a fast initialization is complete when the command
    // returns, and it leaves the drive consistent.
    EXPECT_EQ(modelVd(1).init, static_cast<uint8_t>(sim::VdInit::Quick));
    EXPECT_TRUE(modelVd(1).consistent);

    ASSERT_EQ(vd(0)->startFullInit(), 0u);
    EXPECT_TRUE(modelVd(0).fgiRunning);
    // Exactly the length of one operation, which is enough for the full initialization to end.
    Sleep(100'000);
    uint8_t block[VdData::kProgressSize];
    ASSERT_EQ(vd(0)->getProgress(block), 0u);
    EXPECT_FALSE(modelVd(0).fgiRunning);
    EXPECT_EQ(modelVd(0).init, static_cast<uint8_t>(sim::VdInit::Full));

    // Started again so that the stop has something running to act on. The clock does not move in
    // between, so the operation cannot end by itself, and the second stop finds nothing.
    ASSERT_EQ(vd(0)->startFullInit(), 0u);
    ASSERT_EQ(vd(0)->stopInit(), 0u);
    EXPECT_FALSE(modelVd(0).fgiRunning);
    EXPECT_NE(vd(0)->stopInit(), 0u);
}

TEST_F(VdOperationsTest, ReconstructionAddsADriveAtItsEnd) {
    pinClock();
    ArrayList<PhysicalDevice*> drives(1);
    drives.add(drive(5));
    // One object is kept for the whole test. Its sequence number 1 stays valid through suspend and
    // resume, because the model raises the number when the reconstruction ends.
    std::unique_ptr<VdDataCbx> data = vd(1);
    // Level 5 with operation 1, which adds the listed drives; operation 2 removes them, as the
    // refused requests in the next test show.
    ASSERT_EQ(data->reconstruct(5, 1, &drives, 0), 0u);
    EXPECT_EQ(lastWords(kDcmdLdReconstruct)[0], ref(1));
    EXPECT_TRUE(modelVd(1).reconRunning);
    EXPECT_EQ(model().arrays[1].drives, (std::vector<uint32_t>{2, 3, 4})) << "only at its end";

    ASSERT_EQ(data->suspendReconstruction(), 0u);
    // Twice the length of a reconstruction, so it would have ended here had the suspension not
    // held it.
    Sleep(200'000);
    EXPECT_TRUE(modelVd(1).reconRunning) << "suspended";
    ASSERT_EQ(data->resumeReconstruction(), 0u);
    const size_t events = model().events.size();
    Sleep(100'000);
    uint8_t block[VdData::kProgressSize];
    ASSERT_EQ(data->getProgress(block), 0u);

    EXPECT_FALSE(modelVd(1).reconRunning);
    EXPECT_EQ(model().arrays[1].drives, (std::vector<uint32_t>{2, 3, 4, 5}));
    EXPECT_EQ(model().drives[5].state, static_cast<uint8_t>(sim::DriveState::Online));
    // Four drives at RAID 5 give up one drive's worth of space to parity, so 4 - 1 = 3 remain for
    // data.
    EXPECT_EQ(modelVd(1).blocks, 3 * 3906994176ull) << "three drives' worth of data (their coerced size)";
    // The changed drive gets a new sequence number, up from 1. The held object still sends 1,
    // which the last check relies on.
    EXPECT_EQ(modelVd(1).sequence, 2u);
    EXPECT_GT(model().events.size(), events);
    EXPECT_EQ(data->startConsistencyCheck(), kWrongSequence) << "the old reference is stale";
}

TEST_F(VdOperationsTest, ReconstructionRequestsTheFirmwareRefuses) {
    struct Case {
        const char* name;
        uint8_t level;
        int8_t operation;
        std::vector<uint16_t> drives;
    };
    // Each row breaks one rule. Array 1 holds drives 2, 3 and 4: removing 4 leaves two, one short
    // of RAID 5. The last row adds drive 5, which is accepted at level 5, so the level alone is at
    // fault there.
    const Case cases[] = {
        {"a member to add", 5, 1, {2}},
        {"a spare to add", 5, 1, {7}},
        {"a drive that is not a member to remove", 5, 2, {5}},
        {"too few drives left for the level", 5, 2, {4}},
        {"a level the firmware does not know", 9, 1, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrayList<PhysicalDevice*> list(4);
        for (uint16_t id : c.drives) list.add(drive(id));
        EXPECT_NE(vd(1)->reconstruct(c.level, c.operation, &list, 0), 0u);
        // Also keeps the rows independent: with no reconstruction started, the next refusal cannot
        // come from one already running.
        EXPECT_FALSE(modelVd(1).reconRunning);
    }
}

TEST_F(VdOperationsTest, ReconstructionOfMoreThan32DrivesIsRefusedBeforeAnythingIsSent) {
    ArrayList<PhysicalDevice*> list(33);
    // Device ids repeat from 0 to 7, as the preset needs no 33 drives: the length of the list has
    // to stop the request before its entries matter.
    for (uint16_t i = 0; i < 33; ++i) list.add(drive(i % 8));
    forgetTrace();
    // The status is the library's own kFailed, and the empty trace shows that the firmware was not
    // asked.
    EXPECT_EQ(vd(1)->reconstruct(5, 1, &list, 0), kFailed);
    EXPECT_EQ(traced(), 0u);
}

TEST_F(VdOperationsTest, MakeSecureNeedsAKeyAndCapableDrives) {
    // Conditions are added one at a time, so each refusal has its own cause: first no key, then a
    // key but drives 0 and 1 unable to encrypt.
    EXPECT_NE(vd(0)->makeSecure(), 0u) << "no key";
    model().keyAssigned = true;
    EXPECT_NE(vd(0)->makeSecure(), 0u) << "drives cannot encrypt";
    EXPECT_FALSE(modelVd(0).secured);
    model().drives[0].securityCapable = true;
    model().drives[1].securityCapable = true;
    ASSERT_EQ(vd(0)->makeSecure(), 0u);
    EXPECT_TRUE(modelVd(0).secured);
    // Securing the virtual drive secures the physical drives under it as well.
    EXPECT_TRUE(model().drives[0].secured);
    EXPECT_TRUE(model().drives[1].secured);
    uint8_t encryption = 0;
    ASSERT_EQ(vd(0)->getParam10(&encryption), 0u);
    EXPECT_NE(encryption, 0u);
}

TEST_F(VdOperationsTest, FlagsTheFirmwareKeeps) {
    // The block of an offline SSD cache volume is lifted; a drive's own
    // blocked access policy is not.
    modelVd(0).cacheBlocked = modelVd(1).cacheBlocked = true;
    // Set on the drive that is unblocked last, to show that lifting the cache block leaves this
    // separate policy as it was.
    modelVd(1).access = static_cast<uint8_t>(sim::AccessPolicy::Blocked);
    ASSERT_EQ(vd(0)->removeBlockedAccess(false), 0u);
    EXPECT_FALSE(modelVd(0).cacheBlocked);
    EXPECT_TRUE(modelVd(1).cacheBlocked);
    // Blocked again so that the call for every drive has both drives to lift, not just the one
    // left over.
    modelVd(0).cacheBlocked = true;
    ASSERT_EQ(vd(0)->removeBlockedAccess(true), 0u);
    EXPECT_FALSE(modelVd(0).cacheBlocked);
    EXPECT_FALSE(modelVd(1).cacheBlocked);
    EXPECT_EQ(modelVd(1).access, static_cast<uint8_t>(sim::AccessPolicy::Blocked));

    // More than one bad block, yet the value read back is 1: it is a flag and not the count.
    modelVd(1).badBlocks = 5;
    uint8_t flag = 0;
    ASSERT_EQ(vd(1)->getBadBlocksFlag(&flag), 0u);
    EXPECT_EQ(flag, 1u);
    ASSERT_EQ(vd(1)->clearBadBlockTable(), 0u);
    ASSERT_EQ(vd(1)->getBadBlocksFlag(&flag), 0u);
    EXPECT_EQ(flag, 0u);

    ASSERT_EQ(vd(1)->setConsistent(0), 0u);
    EXPECT_FALSE(modelVd(1).consistent);

    EXPECT_NE(vd(1)->ldOp14(), 0u) << "no protection information to disable";
    modelVd(1).piType = 1;
    ASSERT_EQ(vd(1)->ldOp14(), 0u);
    EXPECT_EQ(modelVd(1).piType, 0u);

    // Zero patterns are replaced before sending, so the model ends up with 0xAA and 0x55 and not
    // with zeros.
    ASSERT_EQ(vd(1)->startSecureErase(1, 0, 0, 0), 0u);
    EXPECT_TRUE(modelVd(1).erasing);
    EXPECT_EQ(modelVd(1).erasePattern1, 0xAA);
    EXPECT_EQ(modelVd(1).erasePattern2, 0x55);
    ASSERT_EQ(vd(1)->stopSecureErase(), 0u);
    EXPECT_FALSE(modelVd(1).erasing);
    EXPECT_EQ(vd(1)->noOperation(), 0u);
}

TEST_F(VdOperationsTest, MirrorSplitJoinedAndViewed) {
    EXPECT_NE(vd(0)->ldOp11Set(), 0u) << "no mirror";
    // Set in the model directly. Splitting then works once, and joining is what clears the broken
    // state again.
    modelVd(0).mirrored = true;
    ASSERT_EQ(vd(0)->ldOp11Set(), 0u);
    EXPECT_TRUE(modelVd(0).mirrorBroken);
    EXPECT_NE(vd(0)->ldOp11Set(), 0u) << "already split off";
    ASSERT_EQ(vd(0)->joinMirror(0), 0u);
    EXPECT_FALSE(modelVd(0).mirrorBroken);

    // One array and the drive fit the first 616 bytes: handed out as they came.
    forgetTrace();
    uint8_t* raw = nullptr;
    ASSERT_EQ(vd(0)->getMirrorView(&raw, nullptr), 0u);
    // Takes ownership at once, so the block is freed even if a later check ends the test. That
    // also leaves raw free for the next read.
    Block view(raw);
    // A header of 32 bytes, one array of 288 and one drive record of 256 make 576, which fits in
    // 616, so one read is enough.
    EXPECT_EQ(lengths(kDcmdLdGetMirrorConfig), (std::vector<uint32_t>{616}));
    EXPECT_EQ(getLe16(view.get() + cbxcfg::kArrayCount), 1u);
    EXPECT_EQ(getLe16(view.get() + cbxcfg::kLdCount), 1u);
    EXPECT_EQ(getLe16(view.get() + cbxcfg::kSpareCount), 0u);
    // The drive records follow the arrays, so with one array the first record starts right after
    // the header and that array. With more arrays this offset would land inside the second one.
    EXPECT_EQ(view.get()[cbxcfg::kHeaderSize + cbxcfg::kArraySize + cbxldrec::kTargetId], 0u);

    // Two arrays need more: the whole image is read again.
    modelVd(0).spans = {0, 1};
    modelVd(0).level = static_cast<uint8_t>(RaidLevel::Raid10);
    forgetTrace();
    ASSERT_EQ(vd(0)->getMirrorView(&raw, nullptr), 0u);
    Block whole(raw);
    // Two arrays make 32 + 576 + 256 = 864 bytes, more than the first 616, hence a second read of
    // exactly that size.
    EXPECT_EQ(lengths(kDcmdLdGetMirrorConfig), (std::vector<uint32_t>{616, 32 + 2 * 288 + 256}));
    EXPECT_EQ(getLe16(whole.get() + cbxcfg::kArrayCount), 2u);
}

TEST_F(VdOperationsTest, SnapshotRequestsRefusedWithoutACommand) {
    forgetTrace();
    // 17 characters is too long, while the 15-character name in the next test is accepted.
    EXPECT_EQ(vd(0)->takeSnapshot("seventeen-chars-x"), kFailed);
    const uint8_t data[VdData::kViewDataSize] = {};
    EXPECT_EQ(vd(0)->createViewB("seventeen-chars-x", data, 0, -1, 0), kFailed);
    EXPECT_EQ(traced(), 0u);

    // Disabling what is not enabled counts as success, whereas taking a snapshot in the same state
    // fails. For both, just the command's own opcode is ruled out, so other traffic would not fail
    // the test.
    EXPECT_EQ(vd(0)->disableSnapshot(), 0u) << "snapshots are not enabled";
    EXPECT_EQ(sent(kDcmdLdDisableSnapshot), 0u);
    EXPECT_EQ(vd(0)->takeSnapshot("nightly"), kFailed);
    EXPECT_EQ(sent(kDcmdLdTakeSnapshot), 0u);
}

TEST_F(VdOperationsTest, SnapshotsTakenViewedAndDisabled) {
    // Snapshots are refused without this, so it has to come before the drive is enabled.
    model().snapshotSupported = true;
    ASSERT_EQ(vd(0)->enableSnapshot(0, 1, 0), 0u);  // drive 1 holds the repository
    EXPECT_TRUE(modelVd(0).snapshots);
    EXPECT_EQ(modelVd(0).repository, 1u);

    ASSERT_EQ(vd(0)->takeSnapshot("fifteen-chars-x"), 0u);
    // The first word equals the number of the repository drive, with no sequence number in the
    // upper half. A reference to drive 0 would be 0x00010000.
    EXPECT_EQ(lastWords(kDcmdLdTakeSnapshot)[0], 1u);
    ASSERT_EQ(model().snapshots.size(), 1u);
    EXPECT_EQ(model().snapshots[0].name, "fifteen-chars-x");
    // Named by its time: 2000-01-01 00:00:00, as the view request gives it.
    model().snapshots[0].time = 0;
    // The year is in the low 16 bits, 0x07D0 = 2000, then one byte each of 1 for month and day.
    // The time of day above them is zero.
    constexpr uint64_t kFirstSecond = 0x00000000010107D0;
    const uint8_t data[VdData::kViewDataSize] = {};
    // The snapshot is found by its time, so the model's time must be set to the matching value
    // before this request.
    ASSERT_EQ(vd(0)->createViewB("morning", data, 0, 0, kFirstSecond), 0u);
    ASSERT_EQ(model().views.size(), 1u);
    EXPECT_EQ(model().views[0].name, "morning");

    // The repository maps the drive and has free space.
    uint32_t ids[VdData::kMaxSnapshotTargets] = {};
    uint32_t count = 0;
    // Asked of drive 1, the repository. The id it returns is that of drive 0, whose snapshots it
    // holds.
    ASSERT_EQ(vd(1)->getSnapshotInfo(ids, &count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ids[0], 0u);
    uint8_t* raw = nullptr;
    ASSERT_EQ(vd(1)->getSnapshotInfoB(&raw), 0u);
    Block mapping(raw);
    EXPECT_EQ(getLe32(mapping.get() + 4), 1u);
    EXPECT_EQ(mapping.get()[11], 0u);
    // Reset because the old address now belongs to mapping. If the call left raw alone, a second
    // Block on it would free the same memory twice, and the null check below would prove nothing.
    raw = nullptr;
    ASSERT_EQ(vd(1)->getViewInfo(&raw), 0u);
    Block views(raw);
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views.get()[8], 1u);

    // The drive itself is no repository: nothing is asked.
    forgetTrace();
    count = 0;
    ASSERT_EQ(vd(0)->getSnapshotInfo(ids, &count), 0u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(sent(kDcmdLdGetRepositoryMapping), 0u);

    // The same time value that named the snapshot for the view also selects it for deletion.
    ASSERT_EQ(vd(0)->deleteSnapshot(0, kFirstSecond), 0u);
    EXPECT_TRUE(model().snapshots.empty());
    EXPECT_TRUE(model().views.empty()) << "its view goes with it";
    ASSERT_EQ(vd(0)->disableSnapshot(), 0u);
    EXPECT_FALSE(modelVd(0).snapshots);
}

// Associations read in two passes, the count at byte 4 of the first record.
TEST_F(VdOperationsTest, AssociatedDrivesOfAnSsdCacheVolume) {
    uint8_t* raw = nullptr;
    ASSERT_EQ(vd(0)->getAssociatedLdList(&raw), 0u);
    Block none(raw);
    EXPECT_EQ(getLe32(none.get() + 4), 0u) << "a 12-byte block with count 0";
    EXPECT_EQ(lengths(kDcmdLdGetCacheAssociations), (std::vector<uint32_t>{12}));

    // A copy of drive 1, so that it starts with valid settings; the target, the cache flag and the
    // list of cached drives are then made its own.
    sim::VirtualDriveModel cache = modelVd(1);
    cache.target = 2;
    cache.ssdCache = true;
    cache.cachedTargets = {0, 1};
    model().virtualDrives.push_back(cache);
    forgetTrace();
    ASSERT_EQ(vd(2)->getAssociatedLdList(&raw), 0u);
    Block cached(raw);
    // The first read of 12 bytes gives the count. With two associations that is too small, so a
    // second read asks for 24.
    EXPECT_EQ(lengths(kDcmdLdGetCacheAssociations), (std::vector<uint32_t>{12, 24}));
    EXPECT_EQ(getLe32(cached.get() + 4), 2u);
    EXPECT_EQ(cached.get()[11], 0u);
    EXPECT_EQ(cached.get()[12], 1u);
    // The same request from the other side: a cached drive reports its cache volume, in the same
    // byte 11 where the cache volume lists its first cached drive.
    ASSERT_EQ(vd(0)->getAssociatedLdList(&raw), 0u);
    Block cacher(raw);
    EXPECT_EQ(cacher.get()[11], 2u) << "the cache volume that caches it";
}

TEST_F(VdOperationsTest, FailedReadsHandOutNothing) {
    failWith(kDcmdLdGetMirrorConfig, 0x0C, 1);
    modelVd(0).mirrored = true;
    // A marker that no answer could have as its address. It is compared but not read through or
    // freed, and finding it unchanged shows that the failed call did not write to the pointer.
    uint8_t* raw = reinterpret_cast<uint8_t*>(this);
    EXPECT_EQ(vd(0)->getMirrorView(&raw, nullptr), 0x0Cu);
    EXPECT_EQ(raw, reinterpret_cast<uint8_t*>(this));

    // With two associations a successful read would need a second pass; here the failure's status
    // comes back and raw still holds the marker.
    sim::VirtualDriveModel cache = modelVd(1);
    cache.target = 2;
    cache.ssdCache = true;
    cache.cachedTargets = {0, 1};
    model().virtualDrives.push_back(cache);
    failWith(kDcmdLdGetCacheAssociations, 0x0C, 1);
    EXPECT_EQ(vd(2)->getAssociatedLdList(&raw), 0x0Cu);
    EXPECT_EQ(raw, reinterpret_cast<uint8_t*>(this));
}

}  // namespace
