// The disk names of exposed virtual drives on the simulated host: the
// firmware's identifier of each drive paired with the identification page of
// each operating-system disk, disks numbered as the host finds them.
#include "ctrl/WinExpLd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimFault.h"
#include "sim/SimHost.h"
#include "sim/model/SimModel.h"

namespace {

class WinExpLdTest : public vxtest::RaidTest {
protected:
    struct Named {
        uint32_t status;
        std::string name;
    };

    Named ldName(uint32_t target) {
        char name[ExpLd::kNameSize];
        std::memset(name, 'x', sizeof name);
        const uint32_t status = WinExpLd::getInstance(0)->getLdOsDriveName(target, name, controller());
        return {status, std::string(name, strnlen(name, sizeof name))};
    }

    sim::VirtualDriveModel& vd(uint16_t target) {
        for (sim::VirtualDriveModel& v : model().virtualDrives)
            if (v.target == target) return v;
        throw std::runtime_error("no such virtual drive");
    }
};

// The default host exposes its two virtual drives as disks 0 and 1.
TEST_F(WinExpLdTest, EachExposedDriveIsNamedAfterItsDisk) {
    startPreset("default");
    struct Case {
        uint32_t target;
        const char* name;
    } const cases[] = {{0, "Disk 0"}, {1, "Disk 1"}, {7, "NULL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Named n = ldName(c.target);
        EXPECT_EQ(n.status, 0u);
        EXPECT_EQ(n.name, c.name);
    }
    EXPECT_EQ(WinExpLd::getInstance(0)->exposeLds(controller(), 0, 1), 0u);
}

TEST_F(WinExpLdTest, WithoutVirtualDrivesTheNameIsNullAndTheSearchSucceeds) {
    startPreset("default", [](sim::ControllerModel& c) { c.virtualDrives.clear(); });
    const Named n = ldName(0);
    EXPECT_EQ(n.status, 0u);
    EXPECT_EQ(n.name, "NULL");
    EXPECT_EQ(sent(kDcmdLdGetInfo), 0u);
}

// A drive on no disk, or whose page starts with a designator other than its
// NAA name, is not found: every disk number is tried, and the last one does
// not exist. The other drive keeps its name.
TEST_F(WinExpLdTest, ADriveFoundOnNoDiskIsNamedNull) {
    struct Case {
        const char* what;
        void (*change)(sim::VirtualDriveModel&);
    } const cases[] = {
        {"on no disk", [](sim::VirtualDriveModel& v) { v.osDisks = 0; }},
        {"vendor id first", [](sim::VirtualDriveModel& v) { v.vendorIdFirst = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startPreset("default");
        c.change(vd(1));
        const Named missing = ldName(1);
        EXPECT_EQ(missing.status, kFailed);
        EXPECT_EQ(missing.name, "NULL");
        EXPECT_EQ(ldName(0).name, "Disk 0");
    }
}

// Drive 0 over two paths takes disks 0 and 1, drive 1 disk 2: the lower
// path names drive 0, and drive 1 is still found past the second path.
TEST_F(WinExpLdTest, AMultipathDriveTakesItsLowestDiskAndTheOthersAreStillFound) {
    startPreset("default", [](sim::ControllerModel& c) {
        for (sim::VirtualDriveModel& v : c.virtualDrives)
            if (v.target == 0) v.osDisks = 2;
    });
    EXPECT_EQ(ldName(0).name, "Disk 0");
    const Named other = ldName(1);
    EXPECT_EQ(other.status, 0u);
    EXPECT_EQ(other.name, "Disk 2");
}

TEST_F(WinExpLdTest, AFailedFirmwareCommandIsTheResultAndTheNameIsNull) {
    for (uint32_t opcode : {kDcmdLdGetList, kDcmdLdGetInfo}) {
        SCOPED_TRACE(opcode);
        startPreset("default");
        failWith(opcode, 0x0C, sim::Fault::kAlways);
        const Named n = ldName(0);
        EXPECT_EQ(n.status, 0x0Cu);
        EXPECT_EQ(n.name, "NULL");
    }
}

// A list that claims more drives than the table holds is read no further
// than the table: duplicates of drive 0 then never all find a disk, so every
// disk number is tried, but the names stay right.
TEST_F(WinExpLdTest, AnOvercountedDriveListIsClampedToTheTable) {
    startPreset("default");
    sim::Fault f;
    f.kind = sim::FaultKind::Overcount;
    f.opcode = kDcmdLdGetList;
    f.value = 100000;
    f.remaining = sim::Fault::kAlways;
    state().addFault(f);
    EXPECT_EQ(ldName(1).name, "Disk 1");
    EXPECT_EQ(sent(kDcmdLdGetInfo), 64u);
}

}  // namespace
