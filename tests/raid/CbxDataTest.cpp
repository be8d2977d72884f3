// The firmware list cache on the simulated host: what each list read sends
// (probe and exact lengths, query types), what stays cached, and how counts
// that do not fit their buffer are refused or clamped.
#include "raid/CbxData.h"

#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidTestSupport.h"
#include "sim/os/SimAdapters.h"
#include "sim/os/SimClock.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::DriveModel;
using sim::DriveState;

// A caller-owned list, freed as callers free it.
struct Owned {
    // Null at first, so the destructor never hands vxFree an indeterminate pointer when the call
    // under test leaves it unset.
    uint8_t* p = nullptr;
    ~Owned() { vxFree(p); }
};

// A preset that fails to build is reported with EXPECT, since gtest's fatal ASSERT macros cannot
// be used in a function that returns a value. The state is returned either way.
sim::HostState defaultHost() {
    sim::HostState s;
    EXPECT_TRUE(sim::SimPresets::build("default", s));
    return s;
}

// The default host's controller with nothing on it.
sim::HostState bareHost() {
    // The controller itself stays, so commands still have a target. Everything that refers to a
    // drive is cleared along with the drives, so no array, virtual drive or spare is left naming a
    // drive that is gone.
    sim::HostState s = defaultHost();
    sim::ControllerModel& c = s.controllers[0];
    c.enclosures.clear();
    c.drives.clear();
    c.arrays.clear();
    c.virtualDrives.clear();
    c.spares.clear();
    return s;
}

// One enclosure of 24 drives; `arrays` mirrors of two drives, the first `vds`
// of them carrying a RAID 1 virtual drive, and `spares` global spares.
sim::HostState configHost(uint16_t arrays, uint16_t vds, uint16_t spares) {
    // Drives are used up from id 0: two for each array, then one for each spare. With (2, 2, 2)
    // the arrays take drives 0-1 and 2-3 and the spares take 4 and 5. Callers keep 2 * arrays +
    // spares within 24 and vds within arrays, because nothing below checks either.
    sim::HostState s = bareHost();
    sim::ControllerModel& c = s.controllers[0];
    sim::EnclosureModel e = sim::newEntity<sim::EnclosureModel>();
    e.id = 252;
    e.slots = 24;
    c.enclosures.push_back(e);
    // Id, slot and index in c.drives are the same number here, and the loops below rely on it when
    // they index c.drives by a drive id.
    for (uint16_t id = 0; id < 24; ++id) {
        DriveModel d = sim::newEntity<DriveModel>();
        d.id = id;
        d.enclosure = 252;
        d.slot = static_cast<uint8_t>(id);
        c.drives.push_back(d);
    }
    // The lowest drive not yet in use. It is shared by the array loop and the spare loop, so
    // spares begin where the last array ended.
    uint16_t next = 0;
    for (uint16_t a = 0; a < arrays; ++a) {
        c.arrays.push_back(sim::newArray(a, {next, static_cast<uint32_t>(next + 1)}));
        c.drives[next].state = c.drives[next + 1u].state = static_cast<uint8_t>(DriveState::Online);
        next = static_cast<uint16_t>(next + 2);
    }
    // Virtual drive v has target v and lies on array v alone, which is why there must be at least
    // as many arrays as virtual drives.
    for (uint16_t v = 0; v < vds; ++v) {
        sim::VirtualDriveModel vd = sim::newEntity<sim::VirtualDriveModel>();
        vd.target = v;
        vd.level = static_cast<uint8_t>(sim::RaidLevel::Raid1);
        vd.spans = {v};
        // A mirror of two equal drives holds as much as one of them, so the size of drive 0 is the
        // size of the whole virtual drive.
        vd.blocks = c.drives[0].blocks;
        c.virtualDrives.push_back(vd);
    }
    for (uint16_t k = 0; k < spares; ++k, ++next) {
        sim::SpareModel sp = sim::newEntity<sim::SpareModel>();
        sp.drive = next;
        c.drives[next].state = static_cast<uint8_t>(DriveState::HotSpare);
        c.spares.push_back(sp);
    }
    return s;
}

// Fixture for reads through CbxData. Faults are planted in the simulated host, and the recorded
// commands are then checked for number, length and mailbox contents.
class CbxDataTest : public vxtest::RaidTest {
protected:
    // The instance is looked up on every call and not kept, so a test that releases it gets
    // whatever getInstance answers next, which may be a new instance or null.
    CbxData* data(size_t index = 0) { return CbxData::getInstance(controller(index)); }

    void fail(uint32_t opcode, uint8_t status) { failWith(opcode, status); }
    // The reply to the `nth` matching command claims `value` at `offset`.
    void overcount(uint32_t opcode, uint32_t offset, uint32_t value, uint32_t nth = 1) {
        // For a list read in two steps, nth 1 alters the probe and nth 2 the exact read. Counting
        // starts when the fault is added, so earlier commands do not matter, and the fault applies
        // once. The value is written as a 32-bit word, so a narrower field at the offset has its
        // neighbours overwritten too.
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.opcode = opcode;
        f.offset = offset;
        f.value = value;
        f.nth = nth;
        state().addFault(f);
    }
};

// ---- instances ----------------------------------------------------------------------

TEST_F(CbxDataTest, OneInstancePerControllerUntilReleased) {
    startPreset("large");
    CbxData* first = data(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(data(0), first);
    EXPECT_NE(data(1), first);
    EXPECT_EQ(first->controller(), controller(0));

    uint8_t* list = nullptr;
    ASSERT_EQ(first->getPdList(&list), 0u);
    EXPECT_EQ(CbxData::release(controller(0)), 0u);
    // The first release removed the entry, so a second one finds nothing for this controller and
    // fails.
    EXPECT_EQ(CbxData::release(controller(0)), kFailed);

    // A new instance for the same controller reads its lists anew.
    forgetTrace();
    ASSERT_NE(data(0), nullptr);
    ASSERT_EQ(data(0)->getPdList(&list), 0u);
    // Two commands are one probe and one exact read. A list surviving from the released instance
    // would have given none.
    EXPECT_EQ(sent(kDcmdPdGetList), 2u);
}

TEST_F(CbxDataTest, TableHoldsThirtyTwoControllersAndTakesFreedPlacesAgain) {
    // One controller more than the table has places for, so that the last request meets a full
    // table.
    sim::HostState s;
    for (unsigned i = 0; i < 33; ++i)
        s.controllers.push_back(sim::SimPresets::makeController(i, static_cast<uint8_t>(i + 1), 0, 0));
    for (const sim::ControllerModel& c : s.controllers)
        s.adapters.push_back(sim::SimAdapters::forController(c));
    start(s);
    ASSERT_NE(controller(32), nullptr);
    for (size_t i = 0; i < 32; ++i) ASSERT_NE(data(i), nullptr) << i;
    // Controllers 0 to 31 hold all the places, so the 33rd gets null, though the controller itself
    // exists.
    EXPECT_EQ(data(32), nullptr);
    ASSERT_EQ(CbxData::release(controller(5)), 0u);
    EXPECT_NE(data(32), nullptr);
    // The place freed by controller 5 now belongs to controller 32, so the table is full again and
    // controller 5 is the one turned away.
    EXPECT_EQ(data(5), nullptr);
}

// ---- drive lists ----------------------------------------------------------------------

TEST_F(CbxDataTest, DriveListIsProbedThenReadAtItsLengthOnce) {
    struct Case {
        const char* name;
        sim::HostState host;
        // The 32-byte probe has room for the 8-byte header and one 24-byte entry. The second read
        // is 8 + 24 * count, so a host without devices is still read twice, the second time at
        // just 8 bytes.
        std::vector<uint32_t> lengths;
        uint32_t count;
    } cases[] = {
        // Eight drives and the enclosure they sit in: 8 + 24 * 9.
        {"default", defaultHost(), {32, 224}, 9},
        {"no devices", bareHost(), {32, 8}, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.host);
        uint8_t* list = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(data()->getPdList(&list, &length), 0u);
        EXPECT_EQ(lengths(kDcmdPdGetList), c.lengths);
        EXPECT_EQ(length, c.lengths.back());
        EXPECT_EQ(cbxpdlist::entryCount(list, length), c.count);
        uint8_t* again = nullptr;
        ASSERT_EQ(data()->getPdList(&again), 0u);
        // The same pointer and an unchanged command count together show that the second call was
        // answered from the cache.
        EXPECT_EQ(again, list);
        EXPECT_EQ(sent(kDcmdPdGetList), 2u);
        // Drops the cached list, so that the next case starts with an instance that has read
        // nothing.
        CbxData::releaseAll();
    }
}

TEST_F(CbxDataTest, DriveListShowsDrivesInTheirSlotsAndTheEnclosureAsADevice) {
    startPreset("default");
    uint8_t* list = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(data()->getPdList(&list, &length), 0u);
    // Entries are found by device id, so the test does not depend on the order in which the
    // firmware lists them.
    bool sawDrive3 = false, sawEnclosure = false;
    for (uint32_t i = 0; i < cbxpdlist::entryCount(list, length); ++i) {
        const uint8_t* e = cbxpdlist::entry(list, i);
        const uint16_t id = getLe16(e + cbxpdlist::kDeviceId);
        if (id == 3) {
            sawDrive3 = true;
            EXPECT_TRUE(cbxpdlist::isDrive(e));
            EXPECT_EQ(getLe16(e + cbxpdlist::kEnclDeviceId), 252);
            EXPECT_EQ(e[cbxpdlist::kSlot], 3);
        } else if (id == 252) {
            sawEnclosure = true;
            EXPECT_FALSE(cbxpdlist::isDrive(e));
            // The enclosure's own entry names itself as its enclosure, so this field alone cannot
            // tell an enclosure from a drive inside it. isDrive does that.
            EXPECT_EQ(getLe16(e + cbxpdlist::kEnclDeviceId), 252);
        }
    }
    EXPECT_TRUE(sawDrive3);
    EXPECT_TRUE(sawEnclosure);
}

TEST_F(CbxDataTest, JbodQueryAsksForTypeFiveInBothReads) {
    sim::HostState s = defaultHost();
    // Just one drive is in the JBOD state, so a query that ignored its type would return more than
    // one entry.
    s.controllers[0].drives[5].state = static_cast<uint8_t>(DriveState::Jbod);
    start(s);
    uint8_t* list = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(data()->getPdQueryList(&list, &length), 0u);
    // The query type travels in the mailbox and must be repeated in the exact read. Otherwise the
    // two reads could describe different lists.
    EXPECT_EQ(mailboxes(kDcmdPdQueryList), (std::vector<uint32_t>{5, 5}));
    // One matching drive needs 8 + 24 = 32 bytes, the same as the probe, and the second read is
    // sent all the same.
    EXPECT_EQ(lengths(kDcmdPdQueryList), (std::vector<uint32_t>{32, 32}));
    ASSERT_EQ(cbxpdlist::entryCount(list, length), 1u);
    EXPECT_EQ(getLe16(cbxpdlist::entry(list, 0) + cbxpdlist::kDeviceId), 5);
}

TEST_F(CbxDataTest, ADriveListThatGrewBetweenItsReadsIsRefusedAndNotCached) {
    startPreset("default");
    // The default host lists nine devices, so the exact read is sized for nine. The second reply
    // then claims ten, one more than the buffer holds.
    overcount(kDcmdPdGetList, cbxpdlist::kCount, 10, 2);
    uint8_t* list = nullptr;
    EXPECT_EQ(data()->getPdList(&list), kFailed);
    EXPECT_EQ(list, nullptr);
    // The next call reads again, and this time the counts agree.
    ASSERT_EQ(data()->getPdList(&list), 0u);
    // Two complete pairs: the first attempt was refused only after its exact read, and it left
    // nothing behind that could answer the second call.
    EXPECT_EQ(lengths(kDcmdPdGetList), (std::vector<uint32_t>{32, 224, 32, 224}));
}

TEST_F(CbxDataTest, CountsBeyondEveryPossibleIdAreRefusedBeforeAnyAllocation) {
    startPreset("default");
    // Device ids are 16 bits wide, so there can be at most 65536 of them, and 0x10001 is 65537.
    // Target ids are 8 bits wide, so the limit is 256, and 0x101 is 257.
    overcount(kDcmdPdGetList, cbxpdlist::kCount, 0x10001);
    overcount(kDcmdLdQueryTargetIds, cbxtargetids::kCount, 0x101);
    uint8_t* list = nullptr;
    EXPECT_EQ(data()->getPdList(&list), kFailed);
    // A single command means that the probe's count was refused before an exact read was sized
    // from it.
    EXPECT_EQ(sent(kDcmdPdGetList), 1u);
    EXPECT_EQ(data()->getTargetIdList(&list), kFailed);
    EXPECT_EQ(sent(kDcmdLdQueryTargetIds), 1u);
    EXPECT_EQ(list, nullptr);
}

TEST_F(CbxDataTest, AProbeCountBeyondTheListsOwnSizeIsRefused) {
    startPreset("default");
    // Twenty drives in a list whose size word holds nine entries.
    overcount(kDcmdPdGetList, cbxpdlist::kCount, 20);
    uint8_t* list = nullptr;
    // Twenty is a possible number of devices, so the limit set by the id width does not catch it.
    // It is refused because twenty entries need 8 + 24 * 20 = 488 bytes, while nine take 224.
    EXPECT_EQ(data()->getPdList(&list), kFailed);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(sent(kDcmdPdGetList), 1u);
}

TEST_F(CbxDataTest, AFailedDriveListReadIsReturnedAndNothingIsCached) {
    startPreset("default");
    fail(kDcmdPdGetList, 0x0B);
    uint8_t* list = nullptr;
    // The firmware's status reaches the caller unchanged and is not turned into kFailed.
    EXPECT_EQ(data()->getPdList(&list), 0x0Bu);
    ASSERT_EQ(data()->getPdList(&list), 0u);
    // The first 32 is the failed probe, after which no exact read was sent. The retry then makes
    // the usual pair.
    EXPECT_EQ(lengths(kDcmdPdGetList), (std::vector<uint32_t>{32, 32, 224}));
}

// ---- logical drives, enclosures, target ids ---------------------------------------------

TEST_F(CbxDataTest, AFailedLdListReadLeavesAnEmptyListUntilClear) {
    startPreset("default");
    fail(kDcmdLdGetList, 0x04);
    uint8_t* list = nullptr;
    EXPECT_EQ(data()->getLdList(&list), 0x04u);
    // Unlike the drive list, a failed read here is remembered as an empty list. The second call
    // succeeds with no entries and sends no command.
    ASSERT_EQ(data()->getLdList(&list), 0u);
    EXPECT_EQ(cbxldlist::entryCount(list), 0u);
    EXPECT_EQ(sent(kDcmdLdGetList), 1u);

    EXPECT_EQ(data()->clear(), 0u);
    ASSERT_EQ(data()->getLdList(&list), 0u);
    // This list is read once at a fixed length, without a probe. The two lengths are the failed
    // read and the one made after clear.
    EXPECT_EQ(lengths(kDcmdLdGetList), (std::vector<uint32_t>{1032, 1032}));
    ASSERT_EQ(cbxldlist::entryCount(list), 2u);
    EXPECT_EQ(cbxldlist::entry(list, 1)[cbxldlist::kTargetId], 1);
}

TEST_F(CbxDataTest, CountsBeyondAFixedListAreFailedReads) {
    startPreset("default");
    // A fixed-length reply has no exact read that could be sized to fit a larger count, so a count
    // beyond its capacity is handled as a failed read.
    overcount(kDcmdLdGetList, cbxldlist::kCount, 65);
    overcount(kDcmdEnclGetList, cbxencllist::kCount, 33);
    uint8_t* lds = nullptr;
    EXPECT_EQ(data()->getLdList(&lds), kFailed);
    // As after a refused read: an empty list until the next clear.
    ASSERT_EQ(data()->getLdList(&lds), 0u);
    EXPECT_EQ(cbxldlist::entryCount(lds), 0u);
    // Held in Owned although the call fails, because the caller receives the enclosure buffer even
    // then.
    Owned enclosures;
    EXPECT_EQ(data()->getEnclosureList(&enclosures.p), kFailed);
}

TEST_F(CbxDataTest, HeaderCountsBeyondTheImagesOwnSizeAreRefused) {
    startPreset("default");
    // 65535 arrays of 288 bytes would be nearly 19 MB. The count is checked against the size the
    // image gives for itself, so the probe is refused and no exact read follows.
    overcount(kDcmdCfgRead, cbxcfg::kArrayCount, 0xFFFF);
    uint8_t* image = nullptr;
    EXPECT_EQ(data()->getConfig(&image, 0), kFailed);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(sent(kDcmdCfgRead), 1u);
}

TEST_F(CbxDataTest, EnclosureListIsANewListEachTime) {
    startPreset("default");
    Owned first, second;
    ASSERT_EQ(data()->getEnclosureList(&first.p), 0u);
    ASSERT_EQ(data()->getEnclosureList(&second.p), 0u);
    // Both lists are alive at this point, so different addresses prove separate buffers, each
    // freed by its own Owned.
    EXPECT_NE(first.p, second.p);
    EXPECT_EQ(lengths(kDcmdEnclGetList), (std::vector<uint32_t>{4616, 4616}));
    ASSERT_EQ(cbxencllist::entryCount(first.p), 1u);
    EXPECT_EQ(getLe16(cbxencllist::entry(first.p, 0) + cbxencllist::kDeviceId), 252);

    fail(kDcmdEnclGetList, 0x0C);
    Owned failed;
    EXPECT_EQ(data()->getEnclosureList(&failed.p), 0x0Cu);
    EXPECT_NE(failed.p, nullptr);  // the caller frees it whatever the status
}

TEST_F(CbxDataTest, TargetIdListOfQueryTypeOne) {
    struct Case {
        const char* name;
        sim::HostState host;
        // With no virtual drives the 12-byte probe is already the whole list and no second read is
        // sent. The drive list differs here: it is read twice even when empty.
        std::vector<uint32_t> lengths;
        std::vector<uint8_t> ids;
    } cases[] = {
        {"two virtual drives", defaultHost(), {12, 24}, {0, 1}},
        {"none", bareHost(), {12}, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.host);
        Owned list;
        uint32_t length = 0;
        ASSERT_EQ(data()->getTargetIdList(&list.p, &length), 0u);
        EXPECT_EQ(lengths(kDcmdLdQueryTargetIds), c.lengths);
        // Expects query type 1 in the mailbox of each read, with as many ones as there are
        // expected lengths.
        EXPECT_EQ(mailboxes(kDcmdLdQueryTargetIds), std::vector<uint32_t>(c.lengths.size(), 1));
        const uint32_t count = cbxtargetids::idCount(list.p, length);
        EXPECT_EQ(std::vector<uint8_t>(list.p + cbxtargetids::kIds, list.p + cbxtargetids::kIds + count),
                  c.ids);
        CbxData::releaseAll();
    }
}

TEST_F(CbxDataTest, ATargetIdListThatGrewBetweenItsReadsIsRefused) {
    startPreset("default");
    // The default host has two target ids, and the exact read claims three.
    overcount(kDcmdLdQueryTargetIds, cbxtargetids::kCount, 3, 2);
    uint8_t* list = nullptr;
    EXPECT_EQ(data()->getTargetIdList(&list), kFailed);
    EXPECT_EQ(list, nullptr);
}

// Stands in for the controller information: only the snapshot bit of the
// adapter operations word at 1504, from the controller's model.
uint8_t snapshotBitOnly(sim::FwRequest& r) {
    // Clearing the whole reply first keeps leftover buffer contents from passing as controller
    // properties.
    std::fill(r.data, r.data + r.length, 0);
    // The write covers bytes 1504 to 1507, so the request must be at least 1508 bytes long. The
    // model is consulted at each request, so a test can change the answer while the host is
    // running.
    if (r.controller.snapshotSupported) putLe32(r.data + 1504, 1u << 30);
    return sim::kFwOk;
}

TEST_F(CbxDataTest, TargetIdsAreListedOnlyOnControllersWithSnapshots) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetInfo, snapshotBitOnly);
    sim::HostState s = defaultHost();
    start(s);
    // Target 1 does exist on this host, so the answer comes from the missing snapshot support, and
    // the id list is not even requested.
    EXPECT_FALSE(data()->isTargetIdListed(1));
    EXPECT_EQ(sent(kDcmdLdQueryTargetIds), 0u);

    model().snapshotSupported = true;
    // The same question gets a new answer once the model changes, so the earlier refusal was not
    // cached.
    EXPECT_TRUE(data()->isTargetIdListed(1));
    EXPECT_FALSE(data()->isTargetIdListed(7));
    // A list that cannot be read lists every id.
    fail(kDcmdLdQueryTargetIds, 0x04);
    // Id 7 was denied just above with a readable list, so only the failed read can account for
    // this answer. It also shows that the list is read again for each question.
    EXPECT_TRUE(data()->isTargetIdListed(7));
}

TEST_F(CbxDataTest, UnreadableControllerInformationListsNothing) {
    sim::HostState s = defaultHost();
    // Snapshot support is switched on so that the refusal below can come only from the failed
    // read. This failure answers no, whereas an unreadable id list answers yes.
    s.controllers[0].snapshotSupported = true;
    start(s);
    fail(kDcmdCtrlGetInfo, 0x04);
    EXPECT_FALSE(data()->isTargetIdListed(1));
    EXPECT_EQ(sent(kDcmdLdQueryTargetIds), 0u);
}

// ---- configuration ----------------------------------------------------------------------

TEST_F(CbxDataTest, ConfigurationIsReadAtTheLengthItsCountsNeed) {
    struct Case {
        const char* name;
        uint16_t arrays, vds, spares;
        // The probe is 32 + 288 + 256 + 40 = 616 bytes: a header and one record of each kind.
        // Without virtual drives, a configuration that fits is not read again. In the cases with
        // virtual drives the exact read is always sent, even at 616. Spares alone keep the room
        // for one array and one virtual drive, so three spares need 616 + 80 = 696, while three
        // arrays need only 32 + 864 = 896.
        std::vector<uint32_t> lengths;
    } cases[] = {
        {"empty: the probe is the image", 0, 0, 0, {616}},
        {"an array and a spare fit the probe", 1, 0, 1, {616}},
        {"spares without virtual drives", 0, 0, 3, {616, 616 + 40 * 2}},
        {"arrays without virtual drives", 3, 0, 0, {616, 32 + 288 * 3}},
        {"two arrays and a spare without virtual drives", 2, 0, 1, {616, 32 + 288 * 2 + 40}},
        {"one of each", 1, 1, 1, {616, 616}},
        {"no spare", 1, 1, 0, {616, 616 - 40}},
        {"two of each", 2, 2, 2, {616, 616 + 288 + 256 + 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(configHost(c.arrays, c.vds, c.spares));
        uint8_t* image = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(data()->getConfig(&image, 0, &length), 0u);
        EXPECT_EQ(lengths(kDcmdCfgRead), c.lengths);
        EXPECT_EQ(length, c.lengths.back());
        const cbxcfg::Counts counts = cbxcfg::counts(image, length);
        EXPECT_EQ(counts.arrays, c.arrays);
        EXPECT_EQ(counts.lds, c.vds);
        EXPECT_EQ(counts.spares, c.spares);
        uint8_t* cached = nullptr;
        // A second argument of 0 accepts the cached image, while 1, used further down, forces a
        // new read.
        ASSERT_EQ(data()->getConfig(&cached, 0), 0u);
        EXPECT_EQ(cached, image);
        EXPECT_EQ(sent(kDcmdCfgRead), c.lengths.size());
        CbxData::releaseAll();
    }
}

TEST_F(CbxDataTest, ConfigurationRecordsComeFromTheModel) {
    startPreset("default");
    uint8_t* image = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(data()->getConfig(&image, 0, &length), 0u);
    // Fatal on a mismatch, because the checks below read the second virtual drive's record, which
    // exists only if there are two.
    ASSERT_EQ(cbxcfg::counts(image, length).lds, 2u);
    EXPECT_EQ(getLe16(image + cbxcfg::kArrayRecordSize), 288);
    EXPECT_EQ(getLe16(image + cbxcfg::kLdRecordSize), 256);
    EXPECT_EQ(getLe16(image + cbxcfg::kSpareRecordSize), 40);

    // Array 1: drives 2, 3, 4, online.
    uint8_t* array = cbxcfg::arrayRecord(image, 1);
    EXPECT_EQ(getLe16(array + cbxarray::kArrayRef), 1);
    // Fatal for the same reason: member 2 is read next and needs a count of three.
    ASSERT_EQ(cbxarray::memberCount(array), 3u);
    EXPECT_EQ(getLe16(cbxarray::member(array, 2) + cbxarray::kMemberDeviceId), 4);
    EXPECT_EQ(getLe16(cbxarray::member(array, 2) + cbxarray::kMemberState), 0x18);

    // Virtual drive 1: RAID 5 over array 1, one span, optimal.
    uint8_t* ld = cbxcfg::ldRecord(image, 1);
    EXPECT_EQ(ld[cbxldrec::kTargetId], 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ld + cbxldrec::kName)), "data");
    EXPECT_EQ(ld[cbxldrec::kPrimaryLevel], 5);
    EXPECT_EQ(ld[cbxldrec::kLevelQualifier], 3);
    EXPECT_EQ(ld[cbxldrec::kDrivesPerSpan], 3);
    EXPECT_EQ(ld[cbxldrec::kState], cbxldrec::kStateOptimal);
    ASSERT_EQ(cbxldrec::spanDepth(ld), 1u);
    EXPECT_EQ(getLe16(cbxldrec::span(ld, 0) + cbxspan::kArrayRef), 1);
    // RAID 5 of three: each drive holds half the virtual drive.
    EXPECT_EQ(getLe64(cbxldrec::span(ld, 0) + cbxspan::kBlocks), model().virtualDrives[1].blocks / 2);

    // The global spare, drive 7.
    const uint8_t* spare = cbxcfg::spareRecord(image, 0);
    EXPECT_EQ(getLe16(spare + cbxspare::kDeviceId), 7);
    // Only the dedicated bit is tested, and a global spare has it clear. Other bits of the type
    // byte may be set.
    EXPECT_EQ(spare[cbxspare::kType] & cbxspare::kDedicated, 0);
}

TEST_F(CbxDataTest, RecordCountsBeyondTheirRoomAreClamped) {
    startPreset("default");
    uint8_t* image = nullptr;
    uint32_t length = 0;
    // Span depth 200 in the exact read (the next three bytes become zero).
    const uint32_t firstLd = cbxcfg::kHeaderSize + 2 * cbxcfg::kArraySize;
    // Virtual drive records follow the arrays. The default host has two arrays, so the first such
    // record starts at 32 + 2 * 288 = 608.
    overcount(kDcmdCfgRead, firstLd + cbxldrec::kSpanDepth, 200, 2);
    ASSERT_EQ(data()->getConfig(&image, 0, &length), 0u);
    // The image is accepted, since its header counts are sound. The limit of 8 spans is applied
    // when the record is read, so code that goes through spanDepth cannot run past the record's
    // span table.
    EXPECT_EQ(cbxldrec::spanDepth(cbxcfg::ldRecord(image, 0)), 8u);
    // 99 drives in array 0, its reference kept at 0.
    overcount(kDcmdCfgRead, cbxcfg::kHeaderSize + cbxarray::kDriveCount, 99, 2);
    // Asks for a refresh, because the cached image would otherwise answer and the new fault would
    // never meet a command. The fault's count of 2 covers just this refresh's probe and exact
    // read.
    ASSERT_EQ(data()->getConfig(&image, 1, &length), 0u);
    EXPECT_EQ(cbxarray::memberCount(cbxcfg::arrayRecord(image, 0)), 32u);
}

TEST_F(CbxDataTest, AConfigurationThatGrewBetweenItsReadsIsRefusedAndNotCached) {
    startPreset("default");
    // Three arrays in the exact read where the probe announced two (the u32
    // also zeroes the array record size beside the count, which readers
    // never take from the header).
    overcount(kDcmdCfgRead, cbxcfg::kArrayCount, 3, 2);
    uint8_t* image = nullptr;
    EXPECT_EQ(data()->getConfig(&image, 0), kFailed);
    EXPECT_EQ(image, nullptr);
    ASSERT_EQ(data()->getConfig(&image, 0), 0u);
    // Four commands are two pairs, so the refused image was not cached.
    EXPECT_EQ(sent(kDcmdCfgRead), 4u);
}

TEST_F(CbxDataTest, AFailedConfigurationProbeIsReturned) {
    startPreset("default");
    fail(kDcmdCfgRead, 0x04);
    uint8_t* image = nullptr;
    EXPECT_EQ(data()->getConfig(&image, 0), 0x04u);
    EXPECT_EQ(sent(kDcmdCfgRead), 1u);
}

TEST_F(CbxDataTest, ARefreshKeepsTheReplacedImageReadableUntilClear) {
    startPreset("default");
    uint8_t* before = nullptr;
    ASSERT_EQ(data()->getConfig(&before, 0), 0u);
    // Changes the model after the first read, which lets the old and the new image be told apart
    // by their virtual drive counts.
    model().virtualDrives.pop_back();
    uint8_t* after = nullptr;
    ASSERT_EQ(data()->getConfig(&after, 1), 0u);
    EXPECT_EQ(sent(kDcmdCfgRead), 4u);
    EXPECT_EQ(getLe16(after + cbxcfg::kLdCount), 1);
    // Objects built from the first image still point into it.
    EXPECT_EQ(getLe16(before + cbxcfg::kLdCount), 2);
    // The replaced image is kept only until here, so neither before nor after is read from this
    // point on.
    EXPECT_EQ(data()->clear(), 0u);
    uint8_t* fresh = nullptr;
    ASSERT_EQ(data()->getConfig(&fresh, 0), 0u);
    // Clear also drops the current image, so even a call that accepts the cache needs a new probe
    // and exact read.
    EXPECT_EQ(sent(kDcmdCfgRead), 6u);
}

TEST_F(CbxDataTest, LargeHostListsAreReadWhole) {
    startPreset("large");
    uint8_t* list = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(data()->getPdList(&list, &length), 0u);
    // 120 drives and 5 enclosures.
    EXPECT_EQ(lengths(kDcmdPdGetList), (std::vector<uint32_t>{32, 8 + 24 * 125}));
    EXPECT_EQ(cbxpdlist::entryCount(list, length), 125u);
    uint8_t* image = nullptr;
    ASSERT_EQ(data()->getConfig(&image, 0, &length), 0u);
    // 32 arrays, 32 virtual drives, 2 spares.
    EXPECT_EQ(lengths(kDcmdCfgRead), (std::vector<uint32_t>{616, 32 + 288 * 32 + 256 * 32 + 40 * 2}));
    uint8_t* lds = nullptr;
    ASSERT_EQ(data()->getLdList(&lds), 0u);
    EXPECT_EQ(cbxldlist::entryCount(lds), 32u);
}

// ---- spin-up --------------------------------------------------------------------------

TEST_F(CbxDataTest, SpinUpOfNoDrivesSendsNothing) {
    startPreset("default");
    // A pinned clock moves only by simulated waits, so the time a call spends waiting can be
    // checked exactly.
    sim::SimClock::instance().pin(1'000'000);
    uint32_t result = 77;
    EXPECT_EQ(data()->spinUpDrives(0, nullptr, &result), 0u);
    // The value 77 is a marker: with no drives to start, the result is left as the caller set it.
    EXPECT_EQ(result, 77u);
    EXPECT_EQ(sent(kDcmdPdSpinUp), 0u);
    EXPECT_EQ(sim::SimClock::instance().nowMs(), 1'000'000);
}

TEST_F(CbxDataTest, SpinUpSendsWholeDeviceIdsAndWaits) {
    sim::HostState s = defaultHost();
    sim::ControllerModel& c = s.controllers[0];
    c.drives[5].spunDown = true;
    DriveModel high = c.drives[6];
    // 300 does not fit in one byte and would become 44 if cut to eight bits, so this drive starts
    // only if both bytes of its id are sent.
    high.id = 300;
    high.slot = 8;
    high.spunDown = true;
    c.drives.push_back(high);
    start(s);
    sim::SimClock::instance().pin(1'000'000);

    const uint16_t ids[] = {5, 300, 6};
    uint32_t result = 0;
    EXPECT_EQ(data()->spinUpDrives(3, ids, &result), 0u);
    // Each id takes two bytes on top of a fixed ten, so three ids make 16 bytes.
    EXPECT_EQ(lengths(kDcmdPdSpinUp), std::vector<uint32_t>{2 * 3 + 10});
    EXPECT_EQ(result, 2u);  // drive 6 was spinning already
    EXPECT_FALSE(model().drives[5].spunDown);
    EXPECT_FALSE(model().drives.back().spunDown);
    // The call waits five seconds of simulated time after sending the command.
    EXPECT_EQ(sim::SimClock::instance().nowMs(), 1'000'000 + 5000);

    fail(kDcmdPdSpinUp, 0x55);
    EXPECT_EQ(data()->spinUpDrives(1, ids, &result), 0x55u);
    // The wait takes place even when the command fails, which brings the total to ten seconds.
    EXPECT_EQ(sim::SimClock::instance().nowMs(), 1'000'000 + 10000);
}

}  // namespace
