#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/CommandGrammar.h"
#include "cli/GrammarCompiler.h"
#include "cli/GrammarRules.h"
#include "tests/cli/ScannerTestSupport.h"

namespace {

struct LineCase {
    const char* line;
    int result;           // CommandGrammar::check
    const char* refused;  // the token the message names; "" when accepted
};

constexpr int OK = CommandGrammar::kAccepted;
constexpr int BAD = CommandGrammar::kSyntaxError;
constexpr int NOCMD = CommandGrammar::kNotACommand;

const LineCase kLines[] = {
    // Adapter options and the end of the line.
    {"-AdpAllInfo -aALL ", OK, ""},
    {"-AdpAllInfo ", BAD, "-AdpAllInfo"},
    {"-AdpAllInfo -a0 -a1 ", BAD, "-a"},
    {"-AdpAllInfo -a0 1 2 ", OK, ""},
    {"-CfgLdAdd -r1 [32:1,32:2] -a0 1 ", BAD, "1"},
    {"-CfgLdAdd -r1 [32:1,32:2] -a0 ", OK, ""},
    // Error rules for the first word.
    {"-Silent -AdpAllInfo -aALL ", NOCMD, "-Silent"},
    {"-Foo -aALL ", NOCMD, "-Foo"},
    {"-AdpAlarmEnbl -a0 ", NOCMD, "-AdpAlarmEnbl"},
    {"-FileCfgDsply -a0 ", NOCMD, "-FileCfgDsply"},
    {"", NOCMD, ""},
    // Global options: once each, in their order, after the command.
    {"-AdpAllInfo -aALL -Page 20 -Silent ", BAD, "-Silent"},
    {"-AdpAllInfo -aALL -Silent -Page 20 ", OK, ""},
    {"-AdpAllInfo -aALL -Silent -AppLogFile a.log -SetDbgLevel 3 -LogFile b.log -NoLog -NewFile -Page ", OK,
     ""},
    {"-AdpAllInfo -aALL -LogFile a.log -AppLogFile b.log ", BAD, "-AppLogFile"},
    {"-AdpAllInfo -aALL -AppLogFile a.log -LogFile b.log ", OK, ""},
    {"-PdList -aALL -Append -NewFile ", BAD, "-NewFile"},
    {"-AdpAllInfo -aALL -SetDbgLevel ", BAD, "-SetDbgLevel"},
    {"-AdpAllInfo -aALL -Page -a0 ", BAD, "-a"},
    // Each-at-most-once groups.
    {"-AdpEventLog -GetEvents -fatal -info -f x -a0 ", OK, ""},
    {"-AdpEventLog -GetEvents -a0 ", OK, ""},
    {"-AdpEventLog -GetEvents -info -info -a0 ", BAD, "-info"},
    {"-AdpFwFlash -f fw.rom -NoVerChk -NoSigChk -a0 ", OK, ""},
    {"-AdpFwFlash -f fw.rom -NoSigChk -ResetNow -a0 ", BAD, "-ResetNow"},
    {"-CfgLdAdd -r1 [32:1,32:2] -WT -WB -a0 ", BAD, "-WB"},
    {"-CfgLdAdd -r5 [252:0,252:1,252:2] WB RA Direct -sz100GB -sz 1.5 TB -strpsz64 -Hsp[252:3] -a0 ", OK, ""},
    // Spans need two arrays at least.
    {"-CfgSpanAdd -r10 -Array0[32:1,32:2] -a0 ", BAD, "-a"},
    {"-CfgSpanAdd -r10 -Array0[32:1,32:2] -Array1[32:3,32:4] -a0 ", OK, ""},
    {"-CfgSpanAdd -r10 -Array0[32:1,32:2] -Array1[32:3,32:4] -Force -Cache -a0 ", OK, ""},
    {"-CfgSpanAdd -r10 -Array0[32:1,32:2] -Array1[32:3,32:4] -EnblPI -Cache -a0 ", BAD, "-Cache"},
    // Alarm words only as options.
    {"-AdpSetProp -AlarmEnbl -a0 ", OK, ""},
    {"-AdpSetProp AlarmDsply -a0 ", BAD, "AlarmDsply"},
    {"-AdpGetProp AlarmDsply -a0 ", OK, ""},
    {"-AdpSetProp -DefaultSnapshotSpace 20% -a0 ", OK, ""},
    {"-AdpSetProp -PerfMode 1 -MaxFlushLines 8 -NumIOsToOrder 4 -a0 ", OK, ""},
    // PAGE is always the global option.
    {"-ShowVPD -Page 1 -Encl 2 -a0 ", BAD, "-Page"},
    // Commands without a parser still pass the check.
    {"-AdpGetVpd -a0 ", OK, ""},
    {"-SetDelay 5 -a0 ", OK, ""},
    // Drive lists.
    {"-PDInfo -PhysDrv [32:1] -a0 ", OK, ""},
    {"-PDInfo -PhysDrv [1,2] -a0 ", BAD, "[1,2"},
    {"-PdFwDownload -EncDevId[1,2] -f fw.bin -a0 ", OK, ""},
    {"-PDHSP -Set -Dedicated -Array0 1 -EnclAffinity -PhysDrv[32:1] -a0 ", OK, ""},
    {"-PDHSP -Set -EnclAffinity -Dedicated -Array0 -PhysDrv[32:1] -a0 ", BAD, "-Dedicated"},
    {"-PdReplaceMissing -PhysDrv[32:1] -Array0 -Row1 -a0 1 ", BAD, "1"},
    // Help, versions and the counting commands.
    {"-h ", OK, ""},
    {"-h -aALL ", OK, ""},
    {"-h AdpAllInfo -a0 ", OK, ""},
    {"-v ", OK, ""},
    {"-AdpCount ", OK, ""},
    {"-AdpCount -a0 ", BAD, "-a"},
    {"-LdGetNum -aALL ", OK, ""},
    // Virtual drives.
    {"-LDSetProp -Name my-vd -L0 -a0 ", OK, ""},
    {"-LDSetProp -WB -Immediate -Lall -aAll ", OK, ""},
    {"ldsetprop cachedbadbbu -L0 -a0 ", OK, ""},
    {"-LDSetProp -L0 -WB -a0 ", BAD, "-L"},
    {"-LDSetProp -WB -Name Data1 -L0 -a0 ", BAD, "-Name"},
    {"-LDSetProp -DsblPI 3 -L0 -a0 ", BAD, "3"},
    {"-LDSetProp -Immediate -WB -L0 -a0 ", BAD, "-Immediate"},
    {"-LDSetProp -WB -Force -L0 -a0 ", BAD, "-Force"},
    {"-LDGetProp -Cache -Immediate -L0 -a0 ", BAD, "-Immediate"},
    {"-LDInit -Start -Full -L0 1 -a0 ", OK, ""},
    {"-LDInit -Start -Force -L0 -a0 ", BAD, "-Force"},
    {"-LDRecon -Start -r5 -Add -PhysDrv[32:4] -L0 -a0 ", OK, ""},
    {"-LDRecon -ShowProg -Lall -a0 ", BAD, "-Lall"},
    {"-Snapshot -TakeSnapshot -SnapshotName snap1 -L0 1 -a0 ", OK, ""},
    {"-Snapshot -Rollback -SnapshotTime 1 2 3 4 -Force -L0 -a0 ", OK, ""},
    // Security: the refused value after a key option is never shown.
    {"-CreateSecurityKey -SecurityKey Secret1 ", BAD, "********"},
    {"-CreateSecurityKey -SecurityKey Secret1 -a0 ", OK, ""},
    {"-ChangeSecurityKey -OldSecurityKey o1 -SecurityKey n1 -Passphrase p1 -KeyId k -a0 ", OK, ""},
    {"-ChangeSecurityKey -Passphrase p1 -SecurityKey n1 -a0 ", BAD, "-SecurityKey"},
    {"-CfgForeign -Import 1 -SecurityKey s -a0 ", OK, ""},
    {"-VerifySecurityKey -Passphrase pw ", BAD, "********"},
    {"-AdpCount \"a -SecurityKey Secret1 b\" ", BAD, "a -SecurityKey ******** ********"},
    // Misc command families.
    {"-AdpBbuCmd -GetGGEEPData -Offset 0x10 -NumBytes 8 -a0 ", OK, ""},
    {"-AdpBbuCmd -aALL ", OK, ""},
    {"-AdpCcSched -ModeConc -ExcludeLd -L0 1 -SetStartTime 20100101 10 -a0 ", OK, ""},
    {"-AdpPR -SetDelay 168 -a0 ", OK, ""},
    {"-AdpBootDrive -Set -L0 -a0 ", OK, ""},
    {"-AdpBootDrive -Set -a0 ", BAD, "-a"},
    {"-AdpSettings -Write -f s.txt -a0 ", OK, ""},
    {"-AdpSettings -Write -f s.txt -aALL ", BAD, "-aALL"},
    {"-PerfMon -GetResults -Format CSV -f p.csv -a0 ", OK, ""},
    {"-AdpAEC -Filter 1 -Group 2 -a0 ", OK, ""},
    {"-DpmStat -Dsply -Lct -PhysDrv[32:1] -a0 ", OK, ""},
    {"-SecureErase -Start -Normal -ErasePattern A -ErasePattern B -DeleteVD -L0 -a0 ", OK, ""},
    {"-oy -ZephCardInfo -IAll ", OK, ""},
    {"-oy -ZephCardInfo -IAll -a0 ", BAD, "-a"},
    {"-AdpDowngrade -a0 -NoLog ", OK, ""},
    {"-PciSetLinkSpeed 3 -a0 ", OK, ""},
    {"-AdpHwDevice -Read -DeviceType 1 -Bus 0 -SlaveAddr 80 -Start 0 -sz 16 -f d.bin -a0 ", OK, ""},
};

template <class T>
void writeArray(std::ostream& out, const char* type, const char* name, const std::vector<T>& values) {
    out << "const " << type << " " << name << "[] = {";
    for (size_t i = 0; i < values.size(); ++i) out << (i % 16 == 0 ? "\n    " : " ") << values[i] << ",";
    out << "\n};\n";
}

// The source of CommandGrammarTable.cpp for a compiled table.
std::string tableSource(const CompiledGrammarTable& t) {
    std::ostringstream out;
    out << "// Written by tests/cli/CommandGrammarTest.cpp from the rule text in\n"
           "// GrammarRules.cpp; do not edit. To rewrite it after changing the rules:\n"
           "//   VX_UPDATE_GRAMMAR_TABLE=1 build/release/tests/vexaro_tests "
           "--gtest_filter='CommandGrammar.StaticTable*'\n"
           "// clang-format off\n"
           "#include \"cli/GrammarRules.h\"\n\nnamespace {\n";
    writeArray(out, "uint32_t", "kFirstEdge", t.firstEdge);
    writeArray(out, "uint16_t", "kEdgeCode", t.edgeCode);
    writeArray(out, "uint32_t", "kEdgeTarget", t.edgeTarget);
    out << "}  // namespace\n\nconst GrammarTable commandGrammarTable = {kFirstEdge, kEdgeCode, kEdgeTarget, "
        << t.firstEdge.size() - 1 << "};\n";
    return out.str();
}

// The tool runs over a table compiled ahead of time; it must be the rule text
// compiled now, or the two have drifted apart.
TEST(CommandGrammar, StaticTableIsTheCompiledRuleText) {
    const CompiledGrammarTable fresh = compileGrammar(commandGrammarText);
    ASSERT_EQ(fresh.error, "");
    if (std::getenv("VX_UPDATE_GRAMMAR_TABLE")) {
        std::ofstream(VX_SOURCE_DIR "/cli/CommandGrammarTable.cpp") << tableSource(fresh);
        GTEST_SKIP() << "cli/CommandGrammarTable.cpp rewritten; build again";
    }
    const GrammarTable& t = commandGrammarTable;
    const char* hint = "cli/CommandGrammarTable.cpp is stale: run this test with VX_UPDATE_GRAMMAR_TABLE=1";
    ASSERT_EQ(std::vector<uint32_t>(t.firstEdge, t.firstEdge + t.stateCount + 1), fresh.firstEdge) << hint;
    const size_t edges = fresh.edgeCode.size();
    EXPECT_EQ(std::vector<uint16_t>(t.edgeCode, t.edgeCode + edges), fresh.edgeCode) << hint;
    EXPECT_EQ(std::vector<uint32_t>(t.edgeTarget, t.edgeTarget + edges), fresh.edgeTarget) << hint;
}

TEST(CommandGrammar, CompilesCleanly) {
    EXPECT_EQ(CommandGrammar::instance().error(), "");
    for (uint16_t code : {5, 6, 342, 125, 139, 137})
        EXPECT_TRUE(CommandGrammar::instance().startsCommand(code)) << code;
    for (uint16_t code : {296, 54, 533, 525, 0})
        EXPECT_FALSE(CommandGrammar::instance().startsCommand(code)) << code;
}

TEST(CommandGrammar, AcceptsAndRefusesLines) {
    for (const auto& c : kLines) {
        RecordingScanner s(c.line);
        EXPECT_EQ(CommandGrammar::instance().check(s), c.result) << c.line;
        if (*c.refused || c.result != OK) {
            ASSERT_EQ(s.errors.size(), 1u) << c.line;
            EXPECT_EQ(s.errors[0], c.refused) << c.line;
        } else {
            EXPECT_TRUE(s.errors.empty()) << c.line << " refused at " << s.errors[0];
        }
    }
}

TEST(CommandGrammar, EmptyRuleScansOnUnknownRuleStops) {
    RecordingScanner empty("-Silent -AdpAllInfo , -aALL ");
    CommandGrammar::instance().check(empty);
    // After an option as first word no command word matches any more.
    EXPECT_EQ(empty.tokens.size(), 2u);
    EXPECT_EQ(empty.echoed, ", ");

    RecordingScanner unknown("-Foo , -aALL ");
    CommandGrammar::instance().check(unknown);
    EXPECT_TRUE(unknown.tokens.empty());
    EXPECT_EQ(unknown.echoed, "");
}

TEST(CommandGrammar, FullTokenListRefusesTheLine) {
    RecordingScanner s("-AdpAllInfo -a0 1 2 3 ", 4);
    EXPECT_EQ(CommandGrammar::instance().check(s), CommandGrammar::kSyntaxError);
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0], "2");
}

TEST(CommandGrammar, BadGrammarTextIsReportedAndAcceptsNothing) {
    const char* texts[] = {
        "def clPropOption = ; cmd x = NOSUCHTOKEN ;",
        "def clPropOption = ; cmd x = ADPALLINFO x ;",
        "def clPropOption = ; cmd x = ( ADPALLINFO ;",
        "cmd x = ADPALLINFO ;",
    };
    for (const char* t : texts) {
        CommandGrammar g(t);
        EXPECT_NE(g.error(), "") << t;
        RecordingScanner s("-AdpAllInfo ");
        EXPECT_NE(g.check(s), CommandGrammar::kAccepted) << t;
    }
    CommandGrammar small("def clPropOption = [ SILENT ] ; cmd a = ADPALLINFO { WT , WB } ;");
    EXPECT_EQ(small.error(), "");
    RecordingScanner s("-AdpAllInfo WB WT -Silent ");
    EXPECT_EQ(small.check(s), CommandGrammar::kAccepted);
}

}  // namespace
