#include "CpMgmt/CmdPro/AdapterSettings/AdpDiagCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/AdapterSettings/AdpDiagParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgPerforming = 0x31601;
constexpr uint32_t kMsgCompleted = 0x31602;
constexpr uint32_t kMsgError = 0x31603;
constexpr uint32_t kMsgNotStarted = 0x31604;
constexpr uint32_t kMsgTooLong = 0x31605;

}  // namespace

CommandProcessor* AdpDiagCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpDiagCp>() : nullptr;
}

ArrayList<unsigned short>* AdpDiagCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPDIAG);
    return ids;
}

uint32_t AdpDiagCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapterNumber = controller->getControllerId()->getAdapterNumber();
    auto* diag = dynamic_cast<AdpDiagParsedObject*>(record);
    if (diag == nullptr) {
        printMessage(msg::kCastFailed, adapterNumber, "AdpDiagParsedObject");
        return kFailed;
    }
    const uint32_t seconds = diag->getSeconds();
    if (seconds > kMaxSeconds) {
        printMessage(kMsgTooLong, adapterNumber);
        printMessage(kMsgNotStarted, adapterNumber);
        return kFailed;
    }
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapterNumber);
        return kFailed;
    }
    manager->refresh();
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapterNumber);
        return kFailed;
    }
    printMessage(kMsgPerforming, adapterNumber, seconds);
    const uint32_t status = adapter->runDiagnostic(seconds);
    printMessage(status == 0 ? kMsgCompleted : kMsgError, adapterNumber);
    return status;
}
