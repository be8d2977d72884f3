#include "CpMgmt/CmdPro/AdapterSettings/AdpAutoRbldCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/AdapterSettings/AdpAutoRbldParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgAutoRebuild = 0x31400;

const char* stateText(bool disabled) { return disabled ? "Disabled" : "Enabled"; }

}  // namespace

CommandProcessor* AdpAutoRbldCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpAutoRbldCp>() : nullptr;
}

ArrayList<unsigned short>* AdpAutoRbldCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPAUTORBLD);
    return ids;
}

uint32_t AdpAutoRbldCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    auto* request = dynamic_cast<AdpAutoRbldParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, adapter, "AdpAutoRbldCp::process(): PoPtr...");
        return kFailed;
    }
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    Adapter* adp = nullptr;
    if (manager->getAdapter(&adp) != 0 || adp == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapter);
        return kFailed;
    }
    const uint16_t option = request->getOption();
    if (option == TOKEN_DISPLAY) {
        uint8_t disabled = 0;
        if (adp->getAutoRebuildDisabled(&disabled) != 0) {
            printMessage(msg::kGetDataFailed, adapter);
            return kFailed;
        }
        printMessage(kMsgAutoRebuild, adapter, stateText(disabled != 0));
        return 0;
    }
    if (option != TOKEN_ENABLE && option != TOKEN_DISABLE) {
        printMessage(msg::kInvalidOption);
        return kFailed;
    }
    uint8_t disabled = option == TOKEN_DISABLE ? 1 : 0;
    // A block that cannot be read is not written: nothing would say what
    // the other settings are.
    if (adp->setAutoRebuildDisabled(&disabled) != 0 || adp->loadProperties() != 0 ||
        adp->commitProperties() != 0) {
        printMessage(msg::kSetDataFailed, adapter);
        return kFailed;
    }
    printMessage(kMsgAutoRebuild, adapter, stateText(disabled != 0));
    return 0;
}
