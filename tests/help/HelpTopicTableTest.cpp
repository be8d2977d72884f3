// The help-word table: every word resolves to its text, in the order of
// comparison; normalising a typed word; the words that must not match.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "help/FullUsage.h"
#include "help/HelpTestSupport.h"
#include "help/HelpTopicTable.h"
#include "help/UsagePrinters.h"

using helptest::ConsoleCapture;

namespace {

// Blank lines and lines starting with '#' are dropped and the file order is kept, since the table
// is compared with this list position by position.
std::vector<std::string> specHelpWords() {
    std::vector<std::string> words;
    std::istringstream lines(helptest::readGolden("help_words.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '#') words.push_back(line);
    }
    return words;
}

// What the help command prints for one table entry.
std::string printTopic(const HelpTopic& topic, const char* programName) {
    ConsoleCapture capture;
    // The host-cache group needs the word to choose its text, while the snapshot group prints all
    // of its texts. A kind not listed here would print nothing and fail the caller's check for an
    // empty text.
    switch (topic.kind) {
        case HelpTopicKind::Printer:
        case HelpTopicKind::Oem2Printer: topic.printer(1, programName); break;
        case HelpTopicKind::Snapshot: printSnapshotGroupUsage(1, programName); break;
        case HelpTopicKind::HostCache: printHostCacheGroupUsage(1, programName, topic.word); break;
        case HelpTopicKind::FullUsage: printFullUsageText(1); break;
    }
    return capture.take();
}

}  // namespace

TEST(HelpTopicTable, HoldsEveryHelpWordInOrderAndEachPrintsItsText) {
    const std::vector<std::string> words = specHelpWords();
    size_t count = 0;
    const HelpTopic* topics = helpTopics(&count);
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(count, words.size());
    // The fixed number catches an entry lost from the table and the word list at the same time,
    // which the comparison above would let through.
    ASSERT_EQ(count, 117u);
    for (size_t i = 0; i < count; ++i) {
        const HelpTopic& topic = topics[i];
        SCOPED_TRACE(topic.word);
        EXPECT_EQ(words[i], topic.word);
        // Compares addresses, not words: a duplicate earlier in the table would be found first and
        // fail here.
        EXPECT_EQ(findHelpTopic(topic.word, 2), &topic);  // OEM id 2 reaches every word
        if (topic.kind == HelpTopicKind::Printer || topic.kind == HelpTopicKind::Oem2Printer) {
            // printTopic calls this pointer, so a null one has to end the test before that.
            ASSERT_NE(topic.printer, nullptr);
        }
        const std::string text = printTopic(topic, "TorvaCli");
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text.find("TorvaCli"), std::string::npos);
        // A "%s" left in the output would mean that the program name was not filled in.
        EXPECT_EQ(text.find("%s"), std::string::npos);
    }
}

TEST(HelpTopicTable, SpecialEntries) {
    // DELETESECURITYKEY is a help word of OEM id 2 only, and prints the same
    // text as DESTROYSECURITYKEY there.
    EXPECT_EQ(findHelpTopic("DELETESECURITYKEY", 1), nullptr);
    EXPECT_EQ(findHelpTopic("DELETESECURITYKEY", 8), nullptr);
    const HelpTopic* del = findHelpTopic("DELETESECURITYKEY", 2);
    ASSERT_NE(del, nullptr);
    // Equal printer pointers prove that both words give the same text without printing it.
    EXPECT_EQ(del->printer, findHelpTopic("DESTROYSECURITYKEY", 2)->printer);
    EXPECT_NE(findHelpTopic("DESTROYSECURITYKEY", 1), nullptr);

    EXPECT_EQ(findHelpTopic("SNAPSHOT", 1)->kind, HelpTopicKind::Snapshot);
    EXPECT_EQ(findHelpTopic("ZEPHCARDINFO", 1)->kind, HelpTopicKind::HostCache);
    EXPECT_EQ(findHelpTopic("DEFAULT", 1)->kind, HelpTopicKind::FullUsage);
    EXPECT_EQ(findHelpTopic("V", 1)->printer, &printVUsage);
    EXPECT_EQ(findHelpTopic("VERSION", 1)->printer, &printVersionUsage);
    EXPECT_EQ(findHelpTopic("HELP", 1)->printer, &printHelpUsage);

    // Words that name no entry: the help command words themselves, commands
    // without a usage text, unnormalised or partial words.
    for (const char* word :
         {"H", "?", "ADPSETTINGS", "PCISETLINKSPEED", "pdinfo", "-PDINFO", "PDINF", "PDINFOX", ""}) {
        // Looked up with OEM id 2, which reaches every entry, so a null result can't come from a
        // word being reserved for another id. PDINF and PDINFOX show that the match covers the
        // full word, and pdinfo that it heeds case.
        EXPECT_EQ(findHelpTopic(word, 2), nullptr) << word;
    }
    // A null word counts as no match.
    EXPECT_EQ(findHelpTopic(nullptr, 1), nullptr);
}

TEST(HelpTopicTable, HostCacheGroupPrintsOnlyTheNamedText) {
    ConsoleCapture capture;
    printHostCacheGroupUsage(1, "TorvaCli", "ADDVD");
    const std::string addVd = capture.take();
    printAddVdUsage(1, "TorvaCli");
    // take() emptied the capture above, so here it returns only what printAddVdUsage has just
    // printed.
    EXPECT_EQ(addVd, capture.take());
    // ADDVDX merely begins with a word of the group, and PDINFO is a valid help word outside it.
    // Neither may print anything.
    printHostCacheGroupUsage(1, "TorvaCli", "ADDVDX");
    printHostCacheGroupUsage(1, "TorvaCli", "PDINFO");
    EXPECT_EQ(capture.text(), "");
}

// Only the first dash goes, so "--pdinfo" keeps one and a lone "-" becomes empty. Inner dashes,
// digits and bytes above 0x7F such as \x96 stay unchanged.
TEST(HelpWordNormalising, DropsOneDashAndUpperCases) {
    struct Case {
        const char* typed;
        const char* normalised;
    } cases[] = {
        {"pdinfo", "PDINFO"},
        {"-PDInfo", "PDINFO"},
        {"PdInfo", "PDINFO"},
        {"--pdinfo", "-PDINFO"},
        {"-h", "H"},
        {"-", ""},
        {"", ""},
        {"a\x96z-9", "A\x96Z-9"},
    };
    for (const Case& c : cases) {
        char out[kHelpWordBufferSize];
        EXPECT_TRUE(normaliseHelpWord(c.typed, out)) << c.typed;
        EXPECT_STREQ(out, c.normalised) << c.typed;
    }
}

TEST(HelpWordNormalising, AWordLongerThanTheBufferIsCutAndMatchesNothing) {
    // 55 characters fit with the terminator; one more does not.
    const std::string fits(55, 'p');
    // Eight bytes more than the function may use; filled with '#', they reveal a write past the
    // buffer.
    char out[kHelpWordBufferSize + 8];
    std::fill(std::begin(out), std::end(out), '#');
    // The typed word has 56 characters, but the dash is dropped before the limit applies, so the
    // remaining 55 fit.
    EXPECT_TRUE(normaliseHelpWord(("-" + fits).c_str(), out));
    EXPECT_EQ(std::string(out), std::string(55, 'P'));

    const std::string tooLong = "PDINFO" + std::string(200, 'x');
    std::fill(std::begin(out), std::end(out), '#');
    // False reports the cut. The output is still a terminated string of 55 characters, which is
    // why it can be passed to findHelpTopic below.
    EXPECT_FALSE(normaliseHelpWord(tooLong.c_str(), out));
    EXPECT_EQ(std::string(out).size(), kHelpWordBufferSize - 1);
    EXPECT_EQ(out[kHelpWordBufferSize], '#');  // nothing written past the buffer
    EXPECT_EQ(findHelpTopic(out, 2), nullptr);
}
