/*
 * Prepares the named drives for removal, or takes the preparation back, one at a time in the order
 * of the record. Each enclosure is resolved first, the drive is then found in the RAID model, and
 * the undo flag picks the call and the word its message begins with. Drives handled before a
 * failure stay as they were left.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdPrpForRmvCp.h"

#include "core/EnclSlotId.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/PdSpareMessages.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

uint32_t PdPrpForRmvCp::precheck(const CpContext& cp, PdPrpRmvParsedObject& record) {
    // The run reads the list's count without a test of its own, so this check must come before it.
    if (record.getPdList() != nullptr) return 0;
    printMessage(msg::kCastFailed, cp.adapterNumber, kStartup.recordClass);
    return kFailed;
}

uint32_t PdPrpForRmvCp::run(const CpContext& cp, PdPrpRmvParsedObject& record) {
    const int adapter = cp.adapterNumber;
    const char* prefix = record.getUndo() != 0 ? "Undo " : "";
    ArrayList<EnclSlotId*>* drives = record.getPdList();
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        // A copy, because resolving rewrites the number in place and the record should keep what
        // was typed.
        uint16_t enclosure = drives->get(i)->getEnclId();
        if (const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure); resolved != 0)
            return resolved;
        EnclSlotId at(enclosure, drives->get(i)->getSlot());
        PhysicalDevice* pd = cp.manager->getPdByEnclSlot(&at);
        if (pd == nullptr) {
            printMessage(msg::kOperationFailed, adapter, "prepare for removal");
            return kFailed;
        }
        const uint32_t status = record.getUndo() != 0 ? pd->undoPrepareForRemoval() : pd->prepareForRemoval();
        if (status != 0) {
            printMessage(msg::kPrepareRemovalFailed, adapter, prefix);
            return status;
        }
        printMessage(msg::kPrepareRemovalDone, prefix);
    }
    return 0;
}
