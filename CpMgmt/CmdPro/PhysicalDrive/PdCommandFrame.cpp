#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

#include "CpMgmt/CpController.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgStateChangeFailed = 0x33402;

}  // namespace

RaidManager* PdCommandFrame::raidManagerOf(CpController* cpController, uint8_t adapter) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    RaidManager* manager = controller != nullptr ? RaidManager::getInstance(controller) : nullptr;
    if (manager == nullptr) printMessage(msg::kNoRaidManager, static_cast<int>(adapter));
    return manager;
}

PhysicalDevice* PdCommandFrame::findDrive(RaidManager* manager, uint16_t enclosure, uint8_t slot) {
    EnclSlotId at(enclosure, slot);
    return manager->getPdByEnclSlot(&at);
}

uint32_t PdCommandFrame::setStateOfEach(CpController* cpController, ParsedObject* record, uint8_t fwState,
                                        uint32_t changedMessage) {
    auto* request = dynamic_cast<PdOffLineParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, static_cast<int>(record != nullptr ? record->getAdapterNumber() : 0),
                     "PdOffLineParsedObject *");
        return kFailed;
    }
    const uint8_t adapter = request->getAdapterNumber();
    RaidManager* manager = raidManagerOf(cpController, adapter);
    if (manager == nullptr) return kFailed;
    return forEachDrive(
        cpController, manager, adapter, request->getPdList(), OnMissing::Stop,
        [adapter, fwState, changedMessage](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            const uint32_t status = pd->setState(fwState);
            printMessage(status == 0 ? changedMessage : kMsgStateChangeFailed, static_cast<int>(adapter),
                         formatEnclosureId(enclosure), static_cast<int>(slot));
            return status;
        });
}
