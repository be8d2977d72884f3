/*
 * Moves a date and time between the command line and the controller through one small byte block.
 * The command id picks the direction: a get fills the block from firmware and prints its fields, a
 * set packs the parsed time into it and sends it. Both directions go through sendDcmd, whose
 * status becomes the result.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpSetGetTimeCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/AdapterControlMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"

uint32_t AdpSetGetTimeCp::run(const CpContext& cp, AdpTimeParsedObject& time) {
    const int adapter = cp.adapterNumber;
    // Zeroed first, so bytes that the set path does not fill go to the firmware as 0.
    uint8_t block[cbxtime::kLength] = {};
    if (time.getCommandId() == TOKEN_GETTIME) {
        const uint32_t status = sendDcmd(kDcmdCtrlGetDateTime, block, cp.cpController);
        if (status != 0) {
            printMessage(msg::kGetDataFailed, adapter);
            return status;
        }
        // The year takes two bytes, low byte first, so E8 07 prints as 2024; the other fields are
        // one byte each.
        printMessage(msg::kControllerDateTime, adapter, static_cast<int>(block[cbxtime::kMonth]),
                     static_cast<int>(block[cbxtime::kDay]),
                     static_cast<int>(getLe16(block + cbxtime::kYear)),
                     static_cast<int>(block[cbxtime::kHour]), static_cast<int>(block[cbxtime::kMinute]),
                     static_cast<int>(block[cbxtime::kSecond]));
        return 0;
    }
    // Reached for every command id except TOKEN_GETTIME.
    ControllerTime wanted = {};
    time.getDateTime(&wanted);
    putLe16(block + cbxtime::kYear, wanted.year);
    block[cbxtime::kMonth] = wanted.month;
    block[cbxtime::kDay] = wanted.day;
    block[cbxtime::kHour] = wanted.hour;
    block[cbxtime::kMinute] = wanted.minute;
    block[cbxtime::kSecond] = wanted.second;
    const uint32_t status = sendDcmd(kDcmdCtrlSetDateTime, block, cp.cpController);
    printMessage(status != 0 ? msg::kSetDataFailed : msg::kDateTimeSet, adapter);
    return status;
}

uint32_t AdpSetGetTimeCp::sendDcmd(uint32_t opcode, void* buffer, CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    // The length is passed as 0, so the caller's buffer must hold as much as the opcode transfers.
    DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, 0, 0, 0);
    return controller->execute(&params);
}
