/*
 * Refreshes the RAID model, takes the manager's drive list, sorts it in place and prints one block
 * per drive under the adapter's header. The refresh has to come before the list is taken, so that
 * the drives shown are those of the refreshed model. A failure of either step prints its own
 * message and returns before the header is written.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdListCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdInfoCp.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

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
    // Both slots are bytes widened to int, so the difference stays within -255 to 255: slot 3
    // against slot 10 gives -7 and sorts first.
    return static_cast<int>(leftSlot) - static_cast<int>(rightSlot);
}

uint32_t PdListCp::run(const CpContext& cp, ParsedObject& /*record*/) {
    if (cp.manager->refresh() != 0) {
        printMessage(msg::kRmInitFailed, cp.adapterNumber);
        return kFailed;
    }
    ArrayList<PhysicalDevice*>* drives = nullptr;
    const uint32_t status = cp.manager->getPdList(&drives);
    if (status != 0 || drives == nullptr) {
        printMessage(msg::kOperationFailed, cp.adapterNumber, "get PD list");
        return status != 0 ? status : kFailed;
    }
    drives->sort(&comparePdByEnclSlot);
    printMessage(msg::kAdapterHeader, cp.adapterNumber);
    for (uint8_t i = 0; i < drives->getCount(); ++i) PdInfoCp::printDriveBlock(drives->get(i));
    return 0;
}
