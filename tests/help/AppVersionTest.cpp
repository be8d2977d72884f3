// The version and help commands in-process: the parser's records from token
// lists as the scanner delivers them, and the processor's banner, dispatch
// and results, with the OEM id a controller reports.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cli/ParserFactory.h"
#include "cli/Token.h"
#include "cli/TokenCodes.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/WindowsControllerMgmt.h"
#include "help/FullUsage.h"
#include "help/HelpTopicTable.h"
#include "help/HelpTestSupport.h"
#include "help/UsagePrinters.h"
#include "parsers/AdapterInfo/AppVersionParser.h"
#include "sim/os/SimConsole.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"
#include "support/TestSupport.h"

using helptest::ConsoleCapture;

namespace {

// A token as the scanner makes it: a command or option word (no value), a
// raw string or a number.
struct Word {
    uint16_t code;
    std::string text;
    uint32_t number = 0;
};

// Builds the token list a parser receives and owns its tokens: the destructor deletes each one, so
// the parser must leave them alive. The text counts only for TOKEN_ALPHANUM_CONSTANT and the
// number only for TOKEN_NUMBER; other codes get a null value, as an option word does.
class TokenList {
public:
    explicit TokenList(const std::vector<Word>& words) : list_(8) {
        for (const Word& w : words) {
            TokenValue* value = nullptr;
            if (w.code == TOKEN_ALPHANUM_CONSTANT) value = new TokenValueStr(string(w.text.c_str()));
            if (w.code == TOKEN_NUMBER) value = new TokenValueInt(w.number);
            list_.add(new Token(w.code, value));
        }
    }
    ~TokenList() {
        for (uint8_t i = 0; i < list_.getCount(); ++i) delete list_.get(i);
    }
    ArrayList<Token*>* get() { return &list_; }

private:
    ArrayList<Token*> list_;
};

Word str(const char* text) { return {TOKEN_ALPHANUM_CONSTANT, text}; }
Word num(uint32_t n) { return {TOKEN_NUMBER, "", n}; }
Word code(uint16_t c) { return {c, ""}; }

struct ParsedRecord {
    uint16_t commandId;
    uint8_t adapter;
    std::string topic;
};

// Parses the words and hands back plain copies of the records. The parser is deleted before the
// records are read, so a record may not depend on it. The caller of parse() owns the list and each
// record in it, and both are deleted here; a null list comes back as an empty vector.
std::vector<ParsedRecord> parseWords(uint16_t commandId, const std::vector<Word>& words) {
    TokenList tokens(words);
    auto* parser = new AppVersionParser(commandId);
    ArrayList<ParsedObject*>* records = parser->parse(tokens.get());
    delete parser;
    std::vector<ParsedRecord> out;
    if (records == nullptr) return out;
    for (uint8_t i = 0; i < records->getCount(); ++i) {
        auto* record = dynamic_cast<AppVersionParsedObject*>(records->get(i));
        EXPECT_NE(record, nullptr);
        if (record != nullptr) {
            out.push_back(
                {record->getCommandId(), record->getAdapterNumber(), record->getHelpTopic().c_str()});
        }
        delete records->get(i);
    }
    delete records;
    return out;
}

// OEM ids that the fake controllers report, by command-processor controller.
std::map<const CpController*, uint8_t> gReportedOemIds;

// Takes the place of the real query through setOemIdQuery(). For a controller without an entry in
// the map it fails with a nonzero status and leaves *oemId untouched.
uint32_t fakeOemIdQuery(CpController* cpController, uint8_t* oemId) {
    auto it = gReportedOemIds.find(cpController);
    if (it == gReportedOemIds.end()) return 0x2010004;  // the controller refuses the command
    *oemId = it->second;
    return 0;
}

// Stand-ins for the command-processor controllers the run loop makes; the
// processor hands them to the query and never looks inside.
CpController* fakeController(int n) {
    // n runs from 0 to 3. Each element's address is a distinct key for gReportedOemIds, and since
    // the storage is static, the same n gives the same pointer in each test. The pointer must not
    // be dereferenced: there is no CpController behind it.
    static char storage[4];
    return reinterpret_cast<CpController*>(&storage[n]);
}

struct RunResult {
    uint32_t result;
    std::string out;
    uint8_t oemId;
};

// Runs one command through a fresh processor with the console captured. The record is a local that
// execute() only borrows, and without cpController no controller can be asked for its OEM id.
RunResult runHelp(uint16_t commandId, const char* topic, CpController* cpController = nullptr) {
    ConsoleCapture capture;
    AppVersionCp* cp = new AppVersionCp();
    AppVersionParsedObject record(commandId, string(topic), 0);
    // The braces matter: list initialisation evaluates its parts from left to right, so execute()
    // has run before the output is taken and the OEM id is read. As arguments of a call in
    // parentheses, their order would be open.
    RunResult r{cp->execute(cpController, &record), capture.take(), cp->getOemId()};
    delete cp;
    return r;
}

// Gets the expected text from the usage printer itself, so comparisons check that a word leads to
// the right printer, not how the text is worded. The printer is given OEM id 1, so for another
// edition this fits just a text that does not depend on the id.
std::string printed(void (*print)(uint8_t, const char*), const char* name) {
    ConsoleCapture capture;
    print(1, name);
    return capture.take();
}

std::string fullUsage(uint8_t oemId) {
    ConsoleCapture capture;
    printFullUsageText(oemId);
    return capture.take();
}

const std::string kStandardBanner = "\n      TorvaCLI SAS RAID Management Tool  Ver 8.07.12 Oct 03, 2013\n\n";
const std::string kEdition8Banner =
    "\n\tCalder(R) RAID Command Line Utilities Version 2\n\t\tVer 8.07.12 Oct 03, 2013\n\n";

class AppVersionCpTest : public vxtest::TempDirTest {
protected:
    // The map and the query hook are shared by the whole program, so each test starts with no
    // known controller and with the fake query in place. TearDown() passes null, which brings the
    // real query back.
    void SetUp() override {
        gReportedOemIds.clear();
        AppVersionCp::setOemIdQuery(&fakeOemIdQuery);
    }
    void TearDown() override { AppVersionCp::setOemIdQuery(nullptr); }
};

// The banner ends with the notice line; the text after it is what follows the banner.
std::string afterBanner(const std::string& out) {
    // Everything up to and including this line and the blank one after it is cut off. If the
    // notice is missing, the whole output is returned, so a comparison with the expected help text
    // fails and shows what was printed.
    const std::string notice = "All rights reserved.\n\n";
    const size_t at = out.find(notice);
    return at == std::string::npos ? out : out.substr(at + notice.size());
}

}  // namespace

TEST(AppVersionParser, BuildsOneRecordWithTheHelpWordOrDefault) {
    struct Case {
        const char* name;
        uint16_t command;
        std::vector<Word> words;
        std::string topic;
    } cases[] = {
        {"-h alone", TOKEN_HELP_SHT, {code(TOKEN_HELP_SHT)}, "default"},
        {"-h pdinfo", TOKEN_HELP_SHT, {code(TOKEN_HELP_SHT), str("pdinfo")}, "pdinfo"},
        {"-HELP -PdInfo keeps the dash", TOKEN_HELP, {code(TOKEN_HELP), str("-PdInfo")}, "-PdInfo"},
        {"? then a global option",
         TOKEN_Q_MARK,
         {code(TOKEN_Q_MARK), code(TOKEN_PAGEBRK), num(24)},
         "default"},
        {"-h -a0: no word", TOKEN_HELP_SHT, {code(TOKEN_HELP_SHT), code(TOKEN_ADAPTER), num(3)}, ""},
        {"-h then a number", TOKEN_HELP_SHT, {code(TOKEN_HELP_SHT), num(5)}, "default"},
    };
    // A word after the command becomes the topic exactly as typed, case and dash included. With
    // nothing, a number or the page break option next, the topic is "default"; the adapter option
    // leaves it empty. The processor treats empty and "default" alike, as a later test shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture quiet;
        const std::vector<ParsedRecord> records = parseWords(c.command, c.words);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].commandId, c.command);
        EXPECT_EQ(records[0].adapter, 0) << "the adapter of a help command does not reach the record";
        EXPECT_EQ(records[0].topic, c.topic);
    }
}

TEST(AppVersionParser, VersionMakesOneRecordPerListedAdapter) {
    ConsoleCapture capture;
    std::vector<ParsedRecord> records = parseWords(TOKEN_APPVERSION, {code(TOKEN_APPVERSION)});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].adapter, 0);

    records =
        parseWords(TOKEN_APPVERSION, {code(TOKEN_APPVERSION), code(TOKEN_ADAPTER), num(2), num(0), num(2)});
    // The list 2, 0, 2 gives two records: the repeated 2 is dropped and the order of first mention
    // is kept.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].adapter, 2);
    EXPECT_EQ(records[1].adapter, 0);
    EXPECT_EQ(records[1].commandId, TOKEN_APPVERSION);

    // A refused adapter number is reported; the version record still runs.
    records = parseWords(TOKEN_APPVERSION, {code(TOKEN_APPVERSION), code(TOKEN_ADAPTER), num(251)});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].adapter, 0);
    EXPECT_NE(capture.text().find("Invalid Adapter number.\n"), std::string::npos);
}

TEST(AppVersionParser, RegistersTheFourCommandsAndClonesRecordsWhole) {
    // The registrations reach the parser and the processor for codes 1 to 4.
    for (uint16_t command = 1; command <= 4; ++command) {
        Parser* parser = ParserFactory::getInstance()->create(command);
        // A dynamic_cast of a null pointer gives null, so a code that is not registered fails the
        // check instead of crashing. The objects from both factories belong to the caller.
        EXPECT_NE(dynamic_cast<AppVersionParser*>(parser), nullptr) << command;
        delete parser;
        AppVersionParsedObject record(command, string(""), 0);
        CommandProcessor* cp = CpFactory::getInstance()->create(nullptr, &record);
        EXPECT_NE(dynamic_cast<AppVersionCp*>(cp), nullptr) << command;
        delete cp;
    }

    // A non-empty topic and a nonzero adapter, so that a field the clone forgets cannot match by
    // chance. The clone is made and deleted through the base type and belongs to the caller.
    AppVersionParsedObject record(TOKEN_HELP, string("PdInfo"), 3);
    ParsedObject* copy = record.clone();
    ASSERT_NE(copy, nullptr);
    auto* typed = dynamic_cast<AppVersionParsedObject*>(copy);
    ASSERT_NE(typed, nullptr);
    EXPECT_STREQ(typed->getHelpTopic().c_str(), "PdInfo");
    EXPECT_EQ(typed->getAdapterNumber(), 3);
    EXPECT_EQ(typed->getCommandId(), TOKEN_HELP);
    delete copy;
}

TEST_F(AppVersionCpTest, VersionPrintsOnlyTheBannerOfTheEdition) {
    const RunResult standard = runHelp(TOKEN_APPVERSION, "");
    EXPECT_EQ(standard.result, 0u);
    EXPECT_EQ(standard.out.find(kStandardBanner), 0u);
    EXPECT_EQ(afterBanner(standard.out), "");

    gReportedOemIds[fakeController(0)] = 8;
    const RunResult edition8 = runHelp(TOKEN_APPVERSION, "", fakeController(0));
    EXPECT_EQ(edition8.result, 0u);
    EXPECT_EQ(edition8.oemId, 8);
    EXPECT_EQ(edition8.out.find(kEdition8Banner), 0u);
    EXPECT_EQ(afterBanner(edition8.out), "");

    // Four bytes longer than the text may be and filled with '#'. The text takes 20 characters and
    // its terminating zero; the untouched '#' at index kVersionTextSize shows that the call
    // stopped within its limit.
    char version[AppVersionCp::kVersionTextSize + 4];
    std::memset(version, '#', sizeof version);
    AppVersionCp::getVersionString(version);
    EXPECT_STREQ(version, "8.07.12 Oct 03, 2013");
    EXPECT_EQ(version[AppVersionCp::kVersionTextSize], '#');
}

TEST_F(AppVersionCpTest, OemIdComesFromTheControllerOrIsStandard) {
    // Controller 2 has no entry in the map, so the fake query refuses it and the processor keeps
    // OEM id 1. No error shows up: the result is 0 and the banner is followed directly by the full
    // text.
    gReportedOemIds[fakeController(0)] = 2;
    gReportedOemIds[fakeController(1)] = 8;
    struct Case {
        CpController* cpController;
        uint8_t oemId;
        const std::string& banner;
    } cases[] = {
        {nullptr, 1, kStandardBanner},            // no controller can be asked
        {fakeController(0), 2, kStandardBanner},  // OEM id 2 keeps the standard banner
        {fakeController(1), 8, kEdition8Banner},
        {fakeController(2), 1, kStandardBanner},  // the query fails: silent, standard edition
    };
    for (const Case& c : cases) {
        const RunResult r = runHelp(TOKEN_HELP_SHT, "default", c.cpController);
        EXPECT_EQ(r.result, 0u);
        EXPECT_EQ(r.oemId, c.oemId);
        EXPECT_EQ(r.out.find(c.banner), 0u);
        EXPECT_EQ(afterBanner(r.out), fullUsage(c.oemId)) << int(c.oemId);
    }
}

// The controller query itself: a command-processor controller without a
// controller, and a simulated controller whose firmware refuses the OEM
// information command, both leave the standard edition, silently.
TEST_F(AppVersionCpTest, ControllerQueryFallsBackToTheStandardEdition) {
    AppVersionCp::setOemIdQuery(nullptr);

    CpController without(nullptr, new AppVersionParsedObject(TOKEN_HELP_SHT, string(""), 0));
    RunResult r = runHelp(TOKEN_HELP_SHT, "adpcount", &without);
    EXPECT_EQ(r.result, 0u);
    EXPECT_EQ(r.oemId, 1);
    // Compares the whole output and not just its start, so a message printed by the failed query
    // would be noticed wherever it appeared.
    EXPECT_EQ(r.out, kStandardBanner + "    (c) Copyright 2013. All rights reserved.\n\n" +
                         printed(printAdpCountUsage, "TorvaCli"));

    sim::HostState state;
    ASSERT_TRUE(sim::SimPresets::build(sim::SimPresets::kDefault, state));
    sim::Fault refused;
    refused.kind = sim::FaultKind::FirmwareStatus;
    refused.opcode = kDcmdCtrlGetOemInfo;
    refused.status = 0x01;
    refused.remaining = sim::Fault::kAlways;
    state.addFault(refused);
    sim::SimHost::instance().install(state);
    ControllerMgmt* mgmt = WindowsControllerMgmt::getInstance(255);
    ArrayList<ControllerId*>* ids = mgmt->getControllerIdList();
    ASSERT_NE(ids, nullptr);
    ArrayList<Controller*>* controllers = mgmt->getControllers(ids);
    ASSERT_NE(controllers, nullptr);
    ASSERT_GE(controllers->getCount(), 1);
    {
        // The inner block ends the life of this object before the controller it points to is
        // released below.
        CpController with(controllers->get(0), new AppVersionParsedObject(TOKEN_HELP_SHT, string(""), 0));
        r = runHelp(TOKEN_HELP_SHT, "adpcount", &with);
        EXPECT_EQ(r.result, 0u);
        EXPECT_EQ(r.oemId, 1);
        EXPECT_EQ(r.out.find(kStandardBanner), 0u);
        EXPECT_EQ(afterBanner(r.out), printed(printAdpCountUsage, "TorvaCli"));
    }
    // Controllers are given back with release() and ids with delete. Deleting a list does not free
    // what its pointers refer to, so the elements go first.
    for (uint8_t i = 0; i < controllers->getCount(); ++i) controllers->get(i)->release();
    delete controllers;
    for (uint8_t i = 0; i < ids->getCount(); ++i) delete ids->get(i);
    delete ids;
}

TEST_F(AppVersionCpTest, HelpWordsLeadToTheirTexts) {
    struct Case {
        const char* topic;
        void (*print)(uint8_t, const char*);
    } cases[] = {
        {"adpcount", printAdpCountUsage},
        {"-AdpCount", printAdpCountUsage},
        {"ADPCOUNT", printAdpCountUsage},
        {"-v", printVUsage},
        {"-Version", printVersionUsage},
        {"help", printHelpUsage},
        {"PhySetLinkSpeed", printPhySetLinkSpeedUsage},
        {"-adpdowngrade", printAdpDowngradeUsage},
    };
    // A help word matches whatever its case and with or without one leading dash, and the three
    // help commands treat it alike.
    for (const Case& c : cases) {
        for (uint16_t command : {TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK}) {
            const RunResult r = runHelp(command, c.topic);
            EXPECT_EQ(r.result, 0u) << c.topic;
            EXPECT_EQ(afterBanner(r.out), printed(c.print, "TorvaCli")) << c.topic;
        }
    }
    // Empty and "default" both give the full text.
    EXPECT_EQ(afterBanner(runHelp(TOKEN_HELP, "").out), fullUsage(1));
    EXPECT_EQ(afterBanner(runHelp(TOKEN_HELP, "Default").out), fullUsage(1));

    // Edition 8 names the program Vexaro2 in the text too.
    gReportedOemIds[fakeController(0)] = 8;
    EXPECT_EQ(afterBanner(runHelp(TOKEN_HELP_SHT, "adpcount", fakeController(0)).out),
              printed(printAdpCountUsage, "Vexaro2"));
}

TEST_F(AppVersionCpTest, UnknownHelpWordsPrintTwoLinesAndFail) {
    const std::string tooLong(300, 'q');
    struct Case {
        const char* topic;
        std::string shown;
    } cases[] = {
        {"--pdinfo", "-PDINFO"},         // only one dash is dropped
        {"-h", "H"},                     // the help command is no help word
        {"AdpSettings", "ADPSETTINGS"},  // commands without a usage text
        {"PciSetLinkSpeed", "PCISETLINKSPEED"},
        {"DeleteSecurityKey", "DELETESECURITYKEY"},  // a help word of OEM id 2 only
        {"%s%n%d", "%S%N%D"},                        // shown as typed, never used as a format
        {tooLong.c_str(), std::string(55, 'Q')},     // cut to the word buffer
    };
    // The message shows the word in the form the processor made of it: one leading dash dropped,
    // letters in upper case and the length cut, so that 300 letters q become 55 letters Q.
    for (const Case& c : cases) {
        const RunResult r = runHelp(TOKEN_HELP_SHT, c.topic);
        EXPECT_EQ(r.result, 0xFFFFFFFFu) << c.topic;
        EXPECT_EQ(afterBanner(r.out),
                  "Invalid input at or near token     " + c.shown + "\nUse -help to know command name\n")
            << c.topic;
    }
}

TEST_F(AppVersionCpTest, OemTwoReachesDeleteSecurityKey) {
    gReportedOemIds[fakeController(0)] = 2;
    // The same word fails in the test above, where no controller is asked and the id is 1; here
    // the fake controller reports 2 and the lookup finds a text.
    const RunResult r = runHelp(TOKEN_HELP_SHT, "DeleteSecurityKey", fakeController(0));
    EXPECT_EQ(r.result, 0u);
    EXPECT_FALSE(afterBanner(r.out).empty());
    EXPECT_EQ(afterBanner(r.out).find("Invalid input"), std::string::npos);
}

// Every word of the help table, through the processor, for a controller of
// each edition: the banner, then a text in the edition's wording and name.
TEST_F(AppVersionCpTest, EveryHelpWordPrintsItsTextInEachEdition) {
    size_t count = 0;
    const HelpTopic* topics = helpTopics(&count);
    for (uint8_t oem : {1, 2, 8}) {
        gReportedOemIds[fakeController(0)] = oem;
        const std::string name = oem == 8 ? "Vexaro2" : "TorvaCli";
        const std::string& banner = oem == 8 ? kEdition8Banner : kStandardBanner;
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(std::string(topics[i].word) + " oem " + std::to_string(oem));
            const RunResult r = runHelp(TOKEN_HELP_SHT, topics[i].word, fakeController(0));
            EXPECT_EQ(r.out.find(banner), 0u);
            const std::string text = afterBanner(r.out);
            // A word of this kind has a text for OEM id 2 alone. For ids 1 and 8 the processor
            // must reject it, and the checks below are skipped because there is no usage text to
            // examine.
            if (topics[i].kind == HelpTopicKind::Oem2Printer && oem != 2) {
                EXPECT_EQ(r.result, 0xFFFFFFFFu);
                EXPECT_EQ(text.find("Invalid input at or near token     "), 0u);
                continue;
            }
            EXPECT_EQ(r.result, 0u);
            EXPECT_NE(text.find(name + " "), std::string::npos);
            // Looks for the program name of the other edition, which must not slip in. For id 8
            // the search includes the trailing space, so it is aimed at the name as it stands
            // before its arguments.
            EXPECT_EQ(text.find(oem == 8 ? "TorvaCli " : "Vexaro2"), std::string::npos);
            EXPECT_EQ(text.find("%s"), std::string::npos);
            EXPECT_EQ(text.find("Invalid input"), std::string::npos);
        }
    }
    // The edition's wording reaches the texts through the processor.
    gReportedOemIds[fakeController(0)] = 2;
    EXPECT_NE(afterBanner(runHelp(TOKEN_HELP, "DestroySecurityKey", fakeController(0)).out)
                  .find("Syntax: TorvaCli -DeleteSecurityKey"),
              std::string::npos);
    gReportedOemIds[fakeController(0)] = 1;
    EXPECT_NE(afterBanner(runHelp(TOKEN_HELP, "DestroySecurityKey", fakeController(0)).out)
                  .find("Syntax: TorvaCli -DestroySecurityKey"),
              std::string::npos);
}

TEST_F(AppVersionCpTest, NullRecordFailsSilently) {
    ConsoleCapture capture;
    AppVersionCp cp;
    // The missing record is noticed before the banner goes out, so the console stays empty.
    EXPECT_EQ(cp.execute(nullptr, nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(capture.text(), "");
}

// The banner and the text go through the console printer like any output:
// paged across both, copied to the console log, silenced with the console.
TEST_F(AppVersionCpTest, OutputGoesThroughThePagerAndTheLogCopy) {
    const std::string plain = runHelp(TOKEN_HELP_SHT, "").out;

    ConsoleCapture capture;
    OsVxPrint::getInstance()->setPageLength(10);
    sim::SimConsole::instance().setFeedOnly(true);
    AppVersionCp cp;
    AppVersionParsedObject record(TOKEN_HELP_SHT, string(""), 0);
    EXPECT_EQ(cp.execute(nullptr, &record), 0u);
    std::string expected;
    size_t lines = 0;
    for (char ch : plain) {
        expected += ch;
        if (ch == '\n' && ++lines % 10 == 0) expected += "Press any key to continue\n";
    }
    EXPECT_EQ(capture.take(), expected);

    // -Silent: console off, log copy on.
    OsVxPrint::getInstance()->setPageLength(0);
    // Set only now, after paging was switched off with length 0, so the log receives the second
    // run alone and has no prompts in it.
    OsVxPrint::getInstance()->setOutputMode(VxPrint::kLogCopyOn);
    EXPECT_EQ(cp.execute(nullptr, &record), 0u);
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(vxtest::readTextFile("TorvaSAS.log"), plain);
}
