/*
 * Serves display, enable and disable from one shared read of the defaults block. Display prints
 * from the buffer and returns; the two changes alter one byte of it and go on to a single write.
 * The lock object lives until run returns, so its scope covers the write as well as the read.
 */
#include "CpMgmt/CmdPro/AdapterSettings/PdMappingCp.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/ConnectorAndLinkMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerLock.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"

uint32_t PdMappingCp::run(const CpContext& cp, PdMappingParsedObject& mapping) {
    Controller* controller = cp.controller;
    const int number = cp.adapterNumber;
    const uint16_t option = mapping.getOption();

    // Read afresh for every controller: each keeps its own other defaults. A
    // change holds the controller from the read to the write.
    ControllerLock lock;
    // Display never reaches acquire, because the option test short-circuits it.
    if (option != TOKEN_DISPLAY && !lock.acquire(controller)) {
        printMessage(msg::kGetDataFailed, number);
        return kFailed;
    }
    uint8_t defaults[cbxmfgdefaults::kLength] = {};
    DcmdCbxDpParams read(kDcmdCtrlGetMfgDefaults, 0, 0, 0, defaults, sizeof defaults, 0, 0);
    if (controller->execute(&read) != 0) {
        printMessage(msg::kGetDataFailed, number);
        return kFailed;
    }
    // A reference into the buffer, not a copy: assigning to it edits the block that is written
    // back, and the other bytes go back as read.
    uint8_t& setting = defaults[cbxmfgdefaults::kDirectPdMapping];
    switch (option) {
        case TOKEN_DISPLAY:
            printMessage(msg::kPdMappingState, number, setting != 0 ? "Enabled" : "Disabled");
            return 0;
        case TOKEN_ENABLE: setting = 1; break;
        case TOKEN_DISABLE: setting = 0; break;
        default: return kFailed;
    }
    // Written even when the setting already had the value asked for.
    DcmdCbxDpParams write(kDcmdCtrlSetMfgDefaults, 0, 0, 0, defaults, sizeof defaults, 0, 0);
    if (controller->execute(&write) != 0) {
        printMessage(msg::kSetDataFailed, number);
        return kFailed;
    }
    printMessage(msg::kPdMappingSet, number);
    printMessage(msg::kPdMappingNeedsReboot);
    return 0;
}
