#include "CpMgmt/CmdPro/PhysicalDrive/PdListCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdInfoCp.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

CommandProcessor* PdListCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdListCp>() : nullptr;
}

ArrayList<unsigned short>* PdListCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDLIST);
    return ids;
}

int PdListCp::comparePdByEnclSlot(const void* a, const void* b) {
    PhysicalDevice* left = *static_cast<PhysicalDevice* const*>(a);
    PhysicalDevice* right = *static_cast<PhysicalDevice* const*>(b);
    uint16_t leftEncl = 0;
    uint16_t rightEncl = 0;
    if (left->getEnclDeviceId(&leftEncl) != 0 || right->getEnclDeviceId(&rightEncl) != 0) return 0;
    if (leftEncl != rightEncl) return leftEncl < rightEncl ? -1 : 1;
    uint8_t leftSlot = 0;
    uint8_t rightSlot = 0;
    if (left->getSlotNumber(&leftSlot) != 0 || right->getSlotNumber(&rightSlot) != 0) return 0;
    return static_cast<int>(leftSlot) - static_cast<int>(rightSlot);
}

uint32_t PdListCp::execute(CpController* cpController, ParsedObject* record) {
    const uint8_t adapter = record != nullptr ? record->getAdapterNumber() : 0;
    RaidManager* manager = raidManagerOf(cpController, adapter);
    if (manager == nullptr) return kFailed;
    if (manager->refresh() != 0) {
        printMessage(msg::kRmInitFailed, static_cast<int>(adapter));
        return kFailed;
    }
    ArrayList<PhysicalDevice*>* drives = nullptr;
    const uint32_t status = manager->getPdList(&drives);
    if (status != 0 || drives == nullptr) {
        printMessage(msg::kOperationFailed, static_cast<int>(adapter), "get PD list");
        return status != 0 ? status : kFailed;
    }
    drives->sort(&comparePdByEnclSlot);
    printMessage(msg::kAdapterHeader, static_cast<int>(adapter));
    for (uint8_t i = 0; i < drives->getCount(); ++i) PdInfoCp::printDriveBlock(drives->get(i));
    return 0;
}
