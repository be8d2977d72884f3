#include "CpMgmt/CmdPro/AdapterInfo/AdpGetPciInfoCp.h"

#include <cstdio>
#include <cstring>

#include "CpMgmt/CpController.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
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

CommandProcessor* AdpGetPciInfoCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpGetPciInfoCp>() : nullptr;
}

ArrayList<unsigned short>* AdpGetPciInfoCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPGETPCIINFO);
    return ids;
}

uint32_t AdpGetPciInfoCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr || record == nullptr) return kFailed;
    std::memset(pciInfo, 0, sizeof pciInfo);
    const uint8_t status = controller->getPciInfo(pciInfo);
    if (status != 0) {
        printMessage(msg::kLiteral, "Unable to get PCI Information : ");
        return status;
    }
    printLine("PCI information for Controller %d", record->getAdapterNumber());
    printMessage(msg::kLiteral, "--------------------------------");
    printMessage(msg::kNewLine);
    printLine("Bus Number      : %x", getLe32(pciInfo + kBusNumber));
    printLine("Device Number   : %x", pciInfo[kDeviceNumber]);
    printLine("Function Number : %x", pciInfo[kFunctionNumber]);
    printMessage(msg::kNewLine);
    return 0;
}
