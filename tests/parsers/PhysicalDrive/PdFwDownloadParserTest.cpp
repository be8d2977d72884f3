// The drive firmware download's command line: the targets (drives, or device
// ids that must each be a number the transfer can address), the mode, the
// retired Offline word and image kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/ParserFactory.h"
#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "parsers/PhysicalDrive/PdFwDownloadParser.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::num;
using vxtest::Tok;
using vxtest::word;
using FwTargets = std::vector<std::pair<unsigned, unsigned>>;

// Owns the records and keeps what the parser printed. It is filled through a pointer and not
// copied, since a copy would delete the same records a second time.
struct FwParse {
    ArrayList<ParsedObject*>* records = nullptr;
    std::string printed;
    // Runs on every way out of a test, including the early return of a failed ASSERT; a refused
    // line leaves records null and there is nothing to free.
    ~FwParse() {
        if (records == nullptr) return;
        for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
        delete records;
    }
    // Needs a parse that succeeded, as records is not checked here; a record of another type comes
    // back as null.
    PdFwDownloadPo* at(uint8_t i) const { return dynamic_cast<PdFwDownloadPo*>(records->get(i)); }
};

// Flattens the record's list into pairs that compare with ==, since the list itself holds
// pointers.
FwTargets targetsOf(PdFwDownloadPo* record) {
    FwTargets out;
    ArrayList<EnclSlotId*>* list = record->getDriveList();
    for (uint8_t i = 0; i < list->getCount(); ++i)
        out.emplace_back(list->get(i)->getEnclId(), list->get(i)->getSlot());
    return out;
}

void fwParse(std::vector<Tok> words, FwParse* out) {
    // A static call, so what it resets lies outside the parser object; it comes before each parse
    // to keep one case from depending on the one before.
    ParserUtil::forgetFileName();
    std::unique_ptr<Parser> parser(createParser<PdFwDownloadParser>(TOKEN_PDFWDOWNLOAD));
    vxtest::TokenList tokens({});
    for (const Tok& t : words) tokens.add(t);
    // Starts after the tokens are built and ends with this function, so the text holds just what
    // is printed around parse() and has to be read before the return.
    vxtest::ConsoleCapture console;
    out->records = parser->parse(tokens.get());
    out->printed = console.text();
}

// The adapter number comes last on purpose: a test can push another number to add a second
// adapter.
std::vector<Tok> deviceIdLine(const char* list, const char* file = "fw.bin") {
    return {word(TOKEN_PDFWDOWNLOAD),
            word(TOKEN_ENCDEVID),
            word(TOKEN_ENCDEVID_LIST, list),
            word(TOKEN_FILE),
            word(TOKEN_ALPHANUM_CONSTANT, file),
            word(TOKEN_ADAPTER),
            num(0)};
}

// A space after a comma and one trailing comma are accepted, but an empty item in front or in the
// middle is not. Ids end at 255. The refused 256 and 65539 would become 0 and 3 if cut to 8 bits,
// and so address a drive nobody typed.
TEST(PdFwDownloadParser, DeviceIdListsNameOnlyWhatWasTyped) {
    const struct {
        const char* list;
        bool accepted;
        // Device id first, then a slot that is 0 for every id.
        FwTargets targets;
    } cases[] = {
        {"3, 12", true, {{3, 0}, {12, 0}}},
        {"5,7", true, {{5, 0}, {7, 0}}},
        {"3,", true, {{3, 0}}},
        {"255", true, {{255, 0}}},
        {"3,,4", false, {}},
        {",3", false, {}},
        {"", false, {}},
        {"3a", false, {}},
        {"-3", false, {}},
        {"256", false, {}},
        {"65539", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        FwParse r;
        fwParse(deviceIdLine(c.list), &r);
        ASSERT_EQ(r.records != nullptr, c.accepted);
        if (!c.accepted) continue;
        ASSERT_EQ(r.records->getCount(), 1);
        EXPECT_EQ(targetsOf(r.at(0)), c.targets);
        // The flag is what tells the two kinds of target apart: {3, 0} alone could also be slot 0
        // of enclosure 3.
        EXPECT_EQ(r.at(0)->isEncDevId(), 1);
    }
}

TEST(PdFwDownloadParser, ModesOfflineAndRetiredImages) {
    const std::vector<Tok> drives = {word(TOKEN_PDFWDOWNLOAD), word(TOKEN_PHYSDRV),
                                     word(TOKEN_CHANNEL_TARGET_LIST, "32:1,32:9")};
    // Puts the extra words between the file name and the adapter word, working on a copy so that
    // the shared drive words stay as they are.
    const auto line = [&](const char* file, std::vector<Tok> extra) {
        std::vector<Tok> words = drives;
        words.push_back(word(TOKEN_FILE));
        words.push_back(word(TOKEN_ALPHANUM_CONSTANT, file));
        for (const Tok& t : extra) words.push_back(t);
        words.push_back(word(TOKEN_ADAPTER));
        words.push_back(num(0));
        return words;
    };
    // With no mode word the record gets 7; 5 is taken as typed and 6 is refused with a message.
    // The image is refused for .dlp in all lower or all upper case, while fw.Dlp and ./fw.dlp go
    // through with mode 7.
    const struct {
        const char* name;
        std::vector<Tok> words;
        std::string printed;
        uint32_t mode;  // 0: refused
    } cases[] = {
        {"default mode", line("fw.bin", {}), "", 7},
        {"mode 5", line("fw.bin", {word(TOKEN_MODE), num(5)}), "", 5},
        {"mode 6", line("fw.bin", {word(TOKEN_MODE), num(6)}), "Unsupported mode \n", 0},
        {"fw.dlp", line("fw.dlp", {}), "This command is deprecated.\n", 0},
        {"FW.DLP", line("FW.DLP", {}), "This command is deprecated.\n", 0},
        {"fw.Dlp", line("fw.Dlp", {}), "", 7},
        {"./fw.dlp", line("./fw.dlp", {}), "", 7},
        {"offline", line("fw.bin", {word(TOKEN_OFFLINE)}), "Invalid command.\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FwParse r;
        fwParse(c.words, &r);
        // Compared before the ASSERT below, so a wrong message is still reported when the
        // accept-or-refuse check ends the test.
        EXPECT_EQ(r.printed, c.printed);
        ASSERT_EQ(r.records != nullptr, c.mode != 0);
        if (c.mode == 0) continue;
        EXPECT_EQ(r.at(0)->getMode(), c.mode);
        EXPECT_EQ(targetsOf(r.at(0)), (FwTargets{{32, 1}, {32, 9}}));
        EXPECT_EQ(r.at(0)->isEncDevId(), 0);
    }
}

TEST(PdFwDownloadParser, EveryRecordAndCloneHasItsOwnTargets) {
    std::vector<Tok> words = deviceIdLine("5, 7");
    // Becomes a second adapter behind the 0 that ends the line, which gives two records from one
    // device id list.
    words.push_back(num(1));
    FwParse r;
    fwParse(words, &r);
    ASSERT_NE(r.records, nullptr);
    ASSERT_EQ(r.records->getCount(), 2);
    // Different list objects, unlike the drive commands that share one list, so freeing one record
    // leaves the other's targets intact.
    EXPECT_NE(r.at(0)->getDriveList(), r.at(1)->getDriveList());
    // Cloned from the second record so that adapter number 1 shows the values come from that
    // record and are not defaults.
    std::unique_ptr<ParsedObject> copy(r.at(1)->clone());
    auto* clone = dynamic_cast<PdFwDownloadPo*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(targetsOf(clone), (FwTargets{{5, 0}, {7, 0}}));
    EXPECT_EQ(clone->getFileName(), string("fw.bin"));
    EXPECT_EQ(clone->getAdapterNumber(), 1);
}

}  // namespace
