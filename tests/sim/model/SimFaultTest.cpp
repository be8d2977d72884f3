// Faults that narrow what they break (mailbox, target, nth call), the
// count-word overwrite, fault ids at the end of their range and the fault
// record in the state file.
#include "sim/model/SimFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "platform/VxDevice.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"

namespace {

using sim::Fault;
using sim::HostState;
using sim::SimHost;

// A fault written as `vxsim fault add` options.
Fault makeFault(const char* kind, const std::vector<std::string>& options) {
    Fault f;
    EXPECT_TRUE(sim::faultKindFromName(kind, f.kind)) << kind;
    // Gathers one bit for each option seen, because whether the options fit the kind and each
    // other can be judged only once all are read. The checks are EXPECT and not ASSERT since a
    // function that returns a value cannot use the latter.
    uint32_t given = 0;
    std::string error;
    for (const std::string& o : options) {
        // Splits at the first equals sign: "target=pd:5" gives the name "target" and the value
        // "pd:5".
        const size_t eq = o.find('=');
        sim::FaultOption option{};
        EXPECT_TRUE(sim::parseFaultOption(o.substr(0, eq), o.substr(eq + 1), f, option, error)) << error;
        given |= option;
    }
    EXPECT_TRUE(sim::checkFaultOptions(f, given, error)) << error;
    return f;
}

// Talks to the simulated host through the Windows device calls, with request buffers built by
// hand, so the tests see the frame status and the raw reply bytes.
class SimFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostState state;
        state.controllers.push_back(sim::SimPresets::makeController(0, 3, 0, 0));
        // The host must be installed before its controller's device path can be opened below.
        SimHost::instance().install(state);
        device_ =
            CreateFileA(state.controllers[0].devicePath.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(device_, INVALID_HANDLE_VALUE);
    }

    // Sends a controller command reading `length` bytes; returns the frame
    // status, and the data area in `data`.
    uint8_t send(uint32_t opcode, uint32_t mbox0, uint32_t mbox1 = 0, uint32_t length = 8,
                 std::vector<uint8_t>* data = nullptr) {
        // The buffer is the 28-byte miniport header, a frame area of 160 bytes and then the data,
        // which therefore starts at 188. The length word at 24 counts all that follows the header.
        std::vector<uint8_t> r(188 + length, 0);
        putLe32(&r[0], 28);
        std::memcpy(&r[4], "KORTRONX", 8);
        putLe32(&r[24], 160 + length);
        uint8_t* f = &r[28];
        f[0] = 5;
        f[16] = 0x16;
        // The data length stands in the frame twice, here and at 48. Both follow the parameter, so
        // they agree for short and empty transfers too.
        putLe32(f + 20, length);
        putLe32(f + 24, opcode);
        putLe32(f + 28, mbox0);
        putLe32(f + 32, mbox1);
        putLe32(f + 48, length);
        DWORD returned = 0;
        const DWORD size = static_cast<DWORD>(r.size());
        // One buffer goes in and comes back, so the reply overwrites the request. The call itself
        // succeeds even when the firmware refuses the command; the refusal shows only in the frame
        // status.
        EXPECT_TRUE(DeviceIoControl(device_, IOCTL_SCSI_MINIPORT, r.data(), size, r.data(), size, &returned,
                                    nullptr));
        if (data != nullptr) data->assign(r.begin() + 188, r.end());
        // Byte 30 is byte 2 of the frame, its status.
        return r[30];
    }

    // The installed state that the device answers from, so a fault added through it applies to the
    // next send.
    HostState& state() { return SimHost::instance().installedState(); }

    HANDLE device_ = INVALID_HANDLE_VALUE;
};

// Each row: a status fault (0x0c) and a series of calls, with whether each one fails.
TEST_F(SimFaultTest, StatusFaultsMatchByMailboxTargetAndNthCall) {
    struct Call {
        uint32_t opcode;
        uint32_t mbox0;
        uint32_t mbox1;
        bool fails;
    };
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<Call> calls;
    };
    // In the drive row, 0x00020005 and 0x00010005 match pd:5 by their low 16 bits whatever the
    // sequence above them, while 0x00050002 has its 5 in the wrong half and passes. A virtual
    // drive is matched by the lowest byte alone: 0x00070002 is vd:2.
    const uint32_t pd = kDcmdPdGetInfo, ld = kDcmdLdGetInfo;
    const std::string pdOpcode = "opcode=" + std::to_string(pd), ldOpcode = "opcode=" + std::to_string(ld);
    const Case cases[] = {
        {"mailbox word 0",
         {pdOpcode, "mbox0=0x00050003", "count=always"},
         {{pd, 0x00050003, 0, true}, {pd, 0x00050004, 0, false}, {ld, 0x00050003, 0, false}}},
        {"mailbox word 1 only", {pdOpcode, "mbox1=7", "count=always"}, {{pd, 1, 7, true}, {pd, 1, 8, false}}},
        {"drive device id in bytes 0-1, the sequence number aside",
         {pdOpcode, "target=pd:5", "count=always"},
         {{pd, 0x00020005, 0, true}, {pd, 0x00050002, 0, false}, {pd, 0x00010005, 0, true}}},
        {"virtual-drive target id in byte 0",
         {ldOpcode, "target=vd:2", "count=always"},
         {{ld, 0x00070002, 0, true}, {ld, 0x00020003, 0, false}}},
        {"third call, twice",
         {pdOpcode, "nth=3", "count=2"},
         {{pd, 0, 0, false}, {pd, 0, 0, false}, {pd, 0, 0, true}, {pd, 0, 0, true}, {pd, 0, 0, false}}},
        {"only matching calls are counted",
         {pdOpcode, "target=pd:1", "nth=2"},
         {{pd, 1, 0, false}, {pd, 2, 0, false}, {ld, 1, 0, false}, {pd, 1, 0, true}, {pd, 1, 0, false}}},
    };
    // The order of calls matters, as a fault counts them. With nth=3 and count=2, calls 1 and 2
    // pass, 3 and 4 fail and 5 passes again. In the last row pd 2 and the ld call are not counted,
    // so the fourth call is the second match and fails; the default count of 1 is then used up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults with count=always never run out and would spill over into the next row.
        state().faults.clear();
        std::vector<std::string> options = c.options;
        options.push_back("status=0x0c");
        state().addFault(makeFault("status", options));
        for (size_t i = 0; i < c.calls.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i + 1));
            const Call& call = c.calls[i];
            const uint8_t status = send(call.opcode, call.mbox0, call.mbox1);
            // A call that passes need not succeed, it only must not carry the fault's status.
            if (call.fails) EXPECT_EQ(status, 0x0C);
            else EXPECT_NE(status, 0x0C);
        }
    }
}

// A list reply: its entry count at offset 4 (the entries left zero), cut to the frame's length.
uint8_t twoEntryList(sim::FwRequest& r) {
    std::vector<uint8_t> reply(64, 0);
    putLe32(&reply[4], 2);
    // The copy stops at the shorter of the two lengths: a 6-byte request gets four zero bytes and
    // the low half of the count, 2 and 0.
    std::memcpy(r.data, reply.data(), std::min<size_t>(r.length, reply.size()));
    return sim::kFwOk;
}

TEST_F(SimFaultTest, OvercountRewritesTheCountWordOfASuccessfulReply) {
    // A fixed reply replaces the built-in list, so the true count is known to be 2 whatever drives
    // the controller has.
    sim::SimHost::instance().firmwareOverrides().set(kDcmdPdGetList, twoEntryList);
    // The fault has two uses. The first reply is rewritten to 200, the second spends the other use
    // without a change because the word at 4 needs 8 bytes, and the third shows the true 2 again.
    state().addFault(makeFault("overcount", {"opcode=0x02010000", "offset=4", "value=200", "count=2"}));
    std::vector<uint8_t> reply;
    ASSERT_EQ(send(kDcmdPdGetList, 0, 0, 64, &reply), sim::kFwOk);
    EXPECT_EQ(getLe32(&reply[4]), 200u);
    // A reply too short for the word is left alone (the fault is used up all the same).
    ASSERT_EQ(send(kDcmdPdGetList, 0, 0, 6, &reply), sim::kFwOk);
    EXPECT_EQ(reply, std::vector<uint8_t>({0, 0, 0, 0, 2, 0}));
    ASSERT_EQ(send(kDcmdPdGetList, 0, 0, 64, &reply), sim::kFwOk);
    EXPECT_EQ(getLe32(&reply[4]), 2u);
    EXPECT_TRUE(state().faults.empty());

    // A failed reply keeps its fault for the next one.
    state().addFault(makeFault("overcount", {"opcode=0x02010000", "value=9"}));
    // The replaced handler answers only kFwOk, so the refusal of this empty transfer is not its
    // doing. The fault, which has a single use, must still be there for the next call, where it
    // rewrites offset 0, the default.
    ASSERT_EQ(send(kDcmdPdGetList, 0, 0, 0, &reply), sim::kFwInvalidArgs);
    ASSERT_EQ(send(kDcmdPdGetList, 0, 0, 8, &reply), sim::kFwOk);
    EXPECT_EQ(getLe32(&reply[0]), 9u);
}

TEST(SimFaultIds, RunToTheLargestAndStartAgainAtOneSkippingThoseInUse) {
    HostState s;
    Fault f;
    f.kind = sim::FaultKind::SignatureUnchanged;
    s.nextFaultId = 1;
    EXPECT_EQ(s.addFault(f), 1u);
    // The counter is put at its end: the largest id is given out once, then counting goes on at 1
    // and not at 0.
    s.nextFaultId = UINT32_MAX;
    EXPECT_EQ(s.addFault(f), UINT32_MAX);
    EXPECT_EQ(s.addFault(f), 2u);  // 1 is in use

    std::string error;
    HostState back;
    ASSERT_TRUE(sim::SimStateFile::parse(sim::SimStateFile::format(s), back, error)) << error;
    // In the state read back 1, 2 and the largest id are taken, which leaves 3.
    EXPECT_EQ(back.addFault(f), 3u);
    // A file that ends on the largest id, with no next-fault record, reads too.
    ASSERT_TRUE(
        sim::SimStateFile::parse("vxsim-state 3\nfault 4294967295 kind=signature count=1 "
                                 "controller=any error=0 opcode=0 status=0\nend 2\n",
                                 back, error))
        << error;
    // Only the largest id is in use now. That 1 is free again shows that parsing replaced the
    // faults the state held before.
    EXPECT_EQ(back.addFault(f), 1u);
    EXPECT_TRUE(sim::SimStateFile::parse(sim::SimStateFile::format(back), back, error)) << error;
}

TEST(SimFaultRecord, NewOptionsRoundTripAndUnknownKeysAreRefused) {
    HostState s;
    Fault status = makeFault("status", {"opcode=0x02020000", "status=0x0c", "mbox1=0x10", "target=pd:7",
                                        "nth=3", "count=always", "controller=0"});
    // This is progress made by a running fault and not an option, so it is set by hand to see that
    // a saved state keeps it.
    status.passed = 1;
    s.addFault(status);
    s.addFault(makeFault("overcount", {"opcode=0x03010100", "offset=4", "value=4096", "mbox0=1"}));
    const std::string text = sim::SimStateFile::format(s);
    // The record writes its keys in a fixed order, not in the order the options were given, and
    // mailbox words in hex.
    EXPECT_NE(text.find(" mbox1=0x10 target=pd:7 nth=3 passed=1\n"), std::string::npos) << text;
    HostState back;
    std::string error;
    ASSERT_TRUE(sim::SimStateFile::parse(text, back, error)) << error;
    // Writing the parsed state again must give the same text, so a key that is written but lost in
    // reading shows up here.
    EXPECT_EQ(sim::SimStateFile::format(back), text);
    // The text fills in what was not given: any controller and a count of 1. The mailbox word
    // given as 1 is shown as 0x1.
    EXPECT_EQ(sim::describeFault(back.faults[1]),
              "overcount opcode=0x03010100 mbox0=0x1 offset=4 value=4096 controller=any count=1");

    const std::string record =
        "vxsim-state 3\nfault 1 kind=status count=1 controller=any error=0 opcode=1 status=1";
    // An unknown key, an unknown sort of target, an nth of 0 where calls are counted from 1, and a
    // negative number of calls.
    for (const char* bad : {" colour=red", " target=xd:1", " nth=0", " passed=-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sim::SimStateFile::parse(record + bad + "\nend 2\n", back, error));
        EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
    }
}

}  // namespace
