#include "CpMgmt/CmdPro/AdapterSettings/AdpCacheFlushCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgFlushed = 0x31200;
constexpr uint32_t kMsgFlushFailed = 0x31201;

}  // namespace

CommandProcessor* AdpCacheFlushCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpCacheFlushCp>() : nullptr;
}

ArrayList<unsigned short>* AdpCacheFlushCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPCACHEFLUSH);
    return ids;
}

uint32_t AdpCacheFlushCp::execute(CpController* cpController, ParsedObject* /*record*/) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapterNumber = controller->getControllerId()->getAdapterNumber();
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapterNumber);
        return kFailed;
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapterNumber);
        return kFailed;
    }
    if (adapter->flushCache() != 0) {
        printMessage(kMsgFlushFailed, adapterNumber);
        return kFailed;
    }
    printMessage(kMsgFlushed, adapterNumber);
    return 0;
}
