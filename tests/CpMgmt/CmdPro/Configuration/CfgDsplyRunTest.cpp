// The configuration display and the virtual-drive information as real runs
// of the tool: the command lines the grammar admits, the exit codes, and
// every adapter's own header under -aALL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"

namespace {

using vxtest::exitLine;
using vxtest::kClearLine;

class CfgDsplyRun : public vxtest::CommandRun {};

std::string header(int adapter, const char* serial) {
    const std::string rule = std::string(78, '=') + "\n";
    return rule + "Adapter: " + std::to_string(adapter) +
           "\nProduct Name: VX RAID 8i\nMemory: 4096MB\nBBU: Present\nSerial No: " + serial + "\n" + rule;
}

TEST_F(CfgDsplyRun, EveryAdapterHasItsOwnHeaderAndNumbering) {
    save(preset("two-controllers"));  // no configuration; adapter 0 is the second controller
    auto quick = tool({"-CfgQuickstackDsply", "-aALL"});
    EXPECT_EQ(quick.out, kClearLine + header(0, "SV52000001") + header(1, "SV52000000") + exitLine(0));
    EXPECT_EQ(quick.status, 0);

    auto full = tool({"-CfgDsply", "-a1"});
    EXPECT_EQ(full.out, kClearLine + header(1, "SV52000000") + "Number of DISK GROUPS: 0\n\n" + exitLine(0));
    EXPECT_EQ(full.status, 0);
}

TEST_F(CfgDsplyRun, MissingVirtualDriveEndsWithOne) {
    save(preset("default"));
    auto r = tool({"-LDInfo", "-L9", "-a0"});
    EXPECT_EQ(r.out, kClearLine +
                         "\nAdapter 0 -- Virtual Drive Information:\n"
                         "Adapter 0: Virtual Drive 9 Does not Exist.\n" +
                         exitLine(1));
    EXPECT_EQ(r.status, 1);
}

TEST_F(CfgDsplyRun, GrammarAdmitsOnlyTheDocumentedForms) {
    save(preset("default"));
    const std::vector<std::vector<std::string>> refused = {
        {"-LDInfo", "-a0"},                   // no drive selection
        {"-LDInfo", "-L0", "-force", "-a0"},  // -force belongs to the discard
        {"-LDInfo", "-L0", "-Lall", "-a0"},
        {"-LdPdInfo", "-L0", "-a0"},  // every drive is always shown
        {"-CfgDsply", "-L0", "-a0"},
    };
    for (const auto& line : refused) {
        SCOPED_TRACE(line[0] + " " + line[1]);
        auto r = tool(line);
        EXPECT_NE(r.out.find("Invalid input at or near token"), std::string::npos) << r.out;
        EXPECT_NE(r.status, 0);
    }
}

}  // namespace
