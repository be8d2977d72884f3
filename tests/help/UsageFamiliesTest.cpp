// The usage texts of the property, physical-drive, configuration,
// virtual-drive, snapshot, host-cache and event families: every text against
// its golden file (byte for byte, as the console printer prints it), the
// title and first syntax line of every text against the exact wording, and
// the OEM-id-2 wording of the texts that have one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"
#include "help/HelpTopicTable.h"
#include "help/HelpTestSupport.h"
#include "help/UsagePrinters.h"
#include "parsers/AdapterInfo/AppVersionParsedObject.h"
#include "help/UsageTestSupport.h"

namespace {

using vxtest::captureUsage;

// Takes a callable without arguments, because the group printers differ in their parameters and
// don't fit UsagePrinterFn. The lambda given by the caller binds them.
template <typename Print>
std::string captureGroup(Print print) {
    helptest::ConsoleCapture capture;
    print();
    return capture.take();
}

// One usage text and where its expected wording is kept. The fields together name the golden file:
// family "physical" and word "PDINFO" lead to physical/PDINFO.txt.
struct GoldenCase {
    const char* family;
    // Serves three purposes and must be spelled alike in all of them: the word in the help table,
    // the name of the golden file, and the key in the table of pieces.
    const char* helpWord;
    UsagePrinterFn printer;
    // True asks for a second golden file ending in .oem2.txt and requires that the text for OEM id
    // 2 differs from the standard one.
    bool hasOemTwoWording;
};

// Most tests below run over this table. A new row needs its golden file and at least one piece in
// family_fragments.txt, or the count of texts there no longer agrees. SNAPSHOT and
// DELETESECURITYKEY have no row, since the first prints a group of texts and the second shares the
// printer of DESTROYSECURITYKEY; both are checked separately.
const GoldenCase kGoldenCases[] = {
    {"properties", "ADPSETPROP", printAdpSetPropUsage, true},
    {"properties", "ADPGETPROP", printAdpGetPropUsage, true},

    {"physical", "PDLIST", printPdListUsage, false},
    {"physical", "PDGETNUM", printPdGetNumUsage, false},
    {"physical", "PDINFO", printPdInfoUsage, false},
    {"physical", "PDONLINE", printPdOnlineUsage, false},
    {"physical", "PDOFFLINE", printPdOfflineUsage, false},
    {"physical", "PDMAKEGOOD", printPdMakeGoodUsage, false},
    {"physical", "PDMAKEJBOD", printPdMakeJbodUsage, false},
    {"physical", "PDHSP", printPdHspUsage, false},
    {"physical", "PDRBLD", printPdRbldUsage, false},
    {"physical", "PDCLEAR", printPdClearUsage, false},
    {"physical", "PDLOCATE", printPdLocateUsage, false},
    {"physical", "PDMARKMISSING", printPdMarkMissingUsage, false},
    {"physical", "PDGETMISSING", printPdGetMissingUsage, false},
    {"physical", "PDREPLACEMISSING", printPdReplaceMissingUsage, false},
    {"physical", "PDPRPRMV", printPdPrpRmvUsage, false},
    {"physical", "ENCINFO", printEncInfoUsage, false},
    {"physical", "ENCSTATUS", printEncStatusUsage, false},
    {"physical", "SHOWENCLLIST", printShowEnclListUsage, false},
    {"physical", "ENCLLOCATE", printEnclLocateUsage, false},
    {"physical", "PDFWDOWNLOAD", printPdFwDownloadUsage, false},
    {"physical", "PDCPYBK", printPdCpyBkUsage, false},
    {"physical", "PDINSTANTSECUREERASE", printPdInstantSecureEraseUsage, false},
    {"physical", "CREATESECURITYKEY", printCreateSecurityKeyUsage, true},
    {"physical", "CHANGESECURITYKEY", printChangeSecurityKeyUsage, true},
    {"physical", "DESTROYSECURITYKEY", printDestroySecurityKeyUsage, true},
    {"physical", "GETKEYID", printGetKeyIdUsage, false},
    {"physical", "SETKEYID", printSetKeyIdUsage, false},
    {"physical", "VERIFYSECURITYKEY", printVerifySecurityKeyUsage, true},
    {"physical", "SECUREERASE", printSecureEraseUsage, false},

    {"configuration", "CFGLDADD", printCfgLdAddUsage, true},
    {"configuration", "CFGQUICKSTACKADD", printCfgQuickstackAddUsage, false},
    {"configuration", "CFGEACHDSKRAID0", printCfgEachDskRaid0Usage, true},
    {"configuration", "CFGCLR", printCfgClrUsage, false},
    {"configuration", "CFGDSPLY", printCfgDsplyUsage, false},
    {"configuration", "CFGQUICKSTACKDSPLY", printCfgQuickstackDsplyUsage, false},
    {"configuration", "CFGLDDEL", printCfgLdDelUsage, false},
    {"configuration", "CFGQUICKSTACKDEL", printCfgQuickstackDelUsage, false},
    {"configuration", "CFGFREESPACEINFO", printCfgFreeSpaceInfoUsage, false},
    {"configuration", "CFGSPANADD", printCfgSpanAddUsage, true},
    {"configuration", "CFGALLFREEDRV", printCfgAllFreeDrvUsage, true},
    {"configuration", "CFGSAVE", printCfgSaveUsage, false},
    {"configuration", "CFGRESTORE", printCfgRestoreUsage, false},
    {"configuration", "CFGFOREIGN", printCfgForeignUsage, true},
    {"configuration", "GETPRESERVEDCACHELIST", printGetPreservedCacheListUsage, false},
    {"configuration", "DISCARDPRESERVEDCACHE", printDiscardPreservedCacheUsage, false},
    {"configuration", "QUICKSTACK", printQuickstackUsage, false},

    {"virtual", "LDINFO", printLdInfoUsage, false},
    {"virtual", "GETLDEXPANSIONINFO", printGetLdExpansionInfoUsage, false},
    {"virtual", "LDEXPANSION", printLdExpansionUsage, false},
    {"virtual", "LDSETPROP", printLdSetPropUsage, false},
    {"virtual", "LDGETPROP", printLdGetPropUsage, false},
    {"virtual", "LDINIT", printLdInitUsage, false},
    {"virtual", "LDCC", printLdCcUsage, false},
    {"virtual", "LDBI", printLdBiUsage, false},
    {"virtual", "LDRECON", printLdReconUsage, false},
    {"virtual", "LDPDINFO", printLdPdInfoUsage, false},
    {"virtual", "LDGETNUM", printLdGetNumUsage, false},
    {"virtual", "LDBBMCLR", printLdBbmClrUsage, false},
    {"virtual", "LDMAKESECURE", printLdMakeSecureUsage, false},
    {"virtual", "LDVIEWMIRROR", printLdViewMirrorUsage, false},
    {"virtual", "LDJOINMIRROR", printLdJoinMirrorUsage, false},
    {"virtual", "LDSETPOWERPOLICY", printLdSetPowerPolicyUsage, false},
    {"virtual", "GETBBTENTRIES", printGetBbtEntriesUsage, false},

    {"hostcache", "ADDVD", printAddVdUsage, false},
    {"hostcache", "REMVD", printRemVdUsage, false},
    {"hostcache", "ADDCDEV", printAddCdevUsage, false},
    {"hostcache", "REMCDEV", printRemCdevUsage, false},
    {"hostcache", "VDLIST", printVdListUsage, false},
    {"hostcache", "CDEVLIST", printCdevListUsage, false},
    {"hostcache", "CONFIGINFO", printConfigInfoUsage, false},
    {"hostcache", "PERFSTATS", printPerfStatsUsage, false},
    {"hostcache", "ONLINEVD", printOnlineVdUsage, false},
    {"hostcache", "ZEPHCARDINFO", printZephcardInfoUsage, false},

    {"events", "FWTERMLOG", printFwTermLogUsage, false},
    {"events", "ADPBATTEST", printAdpBatTestUsage, false},
    {"events", "ADPEVENTLOG", printAdpEventLogUsage, false},
    {"events", "ADPBBUCMD", printAdpBbuCmdUsage, false},
    {"events", "ADPALILOG", printAdpAliLogUsage, false},
    {"events", "PERFMON", printPerfmonUsage, false},
    {"events", "DPMSTAT", printDpmStatUsage, false},
};

// The snapshot texts, in the order the SNAPSHOT help word prints them.
const UsagePrinterFn kSnapshotPrinters[] = {
    printSnapshotEnblUsage,   printSnapshotDsblUsage,  printTakeSnapshotUsage, printSnapshotSetPropUsage,
    printDeleteSnapshotUsage, printCreateViewUsage,    printDeleteViewUsage,   printRollbackUsage,
    printSnapshotInfoUsage,   printCleanSnapshotUsage, printGetViewInfoUsage,
};

// VX_SOURCE_DIR has to be defined by the build, so the golden files are found whatever the current
// directory is, for example <source>/tests/help/golden/events/DPMSTAT.txt.
std::string goldenPath(const std::string& family, const std::string& name) {
    return std::string(VX_SOURCE_DIR) + "/tests/help/golden/" + family + "/" + name + ".txt";
}

// Compares with the golden file, the documented text written out by hand;
// a difference names the first byte that differs.
void expectGolden(const std::string& family, const std::string& name, const std::string& actual) {
    // Binary mode keeps the comparison exact to the byte. The assertion on the next line leaves
    // only this function, so the caller goes on with its next text when one file can't be opened.
    const std::string path = goldenPath(family, name);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::ostringstream expected;
    expected << in.rdbuf();
    const std::string want = expected.str();
    // Past this point the texts are known to differ, so the search below stops at a differing byte
    // or at the end of the shorter text.
    if (want == actual) return;
    // With "abc" expected and "ab" printed, this ends at 2, and the message shows "c" against an
    // empty string. An index equal to the length is still valid for substr.
    size_t at = 0;
    while (at < want.size() && at < actual.size() && want[at] == actual[at]) ++at;
    // A non-fatal failure, so one run reports every text that differs. PrintToString makes tabs
    // and newlines visible in the excerpts of up to 60 bytes.
    ADD_FAILURE() << path << " differs at byte " << at
                  << "\n  expected: " << testing::PrintToString(want.substr(at, 60))
                  << "\n  actual:   " << testing::PrintToString(actual.substr(at, 60));
}

TEST(UsageFamilies, EveryTextMatchesItsGoldenFile) {
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.helpWord);
        expectGolden(c.family, c.helpWord, captureUsage(c.printer, 1).text);
        if (c.hasOemTwoWording) {
            // For example, CFGLDADD is compared with configuration/CFGLDADD.oem2.txt as well as
            // with configuration/CFGLDADD.txt.
            expectGolden(c.family, std::string(c.helpWord) + ".oem2", captureUsage(c.printer, 2).text);
        }
    }
    // The eleven snapshot texts share one golden file, so they are joined in table order first; a
    // wrong order fails just as a wrong wording does.
    std::string snapshots;
    for (UsagePrinterFn printer : kSnapshotPrinters) snapshots += captureUsage(printer, 1).text;
    expectGolden("virtual", "SNAPSHOT", snapshots);
}

// Texts whose wording does not depend on the OEM id print the same for every id.
TEST(UsageFamilies, OnlyTheNamedTextsFollowTheOemId) {
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.helpWord);
        const std::string standard = captureUsage(c.printer, 1).text;
        // OEM id 8 gets the standard wording in every row, also where id 2 has its own.
        EXPECT_EQ(standard, captureUsage(c.printer, 8).text);
        if (c.hasOemTwoWording) {
            // Checks the flag itself: set on a text that has only one wording, it fails here, and
            // left out on a text that has two, it fails in the other branch.
            EXPECT_NE(standard, captureUsage(c.printer, 2).text);
        } else {
            EXPECT_EQ(standard, captureUsage(c.printer, 2).text);
        }
    }
}

TEST(UsageFamilies, EveryPieceFitsThePieceBuffer) {
    for (const GoldenCase& c : kGoldenCases) {
        // Ids 1 and 2 are enough, because id 8 prints the same wording as id 1.
        for (std::uint8_t oemId : {1, 2}) {
            for (size_t length : captureUsage(c.printer, oemId).pieceLengths) {
                // Strictly below the size minus 1: in a buffer of 100 bytes the longest accepted
                // piece would have 98 characters. That keeps a length that just fills the buffer
                // from passing.
                EXPECT_LT(length, kUsagePieceBufferSize - 1) << c.helpWord;
            }
        }
    }
}

// Every quoted piece of these texts, from the table of pieces, in print order
// in the text it belongs to (".oem2": the text printed for OEM id 2).
TEST(UsageFamilies, HoldEveryQuotedPieceInOrder) {
    // The keys the table of pieces uses for the single snapshot texts. They needn't be help words,
    // because the help command reaches these texts only together, through SNAPSHOT.
    const struct {
        const char* name;
        UsagePrinterFn printer;
    } kSnapshotNames[] = {
        {"SNAPSHOT_ENBL", printSnapshotEnblUsage},     {"SNAPSHOT_DSBL", printSnapshotDsblUsage},
        {"TAKESNAPSHOT", printTakeSnapshotUsage},      {"SNAPSHOTSETPROP", printSnapshotSetPropUsage},
        {"DELETE_SNAPSHOT", printDeleteSnapshotUsage}, {"CREATES_VIEW", printCreateViewUsage},
        {"DELETES_VIEW", printDeleteViewUsage},        {"ROLLBACK", printRollbackUsage},
        {"SNAPSHOT_INFO", printSnapshotInfoUsage},     {"CLEAN_SNAPSHOT", printCleanSnapshotUsage},
        {"GETVIEWINFO", printGetViewInfoUsage},
    };
    // Looks among the golden rows first, then among the snapshot names. An unknown key gives
    // nullptr, which the assertion below turns into a failure that names the key.
    auto printerOf = [&](const std::string& name) -> UsagePrinterFn {
        for (const GoldenCase& c : kGoldenCases) {
            if (name == c.helpWord) return c.printer;
        }
        for (const auto& s : kSnapshotNames) {
            if (name == s.name) return s.printer;
        }
        return nullptr;
    };

    // State carried from piece to piece: the key being checked, its printed text, the offset
    // behind the last piece found, and the number of texts started.
    std::string current;
    std::string text;
    size_t at = 0;
    size_t texts = 0;
    for (const auto& [key, piece] : helptest::readPieces("family_fragments.txt")) {
        // A new key starts a new text, so the pieces of one text must stand together in the file.
        // A key that came back later would be counted twice and upset the total at the end.
        if (key != current) {
            current = key;
            const bool oemTwo = key.ends_with(".oem2");
            // Drops the five characters of ".oem2": "CFGFOREIGN.oem2" finds the printer of
            // CFGFOREIGN, which is then run with OEM id 2.
            const UsagePrinterFn printer = printerOf(oemTwo ? key.substr(0, key.size() - 5) : key);
            ASSERT_NE(printer, nullptr) << key;
            text = captureUsage(printer, oemTwo ? 2 : 1).text;
            at = 0;
            ++texts;
        }
        const std::string expected = helptest::withProgramName(piece, "TorvaCli");
        // Searching only from the offset behind the previous piece is what enforces the order; a
        // piece printed earlier than its place in the table is not found.
        const size_t found = helptest::findFrom(text, expected, at);
        EXPECT_NE(found, std::string::npos) << key << ": " << testing::PrintToString(expected);
        // After a missing piece the offset stays where it was, so one failure doesn't make the
        // following pieces fail too.
        if (found != std::string::npos) at = found + expected.size();
    }
    // Catches texts that have no piece at all, which the loop can't notice: 82 golden rows, 11
    // snapshot texts and 11 forms for OEM id 2 make 104. A row newly marked with its own wording
    // for id 2 raises the last number.
    EXPECT_EQ(texts,
              std::size(kGoldenCases) + std::size(kSnapshotNames) + 11);  // 11 texts with an OEM-id-2 form
}

// The help words reach these texts: each ordinary word its own printer, the
// host-cache words through the host-cache group printer, SNAPSHOT through the
// snapshot group printer.
TEST(UsageFamilies, HelpWordsLeadToTheirTexts) {
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.helpWord);
        // Looked up with OEM id 1, so every word in the table must be open to standard
        // controllers.
        const HelpTopic* topic = findHelpTopic(c.helpWord, 1);
        ASSERT_NE(topic, nullptr);
        if (std::string(c.family) == "hostcache") {
            EXPECT_EQ(topic->kind, HelpTopicKind::HostCache);
            const std::string expected = captureUsage(c.printer, 1).text;
            // The group printer chooses by the word, so its output is compared with that of the
            // single printer instead of comparing pointers.
            EXPECT_EQ(captureGroup([&] { printHostCacheGroupUsage(1, "TorvaCli", c.helpWord); }), expected);
        } else {
            // Texts with a wording for OEM id 2 are of this kind too: one printer serves all ids
            // and picks the wording from the id it is given.
            EXPECT_EQ(topic->kind, HelpTopicKind::Printer);
            EXPECT_EQ(topic->printer, c.printer);
        }
    }

    const HelpTopic* snapshot = findHelpTopic("SNAPSHOT", 1);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->kind, HelpTopicKind::Snapshot);
    expectGolden("virtual", "SNAPSHOT", captureGroup([] { printSnapshotGroupUsage(1, "TorvaCli"); }));

    // DeleteSecurityKey is a help word for OEM id 2 only, and prints the
    // DestroySecurityKey printer's text.
    EXPECT_EQ(findHelpTopic("DELETESECURITYKEY", 1), nullptr);
    const HelpTopic* deleteKey = findHelpTopic("DELETESECURITYKEY", 2);
    ASSERT_NE(deleteKey, nullptr);
    EXPECT_EQ(deleteKey->printer, printDestroySecurityKeyUsage);
}

// Read by reportControllerOemId at the time of the call, so it has to be set before the processor
// runs. It is shared by the whole file.
std::uint8_t gControllerOemId = 1;

// Ignores the controller pointer and reports the id chosen by the current case. That is what
// allows the test to pass a pointer to a mere byte.
uint32_t reportControllerOemId(CpController*, uint8_t* oemId) {
    *oemId = gControllerOemId;
    return 0;
}

// The help command as its processor runs it: the banner, then the text the
// word names, for a controller with the given OEM id (0: no controller).
TEST(UsageFamilies, HelpCommandPrintsTheNamedText) {
    // The words are written as a user might type them, in mixed case and with or without a dash,
    // so normalising is covered too. The golden name states the wording expected:
    // DestroySecurityKey gives the .oem2 text for id 2 and the standard one without a controller.
    const struct {
        const char* word;
        std::uint8_t oemId;
        const char* family;
        const char* golden;
    } cases[] = {
        {"Snapshot", 0, "virtual", "SNAPSHOT"},
        {"-snapshot", 2, "virtual", "SNAPSHOT"},
        {"ZephcardInfo", 0, "hostcache", "ZEPHCARDINFO"},
        {"AdpSetProp", 2, "properties", "ADPSETPROP.oem2"},
        {"adpgetprop", 1, "properties", "ADPGETPROP"},
        {"CreateSecurityKey", 2, "physical", "CREATESECURITYKEY.oem2"},
        {"DeleteSecurityKey", 2, "physical", "DESTROYSECURITYKEY.oem2"},
        {"DestroySecurityKey", 2, "physical", "DESTROYSECURITYKEY.oem2"},
        {"DestroySecurityKey", 0, "physical", "DESTROYSECURITYKEY"},
        {"-CfgSpanAdd", 2, "configuration", "CFGSPANADD.oem2"},
        {"CfgForeign", 8, "configuration", "CFGFOREIGN"},
        {"LdRecon", 8, "virtual", "LDRECON"},
        {"AdpBbuCmd", 0, "events", "ADPBBUCMD"},
    };
    // Lends its address as a non-null controller pointer. Nothing here reads it as a CpController.
    static uint8_t controllerSlot;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " OEM " + std::to_string(c.oemId));
        gControllerOemId = c.oemId;
        AppVersionCp::setOemIdQuery(&reportControllerOemId);
        CpController* controller = c.oemId == 0 ? nullptr : reinterpret_cast<CpController*>(&controllerSlot);
        AppVersionCp processor;
        AppVersionParsedObject record(3, string(c.word), 0);
        helptest::ConsoleCapture capture;
        EXPECT_EQ(processor.execute(controller, &record), 0u);
        // Removed at once, so that later tests don't get this query. The check above is non-fatal,
        // so this line is reached even when the result is wrong.
        AppVersionCp::setOemIdQuery(nullptr);

        std::string expected = helptest::readGolden(std::string(c.family) + "/" + c.golden + ".txt");
        if (c.oemId == 8) {  // that edition's program name in every syntax line
            for (size_t at = expected.find("TorvaCli"); at != std::string::npos;
                 at = expected.find("TorvaCli", at)) {
                // Replaces 8 characters by 7. The search goes on from the same position and still
                // ends, because the new name doesn't contain the old one.
                expected.replace(at, 8, "Vexaro2");
            }
        }
        const std::string& out = capture.text();
        // Must be fatal: with a shorter output the unsigned subtraction below would wrap to a huge
        // position and substr would throw.
        ASSERT_GE(out.size(), expected.size());
        // Compares the tail only, so the banner, which differs between editions, needs no expected
        // text here.
        EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
        // find gives the first occurrence; when that is already the one at the end, the text was
        // not printed a second time before it.
        EXPECT_EQ(out.find(expected), out.size() - expected.size());  // printed once, after the banner
    }
}

}  // namespace
