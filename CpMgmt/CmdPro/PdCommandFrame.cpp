/*
 * Looks up the RaidManager and the drive for a drive command, printing the message itself when
 * there is no manager.
 */
#include "CpMgmt/CmdPro/PdCommandFrame.h"

#include "CpMgmt/CpController.h"
#include "raid/RaidManager.h"

RaidManager* PdCommandFrame::raidManagerOf(CpController* cpController, uint8_t adapter) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    RaidManager* manager = controller != nullptr ? RaidManager::getInstance(controller) : nullptr;
    if (manager == nullptr) printMessage(msg::kNoRaidManager, static_cast<int>(adapter));
    return manager;
}

// The manager is used unchecked, so pass one only after raidManagerOf returned non-null.
PhysicalDevice* PdCommandFrame::findDrive(RaidManager* manager, uint16_t enclosure, uint8_t slot) {
    EnclSlotId at(enclosure, slot);
    return manager->getPdByEnclSlot(&at);
}
