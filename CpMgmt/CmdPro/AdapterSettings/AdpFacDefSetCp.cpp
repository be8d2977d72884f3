/*
 * Restores the factory defaults with one firmware command that carries no data buffer. Its status
 * is returned unchanged, and the reboot message is printed only after success, so a refusal asks
 * for nothing further.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpFacDefSetCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/AdapterMaintenanceMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"

uint32_t AdpFacDefSetCp::run(const CpContext& cp, AdpFacDefSetPo& /*record*/) {
    DcmdCbxDpParams params(kDcmdCtrlRestoreFactoryDefaults, 0, 0, 0, nullptr, 0, 0, 0);
    const uint32_t status = cp.controller->execute(&params);
    if (status == 0) {
        printMessage(msg::kFactoryDefaultsSet, cp.adapterNumber);
        printMessage(msg::kRebootNeeded);
    } else {
        printMessage(msg::kFactoryDefaultsFailed, cp.adapterNumber);
    }
    return status;
}
