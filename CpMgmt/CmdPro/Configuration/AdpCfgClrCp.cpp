/*
 * Asks the manager for the clear and turns its status into messages. Without force, an extra
 * kNewLine message precedes the outcome, after the advice when cached data caused the refusal.
 */
#include "CpMgmt/CmdPro/Configuration/AdpCfgClrCp.h"

#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "core/messages/CfgClearDeleteMessages.h"
#include "raid/RaidManager.h"

uint32_t AdpCfgClrCp::run(const CpContext& cp, AdpCfgClrParsedObject& record) {
    const bool force = record.getForce() == 1;
    const uint32_t status = cp.manager->clearConfig(force ? 1 : 0);
    if (!force) {
        if (status == kSsdCacheHoldsData) printMessage(msg::kUseForceAdvice);
        printMessage(msg::kNewLine);
    }
    if (status == 0) {
        printMessage(msg::kCfgCleared, cp.adapterNumber);
        return 0;
    }
    // The clear itself is done here, so the message names the operating system step instead of a
    // failed clear.
    if (status == kOsUpdateFailed) {
        printMessage(msg::kAddToOsFailed);
        return kOsUpdateFailed;
    }
    printMessage(msg::kCfgClearFailed, cp.adapterNumber);
    return status;
}
