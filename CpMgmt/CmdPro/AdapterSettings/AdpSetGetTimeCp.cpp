#include "CpMgmt/CmdPro/AdapterSettings/AdpSetGetTimeCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/AdapterSettings/AdpTimeParser.h"
#include "raid/CbxListFormats.h"

namespace {

constexpr uint32_t kMsgDateTime = 0x31F01;
constexpr uint32_t kMsgDateTimeSet = 0x31F02;

}  // namespace

CommandProcessor* AdpSetGetTimeCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpSetGetTimeCp>() : nullptr;
}

ArrayList<unsigned short>* AdpSetGetTimeCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(2);
    if (ids != nullptr) {
        ids->add(TOKEN_SETTIME);
        ids->add(TOKEN_GETTIME);
    }
    return ids;
}

uint32_t AdpSetGetTimeCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    auto* time = dynamic_cast<AdpTimeParsedObject*>(record);
    if (time == nullptr) {
        printMessage(msg::kCastFailed, adapter, "AdpTimeParsedObject *");
        return kFailed;
    }
    uint8_t block[cbxtime::kLength] = {};
    if (time->getCommandId() == TOKEN_GETTIME) {
        const uint32_t status = sendDcmd(kDcmdCtrlGetDateTime, block, cpController);
        if (status != 0) {
            printMessage(msg::kGetDataFailed, adapter);
            return status;
        }
        printMessage(kMsgDateTime, adapter, static_cast<int>(block[cbxtime::kMonth]),
                     static_cast<int>(block[cbxtime::kDay]),
                     static_cast<int>(getLe16(block + cbxtime::kYear)),
                     static_cast<int>(block[cbxtime::kHour]), static_cast<int>(block[cbxtime::kMinute]),
                     static_cast<int>(block[cbxtime::kSecond]));
        return 0;
    }
    ControllerTime wanted = {};
    time->getDateTime(&wanted);
    putLe16(block + cbxtime::kYear, wanted.year);
    block[cbxtime::kMonth] = wanted.month;
    block[cbxtime::kDay] = wanted.day;
    block[cbxtime::kHour] = wanted.hour;
    block[cbxtime::kMinute] = wanted.minute;
    block[cbxtime::kSecond] = wanted.second;
    const uint32_t status = sendDcmd(kDcmdCtrlSetDateTime, block, cpController);
    printMessage(status != 0 ? msg::kSetDataFailed : kMsgDateTimeSet, adapter);
    return status;
}

uint32_t AdpSetGetTimeCp::sendDcmd(uint32_t opcode, void* buffer, CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, 0, 0, 0);
    return controller->execute(&params);
}
