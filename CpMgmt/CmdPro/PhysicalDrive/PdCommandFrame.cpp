/*
 * Holds the lookups and the state change shared by the drive commands. setStateOfEach supplies
 * only the action for each drive; forEachDrive resolves the enclosure, calls findDrive and stops
 * at the first nonzero status.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

#include "core/messages/PdMessages.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace pdframe {

RaidManager* managerOf(const CpContext& cp) {
    RaidManager* manager = RaidManager::getInstance(cp.controller);
    if (manager == nullptr) printMessage(msg::kNoRaidManager, cp.adapterNumber);
    return manager;
}

PhysicalDevice* findDrive(RaidManager* manager, uint16_t enclosure, uint8_t slot) {
    EnclSlotId at(enclosure, slot);
    return manager->getPdByEnclSlot(&at);
}

uint32_t setStateOfEach(CommandProcessor& processor, const CpContext& cp, PdOffLineParsedObject& request,
                        uint8_t fwState, uint32_t changedMessage) {
    const int adapter = cp.adapterNumber;
    return forEachDrive(
        processor, cp, request.getPdList(), OnMissing::Stop,
        [adapter, fwState, changedMessage](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            const uint32_t status = pd->setState(fwState);
            // Both messages get the same arguments, so changedMessage must be a text that takes
            // adapter, enclosure and slot in that order.
            printMessage(status == 0 ? changedMessage : msg::kPdStateChangeFailed, adapter,
                         formatEnclosureId(enclosure), static_cast<int>(slot));
            return status;
        });
}

}  // namespace pdframe
