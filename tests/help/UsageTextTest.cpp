// The usage texts at printer level: the full usage text of each edition and
// the controller texts, byte for byte against golden files; the exact pieces
// the texts must hold; the shared layout pieces; and paging through a text.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/VxPrint.h"
#include "help/FullUsage.h"
#include "help/HelpTestSupport.h"
#include "help/HelpTopicTable.h"
#include "help/UsagePrinter.h"
#include "help/UsagePrinters.h"
#include "sim/os/SimConsole.h"

using helptest::ConsoleCapture;
using helptest::readGolden;

namespace {

// The capture has to exist before the printer runs; take() then hands over the whole text, so
// editions can be compared as plain strings.
std::string fullUsage(uint8_t oemId) {
    ConsoleCapture capture;
    printFullUsageText(oemId);
    return capture.take();
}

// Matches do not overlap, since each search resumes after the end of the last match: "aa" in
// "aaaa" gives 2, at 0 and 2. The needle must not be empty, or the search position would stay
// where it is.
size_t countOf(const std::string& hay, const std::string& needle) {
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size()))
        ++n;
    return n;
}

}  // namespace

TEST(FullUsageText, MatchesGoldenForEachEdition) {
    // The id is part of the golden file's name, so id 2 reads full_usage_oem2.txt. Another edition
    // needs its own file as well as an entry here.
    for (int oem : {1, 2, 8}) {
        SCOPED_TRACE(oem);
        EXPECT_EQ(fullUsage(static_cast<uint8_t>(oem)),
                  readGolden("full_usage_oem" + std::to_string(oem) + ".txt"));
    }
    // Any id other than 2 and 8 reads like the standard edition.
    EXPECT_EQ(fullUsage(10), fullUsage(1));
}

TEST(FullUsageText, HoldsTheWordingOfItsEdition) {
    const std::string standard = fullUsage(1);
    const std::string oem2 = fullUsage(2);
    const std::string oem8 = fullUsage(8);

    // \x96 puts one byte into the text. A hex escape takes in all hex digits that follow it, and
    // it ends here because neither M nor N is one.
    EXPECT_NE(standard.find(
                  "    | {PerfMode -val \x96MaxFlushLines -val \x96NumIOsToOrder -val} -aN|-a0,1,2|-aALL \n"),
              std::string::npos);
    EXPECT_NE(
        oem2.find(
            "    | {PerfMode -val \x96MaxFlushLines -val \x96MaxPDLatencyMS -val} -aN|-a0,1,2|-aALL \n"),
        std::string::npos);
    // The wording of the other edition must be absent too, so a text that printed both variants
    // fails.
    EXPECT_EQ(oem2.find("NumIOsToOrder"), std::string::npos);
    EXPECT_EQ(standard.find("MaxPDLatencyMS"), std::string::npos);

    EXPECT_NE(
        standard.find("TorvaCli -CfgForeign -Scan | [-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL    \n"),
        std::string::npos);
    EXPECT_NE(oem2.find("TorvaCli -CfgForeign -Scan | [-Passphrase sssssssssss] -aN|-a0,1,2|-aALL    \n"),
              std::string::npos);
    EXPECT_NE(standard.find("TorvaCli -DestroySecurityKey | [-Force] -aN \n"), std::string::npos);
    EXPECT_NE(oem2.find("TorvaCli -DeleteSecurityKey | [-Force] -aN \n"), std::string::npos);
    // Six places change their wording with the edition: the bracketed choice stands there for id
    // 1, and [Secure] takes over all six for id 2.
    EXPECT_EQ(countOf(standard, "[FDE|CtrlBased]"), 6u);
    EXPECT_EQ(countOf(oem2, "[FDE|CtrlBased]"), 0u);
    EXPECT_EQ(countOf(oem2, "[Secure]"), 6u);

    // "%%" prints one '%'; every "%s" is the program name of the edition.
    EXPECT_NE(standard.find("TorvaCli -AdpSetProp -DefaultSnapshotSpace -X% -aN|-a0,1,2|-aALL \n"),
              std::string::npos);
    EXPECT_EQ(oem8.find("TorvaCli"), std::string::npos);
    // Equal counts show that no command line was lost or added with the other name. The dash keeps
    // lines such as "Vexaro2 OY -ZephcardInfo" out of the count.
    EXPECT_EQ(countOf(oem8, "Vexaro2 -"), countOf(standard, "TorvaCli -"));
    const std::string lastLine = "Vexaro2 OY -ZephcardInfo -iN | -iALL\n";
    // The last match starts exactly one line length before the end, so the text must end with this
    // line.
    EXPECT_EQ(oem8.rfind(lastLine), oem8.size() - lastLine.size());
    EXPECT_EQ(
        standard.find("\n\nNOTE: The following options may be given at the end of any command below: \n"),
        0u);
}

// "%s" takes the name wherever it occurs and "%%" becomes one percent sign. Any other percent
// sequence is copied as it stands, and a null name counts as empty text.
TEST(UsageLayout, FormatsPiecesLikeTheFormatFunctionsButSafely) {
    struct Case {
        const char* piece;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Syntax: %s -v\n", "TorvaCli", "Syntax: TorvaCli -v\n"},
        {"-X%% -aN", "TorvaCli", "-X% -aN"},
        {"no argument %d %x here", "TorvaCli", "no argument %d %x here"},
        {"%s and %s", "Vexaro2", "Vexaro2 and Vexaro2"},
        {"name: %s.", nullptr, "name: ."},
        {"trailing %", "X", "trailing %"},
    };
    for (const Case& c : cases) {
        char out[kUsagePieceBufferSize];
        formatUsagePiece(c.piece, c.name, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.piece;
    }
    // A piece longer than the buffer is cut, never overrun.
    const std::string longPiece(700, 'x');
    // The buffer must stay small enough for both inputs to be cut: they give 700 characters, and 2
    // + 600 + 2 = 604 with the long name. The returned length leaves out the closing null.
    char out[kUsagePieceBufferSize];
    EXPECT_EQ(formatUsagePiece(longPiece.c_str(), nullptr, out, sizeof out), kUsagePieceBufferSize - 1);
    EXPECT_EQ(std::strlen(out), kUsagePieceBufferSize - 1);
    const std::string longName(600, 'n');
    EXPECT_EQ(formatUsagePiece("ab%scd", longName.c_str(), out, sizeof out), kUsagePieceBufferSize - 1);
    // The cut falls inside the name, and the text in front of it must survive.
    EXPECT_EQ(std::string(out, 2), "ab");

    ConsoleCapture capture;
    printUsagePiece("%s uses 100%% of %d\n", "TorvaCli");
    EXPECT_EQ(capture.text(), "TorvaCli uses 100% of %d\n");
}

TEST(UsageLayout, SharedBlocksHoldTheirExactPieces) {
    // Both adapter blocks open with this line, so a change to its wording shows up in three cases.
    const std::string adapterLine = "          -aN         N specifies the adapter number for the command.\n";
    struct Case {
        void (*print)();
        std::string expected;
    } cases[] = {
        {printUsageParametersLine, "        The possible parameters are:\n"},
        {printUsageAdapterLine, adapterLine},
        {printUsageAdapterBlock1,
         adapterLine + "          -a0,1,2     Specifies the command is for adapters 0, 1, and 2. You can \n" +
             "             \t      select two or more adapters in this manner.\n" +
             "          -aALL       Specifies the command is for all adapters.\n"},
        {printUsageAdapterBlock2,
         adapterLine +
             "          -a0,1,2     Specifies the command is for adapters 0, 1, and 2. More than one adapter can be "
             "selected.\n" +
             "          -aALL       Specifies the command is for all adapters.\n"},
        {printUsageDriveListBlock,
         std::string(
             "          -PhysDrv[E0:S0,E1:S1....]  List of physical drives, E specifies enclosure \n") +
             "                     id and S specifies Slot number of physical drive.  \n"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the text of earlier blocks out of the comparison.
        ConsoleCapture capture;
        c.print();
        EXPECT_EQ(capture.text(), c.expected);
    }
}

TEST(ControllerUsageTexts, MatchGoldenFiles) {
    // The fragments file lists a word once per piece, and the set reduces that to one entry per
    // text.
    std::set<std::string> words;
    for (const auto& [word, piece] : helptest::readPieces("controller_fragments.txt")) words.insert(word);
    // Without this count, an empty or shortened list would let the loop below pass while checking
    // little or nothing.
    ASSERT_EQ(words.size(), 32u);
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        const HelpTopic* topic = findHelpTopic(word.c_str(), 1);
        // The topic and its printer are used right below, so a null pointer has to end the test
        // here.
        ASSERT_NE(topic, nullptr);
        ASSERT_NE(topic->printer, nullptr);
        ConsoleCapture capture;
        topic->printer(1, "TorvaCli");
        EXPECT_EQ(capture.text(), readGolden("controller/" + word + ".txt"));
    }
}

// The quoted pieces of each controller text, in order, with the program
// name of OEM id 8, so that a text that drifts from them fails even when its
// golden file was edited along with it.
TEST(ControllerUsageTexts, HoldEveryQuotedPieceInOrder) {
    std::string currentWord;
    std::string text;
    size_t at = 0;
    for (const auto& [word, piece] : helptest::readPieces("controller_fragments.txt")) {
        // Pieces of one text must stand together in the file: a change of word prints the next
        // text and moves the search back to its start.
        if (word != currentWord) {
            currentWord = word;
            const HelpTopic* topic = findHelpTopic(word.c_str(), 8);
            ASSERT_NE(topic, nullptr) << word;
            ConsoleCapture capture;
            topic->printer(1, "Vexaro2");
            text = capture.take();
            at = 0;
            EXPECT_EQ(text.find("TorvaCli -"), std::string::npos) << word;
        }
        const std::string expected = helptest::withProgramName(piece, "Vexaro2");
        // Searching from the end of the previous piece proves the order and rules out overlap. A
        // piece of 20 characters found at 5 makes the next search start at 25.
        const size_t found = helptest::findFrom(text, expected, at);
        ASSERT_NE(found, std::string::npos) << word << ": missing or out of order: " << expected;
        at = found + expected.size();
    }
}

TEST(ControllerUsageTexts, RunPiecesOnWhereTheyHaveNoLineFeed) {
    ConsoleCapture capture;
    printAdpFwFlashUsage(1, "TorvaCli");
    // The ResetNow piece has no line feed, so NoSigChk follows on the same screen line. Adding one
    // would break this match.
    EXPECT_NE(capture.text().find(
                  "        ResetNow: Firmware will not initiate Online Firmware flash        NoSigChk: "),
              std::string::npos);
    // Taking the text empties the capture, so the counts below cover just the two texts printed
    // next.
    capture.take();
    printAdpShutDownUsage(1, "TorvaCli");
    printAdpRestartUsage(1, "TorvaCli");
    // This spelling of the heading is part of the expected output, and the description test
    // further down looks for it as well.
    EXPECT_EQ(countOf(capture.text(), "\nDescritption: \n"), 2u);
    EXPECT_EQ(capture.text().find("\nDescription: \n"), std::string::npos);
}

// With a page length set, the pager stops after every N line feeds of the
// whole text, whichever pieces they stand in (the SecureErase lines of the
// full text hold several each, the title pieces make empty lines).
TEST(UsagePaging, StopsAfterEveryNLinesThroughTheWholeText) {
    struct Case {
        uint8_t pageLength;
        void (*print)();
    } cases[] = {
        {24, [] { printFullUsageText(1); }},
        {7, [] { printFullUsageText(2); }},
        {5, [] { printAdpPrUsage(1, "TorvaCli"); }},
        {3, [] { printPreventPiImportUsage(1, "TorvaCli"); }},
    };
    static const std::string kPrompt = "Press any key to continue\n";
    for (const Case& c : cases) {
        ConsoleCapture unpaged;
        c.print();
        const std::string plain = unpaged.take();

        // The expected text is built from the unpaged one, and the prompt's own line feed is not
        // counted. With page length 3 and 7 line feeds, prompts follow the third and the sixth.
        std::string expected;
        size_t lines = 0;
        for (char ch : plain) {
            expected += ch;
            if (ch == '\n' && ++lines % c.pageLength == 0) expected += kPrompt;
        }
        // Whole division gives the number of stops, 7 / 3 = 2 in that example. The check below
        // makes sure that a case reaches at least one.
        const size_t prompts = lines / c.pageLength;
        ASSERT_GT(prompts, 0u);

        sim::SimConsole::instance().reset();
        sim::SimConsole::instance().setFeedOnly(true);
        // Keys are queued before printing, one per expected stop, so that none left over
        // afterwards means none was skipped.
        for (size_t i = 0; i < prompts; ++i) sim::SimConsole::instance().feedKey(' ');
        OsVxPrint::getInstance()->setPageLength(c.pageLength);
        c.print();
        EXPECT_EQ(unpaged.text(), expected) << "page length " << int(c.pageLength);
        EXPECT_EQ(sim::SimConsole::instance().pendingFedKeys(), 0u) << "one key per stop";
        // The page length belongs to the shared printer object. Left set, it would page the plain
        // capture of the next case and of later tests.
        OsVxPrint::getInstance()->setPageLength(0);
    }
}

// The number of description lines of each controller text whose description
// is written out from its meaning (the line feeds between the description
// heading and the convention heading or the end of the text).
TEST(ControllerUsageTexts, DescriptionsHaveTheirLineCounts) {
    struct Case {
        const char* word;
        size_t lines;
    } cases[] = {
        {"ADPALLINFO", 5},
        {"ADPCOUNT", 2},
        {"ADPSETVERIFY", 1},
        {"ADPBIOS", 8},
        {"ADPBOOTDRIVE", 4},
        {"ADPAUTORBLD", 2},
        {"ADPCACHEFLUSH", 1},
        {"ADPPR", 15},
        {"ADPCCSCHED", 10},
        {"ADPSHUTDOWN", 6},
        {"ADPRESTART", 1},
        {"ADPFACDEFSET", 1},
        {"ADPM0FLASH", 1},
        {"ADPGETCONNECTORMODE", 1},
        {"ADPSETCONNECTORMODE", 4},
        {"ADPINFOCOMPARE", 1},
        {"ADPFWDUMP", 1},
        {"ADPFWFLASH", 10},  // 11 pieces, the ResetNow piece runs on
        {"ADPGETPCIINFO", 1},
        {"DIRECTPDMAPPING", 5},
        {"PHYINFO", 1},
        {"PHYERRORCOUNTERS", 1},
        {"SHOWSUMMARY", 1},
        {"ADPDOWNGRADE", 4},  // one line, then adapter block 2 without a heading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ConsoleCapture capture;
        findHelpTopic(c.word, 1)->printer(1, "TorvaCli");
        const std::string& text = capture.text();
        // Two spellings of the heading occur, and the length to skip goes with them: 15 characters
        // for this one, 16 for the longer one, line feeds included.
        size_t from = text.find("\nDescription: \n");
        size_t heading = 15;
        if (from == std::string::npos) {
            from = text.find("\nDescritption: \n");
            heading = 16;
        }
        ASSERT_NE(from, std::string::npos);
        const size_t to = text.find("\nConvention:", from);
        // With the heading at 100 and the convention at 200, this takes 200 - 100 - 15 = 85
        // characters from 115. The line feed that opens the convention heading stays outside.
        // Without that heading, the rest of the text counts.
        const std::string description =
            text.substr(from + heading, to == std::string::npos ? std::string::npos : to - from - heading);
        EXPECT_EQ(countOf(description, "\n"), c.lines);
    }
}
