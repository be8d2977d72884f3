/*
 * Asks the controller's driver for its PCI information block and prints the bus, device and
 * function numbers found in it. run() clears the member buffer, has the controller fill it, and
 * then either returns the failed status after a message or prints one line per number through
 * printLine().
 */
#include "CpMgmt/CmdPro/AdapterInfo/AdpGetPciInfoCp.h"

#include <cstdio>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"

namespace {

// The fields of the driver's PCI information read here.
constexpr uint32_t kBusNumber = 0;  // u32
constexpr uint32_t kDeviceNumber = 4;
constexpr uint32_t kFunctionNumber = 5;

void printLine(const char* format, unsigned value) {
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    printMessage(msg::kLiteral, line);
    printMessage(msg::kNewLine);
}

}  // namespace

AdpGetPciInfoCp::AdpGetPciInfoCp() { std::memset(pciInfo, 0, sizeof pciInfo); }

uint32_t AdpGetPciInfoCp::run(const CpContext& cp, ParsedObject& /*record*/) {
    std::memset(pciInfo, 0, sizeof pciInfo);
    const uint8_t status = cp.controller->getPciInfo(pciInfo);
    if (status != 0) {
        printMessage(msg::kLiteral, "Unable to get PCI Information : ");
        return status;
    }
    printLine("PCI information for Controller %d", static_cast<unsigned>(cp.adapterNumber));
    printMessage(msg::kLiteral, "--------------------------------");
    printMessage(msg::kNewLine);
    // The bus number is a little-endian 32-bit word and needs getLe32(); device and function are
    // single bytes. All three print in hexadecimal, so bus 16 shows as 10.
    printLine("Bus Number      : %x", getLe32(pciInfo + kBusNumber));
    printLine("Device Number   : %x", pciInfo[kDeviceNumber]);
    printLine("Function Number : %x", pciInfo[kFunctionNumber]);
    printMessage(msg::kNewLine);
    return 0;
}
