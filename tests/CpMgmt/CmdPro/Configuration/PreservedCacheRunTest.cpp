// The preserved-cache list and discard as runs of the tool: what each run
// shows, and what the discard leaves on the controller for the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "ctrl/CbxOpcodes.h"

namespace {

const std::string kPinnedHeader = "Adapter #0\n\n";
const std::string kForceAdvice =
    "\n One or more virtual drives are Offline. In order to discard preserved cache use -force option. This "
    "will discard the preserved cache & delete the offline virtual drives.\n";

class PreservedCacheRun : public vxtest::CommandRun {
protected:
    // `default` with its second virtual drive renamed db01, given target id
    // 2 and left offline with preserved cache; the controller also keeps
    // the cache of target 5, a drive that is gone.
    sim::HostState pinned() {
        sim::HostState s = preset("default");
        sim::ControllerModel& c = s.controllers.at(0);
        sim::VirtualDriveModel& v = c.virtualDrives.at(1);
        v.target = 2;
        v.name = "db01";
        v.state = static_cast<uint8_t>(sim::VdState::Offline);
        v.preservedCache = true;
        c.preservedCacheMissing = {5};
        return s;
    }
    // What a run prints after the tokenizer's line, up to the exit line
    // (and the firmware's error description before it, for a failure).
    void expectRun(const std::vector<std::string>& args, const std::string& out, int code) {
        auto r = tool(args);
        const size_t at = r.out.find(vxtest::kClearLine);
        ASSERT_NE(at, std::string::npos) << r.out;
        const std::string shown = r.out.substr(at + vxtest::kClearLine.size());
        if (code == 0) EXPECT_EQ(shown, out + vxtest::exitLine(code));
        else EXPECT_EQ(shown.substr(0, out.size()), out);
        EXPECT_EQ(r.status, code);
    }
    const sim::VirtualDriveModel* vd(const sim::ControllerModel& c, uint32_t target) {
        for (const sim::VirtualDriveModel& v : c.virtualDrives)
            if (v.target == target) return &v;
        return nullptr;
    }
};

TEST_F(PreservedCacheRun, NothingPreserved) {
    save(preset("default"));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-GetPreservedCacheList", "-aALL"},
                                                 {"-DiscardPreservedCache", "-LALL", "-force", "-a0"}}) {
        SCOPED_TRACE(args[0]);
        expectRun(args, "Adapter 0: No Virtual Drive has Preserved Cache Data.\n", 0);
    }
}

TEST_F(PreservedCacheRun, ListShowsPlaceNameSizeAndMissingDrives) {
    sim::HostState s = pinned();
    const uint64_t mb = s.controllers.at(0).virtualDrives.at(1).blocks >> 11;
    save(s);
    expectRun({"-GetPreservedCacheList", "-a0"},
              kPinnedHeader + "Virtual Drive:01(Target ID 02): db01, Size:" + std::to_string(mb) +
                  "MB, Offline .\nVirtual Drive(Target ID 05): Missing.\n",
              0);
}

TEST_F(PreservedCacheRun, OfflineDriveNeedsForce) {
    save(pinned());
    expectRun({"-DiscardPreservedCache", "-LALL", "-a0"}, kPinnedHeader + kForceAdvice, 0);
    sim::ControllerModel c = load().controllers.at(0);
    ASSERT_NE(vd(c, 2), nullptr);
    EXPECT_TRUE(vd(c, 2)->preservedCache);
    EXPECT_EQ(c.preservedCacheMissing, std::vector<uint32_t>{5});

    // An explicit list: a drive without preserved cache is named, the others
    // are discarded and the offline one deleted.
    expectRun({"-DiscardPreservedCache", "-L0,2,5", "-force", "-a0"},
              kPinnedHeader + "Virtual Drive(Target ID 00): Doesn't have Preserved Cache Data.\n" +
                  "Virtual Drive(Target ID 02): Preserved Cache Data Cleared.\n" +
                  "Virtual Drive(Target ID 05): Preserved Cache Data Cleared.\n",
              0);
    c = load().controllers.at(0);
    EXPECT_EQ(vd(c, 2), nullptr);
    EXPECT_NE(vd(c, 0), nullptr);
    EXPECT_TRUE(c.preservedCacheMissing.empty());
    expectRun({"-GetPreservedCacheList", "-a0"}, "Adapter 0: No Virtual Drive has Preserved Cache Data.\n",
              0);
}

// A drive blocked because its SSD cache volume went offline gets its access
// back and keeps its cache; one firmware command lifts the block of every
// drive when all are chosen.
TEST_F(PreservedCacheRun, BlockedDriveIsUnblockedAndKeepsItsCache) {
    struct Case {
        std::string selection;
        std::string lifted;
    };
    const Case cases[] = {
        {"-L2", "Set Remove Blocked access  on Adapter 0, VD 2 (target id: 2) success\n"},
        {"-LALL", "Adapter 0: Remove Blocked access is Success\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.selection);
        sim::HostState s = pinned();
        sim::VirtualDriveModel& v = s.controllers.at(0).virtualDrives.at(1);
        v.state = static_cast<uint8_t>(sim::VdState::Optimal);
        v.cacheBlocked = true;
        s.controllers.at(0).preservedCacheMissing.clear();
        save(s);
        expectRun({"-DiscardPreservedCache", k.selection, "-a0"}, kPinnedHeader + k.lifted, 0);
        const sim::ControllerModel c = load().controllers.at(0);
        ASSERT_NE(vd(c, 2), nullptr);
        EXPECT_FALSE(vd(c, 2)->cacheBlocked);
        EXPECT_TRUE(vd(c, 2)->preservedCache);
    }
}

TEST_F(PreservedCacheRun, FailedDiscardEndsWithItsStatus) {
    sim::HostState s = pinned();
    s.controllers.at(0).virtualDrives.at(1).preservedCache = false;
    failWith(s, kDcmdLdDiscardPreservedCache, 0x0C);
    save(s);
    expectRun({"-DiscardPreservedCache", "-L5", "-a0"},
              kPinnedHeader + "Virtual Drive(Target ID 05): Preserved Cache Data Not Cleared.\n", 0x0C);
    EXPECT_EQ(load().controllers.at(0).preservedCacheMissing, std::vector<uint32_t>{5});
}

}  // namespace
