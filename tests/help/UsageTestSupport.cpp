#include "help/UsageTestSupport.h"

#include "CpMgmt/CmdPro/AppVersionCp.h"
#include "core/VxPrint.h"
#include "help/HelpTestSupport.h"
#include "parsers/AppVersionParsedObject.h"

namespace vxtest {

namespace {

std::uint8_t gReportedOemId = 1;

uint32_t reportOemId(CpController*, uint8_t* oemId) {
    *oemId = gReportedOemId;
    return 0;
}

void appendPiece(const char* data, size_t size, void* context) {
    auto* captured = static_cast<CapturedUsage*>(context);
    captured->text.append(data, size);
    captured->pieceLengths.push_back(size);
}

}  // namespace

CapturedUsage captureUsage(UsagePrinterFn printer, std::uint8_t oemId, const char* programName) {
    // A version run on a controller that reports `oemId` leaves the processor
    // holding that id, as the help command has it when it calls a printer.
    // Without a controller the printers get no processor at all.
    AppVersionCp processor;
    AppVersionCp* runOn = nullptr;
    if (oemId != AppVersionCp::kStandardOemId) {
        helptest::ConsoleCapture banner;
        gReportedOemId = oemId;
        AppVersionCp::setOemIdQuery(&reportOemId);
        AppVersionParsedObject version(1, string(""), 0);
        static uint8_t controllerSlot;
        processor.execute(reinterpret_cast<CpController*>(&controllerSlot), &version);
        AppVersionCp::setOemIdQuery(nullptr);
        runOn = &processor;
    }

    CapturedUsage captured;
    helptest::ConsoleCapture capture;
    OsVxPrint::getInstance()->setConsoleSink(&appendPiece, &captured);
    printer(runOn, programName);
    return captured;
}

}  // namespace vxtest
