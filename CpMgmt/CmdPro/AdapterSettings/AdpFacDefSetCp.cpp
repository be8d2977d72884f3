#include "CpMgmt/CmdPro/AdapterSettings/AdpFacDefSetCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/AdapterSettings/AdpFacDefSetParser.h"

namespace {

constexpr uint32_t kMsgSet = 0x31701;
constexpr uint32_t kMsgFailed = 0x31702;

}  // namespace

CommandProcessor* AdpFacDefSetCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpFacDefSetCp>() : nullptr;
}

ArrayList<unsigned short>* AdpFacDefSetCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPFACDEFSET);
    return ids;
}

uint32_t AdpFacDefSetCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    auto* facDef = dynamic_cast<AdpFacDefSetPo*>(record);
    if (facDef == nullptr) {
        printMessage(msg::kCastFailed, record != nullptr ? int{record->getAdapterNumber()} : 0,
                     "AdpFacDefSetPo *");
        return kFailed;
    }
    const int adapterNumber = facDef->getAdapterNumber();
    if (controller == nullptr) return kFailed;
    DcmdCbxDpParams params(kDcmdCtrlRestoreFactoryDefaults, 0, 0, 0, nullptr, 0, 0, 0);
    const uint32_t status = controller->execute(&params);
    if (status == 0) {
        printMessage(kMsgSet, adapterNumber);
        printMessage(msg::kRebootNeeded);
    } else {
        printMessage(kMsgFailed, adapterNumber);
    }
    return status;
}
