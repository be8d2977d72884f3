// The version and help commands from a command line, in-process, the way the
// run driver hands them on: the real scanner and grammar, the global options,
// the registered parser and processor, one processor run per record.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"
#include "CpMgmt/CpFactory.h"
#include "cli/ParserFactory.h"
#include "cli/Tokenizer.h"
#include "app/VexaroManager.h"
#include "core/LogFiles.h"
#include "core/VxPrint.h"
#include "help/FullUsage.h"
#include "help/HelpTestSupport.h"
#include "help/UsagePrinters.h"
#include "sim/os/SimConsole.h"
#include "support/TestSupport.h"

using helptest::ConsoleCapture;

namespace {

// The OEM id of the controller behind each adapter number; adapters not in
// the map have no controller.
std::map<uint8_t, uint8_t> gControllers;
// One byte for each of the 256 possible uint8_t adapter numbers. The address of a byte serves as
// the controller pointer, so the byte's position in the array carries the adapter number and its
// content plays no part.
uint8_t gAdapterSlots[256];

// The pointer handed out is only a token for an adapter and must not be used as a real
// CpController. An adapter without an entry in gControllers gives nullptr, which is how a record
// runs without a controller.
CpController* controllerFor(uint8_t adapter) {
    if (gControllers.count(adapter) == 0) return nullptr;
    return reinterpret_cast<CpController*>(&gAdapterSlots[adapter]);
}

// Installed as the OEM id query by the fixture. It expects a pointer made by controllerFor, which
// hands out only adapters that have an entry; for an adapter without one, at() would throw.
uint32_t queryOemId(CpController* cpController, uint8_t* oemId) {
    // Undoes controllerFor: for adapter 1 the pointer is gAdapterSlots + 1, and taking the array
    // start away leaves 1.
    const uint8_t adapter = static_cast<uint8_t>(reinterpret_cast<uint8_t*>(cpController) - gAdapterSlots);
    *oemId = gControllers.at(adapter);
    return 0;
}

// The outcome of one command line. When scanning or parsing stops early, parsed stays false and
// the other fields keep their defaults, so tests assert parsed before they trust the rest.
struct LineRun {
    bool parsed = false;
    // Overwritten by each record in turn, so after a line for several adapters it holds the result
    // of the last one.
    uint32_t result = 0;
    std::string out;  // from the first banner on
};

// Takes one line through scanning, global options, parsing and one processor per record. The
// capture lives as long as the function, so console output is collected from the first step, but
// only the part printed by the processors is returned.
LineRun runLine(const std::string& line, uint8_t outputMode = VxPrint::kConsoleOn) {
    LineRun run;
    // Has to come before the mode is changed below, because its constructor resets the printer.
    // Its destructor resets the printer again on every return path, so options such as paging
    // don't reach the next run.
    ConsoleCapture capture(outputMode);
    // As the run driver does it: no log copy while the line is scanned, the
    // log copy of the chosen mode back on, then the global options.
    OsVxPrint* printer = OsVxPrint::getInstance();
    printer->setOutputMode(static_cast<uint8_t>(outputMode & ~VxPrint::kLogCopyOn));
    Tokenizer tokenizer;
    ArrayList<Token*>* tokens = tokenizer.tokenize(line.c_str());
    // A line that gives no tokens ends here with parsed still false; get(0) below needs at least
    // one token.
    if (tokens == nullptr || tokens->getCount() == 0) return run;
    printer->setOutputMode(outputMode);
    // Works on the whole token list before the parser sees it, so that options such as -page or
    // -Silent are in force when the processors print.
    VexaroManager::getInstance()->applyGlobalOptions(tokens);
    // The code of the first token picks the parser, so the command word has to open the line.
    Parser* parser = ParserFactory::getInstance()->create(tokens->get(0)->getCode());
    if (parser == nullptr) return run;
    ArrayList<ParsedObject*>* records = parser->parse(tokens);
    delete parser;
    if (records == nullptr) return run;
    run.parsed = true;
    // Marks where processor output begins. Whatever the steps above printed lies before this
    // offset and is left out of run.out.
    const size_t start = capture.text().size();
    for (uint8_t i = 0; i < records->getCount(); ++i) {
        ParsedObject* record = records->get(i);
        CommandProcessor* cp = CpFactory::getInstance()->create(nullptr, record);
        // Each record gets the controller of its own adapter number, so a line with -a0,1 can
        // print under two different OEM ids.
        run.result = cp->execute(controllerFor(record->getAdapterNumber()), record);
        delete cp;
        delete record;
    }
    delete records;
    run.out = capture.text().substr(start);
    return run;
}

std::string afterBanner(const std::string& out) {
    const std::string notice = "All rights reserved.\n\n";
    const size_t at = out.find(notice);
    return at == std::string::npos ? out : out.substr(at + notice.size());
}

// Takes the expected text from the printer itself, for OEM id 1. Comparing with it proves that a
// word reaches the right printer, not that the wording is right.
std::string printed(UsagePrinterFn print) {
    ConsoleCapture capture;
    print(1, "TorvaCli");
    return capture.take();
}

std::string fullUsage() {
    ConsoleCapture capture;
    printFullUsageText(1);
    return capture.take();
}

// The word is shown as the table lookup sees it: upper case, one leading dash dropped, and cut to
// the buffer.
std::string invalidWord(const std::string& shown) {
    return "Invalid input at or near token     " + shown + "\nUse -help to know command name\n";
}

// Keeps the process-wide state these runs touch, which is the OEM id query, the printer and the
// two log modes, from passing from one test to the next.
class HelpCommandLine : public vxtest::TempDirTest {
protected:
    void SetUp() override {
        // The map outlives a test, so controllers set up by an earlier one would otherwise still
        // be there.
        gControllers.clear();
        AppVersionCp::setOemIdQuery(&queryOemId);
    }
    void TearDown() override {
        AppVersionCp::setOemIdQuery(nullptr);
        OsVxPrint::getInstance()->reset();
        // A line with a log option may leave another mode behind; both logs go back to append for
        // the tests that follow.
        setCommandLogMode(kLogModeAppend);
        setDebugLogMode(kLogModeAppend);
    }
};

}  // namespace

TEST_F(HelpCommandLine, HelpWordsAsTyped) {
    // The failing rows show the limits of normalising: "-h --pdinfo" loses one dash and is looked
    // up as -PDINFO, while "-h -h" becomes H, which is no entry of the table. Both give
    // 0xFFFFFFFF, yet the line itself still parses.
    struct Case {
        std::string line;
        uint32_t result;
        std::string text;
    } cases[] = {
        {"-h", 0, fullUsage()},
        {"-help", 0, fullUsage()},
        {"?", 0, fullUsage()},
        {"-h pdinfo", 0, printed(printPdInfoUsage)},
        {"-h -PDInfo", 0, printed(printPdInfoUsage)},
        {"-HELP PdInfo", 0, printed(printPdInfoUsage)},
        {"? adpcount", 0, printed(printAdpCountUsage)},
        {"-h -v", 0, printed(printVUsage)},
        {"-h -Version", 0, printed(printVersionUsage)},
        {"-h AddVd", 0, printed(printAddVdUsage)},
        {"-h -h", 0xFFFFFFFF, invalidWord("H")},
        {"-h --pdinfo", 0xFFFFFFFF, invalidWord("-PDINFO")},
        {"-h AdpSettings", 0xFFFFFFFF, invalidWord("ADPSETTINGS")},
        {"-h PciSetLinkSpeed", 0xFFFFFFFF, invalidWord("PCISETLINKSPEED")},
        {"-h DeleteSecurityKey", 0xFFFFFFFF, invalidWord("DELETESECURITYKEY")},
        {"-h " + std::string(400, 'w'), 0xFFFFFFFF, invalidWord(std::string(55, 'W'))},
    };
    for (const Case& c : cases) {
        // The last line is 403 characters long, so the trace shows only the first 40.
        SCOPED_TRACE(c.line.substr(0, 40));
        const LineRun run = runLine(c.line);
        ASSERT_TRUE(run.parsed);
        EXPECT_EQ(run.result, c.result);
        // Position 0 means that nothing precedes the banner, also when the word is rejected.
        EXPECT_EQ(run.out.find("\n      TorvaCLI SAS RAID Management Tool  Ver 8.07.12 Oct 03, 2013\n\n"),
                  0u);
        EXPECT_EQ(afterBanner(run.out), c.text);
    }
}

TEST_F(HelpCommandLine, ControllerOemIdSelectsTheEdition) {
    // Adapter 0 gets OEM id 2 and adapter 1 gets OEM id 8. Id 2 still prints the standard banner;
    // id 8 has one of its own.
    gControllers = {{0, 2}, {1, 8}};
    LineRun run = runLine("-v -a0,1");
    ASSERT_TRUE(run.parsed);
    EXPECT_EQ(run.result, 0u);
    const std::string standard = "\n      TorvaCLI SAS RAID Management Tool  Ver 8.07.12 Oct 03, 2013\n\n";
    const std::string edition8 =
        "\n\tCalder(R) RAID Command Line Utilities Version 2\n\t\tVer 8.07.12 Oct 03, 2013\n\n";
    // The outputs of both records stand one after the other, so the banner of adapter 1 is looked
    // for behind the standard one of adapter 0.
    const size_t second = run.out.find(edition8);
    EXPECT_EQ(run.out.find(standard), 0u);
    ASSERT_NE(second, std::string::npos);
    EXPECT_GT(second, 0u);

    // The help runs for adapter 0, here a controller of OEM id 2.
    run = runLine("-h DeleteSecurityKey -a1");
    // DeleteSecurityKey is a help word for OEM id 2 only. Success therefore shows that the id of
    // adapter 0 counted, although the line names adapter 1, whose id is 8.
    EXPECT_EQ(run.result, 0u);
    EXPECT_NE(afterBanner(run.out).find("Syntax: TorvaCli -DeleteSecurityKey"), std::string::npos);
}

TEST_F(HelpCommandLine, GlobalOptionsWorkAsWithEveryCommand) {
    const std::string plain = runLine("-h").out;

    // -page 24: a stop after every 24 lines of banner and text.
    sim::SimConsole::instance().setFeedOnly(true);
    LineRun run = runLine("-h -page 24");
    std::string expected;
    size_t lines = 0;
    for (char ch : plain) {
        expected += ch;
        if (ch == '\n' && ++lines % 24 == 0) expected += "Press any key to continue\n";
    }
    EXPECT_EQ(run.out, expected);
    OsVxPrint::getInstance()->reset();

    // -Silent: nothing on the console, the log copy still written.
    run = runLine("-h pdinfo -Silent", VxPrint::kConsoleOn | VxPrint::kLogCopyOn);
    EXPECT_EQ(run.result, 0u);
    // Empty means that the banner is suppressed too, not just the usage text.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(vxtest::readFile("TorvaSAS.log").find("Syntax: TorvaCli -pdInfo"), std::string::npos);
}

// The reverse of -Silent from the same starting mode: the console keeps its text, and the log file
// must not even be created.
TEST_F(HelpCommandLine, NoLogKeepsTheConsoleAndWritesNoLogCopy) {
    const LineRun run = runLine("-h pdinfo -NoLog", VxPrint::kConsoleOn | VxPrint::kLogCopyOn);
    EXPECT_EQ(run.result, 0u);
    EXPECT_NE(run.out.find("Syntax: TorvaCli -pdInfo"), std::string::npos);
    EXPECT_FALSE(vxtest::fileExists("TorvaSAS.log"));
}
