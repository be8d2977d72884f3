/*
 * Refreshes the RAID manager, then either writes the configuration to the record's file or
 * restores it from there; a command id other than the save token takes the restore path.
 */
#include "CpMgmt/CmdPro/Configuration/CfgSaveRestoreCp.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/CfgClearDeleteMessages.h"
#include "raid/RaidManager.h"

uint32_t CfgSaveRestoreCp::run(const CpContext& cp, CfgSaveRestorePo& record) {
    const uint32_t refreshed = cp.manager->refresh();
    if (refreshed != 0) {
        printMessage(msg::kRmInitFailed, cp.adapterNumber);
        return refreshed;
    }
    // A local copy, so that the characters behind c_str() live through the manager's call.
    const string fileName = record.getFileName();
    if (record.getCommandId() == TOKEN_ADPCFGSAVE) {
        const uint32_t status = cp.manager->saveConfig(fileName.c_str());
        printMessage(status == 0 ? msg::kCfgSaved : msg::kCfgSaveFailed);
        return status;
    }
    if (cp.manager->restoreConfig(fileName.c_str()) != 0) {
        printMessage(msg::kCfgRestoreFailed);
        return kFailed;
    }
    printMessage(msg::kCfgRestored);
    return 0;
}
