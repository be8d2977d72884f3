/*
 * Runs the adapter's self-diagnostic for the record's number of seconds. precheck refuses more
 * than 180 with two messages (180 passes, 181 does not); run doesn't test the length again, so it
 * relies on precheck having gone first.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpDiagCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/AdapterMaintenanceMessages.h"
#include "raid/Adapter.h"

uint32_t AdpDiagCp::precheck(const CpContext& cp, AdpDiagParsedObject& diag) {
    if (diag.getSeconds() > kMaxSeconds) {
        printMessage(msg::kDiagTooLong, cp.adapterNumber);
        printMessage(msg::kDiagNotStarted, cp.adapterNumber);
        return kFailed;
    }
    return 0;
}

uint32_t AdpDiagCp::run(const CpContext& cp, AdpDiagParsedObject& diag) {
    const int adapterNumber = cp.adapterNumber;
    const uint32_t seconds = diag.getSeconds();
    printMessage(msg::kDiagPerforming, adapterNumber, seconds);
    const uint32_t status = cp.adapter->runDiagnostic(seconds);
    printMessage(status == 0 ? msg::kDiagCompleted : msg::kDiagError, adapterNumber);
    return status;
}
