// The composers beside the planners on the simulated host: a virtual drive
// on drives named by enclosure and slot, a spanned drive from a planned
// virtual drive, and the planned drive itself. Images are compared byte for
// byte with the layout of the configuration image.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/EnclSlotId.h"
#include "core/Result.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxData.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidCreators.h"
#include "raid/RaidManager.h"
#include "raid/RaidTestSupport.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimModel.h"

namespace {

using Spans = ArrayList<ArrayList<PhysicalDevice*>*>;

// The configuration image as the documentation lays it out.
constexpr uint32_t kHeader = 32, kArrayRecord = 288, kLdRecord = 256;
constexpr uint8_t kStripe = 7;  // 64 KiB strips
// Clears the low seven bits, which rounds a block count down to whole strips of 128 blocks. For
// example, 1000000 becomes 999936.
constexpr uint64_t kMask = ~uint64_t{0} << kStripe;
constexpr uint64_t kSsdBlocks = 937703088;
constexpr uint8_t kCache = 0x01 | 0x04 | 0x60;  // write back, read ahead, cached I/O

// The last image the firmware was sent, when a test keeps it from applying.
std::vector<uint8_t> g_sent;
// Takes the place of the firmware's handler: it copies the image and reports success, so the
// composer carries on while the model keeps its old configuration. The copy is needed because the
// request's buffer belongs to the caller.
uint8_t keepImage(sim::FwRequest& r) {
    g_sent.assign(r.data, r.data + r.length);
    return 0;
}

// Fills in the header fields that are not zero, starting with the total size and the number of
// arrays. The records behind it are left zeroed, so bytes a test does not set are expected to be
// zero in the sent image too.
std::vector<uint8_t> header(uint32_t arrays) {
    std::vector<uint8_t> e(kHeader + kArrayRecord * arrays + kLdRecord);
    putLe32(&e[0], static_cast<uint32_t>(e.size()));
    putLe16(&e[4], static_cast<uint16_t>(arrays));
    putLe16(&e[6], 288);
    putLe16(&e[8], 1);
    putLe16(&e[10], 256);
    putLe16(&e[14], 40);
    return e;
}

class CbxDataComposersTest : public vxtest::RaidTest {
protected:
    // The default host without drive coercion and with free SSDs 5, 6 and
    // 8 to 11.
    void SetUp() override {
        // The image is a global and would otherwise carry over from an earlier test.
        g_sent.clear();
        startPreset("default", [](sim::ControllerModel& c) {
            c.coercion = 0;
            c.enclosures[0].slots = 12;
            for (uint16_t id = 8; id < 12; ++id) {
                // The drive is copied by value because push_back may move the vector's storage.
                // Id, slot, serial number and SAS address are then changed so that no two drives
                // share an identity.
                sim::DriveModel d = c.drives[5];
                d.id = id;
                d.slot = static_cast<uint8_t>(id);
                d.serial += std::to_string(id);
                d.sasAddress += id;
                c.drives.push_back(d);
            }
        });
        // The creators must be registered before the manager is requested, and the refresh then
        // loads the drives that getPd returns.
        registerRaidCreators();
        manager_ = RaidManager::getInstance(controller());
        ASSERT_NE(manager_, nullptr);
        ASSERT_EQ(manager_->refresh(), 0u);
    }
    void TearDown() override {
        // The span lists are deleted but not the drives in them, which belong to the manager. The
        // outer lists are freed by their unique_ptrs.
        for (EnclSlotId* id : slots_) delete id;
        for (ArrayList<PhysicalDevice*>* span : spanLists_) delete span;
    }

    // The drives with these ids as enclosure:slot pairs.
    ArrayList<EnclSlotId*>* named(std::initializer_list<uint16_t> ids) {
        auto* list = new ArrayList<EnclSlotId*>(4);
        for (uint16_t id : ids) {
            // The id is used as a position in the model's drive list, so this holds only while ids
            // and positions agree; SetUp keeps that true for the drives it appends.
            const sim::DriveModel& d = model().drives.at(id);
            slots_.push_back(new EnclSlotId(d.enclosure, d.slot));
            list->add(slots_.back());
        }
        lists_.emplace_back(list);
        return list;
    }
    ConfigFromDrivesRequest mirrorRequest(std::initializer_list<uint16_t> ids) {
        ConfigFromDrivesRequest r;
        r.raidLevel = 1;
        r.stripeExponent = kStripe;
        // This value is expected again at byte 49 of the virtual drive record.
        r.createFlags = 8;
        r.size = 1000000;
        r.drives = named(ids);
        return r;
    }
    Spans* spans(std::initializer_list<std::vector<uint16_t>> ids) {
        auto* list = new Spans(8);
        for (const std::vector<uint16_t>& span : ids) {
            auto* drives = new ArrayList<PhysicalDevice*>(4);
            for (uint16_t id : span) drives->add(manager_->getPd(id));
            list->add(drives);
            spanLists_.push_back(drives);
        }
        // The fixture keeps ownership, so the returned pointer stays valid until the test ends and
        // must not be deleted by the caller.
        spanOwners_.emplace_back(list);
        return list;
    }
    std::unique_ptr<VirtualDisk> planned(uint8_t level) {
        VirtualDisk* vd = nullptr;
        // The same cache policy is passed as the default and the current one, so both bytes of the
        // image are expected to hold kCache.
        EXPECT_EQ(manager_->createNewVirtualDisk(&vd, level, kStripe, kCache, kCache, 0), 0u);
        return std::unique_ptr<VirtualDisk>(vd);
    }

    RaidManager* manager_ = nullptr;
    std::vector<EnclSlotId*> slots_;
    std::vector<std::unique_ptr<ArrayList<EnclSlotId*>>> lists_;
    std::vector<ArrayList<PhysicalDevice*>*> spanLists_;
    std::vector<std::unique_ptr<Spans>> spanOwners_;
};

TEST_F(CbxDataComposersTest, AMirrorOnNamedDrivesIsComposedByteForByte) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgAdd, keepImage);
    ConfigFromDrivesRequest request = mirrorRequest({5, 6});
    ASSERT_EQ(manager_->addConfigFromDrives(&request), 0u);
    // The id returned in the request belongs to the caller.
    std::unique_ptr<VdIdCbx> id(request.newVdId);

    std::vector<uint8_t> expected = header(1);
    uint8_t* array = &expected[kHeader];
    // The array record carries the drive's full size, not rounded to strips; the rounding applies
    // to the virtual drive's span further down.
    putLe64(array, kSsdBlocks);
    array[8] = 2;
    putLe16(array + 10, 2);  // after the arrays 0 and 1
    // Member entries are 8 bytes long and start at byte 32 of the array record: the drive's id,
    // its sequence number and its state.
    for (uint16_t m = 0; m < 2; ++m) {
        putLe16(array + 32 + 8 * m, static_cast<uint16_t>(5 + m));
        putLe16(array + 32 + 8 * m + 2, model().drives[5 + m].sequence);
        putLe16(array + 32 + 8 * m + 4, 0x18);
    }
    uint8_t* ld = array + kArrayRecord;
    ld[0] = 2;
    ld[20] = ld[23] = kCache;
    ld[32] = 1;
    ld[35] = kStripe;
    ld[36] = 2;
    ld[37] = 1;
    ld[38] = 3;
    ld[49] = 8;
    // The span entry starts at byte 64 with its start block, left at 0 here. The size follows at
    // +8, rounded from 1000000 to 999936, and the array's reference at +16.
    putLe64(ld + 64 + 8, 1000000 & kMask);
    putLe16(ld + 64 + 16, 2);
    EXPECT_EQ(g_sent, expected);

    ASSERT_NE(id, nullptr);
    // The preset already has two virtual drives, and the new one is given the next target.
    EXPECT_EQ(id->getTargetId(), 2u);
    EXPECT_EQ(id->getSeqNum(), 0xFFFFu);
}

TEST_F(CbxDataComposersTest, ANamedDriveOfAnArrayPutsTheDriveOnThatArray) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgAdd, keepImage);
    const uint32_t ref = model().arrays[0].id;
    const std::vector<uint32_t> members = model().arrays[0].drives;
    ASSERT_EQ(members.size(), 2u);
    ConfigFromDrivesRequest request =
        mirrorRequest({static_cast<uint16_t>(members[0]), static_cast<uint16_t>(members[1])});
    ASSERT_EQ(manager_->addConfigFromDrives(&request), 0u);
    std::unique_ptr<VdIdCbx> id(request.newVdId);
    // The image still carries one array record, but it repeats the existing array's reference
    // instead of a new one, and the span points to that same reference.
    ASSERT_EQ(g_sent.size(), kHeader + kArrayRecord + kLdRecord);
    EXPECT_EQ(getLe16(&g_sent[kHeader + 10]), ref);
    EXPECT_EQ(getLe16(&g_sent[kHeader + kArrayRecord + 64 + 16]), ref);
    EXPECT_EQ(getLe16(&g_sent[kHeader + 32 + 4]), 0x18) << "the member keeps its own state";
}

TEST_F(CbxDataComposersTest, AMirrorOnNamedDrivesIsMadeOnTheController) {
    ConfigFromDrivesRequest request = mirrorRequest({5, 6});
    ASSERT_EQ(manager_->addConfigFromDrives(&request), 0u);
    delete request.newVdId;
    // No override is set here, so the simulated firmware applies the image itself. This shows that
    // it accepts what the composer builds, beyond the byte comparison above.
    ASSERT_EQ(model().virtualDrives.size(), 3u);
    EXPECT_EQ(model().virtualDrives[2].target, 2u);
    EXPECT_EQ(model().drives[5].state, static_cast<uint8_t>(sim::DriveState::Online));
}

TEST_F(CbxDataComposersTest, RequestsThatCannotBeComposedSendNothing) {
    struct Case {
        const char* name;
        uint8_t level;
        std::initializer_list<uint16_t> drives;
    };
    // Level 32 is refused here but is the level addSpannedConfig expects. RAID 5 on one drive
    // would leave no data drive.
    const Case cases[] = {
        {"RAID 10 is no level of one array", 32, {5, 6}},
        {"RAID 5 on one drive", 5, {5}},
        {"no drives", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFromDrivesRequest request = mirrorRequest(c.drives);
        request.raidLevel = c.level;
        EXPECT_NE(manager_->addConfigFromDrives(&request), 0u);
        EXPECT_EQ(request.newVdId, nullptr);
    }
    ConfigFromDrivesRequest absent = mirrorRequest({5});
    // The enclosure has 12 slots, so slot 200 matches no drive. The first drive of the request is
    // valid, so one bad entry must be enough to refuse it.
    slots_.push_back(new EnclSlotId(model().drives[5].enclosure, 200));
    absent.drives->add(slots_.back());
    EXPECT_EQ(manager_->addConfigFromDrives(&absent), kFailed) << "a slot without a drive";
    ConfigFromDrivesRequest wide = mirrorRequest({5});
    // Adds the same entry 32 times to the one already there. An array record has room for 32
    // members (32 + 32 x 8 = 288 bytes), so the 33rd would run past its end. The repeated pointer
    // is still freed once, through slots_.
    for (int i = 0; i < 32; ++i) wide.drives->add(wide.drives->get(0));
    EXPECT_EQ(manager_->addConfigFromDrives(&wide), kFailed) << "33 drives";
    EXPECT_EQ(sent(kDcmdCfgAdd), 0u);
}

TEST_F(CbxDataComposersTest, APlannedDriveHoldsWhatItWasMadeWith) {
    std::unique_ptr<VirtualDisk> vd = planned(5);
    ASSERT_NE(vd, nullptr);
    uint8_t level = 0, strip = 0, current = 0, defaults = 0;
    ASSERT_EQ(vd->getRaidLevel(&level), 0u);
    ASSERT_EQ(vd->getStripSize(&strip), 0u);
    ASSERT_EQ(vd->getCurrentCachePolicy(&current), 0u);
    ASSERT_EQ(vd->getDefaultCachePolicy(&defaults), 0u);
    EXPECT_EQ(level, 5u);
    EXPECT_EQ(strip, kStripe);
    EXPECT_EQ(current, kCache);
    EXPECT_EQ(defaults, kCache);
}

TEST_F(CbxDataComposersTest, ASpannedDriveIsComposedByteForByte) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgAdd, keepImage);
    std::unique_ptr<VirtualDisk> vd = planned(32);
    // With the sizes left at 0 the drive takes the most the spans hold. The leading 8 reappears at
    // byte 49 of the virtual drive record.
    const SpannedSizeRequest whole{8, 0, 0, 0};
    ASSERT_EQ(manager_->addSpannedConfig(vd.get(), spans({{5, 6}, {8, 9}}), &whole), 0u);

    // Here the array records carry the rounded size as well: 937703088 becomes 937703040, which is
    // 48 blocks less.
    const uint64_t size = kSsdBlocks & kMask;
    std::vector<uint8_t> expected = header(2);
    const uint16_t drives[2][2] = {{5, 6}, {8, 9}};
    for (uint32_t k = 0; k < 2; ++k) {
        uint8_t* array = &expected[kHeader + kArrayRecord * k];
        putLe64(array, size);
        array[8] = 2;
        putLe16(array + 10, static_cast<uint16_t>(2 + k));
        for (uint32_t m = 0; m < 2; ++m) {
            const uint16_t id = drives[k][m];
            putLe16(array + 32 + 8 * m, id);
            putLe16(array + 32 + 8 * m + 2, model().drives[id].sequence);
            putLe16(array + 32 + 8 * m + 4, 0x18);
        }
    }
    uint8_t* ld = &expected[kHeader + 2 * kArrayRecord];
    ld[0] = 2;
    ld[20] = ld[23] = kCache;
    // The planned level 32 is written as level 1 with two drives per span and, at byte 37, a depth
    // of 2.
    ld[32] = 1;
    ld[35] = kStripe;
    ld[36] = 2;
    ld[37] = 2;
    ld[38] = 3;
    ld[49] = 8;
    // Span entries are 24 bytes apart, and each names the array record of its own drive pair:
    // references 2 and 3, the next after the preset's 0 and 1.
    for (uint32_t k = 0; k < 2; ++k) {
        putLe64(ld + 64 + 24 * k + 8, size);
        putLe16(ld + 64 + 24 * k + 16, static_cast<uint16_t>(2 + k));
    }
    EXPECT_EQ(g_sent, expected);

    // A size below the most the spans hold is shared among them.
    const SpannedSizeRequest part{0, 0, 1000000, 2000000};
    ASSERT_EQ(manager_->addSpannedConfig(vd.get(), spans({{5, 6}, {8, 9}}), &part), 0u);
    // The 1000000 blocks are split over two spans, 500000 each, and then rounded down to 499968.
    // The same drives can be used again because the kept image was not applied to the model.
    EXPECT_EQ(getLe64(&g_sent[kHeader + 2 * kArrayRecord + 64 + 8]), 500000 & kMask);
}

TEST_F(CbxDataComposersTest, SpannedRequestsThatCannotBeComposedSendNothing) {
    std::string out;
    // The sink is a plain function pointer, so the lambda captures nothing and receives the string
    // through the context argument.
    OsVxPrint::getInstance()->setConsoleSink(
        [](const char* data, size_t size, void* context) {
            static_cast<std::string*>(context)->append(data, size);
        },
        &out);
    const SpannedSizeRequest whole{};
    std::unique_ptr<VirtualDisk> stripe = planned(0);
    EXPECT_EQ(manager_->addSpannedConfig(stripe.get(), spans({{5}, {6}}), &whole), kFailed);
    // The sink is removed before the string is checked, and so that nothing can write to it once
    // the test has returned.
    OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr);
    EXPECT_EQ(out, "\nRaid level not of span type\n");

    std::unique_ptr<VirtualDisk> mirror = planned(32);
    // A virtual drive record holds eight span entries (64 + 8 x 24 = 256 bytes), so a ninth would
    // not fit. The repeated drives do not matter for this check.
    EXPECT_EQ(manager_->addSpannedConfig(
                  mirror.get(),
                  spans({{5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 6}}), &whole),
              kFailed)
        << "nine spans";
    // One span is filled with the same drive up to 33 entries, one more than an array record can
    // hold.
    Spans* wide = spans({{5}});
    while (wide->get(0)->getCount() < 33) wide->get(0)->add(wide->get(0)->get(0));
    EXPECT_EQ(manager_->addSpannedConfig(mirror.get(), wide, &whole), kFailed) << "33 drives in a span";
    EXPECT_EQ(sent(kDcmdCfgAdd), 0u);
}

}  // namespace
