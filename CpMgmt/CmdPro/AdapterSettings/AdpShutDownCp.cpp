#include "CpMgmt/CmdPro/AdapterSettings/AdpShutDownCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/AdapterSettings/AdpShutDownParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgShutDown = 0x31F03;
constexpr uint32_t kMsgShutDownFailed = 0x31F04;
constexpr uint8_t kShutDown = 1;

}  // namespace

CommandProcessor* AdpShutDownCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpShutDownCp>() : nullptr;
}

ArrayList<unsigned short>* AdpShutDownCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPSHUTDOWN);
    return ids;
}

uint32_t AdpShutDownCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    auto* request = dynamic_cast<AdpShutDownParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, controller->getControllerId()->getAdapterNumber(),
                     "AdpShutDownParsedObject *");
        return kFailed;
    }
    const int adapter = request->getAdapterNumber();
    RaidManager* manager = RaidManager::getInstance(controller);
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
    const uint32_t status = adp->shutdown(kShutDown);
    printMessage(status == 0 ? kMsgShutDown : kMsgShutDownFailed, adapter);
    return status;
}
