// The storage library's host SSD cache and controller answers: scripted
// with vxsim and kept in the state file between runs of the tool, and
// refusing what does not fit the data it was handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ctrl/BzUt2Commands.h"
#include "sim/SimHost.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"
#include "sim/os/SimLibrary.h"
#include "support/TestSupport.h"

namespace {

// Runs vxsim and the tool one after the other with the same state file named in their environment,
// so what one process adds, configures or scripts is there for the next to find. The library test
// needs no processes: it installs a host in the test itself and hands raw packets to the library,
// which lets it pick exact data sizes and controller ids.
class HostCacheRuns : public vxtest::TempDirTest {
protected:
    void SetUp() override { env_["VXSIM_STATE"] = dir_.file("host.state"); }
    // The ASSERT returns from this helper only, so after a failed vxsim command the test is marked
    // failed but still runs its remaining steps.
    void vxsim(const std::vector<std::string>& args) {
        const vxtest::ProcessResult r = vxtest::runSim(args, env_);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::string show(const std::string& kind) { return vxtest::runSim({"show", kind}, env_).out; }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    std::map<std::string, std::string> env_;
};

TEST_F(HostCacheRuns, ChangesOfOneRunAreWhatTheNextFinds) {
    vxsim({"init", "library"});
    vxsim({"add", "hostcache", "name=group0"});
    vxsim({"add", "hostdev", "role=cache", "scsi-id=ssd0", "node=/dev/sdb", "content=0x4", "blocks=2097152"});
    vxtest::ProcessResult r = tool({"-OY", "-AddCdev", "ssd0", "-force"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(show("hostdev").find("configured: on\n  content: 0x0\n"), std::string::npos);
    // The next run sees the cache group the first one configured.
    r = tool({"-OY", "-ConfigInfo"});
    EXPECT_NE(r.out.find(" Name of the Cache Group            : group0\n"), std::string::npos) << r.out;

    // Scripted only now, so that the same -ConfigInfo that listed group0 above meets the error and
    // ends with status 1.
    vxsim({"fault", "add", "library", "opcode=0x0b03", "error=0x800a", "count=once"});
    r = tool({"-OY", "-ConfigInfo"});
    EXPECT_NE(r.out.find("\n Orbisync driver not loaded. \n"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
}

// A packet whose data area is shorter than its answer is refused, and a
// refused change leaves the model as it was.
TEST(HostCacheLibrary, ShortDataAndRefusedChanges) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("library", s));
    s.hostCaches.push_back(sim::newEntity<sim::HostCacheModel>());
    sim::HostDeviceModel d = sim::newEntity<sim::HostDeviceModel>();
    d.scsiId = "ssd0";
    d.configured = true;
    s.hostDevices.push_back(d);
    sim::SimHost::instance().install(s);

    struct Packet {
        uint8_t type = 0;
        uint8_t command = 0;
        uint8_t reserved0[2] = {};
        uint32_t controllerId = 0;
        uint8_t reserved1[20] = {};
        uint32_t dataSize = 0;
        void* data = nullptr;
    };
    // The fields put dataSize at offset 28 and the pointer at 32, which gives 40 with 8-byte
    // pointers; a 32-bit build stops here.
    static_assert(sizeof(Packet) == 40);
    // The size field comes from the vector's length, so a test sets the claimed data area just by
    // sizing the vector.
    auto send = [](uint8_t type, uint8_t command, uint32_t id, std::vector<uint8_t>& data) {
        Packet p;
        p.type = type;
        p.command = command;
        p.controllerId = id;
        p.dataSize = static_cast<uint32_t>(data.size());
        p.data = data.data();
        return sim::SimLibrary::processPacket(&p);
    };
    std::vector<uint8_t> none;
    ASSERT_EQ(send(kBzUt2TypeGeneral, kBzUt2CmdInitialize, 0, none), 0u);
    std::vector<uint8_t> shortList(213015);
    EXPECT_EQ(send(kBzUt2TypeController, kQsxCmdListCacheDevices, 5, shortList), sim::SimLibrary::kBadBuffer);
    std::vector<uint8_t> shortInfo(2047);
    EXPECT_EQ(send(kBzUt2TypeControllerInfo, kBzUt2CmdControllerInfo, 9, shortInfo),
              sim::SimLibrary::kBadBuffer);
    // One byte more than shortInfo passes the size check, so this refusal is about controller id
    // 77.
    std::vector<uint8_t> info(2048);
    EXPECT_EQ(send(kBzUt2TypeControllerInfo, kBzUt2CmdControllerInfo, 77, info),
              sim::SimLibrary::kUnknownController);

    // Adding a configured device again.
    std::vector<uint8_t> entry(832);
    // The id sits at offset 704; the zeros around it end the string.
    std::copy_n("ssd0", 4, entry.begin() + 704);
    // Held by value, so a change made by the packets below would show up in the comparison.
    const sim::HostState before = sim::SimHost::instance().installedState();
    EXPECT_EQ(send(kBzUt2TypeController, kQsxCmdAddCacheDevice, 5, entry), kQsxAlreadyConfigured);
    // The same entry names a configured cache device, yet it is not accepted as a virtual drive.
    EXPECT_EQ(send(kBzUt2TypeController, kQsxCmdRemoveVirtualDrive, 5, entry), kQsxDeviceNotValid);
    EXPECT_EQ(sim::SimHost::instance().installedState().hostDevices, before.hostDevices);
}

}  // namespace
