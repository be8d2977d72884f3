#include "CpMgmt/CmdPro/PhysicalDrive/PdPrpForRmvCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/EnclSlotId.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "parsers/PhysicalDrive/PdPrpRmvParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgFailed = 0x33600;
constexpr uint32_t kMsgSuccess = 0x33601;

}  // namespace

CommandProcessor* PdPrpForRmvCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdPrpForRmvCp>() : nullptr;
}

ArrayList<unsigned short>* PdPrpForRmvCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDPRPRMV);
    return ids;
}

uint32_t PdPrpForRmvCp::execute(CpController* cpController, ParsedObject* record) {
    auto* request = dynamic_cast<PdPrpRmvParsedObject*>(record);
    const int adapter = record != nullptr ? record->getAdapterNumber() : 0;
    if (request == nullptr || request->getPdList() == nullptr) {
        printMessage(msg::kCastFailed, adapter, "PdPrpRmvParsedObject *");
        return kFailed;
    }
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    RaidManager* manager = controller != nullptr ? RaidManager::getInstance(controller) : nullptr;
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    const char* prefix = request->getUndo() != 0 ? "Undo " : "";
    ArrayList<EnclSlotId*>* drives = request->getPdList();
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        uint16_t enclosure = drives->get(i)->getEnclId();
        if (const uint32_t resolved = resolveEnclosureId(cpController, &enclosure); resolved != 0)
            return resolved;
        EnclSlotId at(enclosure, drives->get(i)->getSlot());
        PhysicalDevice* pd = manager->getPdByEnclSlot(&at);
        if (pd == nullptr) {
            printMessage(msg::kOperationFailed, adapter, "prepare for removal");
            return kFailed;
        }
        const uint32_t status =
            request->getUndo() != 0 ? pd->undoPrepareForRemoval() : pd->prepareForRemoval();
        if (status != 0) {
            printMessage(kMsgFailed, adapter, prefix);
            return status;
        }
        printMessage(kMsgSuccess, prefix);
    }
    return 0;
}
