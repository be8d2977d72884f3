#include "CpMgmt/CmdPro/AdapterSettings/PdMappingCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/AdapterSettings/PdMappingParser.h"
#include "raid/CbxListFormats.h"

namespace {

constexpr uint32_t kMsgReadFailed = 0x30007;
constexpr uint32_t kMsgWriteFailed = 0x30008;
constexpr uint32_t kMsgSetDone = 0x31703;
constexpr uint32_t kMsgSetting = 0x31704;
constexpr uint32_t kMsgNeedsReboot = 0x31705;

}  // namespace

CommandProcessor* PdMappingCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdMappingCp>() : nullptr;
}

ArrayList<unsigned short>* PdMappingCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_DIRECTPDMAPPING);
    return ids;
}

uint32_t PdMappingCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int number = controller->getControllerId()->getAdapterNumber();
    auto* mapping = dynamic_cast<PdMappingParsedObject*>(record);
    if (mapping == nullptr) {
        printMessage(msg::kCastFailed, number, "PdMappingParsedObject *");
        return kFailed;
    }
    const uint16_t option = mapping->getOption();

    // Read afresh for every controller: each keeps its own other defaults.
    uint8_t defaults[cbxmfgdefaults::kLength] = {};
    DcmdCbxDpParams read(kDcmdCtrlGetMfgDefaults, 0, 0, 0, defaults, sizeof defaults, 0, 0);
    if (controller->execute(&read) != 0) {
        printMessage(kMsgReadFailed, number);
        return kFailed;
    }
    uint8_t& setting = defaults[cbxmfgdefaults::kDirectPdMapping];
    switch (option) {
        case TOKEN_DISPLAY:
            printMessage(kMsgSetting, number, setting != 0 ? "Enabled" : "Disabled");
            return 0;
        case TOKEN_ENABLE: setting = 1; break;
        case TOKEN_DISABLE: setting = 0; break;
        default: return kFailed;
    }
    // Written even when the setting already had the value asked for.
    DcmdCbxDpParams write(kDcmdCtrlSetMfgDefaults, 0, 0, 0, defaults, sizeof defaults, 0, 0);
    if (controller->execute(&write) != 0) {
        printMessage(kMsgWriteFailed, number);
        return kFailed;
    }
    printMessage(kMsgSetDone, number);
    printMessage(kMsgNeedsReboot);
    return 0;
}
