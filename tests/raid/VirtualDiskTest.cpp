// What the virtual-drive element adds to its data: the spares dedicated to
// its arrays, and whether a member drive of its arrays is foreign.
#include "raid/VirtualDisk.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Result.h"
#include "raid/ConfigDoubles.h"

namespace {

using vxtest::LinkedConfig;

TEST(VirtualDisk, DedicatedSparesOfItsArraysAreListedOnce) {
    LinkedConfig config;
    ArrayList<Spare*>* spares = nullptr;
    ASSERT_EQ(config.vd->getDedicatedSpares(&spares), 0u);
    ASSERT_NE(spares, nullptr);
    // The spare both arrays share, and the spare on that same drive, once.
    ASSERT_EQ(spares->getCount(), 2);
    EXPECT_EQ(spares->get(0), config.shared);
    EXPECT_EQ(spares->get(1), config.own);

    ArrayList<Spare*>* again = nullptr;
    ASSERT_EQ(config.vd->getDedicatedSpares(&again), 0u);
    EXPECT_EQ(again, spares);  // kept, not rebuilt
}

TEST(VirtualDisk, NoDedicatedSparesGivesNoList) {
    vxtest::VdDouble* data = nullptr;
    std::unique_ptr<VirtualDisk> vd(vxtest::makeVd({}, &data));
    ArrayList<Spare*>* spares = reinterpret_cast<ArrayList<Spare*>*>(8);
    EXPECT_EQ(vd->getDedicatedSpares(&spares), kFailed);  // no span list to look through
    data->spans = new ArrayList<Span*>(4);
    EXPECT_EQ(vd->getDedicatedSpares(&spares), 0u);
    EXPECT_EQ(spares, nullptr);
    data->spanListStatus = 0x0C;
    EXPECT_EQ(vd->getDedicatedSpares(&spares), 0x0Cu);
}

struct ForeignCase {
    const char* name;
    bool foreignInFirst;
    bool foreignInSecond;
    bool secondMissing;
    uint32_t flagStatus;  // of the second array's first member
    uint32_t status;
    uint8_t foreign;
};

TEST(VirtualDisk, ForeignMemberOfAPresentArray) {
    const ForeignCase cases[] = {
        {"none foreign", false, false, false, 0, 0, 0},
        {"a member of the second array", false, true, false, 0, 0, 1},
        {"a member of an array that is missing", false, true, true, 0, 0, 0},
        {"the first array decides before an unreadable flag", true, false, false, 0x0C, 0, 1},
        {"an unreadable flag", false, false, false, 0x0C, 0x0C, 0},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedConfig config;
        // Drives 0 and 2 are the first members of arrays 0 and 1.
        vxtest::factsOf(config.drives[0]).foreign = c.foreignInFirst;
        vxtest::factsOf(config.drives[2]).foreign = c.foreignInSecond;
        vxtest::factsOf(config.drives[2]).flagStatus = c.flagStatus;
        if (c.secondMissing) config.arrayData[1]->setRecord(nullptr);
        uint8_t foreign = 0;
        EXPECT_EQ(config.vd->hasForeignPd(&foreign), c.status);
        EXPECT_EQ(foreign, c.foreign);
    }
}

TEST(VirtualDisk, ForeignCheckNeedsSpansAndArrays) {
    vxtest::VdDouble* data = nullptr;
    std::unique_ptr<VirtualDisk> vd(vxtest::makeVd({}, &data));
    uint8_t foreign = 0;
    EXPECT_EQ(vd->hasForeignPd(&foreign), kFailed);  // no span list
    data->spanListStatus = 0x0C;
    EXPECT_EQ(vd->hasForeignPd(&foreign), 0x0Cu);
    data->spanListStatus = 0;
    vxtest::addSpan(data, nullptr);  // a span on no array
    EXPECT_EQ(vd->hasForeignPd(&foreign), kFailed);
}

TEST(VirtualDisk, CreateNeedsVirtualDriveData) {
    EXPECT_EQ(VirtualDisk::create(nullptr, nullptr), nullptr);
    RaidElement* made = VirtualDisk::create(new vxtest::VdDouble({}), nullptr);
    EXPECT_NE(made, nullptr);
    delete made;
}

}  // namespace
