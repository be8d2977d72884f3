#include "help/UsageTestSupport.h"

#include <gtest/gtest.h>

#include "core/VxPrint.h"
#include "help/UsageTextFamilies.h"
#include "sim/SimConsole.h"

namespace vxtest {

namespace {

void appendPiece(const char* data, size_t size, void* context) {
    auto* captured = static_cast<CapturedUsage*>(context);
    captured->text.append(data, size);
    captured->pieceLengths.push_back(size);
}

}  // namespace

CapturedUsage captureUsage(UsagePrinterFn printer, std::uint8_t oemId, const char* programName) {
    CapturedUsage captured;
    OsVxPrint* console = OsVxPrint::getInstance();
    console->reset();
    console->setOutputMode(VxPrint::kConsoleOn);
    console->setConsoleSink(&appendPiece, &captured);
    sim::SimConsole::instance().reset();
    sim::SimConsole::instance().setFeedOnly(true);
    if (oemId == usageOemId(nullptr)) {
        printer(nullptr, programName);  // the path the help command takes
    } else {
        EXPECT_TRUE(printUsageTextForOem(printer, oemId, programName));
    }
    console->setConsoleSink(nullptr, nullptr);
    console->reset();
    return captured;
}

}  // namespace vxtest
