/*
 * Runs the terminal log commands of one controller and prints their outcome. The display option
 * goes to TerminalLogReader. The other options go through setTermLogOption, which turns the option
 * into an opcode, executes it and then uses the same option to choose the message. The controller
 * and the adapter number come from the context, and nothing is kept between calls.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpTTYLogCp.h"

#include "CpMgmt/CmdPro/EventsAndMonitoring/TerminalLogReader.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/AllInOneLogMessages.h"
#include "core/messages/EventLogMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"

namespace {

// What the battery does with the log, as the set and get words name it.
const char* batteryText(uint8_t setting) {
    // The byte may come straight from the controller's reply, so a value outside 0 to 2 still gets
    // a text.
    switch (setting) {
        case AdpTTYLogCp::kBatteryOff: return "OFF";
        case AdpTTYLogCp::kBatteryOn: return "ON";
        case AdpTTYLogCp::kBatteryOffThisBoot: return "temporarily off for this boot";
        default: return "Unknown";
    }
}

}  // namespace

uint32_t AdpTTYLogCp::run(const CpContext& cp, AdpTTYLogPo& record) {
    if (record.getOption() != termlog::kDisplay) return setTermLogOption(cp, record.getOption());
    // The title goes out before the first read, so it stands even when the read then fails.
    printMessage(msg::kTermLogTitle, cp.adapterNumber);
    return TerminalLogReader::printLog(cp.controller);
}

uint32_t AdpTTYLogCp::setTermLogOption(const CpContext& cp, uint8_t option) {
    uint32_t opcode = 0;
    switch (option) {
        case termlog::kClear: opcode = kDcmdCtrlClearTerminalLog; break;
        case termlog::kBatteryOn: opcode = kDcmdCtrlTerminalLogBatteryOn; break;
        case termlog::kBatteryOff: opcode = kDcmdCtrlTerminalLogBatteryOff; break;
        case termlog::kBatteryOffThisBoot: opcode = kDcmdCtrlTerminalLogBatteryOffThisBoot; break;
        case termlog::kBatteryGet: opcode = kDcmdCtrlGetTerminalLogBattery; break;
        // An option without an opcode ends here, before a command is sent or a message printed.
        default: return kFailed;
    }
    uint8_t setting = 0;
    const bool get = option == termlog::kBatteryGet;
    // Only the get has a reply: one byte, written into setting. The other commands pass no buffer
    // and a length of 0.
    DcmdCbxDpParams params(opcode, 0, 0, 0, get ? &setting : nullptr, get ? 1 : 0, 0, 0);
    const uint32_t status = cp.controller->execute(&params);
    if (status != 0) {
        printMessage(msg::kSendCommandFailed, cp.adapterNumber);
        return status;
    }
    switch (option) {
        case termlog::kClear: printMessage(msg::kTermLogCleared, cp.adapterNumber); break;
        case termlog::kBatteryOn:
            printMessage(msg::kTermLogBatterySet, batteryText(kBatteryOn), cp.adapterNumber);
            break;
        case termlog::kBatteryOff:
            printMessage(msg::kTermLogBatterySet, batteryText(kBatteryOff), cp.adapterNumber);
            break;
        case termlog::kBatteryOffThisBoot:
            printMessage(msg::kTermLogBatterySet, batteryText(kBatteryOffThisBoot), cp.adapterNumber);
            break;
        // Only kBatteryGet gets here, because the first switch has turned unknown options away. A
        // reply of 2 prints "temporarily off for this boot".
        default: printMessage(msg::kTermLogBattery, batteryText(setting), cp.adapterNumber); break;
    }
    return 0;
}
