// A list whose count claims more records than its reply holds is a failed
// read of that list, for every command that reads one itself: the run ends
// as a refused read does, with a short output, instead of walking records
// the firmware never sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "ctrl/CbxOpcodes.h"

namespace {

using vxtest::exitLine;

class CountsFitTheirReply : public vxtest::CommandRun {};

TEST_F(CountsFitTheirReply, AnOvercountedListIsAFailedRead) {
    struct Case {
        std::vector<std::string> args;
        uint32_t opcode;
        uint32_t offset;  // of the count word
        uint32_t value;
        uint32_t nth;  // 2: the probe is right, the whole list is not
    } const cases[] = {
        // Drive list: a count of no list at all, one beyond the list's size,
        // and a whole list that claims more than it was read into.
        {{"-ShowSummary", "-a0"}, kDcmdPdGetList, 4, 0xFFFFFFFF, 0},
        {{"-ShowSummary", "-a0"}, kDcmdPdGetList, 4, 0xFFFF, 0},
        {{"-ShowSummary", "-a0"}, kDcmdPdGetList, 4, 30, 2},
        {{"-AdpAlILog", "-a0"}, kDcmdPdGetList, 4, 0xFFFFFFFF, 0},
        {{"-AdpAlILog", "-a0"}, kDcmdPdGetList, 4, 0xFFFF, 0},
        {{"-PDOffline", "-PhysDrv[252:0]", "-a0"}, kDcmdPdGetList, 4, 0xFFFF, 0},
        // Fixed lists: more entries than their 64 and 32 places.
        {{"-ShowSummary", "-a0"}, kDcmdLdGetList, 0, 65, 0},
        {{"-AdpAlILog", "-a0"}, kDcmdLdGetList, 0, 0xFFFFFFFF, 0},
        {{"-ShowSummary", "-a0"}, kDcmdEnclGetList, 0, 33, 0},
        {{"-EncInfo", "-a0"}, kDcmdEnclGetList, 0, 0xFFFFFFFF, 0},
        // A configuration header claiming 65535 arrays (and a zero array
        // record size beside it).
        {{"-PdGetMissing", "-a0"}, kDcmdCfgRead, 4, 0xFFFF, 0},
        {{"-LDInfo", "-Lall", "-a0"}, kDcmdCfgRead, 4, 0xFFFF, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.front() + " " + std::to_string(k.opcode) + " " + std::to_string(k.value));
        sim::HostState s = preset("default");
        sim::Fault f;
        f.kind = sim::FaultKind::Overcount;
        f.controller = 0;
        f.opcode = k.opcode;
        f.offset = k.offset;
        f.value = k.value;
        f.remaining = sim::Fault::kAlways;
        f.nth = k.nth;
        s.addFault(f);
        save(s);
        const auto r = tool(k.args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_LT(std::count(r.out.begin(), r.out.end(), '\n'), 200) << r.out;
        const std::string exit = exitLine(1);
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), exit.size())), exit) << r.out;
    }
}

}  // namespace
