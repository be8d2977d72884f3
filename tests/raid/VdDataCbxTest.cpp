// The virtual-drive data object on the simulated host: its readers against
// the model the firmware answers from, the sizes over the spans of the
// configuration image, the update protocol as the firmware sees it, the
// planned and tolerant modes.
#include "raid/VdDataCbx.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/CBFunctor.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/CbxData.h"
#include "raid/CbxListFormats.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "raid/Span.h"
#include "raid/VdId.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimFault.h"
#include "sim/SimHost.h"
#include "platform/VxPlatform.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::RaidLevel;

constexpr uint8_t kVdWrongSequence = 0x67;  // the firmware's answer to a stale reference
constexpr uint8_t kNoDevice = 0x0C;

// The default host's controller with `drives` unconfigured drives in one
// enclosure and nothing else.
sim::HostState hostWithDrives(uint16_t drives) {
    // Everything is built on the "default" preset, which must supply at least one controller with
    // one enclosure: the code below indexes both without a check, and the erase from begin() + 1
    // needs a first enclosure to keep.
    sim::HostState s;
    EXPECT_TRUE(sim::SimPresets::build("default", s));
    sim::ControllerModel& c = s.controllers[0];
    c.drives.clear();
    c.arrays.clear();
    c.virtualDrives.clear();
    c.spares.clear();
    c.enclosures.erase(c.enclosures.begin() + 1, c.enclosures.end());
    // Device ids double as slot numbers in the loop below, so ids 0 to 31 fit this enclosure. The
    // largest host the tests ask for has 16 drives.
    c.enclosures[0].slots = 32;
    for (uint16_t id = 0; id < drives; ++id) {
        sim::DriveModel d = sim::newEntity<sim::DriveModel>();
        d.id = id;
        d.enclosure = c.enclosures[0].id;
        d.slot = static_cast<uint8_t>(id);
        d.state = static_cast<uint8_t>(sim::DriveState::Online);
        c.drives.push_back(d);
    }
    return s;
}

// Arrays of `perArray` drives each, taken in device-id order from `firstDrive`,
// with ids from `firstArray`; a virtual drive with `target` spans them all.
sim::VirtualDriveModel& addVd(sim::ControllerModel& c, uint16_t target, RaidLevel level, uint16_t spans,
                              uint16_t perArray, uint64_t blocks, uint16_t firstArray = 0,
                              uint16_t firstDrive = 0) {
    // The returned reference points into the controller's virtualDrives vector, so a further call,
    // which may reallocate that vector, can leave it dangling. Change the drive through it before
    // adding another.
    sim::VirtualDriveModel v = sim::newEntity<sim::VirtualDriveModel>();
    v.target = target;
    v.level = static_cast<uint8_t>(level);
    v.blocks = blocks;
    for (uint16_t a = 0; a < spans; ++a) {
        sim::ArrayModel array = sim::newEntity<sim::ArrayModel>();
        array.id = static_cast<uint16_t>(firstArray + a);
        // Drives are dealt out without overlap: with firstDrive 0 and perArray 4, the second array
        // (a = 1) gets drives 4 to 7. With zero spans the outer loop never runs, so the virtual
        // drive is added without arrays.
        for (uint16_t k = 0; k < perArray; ++k) array.drives.push_back(firstDrive + a * perArray + k);
        c.arrays.push_back(array);
        v.spans.push_back(array.id);
    }
    c.virtualDrives.push_back(v);
    return c.virtualDrives.back();
}

// A data access whose virtual drives all have the drives of `memberIds` as
// members, in that order, made over the firmware and kept as the drive cache
// keeps them; it records the target id it was asked for.
class FixedMembers : public RmData {
public:
    // Static because the tests register a creator function instead of constructing the object, and
    // so have no instance to configure. Set it before the drive under test asks for its members.
    static inline std::vector<uint16_t> memberIds;
    // An int, so that -1 lies outside the uint8_t range of target ids and can stand for "not
    // asked".
    static inline int askedTarget = -1;

    using RmData::RmData;
    // The list filled by getVdPdList receives plain pointers that stay owned here, so they are
    // valid only as long as this data access lives.
    ~FixedMembers() override {
        for (PhysicalDevice* pd : drives_) delete pd;
    }
    uint32_t getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) override {
        askedTarget = targetId;
        for (uint16_t id : memberIds) {
            // Each call makes new devices and keeps those of earlier calls, so pointers already
            // handed out stay good. The vector holds pointers, so its growth does not move the
            // devices themselves.
            drives_.push_back(
                new PhysicalDevice(new PdDataCbx(getController(), new PdIdCbx(id)), getController()));
            list->add(drives_.back());
        }
        return 0;
    }

private:
    std::vector<PhysicalDevice*> drives_;
};

RmData* makeFixedMembers(Controller* controller) { return new FixedMembers(controller); }

class VdDataCbxTest : public vxtest::RaidTest {
protected:
    // A new host for each case of a table: the configuration cached for the
    // last one goes with it.
    void restart(const sim::HostState& s) {
        CbxData::releaseAll();
        start(s);
    }

    // The data object of the model's drive with `target`, its reference
    // taken from the model as the logical-drive list gives it.
    std::unique_ptr<VdDataCbx> existing(uint16_t target) {
        // A target missing from the model keeps kNoSeqNum, which lets tests build an object for a
        // drive the firmware does not know, such as target 9.
        uint16_t seq = VdIdCbx::kNoSeqNum;
        for (const sim::VirtualDriveModel& v : model().virtualDrives)
            if (v.target == target) seq = v.sequence;
        return std::make_unique<VdDataCbx>(controller(), new VdIdCbx(0, target, seq));
    }

    // The drive's record in the configuration image, which stays cached for
    // the test.
    uint8_t* record(uint16_t target) {
        uint8_t* image = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(CbxData::getInstance(controller())->getConfig(&image, 0, &length), 0u);
        const cbxcfg::Counts counts = cbxcfg::counts(image, length);
        for (uint32_t i = 0; i < counts.lds; ++i) {
            // The record is found by its target id because its index in the image need not equal
            // the target. The result points into the image itself, so writing through it would
            // alter the image; a test that needs changed bytes copies them first.
            uint8_t* r = cbxcfg::ldRecord(image, i);
            if (r[cbxldrec::kTargetId] == target) return r;
        }
        ADD_FAILURE() << "no record for target " << target;
        return nullptr;
    }

    // Hands the drive its spans as the firmware-data layer does: one span
    // per span record of its configuration record.
    void addSpans(VdDataCbx& vd, uint16_t target) {
        uint8_t* r = record(target);
        // A fatal assertion in this helper returns from the helper alone. The calling test goes on
        // with whatever spans were added, so later size failures may merely follow from one
        // reported here.
        ASSERT_NE(r, nullptr);
        for (uint32_t i = 0; i < cbxldrec::spanDepth(r); ++i) {
            auto* data = vxNew<SpanDataCbx>(controller(), nullptr);
            data->setRecord(cbxldrec::span(r, i));
            ASSERT_EQ(vd.addPendingItem(vxNew<Span>(data, controller())), 0u);
        }
    }

    std::string modelName(size_t vd = 0) { return model().virtualDrives.at(vd).name; }

    void failInfoRead(uint8_t status = kNoDevice) { failWith(kDcmdLdGetInfo, status, sim::Fault::kAlways); }
};

// ---- readers ------------------------------------------------------------------------

// The parameters of each level, read from the drive's information block and
// from its record of the configuration image (where the configuration
// builder points the object), which must agree.
TEST_F(VdDataCbxTest, ParametersOfEachLevelFromTheInformationBlockAndTheConfiguration) {
    // For the spanned levels `primary` is the level inside one span: RAID 10, 50 and 60 report 1,
    // 5 and 6, and only the span depth tells them from RAID 1, 5 and 6.
    struct Case {
        const char* what;
        RaidLevel level;
        uint16_t spans;
        uint16_t perSpan;
        uint8_t primary;
    } cases[] = {
        {"RAID 0", RaidLevel::Raid0, 1, 3, 0},   {"RAID 1", RaidLevel::Raid1, 1, 2, 1},
        {"RAID 5", RaidLevel::Raid5, 1, 4, 5},   {"RAID 6", RaidLevel::Raid6, 1, 5, 6},
        {"RAID 10", RaidLevel::Raid10, 2, 2, 1}, {"RAID 50", RaidLevel::Raid50, 2, 3, 5},
        {"RAID 60", RaidLevel::Raid60, 3, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::HostState s = hostWithDrives(16);
        sim::VirtualDriveModel& v = addVd(s.controllers[0], 3, c.level, c.spans, c.perSpan, 12000);
        v.stripKb = 64;
        v.state = static_cast<uint8_t>(sim::VdState::Degraded);
        restart(s);

        auto fromInfo = existing(3);
        auto fromConfig = existing(3);
        uint8_t* r = record(3);
        ASSERT_NE(r, nullptr);
        // Both pointers are set before the first reader runs. The properties start at the
        // beginning of the record and the parameters at kParams within it; with both in place this
        // object has no need of the information block.
        fromConfig->setPropertiesPointer(r);
        fromConfig->setParametersPointer(r + cbxldrec::kParams);
        for (VdDataCbx* vd : {fromInfo.get(), fromConfig.get()}) {
            // The 0xEE fill shows whether a reader really wrote its output: none of the expected
            // values equals it, so a reader that returned success without storing anything would
            // fail the comparison.
            uint8_t level = 0xEE, drives = 0xEE, depth = 0xEE, strip = 0xEE, state = 0xEE;
            ASSERT_EQ(vd->getRaidLevel(&level), 0u);
            ASSERT_EQ(vd->getNumberOfDrives(&drives), 0u);
            ASSERT_EQ(vd->getSpanDepth(&depth), 0u);
            ASSERT_EQ(vd->getStripSize(&strip), 0u);
            ASSERT_EQ(vd->getState(&state), 0u);
            EXPECT_EQ(level, c.primary);
            // The count is per span and not for the whole drive: RAID 60 with three spans of four
            // drives answers 4, not 12.
            EXPECT_EQ(drives, c.perSpan);
            EXPECT_EQ(depth, c.spans);
            // The strip is a power-of-two exponent in blocks: 64 KiB / 512 = 128 = 2^7, hence 7.
            EXPECT_EQ(strip, 7) << "64 KiB strips of 512-byte blocks";
            EXPECT_EQ(state, 2) << "degraded";
        }
        // Two objects with five reads each cause one command in all: the first object keeps the
        // block after its first read, and the second takes its answers from the record.
        EXPECT_EQ(sent(kDcmdLdGetInfo), 1u) << "the configuration's drive reads no information block";
        EXPECT_EQ(mailboxes(kDcmdLdGetInfo), std::vector<uint32_t>{3});
    }
}

// Every property byte, each set to its own value in the model, and the
// information fields; the block is read once for all of them.
TEST_F(VdDataCbxTest, PropertiesAndInformationFromOneRead) {
    sim::HostState s = hostWithDrives(4);
    sim::VirtualDriveModel& v = addVd(s.controllers[0], 7, RaidLevel::Raid5, 1, 4, 5555);
    v.name = "reports";
    v.writePolicy = static_cast<uint8_t>(sim::WritePolicy::WriteBack);
    v.readPolicy = static_cast<uint8_t>(sim::ReadPolicy::AdaptiveReadAhead);
    v.ioPolicy = static_cast<uint8_t>(sim::IoPolicy::Direct);
    v.access = static_cast<uint8_t>(sim::AccessPolicy::Blocked);
    v.diskCache = static_cast<uint8_t>(sim::DiskCachePolicy::Disabled);
    v.bgiDisabled = true;
    // The default and current power settings differ on purpose, so a reader that picked the
    // neighbouring byte would be noticed.
    v.powerSave = 5;
    v.powerSaveCurrent = 6;
    v.wholeSize = true;
    start(s);

    auto vd = existing(7);
    const char* name = nullptr;
    ASSERT_EQ(vd->getName(&name), 0u);
    EXPECT_STREQ(name, "reports");
    struct Byte {
        const char* what;
        uint32_t (VdDataCbx::*reader)(uint8_t*);
        uint8_t expected;
    } bytes[] = {
        {"default cache: write back, adaptive read ahead, direct", &VdDataCbx::getDefaultCachePolicy, 0x0D},
        {"current cache", &VdDataCbx::getCurrentCachePolicy, 0x0D},
        {"access: blocked", &VdDataCbx::getAccessPolicy, 3},
        {"disk cache: disabled", &VdDataCbx::getDiskCachePolicy, 2},
        {"background initialization disabled", &VdDataCbx::getBgiDisabled, 1},
        {"default power saving", &VdDataCbx::getDefaultPowerSavingPolicy, 5},
        {"current power saving", &VdDataCbx::getCurrentPowerSavingPolicy, 6},
        {"no automatic snapshot", &VdDataCbx::getProperty25Bit0, 0},
    };
    for (const Byte& b : bytes) {
        SCOPED_TRACE(b.what);
        uint8_t value = 0xEE;
        // The table holds member function pointers, all of one signature, so a new single-byte
        // reader needs only another row. The call applies the row's reader to the same object,
        // which keeps the count of information reads at one.
        ASSERT_EQ(((*vd).*b.reader)(&value), 0u);
        EXPECT_EQ(value, b.expected);
    }
    uint64_t capacity = 0;
    ASSERT_EQ(vd->getCapacity(&capacity), 0u);
    EXPECT_EQ(capacity, 5555u);
    EXPECT_EQ(vd->isInfoBit303(), 1u);
    EXPECT_FALSE(vd->isSsdCacheVd());
    EXPECT_EQ(vd->hasInfoByte45(), 0u);
    EXPECT_EQ(sent(kDcmdLdGetInfo), 1u);
}

TEST_F(VdDataCbxTest, AnUnreadableBlockFailsEveryReaderUnlessToleratedAsZeros) {
    sim::HostState s = hostWithDrives(2);
    addVd(s.controllers[0], 0, RaidLevel::Raid1, 1, 2, 1000);
    start(s);
    failInfoRead(0x2D);

    auto strict = existing(0);
    uint8_t level = 0xEE;
    const char* name = nullptr;
    uint64_t capacity = 77;
    // A failed reader passes on the firmware's status unchanged and leaves its output alone, which
    // is why the outputs start at recognizable values and are compared again below.
    EXPECT_EQ(strict->getRaidLevel(&level), 0x2Du);
    EXPECT_EQ(strict->getName(&name), 0x2Du);
    EXPECT_EQ(strict->getCapacity(&capacity), 0x2Du);
    EXPECT_EQ(strict->beginUpdate(), 0x2Du);
    EXPECT_EQ(level, 0xEE);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(capacity, 77u);
    EXPECT_TRUE(strict->isSsdCacheVd()) << "an unknown drive is not taken for an ordinary one";
    // The five reads are getRaidLevel, getName, getCapacity, beginUpdate and isSsdCacheVd, each
    // asking the firmware again.
    EXPECT_EQ(sent(kDcmdLdGetInfo), 5u) << "a failed read is not kept";

    // Only the recorded commands are dropped. The fault stays active, so the tolerant object meets
    // the same refusal as the strict one and answers zeros after a single attempt.
    forgetTrace();
    auto tolerant = existing(0);
    tolerant->setTolerateMissingInfo();
    ASSERT_EQ(tolerant->getRaidLevel(&level), 0u);
    ASSERT_EQ(tolerant->getName(&name), 0u);
    ASSERT_EQ(tolerant->getCapacity(&capacity), 0u);
    EXPECT_EQ(level, 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(capacity, 0u);
    EXPECT_EQ(sent(kDcmdLdGetInfo), 1u) << "the zeroed block is kept";
}

TEST_F(VdDataCbxTest, AnUnknownTargetIdIsNoDevice) {
    sim::HostState s = hostWithDrives(2);
    addVd(s.controllers[0], 0, RaidLevel::Raid1, 1, 2, 1000);
    start(s);
    uint8_t level = 0;
    EXPECT_EQ(existing(9)->getRaidLevel(&level), kNoDevice);
}

// ---- sizes and spans ---------------------------------------------------------------

TEST_F(VdDataCbxTest, SizesFollowTheLevelOverEverySpan) {
    // The model's blocks divide over spans times data drives. RAID 50 with two spans of four has 2
    // * 3 = 6 data drives, so 6000 blocks give 1000 per drive; RAID 6 of six has four, so 4000
    // gives 1000.
    struct Case {
        const char* what;
        RaidLevel level;
        uint16_t spans;
        uint16_t perSpan;
        uint64_t modelBlocks;  // what makes each span `spanBlocks` per drive
        uint64_t spanBlocks;
        uint64_t size;
        // Three mirrored drives of 2000 blocks hold 6000 raw blocks, half data and half copies, so
        // both size and redundancy are 3000. For RAID 50 above, one parity drive in each of two
        // spans gives 2 * 1000 = 2000.
        uint64_t redundancy;
    } cases[] = {
        {"RAID 5, 4 drives per span, 2 spans", RaidLevel::Raid50, 2, 4, 6000, 1000, 6000, 2000},
        {"RAID 6, 6 drives, one span", RaidLevel::Raid6, 1, 6, 4000, 1000, 4000, 2000},
        {"RAID 0, 3 drives", RaidLevel::Raid0, 1, 3, 3000, 1000, 3000, 0},
        {"RAID 1 of three drives (level 17)", RaidLevel::Raid1, 1, 3, 3000, 2000, 3000, 3000},
        {"RAID 10, 2 spans of 2", RaidLevel::Raid10, 2, 2, 2000, 1000, 2000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::HostState s = hostWithDrives(16);
        addVd(s.controllers[0], 1, c.level, c.spans, c.perSpan, c.modelBlocks);
        restart(s);
        auto vd = existing(1);
        addSpans(*vd, 1);
        uint64_t span = 0, size = 0, data = 0, redundancy = 0;
        // Span indexes count from zero, so this asks for the last span and thereby shows that
        // every span of the record was handed over.
        ASSERT_EQ(vd->getSpanValue(&span, static_cast<uint8_t>(c.spans - 1)), 0u);
        EXPECT_EQ(span, c.spanBlocks);
        ASSERT_EQ(vd->getSize(&size), 0u);
        ASSERT_EQ(vd->getMirrorParitySize(&data, &redundancy), 0u);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(data, c.size);
        // In each row size plus redundancy equals the raw space of the members: for RAID 50 that
        // is 6000 + 2000 = 8 drives of 1000 blocks.
        EXPECT_EQ(redundancy, c.redundancy);
    }
}

TEST_F(VdDataCbxTest, SpansAreKeptInOrderWithTheirStartBlocks) {
    sim::HostState s = hostWithDrives(8);
    addVd(s.controllers[0], 0, RaidLevel::Raid0, 1, 4, 4000);  // blocks 0 to 999 of array 0
    addVd(s.controllers[0], 1, RaidLevel::Raid0, 0, 0, 0);     // spans set below
    // Pointing at array 0 makes both virtual drives share its four drives. Asking addVd for a span
    // would instead have appended a second array with id 0. The 2000 blocks come to 500 on each
    // drive.
    s.controllers[0].virtualDrives[1].spans = {0};
    s.controllers[0].virtualDrives[1].blocks = 2000;  // 500 per drive, after the first
    start(s);

    auto none = existing(1);
    ArrayList<Span*>* list = nullptr;
    uint64_t value = 0;
    // An object that was given no spans fails these calls instead of answering an empty list or
    // zero, even though the drive exists in the firmware.
    EXPECT_EQ(none->getSpanList(&list), kFailed);
    EXPECT_EQ(none->getFirstSpanStartBlock(&value), kFailed);
    EXPECT_EQ(none->getSpanValue(&value, 0), kFailed);
    uint64_t size = 99;
    EXPECT_EQ(none->getSize(&size), kFailed) << "a span the parameters count is missing";
    EXPECT_EQ(size, 99u);

    auto second = existing(1);
    addSpans(*second, 1);
    ASSERT_EQ(second->getSpanList(&list), 0u);
    EXPECT_EQ(list->getCount(), 1);
    ASSERT_EQ(second->getFirstSpanStartBlock(&value), 0u);
    // The first virtual drive takes 4000 / 4 = 1000 blocks on each shared drive, numbers 0 to 999,
    // so the second starts at 1000.
    EXPECT_EQ(value, 1000u);
    // One span was added, so index 1 is already past the end and must fail.
    EXPECT_EQ(second->getSpanValue(&value, 1), kFailed);
}

// A level whose size the spans cannot give, and a parity level without a
// data drive, fail instead of answering a size.
TEST_F(VdDataCbxTest, SizesOfOtherLevelsAndImpossibleLayoutsFail) {
    sim::HostState s = hostWithDrives(4);
    // One drive cannot cover the two parity drives of RAID 6, so nothing is left for data. The
    // second virtual drive uses array 1 and drives 1 to 3, keeping its array id distinct from the
    // first one's.
    addVd(s.controllers[0], 0, RaidLevel::Raid6, 1, 1, 1000);
    addVd(s.controllers[0], 1, RaidLevel::Raid5, 1, 3, 3000, 1, 1);
    start(s);

    auto lone = existing(0);
    addSpans(*lone, 0);
    uint64_t size = 99, data = 99, redundancy = 99;
    EXPECT_EQ(lone->getSize(&size), kFailed) << "RAID 6 of one drive";
    EXPECT_EQ(size, 99u);

    // The configuration's record with its primary level replaced by the
    // PRL 11 code.
    auto other = existing(1);
    uint8_t parameters[VdDataCbx::kParametersSize];
    // Working on a copy keeps the configuration image unaltered, since record() returns a pointer
    // into it.
    std::memcpy(parameters, record(1) + cbxldrec::kParams, sizeof parameters);
    parameters[0] = 35;
    other->setParametersPointer(parameters);
    // The spans are supplied here so that the failures below come from the level and not from a
    // missing span.
    addSpans(*other, 1);
    EXPECT_EQ(other->getSize(&size), kFailed);
    EXPECT_EQ(other->getMirrorParitySize(&data, &redundancy), kFailed);
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(data, 99u);
}

// ---- allowed operations ---------------------------------------------------------

TEST_F(VdDataCbxTest, AllowedOperationsAskedEachTimeOnlyWhenTheControllerReportsThem) {
    constexpr uint32_t kExpansion = 1u << 4, kSecure = 1u << 6, kMirror = 1u << 16, kBit26 = 1u << 26;
    struct Case {
        const char* what;
        bool manager;
        bool reported;
        uint32_t word;
        uint8_t failStatus;  // of the word's read, 0 for none
        // The status belongs to the calls that return one. The bit 16 and bit 26 calls return
        // their answer directly, so a failed read shows up there as 0, while without a RAID
        // manager bit 16 answers 1 and bit 26 answers 0.
        uint32_t status;     // of the operations with a status
        uint8_t expansion, secure, mirror, bit26;
        // Either five, one command for each of the five calls below because no answer is kept, or
        // none when the controller does not report the operations or there is no manager to ask.
        size_t sent;
    } cases[] = {
        {"expansion only", true, true, kExpansion, 0, 0, 1, 0, 0, 0, 5},
        {"secure, mirror and bit 26", true, true, kSecure | kMirror | kBit26, 0, 0, 0, 1, 1, 1, 5},
        {"not reported: allowed, bit 26 not", true, false, 0, 0, 0, 1, 1, 1, 0, 0},
        {"the read fails: not allowed", true, true, ~0u, 0x2D, 0x2D, 0xEE, 0xEE, 0, 0, 5},
        {"no RAID manager", false, true, ~0u, 0, kFailed, 0xEE, 0xEE, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Creators and managers left from the previous case must go first; otherwise the "no RAID
        // manager" row could still find one.
        RmDataFactory::getInstance()->clear();
        RaidManager::deleteAll();
        if (c.manager)
            RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&vxtest::makeAdapterOnlyData<>));
        sim::HostState s = hostWithDrives(2);
        addVd(s.controllers[0], 6, RaidLevel::Raid1, 1, 2, 1000).allowedOps = c.word;
        s.controllers[0].allowedOpsSupported = c.reported;
        restart(s);
        // The fault goes into the state of the running host, so it is added after restart() has
        // put this case's host in place.
        if (c.failStatus != 0) {
            sim::Fault f;
            f.kind = sim::FaultKind::FirmwareStatus;
            f.opcode = kDcmdLdGetAllowedOps;
            f.status = c.failStatus;
            f.remaining = sim::Fault::kAlways;
            state().addFault(f);
        }

        auto vd = existing(6);
        uint8_t expansion = 0xEE, secure = 0xEE;
        uint32_t word = 0xABCD;
        EXPECT_EQ(vd->getExpansionAllowed(&expansion), c.status);
        EXPECT_EQ(vd->getSecureAllowed(&secure), c.status);
        EXPECT_EQ(vd->getAllowedOperations(&word), c.status);
        EXPECT_EQ(expansion, c.expansion);
        EXPECT_EQ(secure, c.secure);
        // When the controller does not report the operations the call succeeds but leaves the word
        // untouched, so a caller cannot take success alone as proof that the word was filled in.
        EXPECT_EQ(word, c.reported && c.status == 0 ? c.word : 0xABCDu);
        EXPECT_EQ(vd->getLdAllowedOpBit16(), c.mirror);
        EXPECT_EQ(vd->getLdAllowedOpBit26(), c.bit26);
        EXPECT_EQ(sent(kDcmdLdGetAllowedOps), c.sent);
        for (uint32_t mbox : mailboxes(kDcmdLdGetAllowedOps)) EXPECT_EQ(mbox, 6u);
    }
}

// ---- member drives ------------------------------------------------------------------

TEST_F(VdDataCbxTest, TheSectorSizeIsTheFirstPresentMembersBlockSize) {
    sim::HostState s = hostWithDrives(3);
    // Only drive 1 differs in block size, so the answer reveals which member was used: for members
    // 40, 1, 0 the absent 40 is passed over and drive 1 gives 4096, not drive 0's 512.
    s.controllers[0].drives[1].blockSize = 4096;
    addVd(s.controllers[0], 5, RaidLevel::Raid5, 1, 3, 2000);
    start(s);
    RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&makeFixedMembers));

    struct Case {
        const char* what;
        std::vector<uint16_t> members;
        uint16_t blockSize;
    } cases[] = {
        {"a missing member first", {40, 1, 0}, 4096},
        {"in list order", {0, 1}, 512},
        {"no member present", {40, 41}, 0},
        {"no member", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedMembers::memberIds = c.members;
        // Reset for each case, since the 5 left by the previous one would otherwise satisfy the
        // check below without a new request.
        FixedMembers::askedTarget = -1;
        auto vd = existing(5);
        uint16_t blockSize = 0xEEEE, emulated = 0xEEEE;
        // Having no usable member is not an error: the call succeeds and stores 0. Failure is kept
        // for the lack of a RAID manager, tested at the end, where the output stays untouched.
        ASSERT_EQ(vd->getMemberPdSummaryA(&blockSize), 0u);
        ASSERT_EQ(vd->getMemberPdSummaryB(&emulated), 0u);
        EXPECT_EQ(blockSize, c.blockSize);
        EXPECT_EQ(emulated, 0) << "no member emulates a block size";
        EXPECT_EQ(FixedMembers::askedTarget, 5);
    }
    RmDataFactory::getInstance()->clear();
    RaidManager::deleteAll();
    uint16_t out = 0xEEEE;
    EXPECT_EQ(existing(5)->getMemberPdSummaryA(&out), kFailed) << "no RAID manager";
    EXPECT_EQ(out, 0xEEEE);
}

// ---- the update protocol -----------------------------------------------------------

TEST_F(VdDataCbxTest, EndUpdateSendsOnlyWhatChangedInOneWrite) {
    sim::HostState s = hostWithDrives(2);
    sim::VirtualDriveModel& v = addVd(s.controllers[0], 4, RaidLevel::Raid1, 1, 2, 1000);
    v.name = "old";
    v.sequence = 0x1234;
    start(s);

    auto vd = existing(4);
    EXPECT_EQ(vd->setName("early"), kFailed) << "no update begun";
    ASSERT_EQ(vd->beginUpdate(), 0u);
    // An update without changes succeeds without a command. It also leaves the object open for
    // changes: the setters below work without a second beginUpdate.
    EXPECT_EQ(vd->endUpdate(), 0u);
    EXPECT_EQ(sent(kDcmdLdSetProperties), 0u);

    ASSERT_EQ(vd->setName("archive"), 0u);
    ASSERT_EQ(vd->setAccessPolicy(2), 0u);
    ASSERT_EQ(vd->setDefaultCachePolicy(0x64), 0u);  // write through, read ahead, cached
    ASSERT_EQ(vd->setDiskCachePolicy(1), 0u);
    ASSERT_EQ(vd->setBgiDisabled(1), 0u);
    ASSERT_EQ(vd->setDefaultPowerSavingPolicy(2), 0u);
    ASSERT_EQ(vd->endUpdate(), 0u);
    // The mailbox word carries the reference, with the sequence number in the upper 16 bits and
    // the target in the lower: 0x1234 << 16 | 4 = 0x12340004. One entry in the list means the six
    // changes went out together.
    EXPECT_EQ(mailboxes(kDcmdLdSetProperties), std::vector<uint32_t>{0x12340004u});
    EXPECT_EQ(lengths(kDcmdLdSetProperties), std::vector<uint32_t>{32});
    const sim::VirtualDriveModel& now = model().virtualDrives[0];
    EXPECT_EQ(now.name, "archive");
    EXPECT_EQ(now.access, static_cast<uint8_t>(sim::AccessPolicy::ReadOnly));
    EXPECT_EQ(now.writePolicy, static_cast<uint8_t>(sim::WritePolicy::WriteThrough));
    EXPECT_EQ(now.readPolicy, static_cast<uint8_t>(sim::ReadPolicy::ReadAhead));
    EXPECT_EQ(now.ioPolicy, static_cast<uint8_t>(sim::IoPolicy::Cached));
    EXPECT_EQ(now.diskCache, static_cast<uint8_t>(sim::DiskCachePolicy::Enabled));
    EXPECT_TRUE(now.bgiDisabled);
    EXPECT_EQ(now.powerSave, 2);
    EXPECT_EQ(now.sequence, 0x1234) << "a property write is no configuration change";

    // A successful write clears the record of what changed, so ending again has nothing to send.
    EXPECT_EQ(vd->endUpdate(), 0u);
    EXPECT_EQ(sent(kDcmdLdSetProperties), 1u) << "nothing new to send";
}

TEST_F(VdDataCbxTest, ANameLongerThanFifteenCharactersIsRefusedWhole) {
    sim::HostState s = hostWithDrives(2);
    addVd(s.controllers[0], 0, RaidLevel::Raid1, 1, 2, 1000).name = "keep";
    start(s);

    auto vd = existing(0);
    ASSERT_EQ(vd->beginUpdate(), 0u);
    // The name has exactly 16 characters, one too many. It is refused and not shortened, and
    // neither this nor the null name counts as a change, so the endUpdate below sends nothing.
    EXPECT_EQ(vd->setName("sixteen-letters!"), kFailed);
    EXPECT_EQ(vd->setName(nullptr), kFailed);
    const char* name = nullptr;
    ASSERT_EQ(vd->getName(&name), 0u);
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(vd->endUpdate(), 0u);
    EXPECT_EQ(sent(kDcmdLdSetProperties), 0u);

    ASSERT_EQ(vd->setName("fifteen-letters"), 0u);
    ASSERT_EQ(vd->endUpdate(), 0u);
    EXPECT_EQ(modelName(), "fifteen-letters");
}

// A write the firmware refuses changes nothing there, and the object goes
// back to what the controller holds; a later change is sent whole again.
TEST_F(VdDataCbxTest, ARefusedWriteLeavesTheModelAndTheObjectAsTheyWere) {
    sim::HostState s = hostWithDrives(2);
    addVd(s.controllers[0], 0, RaidLevel::Raid1, 1, 2, 1000).name = "before";
    start(s);

    struct Case {
        const char* what;
        uint8_t access;  // the value written with the name
        uint16_t modelSequence;
        uint32_t status;
    } cases[] = {
        {"the configuration changed since the read", 2, 9, kVdWrongSequence},
        {"an access policy the firmware does not know", 7, 1, 0x03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto vd = existing(0);
        ASSERT_EQ(vd->beginUpdate(), 0u);
        // The sequence changes only after the object has taken its reference and begun the update.
        // In the first case the object still holds 1 while the model has 9, which makes the
        // reference stale.
        model().virtualDrives[0].sequence = c.modelSequence;
        ASSERT_EQ(vd->setName("after"), 0u);
        ASSERT_EQ(vd->setAccessPolicy(c.access), 0u);
        EXPECT_EQ(vd->endUpdate(), c.status);
        EXPECT_EQ(modelName(), "before");
        // In the second case the new name alone would be valid, yet it is not stored either: the
        // write takes effect as a whole or not at all.
        EXPECT_EQ(model().virtualDrives[0].access, static_cast<uint8_t>(sim::AccessPolicy::ReadWrite));
        const char* name = nullptr;
        uint8_t access = 0xEE;
        ASSERT_EQ(vd->getName(&name), 0u);
        ASSERT_EQ(vd->getAccessPolicy(&access), 0u);
        EXPECT_STREQ(name, "before");
        EXPECT_EQ(access, 0);
        // The next case builds its object before setting its own sequence. Left at 9, that object
        // would carry a stale reference and be refused with kVdWrongSequence instead of the 0x03
        // expected for the access policy.
        model().virtualDrives[0].sequence = 1;
    }
}

TEST_F(VdDataCbxTest, APlannedDriveAnswersFromItsOwnBlocksWithoutTheFirmware) {
    startPreset("default");
    // After the id come level, strip size, current cache, default cache, encryption and default
    // power saving, with current before default. The six values differ, so swapped arguments would
    // show; fields without an argument, such as the drive count, read as zero.
    VdDataCbx planned(controller(), new VdIdCbx(255, 255, VdIdCbx::kNoSeqNum), 6, 7, 0x0D, 0x01, 2, 5);
    struct Byte {
        const char* what;
        uint32_t (VdDataCbx::*reader)(uint8_t*);
        uint8_t expected;
    } bytes[] = {
        {"RAID level", &VdDataCbx::getRaidLevel, 6},
        {"strip size", &VdDataCbx::getStripSize, 7},
        {"current cache", &VdDataCbx::getCurrentCachePolicy, 0x0D},
        {"default cache", &VdDataCbx::getDefaultCachePolicy, 0x01},
        {"encryption", &VdDataCbx::getParam10, 2},
        {"default power saving", &VdDataCbx::getDefaultPowerSavingPolicy, 5},
        {"drives", &VdDataCbx::getNumberOfDrives, 0},
        {"access", &VdDataCbx::getAccessPolicy, 0},
    };
    for (const Byte& b : bytes) {
        SCOPED_TRACE(b.what);
        uint8_t value = 0xEE;
        ASSERT_EQ((planned.*b.reader)(&value), 0u);
        EXPECT_EQ(value, b.expected);
    }
    const char* name = nullptr;
    ASSERT_EQ(planned.getName(&name), 0u);
    EXPECT_STREQ(name, "");
    ASSERT_EQ(planned.beginUpdate(), 0u);
    ASSERT_EQ(planned.setName("planned"), 0u);
    ASSERT_EQ(planned.getName(&name), 0u);
    EXPECT_STREQ(name, "planned");
    EXPECT_EQ(sent(kDcmdLdGetInfo), 0u);
}

// The progress block shows the operations running on the drive as the
// controller's clock moves them on: with a pinned clock, only the program's
// own waits move it.
TEST_F(VdDataCbxTest, ProgressMovesWithTheProgramsWaits) {
    startPreset("default");
    // A whole operation lasts 100 seconds and progress runs from 0 to 65535, so 25 seconds add 25
    // * 65535 / 100 = 16383 in integer arithmetic.
    model().operationSeconds = 100;
    model().virtualDrives[0].ccRunning = true;
    model().virtualDrives[0].reconRunning = true;
    model().virtualDrives[0].reconProgress = 1000;
    sim::SimHost::instance().clock().pin(1'700'000'000'000);
    std::unique_ptr<VdDataCbx> vd = existing(0);

    uint8_t block[VdData::kProgressSize];
    ASSERT_EQ(vd->getProgress(block), 0u);
    // The first word is a bit mask of running operations, and four-byte entries follow from offset
    // 4, progress first and then elapsed seconds. Bit 0 belongs to the entry at 4 and bit 3 to the
    // one at 4 + 3 * 4 = 16.
    EXPECT_EQ(getLe32(block), 0x09u) << "consistency check and reconstruction";
    EXPECT_EQ(getLe16(block + 4), 0u);
    EXPECT_EQ(getLe16(block + 16), 1000u);

    Sleep(25'000);
    ASSERT_EQ(vd->getProgress(block), 0u);
    EXPECT_EQ(getLe16(block + 4), 25u * 65535 / 100);
    EXPECT_EQ(getLe16(block + 6), 25u) << "elapsed seconds";
    // Reconstruction started at 1000, so it now stands at 1000 + 16383 = 17383, while its elapsed
    // time counts just the 25 seconds waited here.
    EXPECT_EQ(getLe16(block + 16), 1000u + 25u * 65535 / 100);
    EXPECT_EQ(getLe16(block + 18), 25u);

    Sleep(75'000);  // the end of the check
    ASSERT_EQ(vd->getProgress(block), 0u);
    // After 100 seconds in total both bits are clear: the check has run its full time, and the
    // reconstruction, with its head start of 1000, needed slightly less.
    EXPECT_EQ(getLe32(block), 0x00u);
    // Progress is asked of the firmware on each call and not kept like the information block, so
    // three calls make three commands.
    EXPECT_EQ(sent(kDcmdLdGetProgress), 3u);

    // A drive the firmware does not know leaves the block as it was.
    std::memset(block, 0xEE, sizeof block);
    EXPECT_EQ(existing(9)->getProgress(block), 0x0Cu);
    EXPECT_EQ(block[0], 0xEE);
}

}  // namespace
