#include <gtest/gtest.h>

#include "cli/KeywordTable.h"
#include "tests/cli/ScannerTestSupport.h"

namespace {

struct DumpCase {
    const char* line;
    const char* tokens;
    const char* echoed;
};

// Lines end with a blank, as the joined command line does.
const DumpCase kDumpCases[] = {
    // Command words: any case, with or without the minus.
    {"-ADPALLINFO ", "5:ADPALLINFO", ""},
    {"adpallinfo -aALL ", "5:adpallinfo | 533:aALL", ""},
    {"AdpAllInfo AALL ", "5:AdpAllInfo | 533:AALL", ""},
    // Letters stop at the first digit.
    {"-AdpAllInfo -a0 1 ", "5:AdpAllInfo | 532:a | 534=0 | 534=1", ""},
    // A number beyond 32 bits saturates instead of wrapping to adapter 0.
    {"-AdpAllInfo -a4294967296 ", "5:AdpAllInfo | 532:a | 534=4294967295", ""},
    {"-AdpAllInfo -a99999999999999999999 ", "5:AdpAllInfo | 532:a | 534=4294967295", ""},
    {"-AdpAllInfo -a4294967295 ", "5:AdpAllInfo | 532:a | 534=4294967295", ""},
    // Command words elsewhere match nothing, except the two any-state ones.
    {"-AdpAllInfo -AdpCount ", "5:AdpAllInfo | ?-AdpCount", ""},
    {"-AdpAllInfo -FullStrSeekTest -AdpDowngrade ", "5:AdpAllInfo | 125:FullStrSeekTest | 139:AdpDowngrade",
     ""},
    // PAGE always resolves to its first row.
    {"-ShowVPD -Page 1 ", "69:ShowVPD | 524:Page | 534=1", ""},
    // Decimal texts: at most three digits after the point; only the
    // point-first form takes trailing blanks.
    {"-AdpAllInfo 1.2345 ", "5:AdpAllInfo | 536:1.234 | 534=5", ""},
    {"-AdpAllInfo .5 ", "5:AdpAllInfo | 536:.5", ""},
    {"-AdpAllInfo 12.500 -a0 ", "5:AdpAllInfo | 536:12.500 | 532:a | 534=0", " "},
    {"-AdpAllInfo 50% ", "5:AdpAllInfo | 534=50 | 369:%", ""},
    // Bracketed lists.
    {"-PdInfo -PhysDrv [32:1, 32:2] ", "37:PdInfo | 351:PhysDrv | 535:32:1, 32:2", ""},
    {"-PdInfo -PhysDrv[ ?:5 ] ", "37:PdInfo | 351:PhysDrv | 535:?:5", ""},
    {"-PdInfo [:3] [32:1,] ", "37:PdInfo | 535::3 | 535:32:1,", ""},
    {"-PdInfo [1,2 3] ", "37:PdInfo | 589:1,2 3", ""},
    {"-PdInfo [1,,2] ", "37:PdInfo | 534=1 | 534=2", "[,,] "},
    {"-PdInfo [5] [1,] ", "37:PdInfo | 589:5 | 534=1", "[,] "},
    // Quoted strings keep their blanks; an unmatched quote is echoed.
    {"-AdpAllInfo \"a b\" ", "5:AdpAllInfo | 523:a b", ""},
    {"-AdpAllInfo \"ab ", "5:AdpAllInfo | ?ab", "\""},
    // Raw values after -f and friends are taken as typed.
    {"-AdpSettings -Read -f c:\\logs\\out.txt -a0 ",
     "18:AdpSettings | 304:Read | 364:f | 523:c:\\logs\\out.txt | 532:a | 534=0", ""},
    {"-AdpAllInfo c:\\logs\\out.txt ", "5:AdpAllInfo | ?c | ?logs | ?out | ?txt", ":\\\\."},
    {"-AdpSettings -f -aALL ", "18:AdpSettings | 364:f | 523:-aALL", ""},
    // After a help word a few global options are still recognized.
    {"-h -Silent ", "3:h | 525:-Silent", ""},
    {"-h -AppLogFile x.log -aALL ", "3:h | 528:-AppLogFile | 523:x.log | 533:aALL", ""},
    {"-h -aALL ", "3:h | 523:-aALL", ""},
    {"-h -AdpAllInfo -aALL ", "3:h | 523:-AdpAllInfo | 533:aALL", ""},
    {"-? -NoLog -Page 5 ", "4:? | 529:-NoLog | 524:Page | 534=5", ""},
    // NAME is raw only after the commands that name things.
    {"-LDSetProp -Name my-vd1 -L0 ", "34:LDSetProp | 548:Name | 523:my-vd1 | 513:L | 534=0", ""},
    {"-AdpAllInfo -Name x ", "5:AdpAllInfo | 548:Name | ?x", ""},
    {"-Snapshot -TakeSnapshot -SnapshotName -Silent ",
     "109:Snapshot | 371:TakeSnapshot | 373:SnapshotName | 525:-Silent", ""},
    {"-AdpSetSasA 500605b0 -a0 ", "17:AdpSetSasA | 523:500605b0 | 532:a | 534=0", ""},
    // Stray characters are echoed and otherwise ignored.
    {"-AdpAllInfo - , -aALL ", "5:AdpAllInfo | 533:aALL", "- , "},
    {"-AdpAllInfo -  aALL ", "5:AdpAllInfo | 533:aALL", ""},
    // A newline starts a new first word.
    {"-AdpAllInfo -aALL\n-PdList ", "5:AdpAllInfo | 533:aALL | 36:PdList", ""},
    // Odd first words.
    // An unknown first word leaves the scanner in first-word mode.
    {"--AdpAllInfo ", "?- | 5:AdpAllInfo", ""},
    {"-x 1.2345 ", "?-x | ?1.2345", ""},
    {"-Foo -aALL ", "?-Foo | 533:aALL", ""},
    {"-CachedBadBBU ", "556:CachedBadBBU", ""},
};

TEST(KeywordScanner, TokenDumps) {
    for (const auto& c : kDumpCases) {
        RecordingScanner s(c.line);
        EXPECT_EQ(s.dump(), c.tokens) << c.line;
        EXPECT_EQ(s.echoed, c.echoed) << c.line;
    }
}

TEST(KeywordScanner, KeywordLookupKeepsTableOrderAndState) {
    EXPECT_EQ(keywordTableRows, 460u);
    // First match wins: PAGE has two rows.
    ASSERT_NE(findKeyword("page", 0xFFFF), nullptr);
    EXPECT_EQ(findKeyword("page", 0xFFFF)->code, TOKEN_PAGEBRK);
    // Command words only in state 0; aliases share codes.
    EXPECT_EQ(findKeyword("cfgsave", 0)->code, 52);
    EXPECT_EQ(findKeyword("CfgSave", 1), nullptr);
    EXPECT_EQ(findKeyword("fullstrseektest", 7)->code, 125);
    EXPECT_EQ(findKeyword("abort", 1)->code, TOKEN_STOP);
    EXPECT_EQ(findKeyword("cachedbadbbu", 1)->code, 556);
    EXPECT_EQ(findKeyword("a", 0)->code, 532);
    EXPECT_EQ(findKeyword("adpalarmenbl", 0)->code, 296);
    EXPECT_EQ(findKeyword("alarmenbl", 1)->code, 296);
    EXPECT_EQ(findKeyword("", 0), nullptr);
    EXPECT_EQ(findKeyword("adpallinf", 0), nullptr);
    EXPECT_EQ(findKeyword("adpallinfoo", 0), nullptr);
}

TEST(KeywordScanner, SecretValueIsMaskedInTheLastTokenText) {
    RecordingScanner s("-CreateSecurityKey -SecurityKey Abc$123 ");
    s.dump();
    EXPECT_EQ(s.lastTokenRawText(), "Abc$123");
    EXPECT_EQ(s.lastTokenText(), "********");

    RecordingScanner t("-ChangeSecurityKey -OldPassphrase old pass ");
    t.nextToken();
    t.nextToken();
    t.nextToken();
    EXPECT_EQ(t.lastTokenText(), "********");
    // A value given with a blank reaches us as two words: both are secret,
    // up to the next option word.
    t.nextToken();
    EXPECT_EQ(t.lastTokenText(), "********");

    RecordingScanner u("-CreateSecurityKey -SecurityKey my key -a0 ");
    for (int i = 0; i < 4; ++i) u.nextToken();
    EXPECT_EQ(u.lastTokenText(), "********");
    u.nextToken();
    EXPECT_NE(u.lastTokenText(), "********");
}

TEST(KeywordScanner, FullTokenListRefusesTheToken) {
    RecordingScanner s("-AdpAllInfo -a0 1 2 ", 3);
    EXPECT_EQ(s.nextToken(), 5);
    EXPECT_EQ(s.nextToken(), 532);
    EXPECT_EQ(s.nextToken(), 534);
    EXPECT_EQ(s.nextToken(), KeywordScanner::kTokenListFull);
}

}  // namespace
