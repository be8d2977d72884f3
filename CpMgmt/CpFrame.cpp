/*
 * Runs the shared start of a command in two halves around the processor's optional precheck. begin
 * turns the controller and record into a CpContext, and finish adds the manager and the adapter to
 * that same context. Each gives 0 to go on or kFailed to stop the command, and finish relies on
 * the controller that begin stored.
 */
#include "CpMgmt/CpFrame.h"

#include "CpMgmt/CpController.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace cpframe {

uint32_t begin(const CpStartup& startup, CpController* cpController, ParsedObject* record, bool recordFits,
               CpContext* cp) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    // A missing record fails quietly where any record would do; where the
    // processor casts, it is reported as a record of the wrong type.
    if (record == nullptr && startup.recordClass == nullptr) return kFailed;
    cp->cpController = cpController;
    cp->controller = controller;
    if (startup.adapterFrom == AdapterFrom::Record)
        cp->adapterNumber = record != nullptr ? static_cast<int>(record->getAdapterNumber()) : 0;
    else cp->adapterNumber = static_cast<int>(controller->getControllerId()->getAdapterNumber());
    // Tested only after the adapter number is set, since the message prints it. A null record that
    // gets this far also arrives with recordFits false.
    if (!recordFits) {
        printMessage(msg::kCastFailed, cp->adapterNumber,
                     startup.recordClass != nullptr ? startup.recordClass : "");
        return kFailed;
    }
    return 0;
}

uint32_t finish(const CpStartup& startup, CpContext* cp) {
    // A row that needs only the controller but asks for a refresh still goes on, because the
    // refresh is made through the manager.
    if (startup.needs == CpNeeds::Controller && !startup.refresh) return 0;
    cp->manager = RaidManager::getInstance(cp->controller);
    if (cp->manager == nullptr) {
        printMessage(msg::kNoRaidManager, cp->adapterNumber);
        return kFailed;
    }
    if (startup.refresh) cp->manager->refresh();
    if (startup.needs != CpNeeds::Adapter) return 0;
    Adapter* adapter = nullptr;
    if (cp->manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, cp->adapterNumber);
        return kFailed;
    }
    cp->adapter = adapter;
    return 0;
}

}  // namespace cpframe
