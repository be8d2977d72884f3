/*
 * Runs a usage printer with the console sink pointed at a local record, so that the writes join
 * into one text while the length of each is kept in order.
 */
#include "help/UsageTestSupport.h"

#include "core/VxPrint.h"
#include "help/HelpTestSupport.h"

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
    helptest::ConsoleCapture capture;
    OsVxPrint::getInstance()->setConsoleSink(&appendPiece, &captured);
    printer(oemId, programName);
    return captured;
}

}  // namespace vxtest
