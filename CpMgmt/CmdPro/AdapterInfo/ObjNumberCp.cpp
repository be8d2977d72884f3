/*
 * Answers the two count commands by asking the RAID manager for the number of virtual drives or
 * physical disks, printing it and returning the same number as the result. The command id picks
 * the branch; sendDcmd, in contrast, goes to the controller directly.
 */
#include "CpMgmt/CmdPro/AdapterInfo/ObjNumberCp.h"

#include "CpMgmt/CpController.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/AdapterInfoMessages.h"
#include "ctrl/CbxOpcodeTable.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidManager.h"

uint32_t ObjNumberCp::run(const CpContext& cp, ParsedObject& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    switch (record.getCommandId()) {
        case TOKEN_LDNUMBER: {
            // The width follows the getter: it writes one byte for virtual drives, and two for
            // physical disks below.
            uint8_t count = 0;
            if (manager->getVdCount(&count) != 0) {
                printMessage(msg::kVdCountFailed, adapter);
                return kFailed;
            }
            printMessage(msg::kVdCountLine, adapter, static_cast<int>(count));
            return count;
        }
        case TOKEN_PDNUMBER: {
            uint16_t count = 0;
            if (manager->getPdCount(&count) != 0) {
                printMessage(msg::kPdCountFailed, adapter);
                return kFailed;
            }
            printMessage(msg::kPdCountLine, adapter, static_cast<int>(count));
            return count;
        }
        default: printMessage(msg::kLiteral, "ObjNumberCp called incorrectly..."); return 0;
    }
}

uint32_t ObjNumberCp::sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    // The transfer length comes from the opcode table, not from the caller, so `buffer` must be at
    // least as large as the table's entry for this opcode.
    DcmdCbxDpParams params(opcode, mbox0, 0, 0, buffer, CbxOpcodeTable::dcmd().dataLength(opcode, 0), 0, 0);
    return controller->execute(&params);
}
