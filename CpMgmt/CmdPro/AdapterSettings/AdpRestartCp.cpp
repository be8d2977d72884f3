#include "CpMgmt/CmdPro/AdapterSettings/AdpRestartCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/AdapterSettings/AdpRestartParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

// Of the second adapter operations word: the controller restarts online.
constexpr unsigned kOnlineRestartBit = 16;
constexpr uint8_t kRestart = 1;

}  // namespace

AdpRestartCp::AdpRestartCp() { std::memset(info, 0, sizeof info); }

CommandProcessor* AdpRestartCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpRestartCp>() : nullptr;
}

ArrayList<unsigned short>* AdpRestartCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPRESTART);
    return ids;
}

uint32_t AdpRestartCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    auto* request = dynamic_cast<AdpRestartParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, controller->getControllerId()->getAdapterNumber(),
                     "AdpRestartParsedObject *");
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
    DcmdCbxDpParams params(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    const uint32_t status = controller->execute(&params);
    if (status != 0) {
        std::memset(info, 0, sizeof info);
        printMessage(msg::kOperationFailed, adapter, "AdpAll information");
        return status;
    }
    if (((getLe32(info + cbxctrlinfo::kAdapterOperations2) >> kOnlineRestartBit) & 1u) == 0) {
        printMessage(msg::kLiteral, "Adapter Restart is not supported\n");
        return kFailed;
    }
    return adp->restart(kRestart);
}
