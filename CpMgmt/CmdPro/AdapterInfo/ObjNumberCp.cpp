#include "CpMgmt/CmdPro/AdapterInfo/ObjNumberCp.h"

#include "CpMgmt/CpController.h"
#include "cli/ParsedObject.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodeTable.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgVdCount = 0x32003;
constexpr uint32_t kMsgPdCountFailed = 0x33001;
constexpr uint32_t kMsgPdCount = 0x33003;

}  // namespace

CommandProcessor* ObjNumberCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<ObjNumberCp>() : nullptr;
}

ArrayList<unsigned short>* ObjNumberCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(2);
    if (ids != nullptr) {
        ids->add(TOKEN_LDNUMBER);
        ids->add(TOKEN_PDNUMBER);
    }
    return ids;
}

uint32_t ObjNumberCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr || record == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    switch (record->getCommandId()) {
        case TOKEN_LDNUMBER: {
            uint8_t count = 0;
            if (manager->getVdCount(&count) != 0) {
                printMessage(msg::kVdCountFailed, adapter);
                return kFailed;
            }
            printMessage(kMsgVdCount, adapter, static_cast<int>(count));
            return count;
        }
        case TOKEN_PDNUMBER: {
            uint16_t count = 0;
            if (manager->getPdCount(&count) != 0) {
                printMessage(kMsgPdCountFailed, adapter);
                return kFailed;
            }
            printMessage(kMsgPdCount, adapter, static_cast<int>(count));
            return count;
        }
        default: printMessage(msg::kLiteral, "ObjNumberCp called incorrectly..."); return 0;
    }
}

uint32_t ObjNumberCp::sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, mbox0, 0, 0, buffer, CbxOpcodeTable::dcmd().dataLength(opcode, 0), 0, 0);
    return controller->execute(&params);
}
