#include "CpMgmt/CmdPro/AdapterSettings/AdpDowngradeCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/AdapterSettings/AdpDowngradeParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

CommandProcessor* AdpDowngradeCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpDowngradeCp>() : nullptr;
}

ArrayList<unsigned short>* AdpDowngradeCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPDOWNGRADE);
    return ids;
}

uint32_t AdpDowngradeCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    if (dynamic_cast<AdpDowngradeParsedObject*>(record) == nullptr) {
        printMessage(msg::kCastFailed, adapter, "DowngradeParsedObject *");
        return kFailed;
    }
    manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    manager->refresh();
    Adapter* adp = nullptr;
    if (manager->getAdapter(&adp) != 0 || adp == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapter);
        return kFailed;
    }
    const uint32_t status = adp->downgradeController();
    printMessage(msg::kLiteral, status == 0
                                    ? "Please shut down your system and ensure that the memory module is "
                                      "disconnected from the controller and reboot the system.\n"
                                    : "Failed to downgrade the controller.\n");
    return status;
}
