/*
 * Supplies what command processors share: the default of finishing in one pass, the test for a
 * served variant, and the step that turns an enclosure given as "?" into a real id. That step goes
 * from the CpController to its Controller and on to the RaidManager, which knows the enclosures.
 * Variants are held in one list shared by all callers.
 */
#include "CpMgmt/CommandProcessor.h"

#include "CpMgmt/CpController.h"
#include "core/ArrayList.h"
#include "core/VxAlloc.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/RaidManager.h"

CommandProcessor::CommandProcessor() = default;

CommandProcessor::~CommandProcessor() = default;

bool CommandProcessor::isDone() { return true; }

bool CommandProcessor::servesVariant(uint16_t variant) {
    // Built once, on the first call; a failed allocation is kept too, so every later call then
    // answers false.
    static ArrayList<unsigned short>* variants = [] {
        auto* list = vxNew<ArrayList<unsigned short>>(1);
        if (list != nullptr) list->add(0);
        return list;
    }();
    if (variants == nullptr) return false;
    for (uint8_t i = 0; i < variants->getCount(); ++i)
        if (variants->get(i) == variant) return true;
    return false;
}

uint32_t CommandProcessor::resolveEnclosureId(CpController* cpController, uint16_t* enclosureId) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    const uint8_t adapter = controller != nullptr ? controller->getControllerId()->getAdapterNumber() : 0;
    RaidManager* raidManager = controller != nullptr ? RaidManager::getInstance(controller) : nullptr;
    // Checked before the id is looked at, so even an explicit id fails without a manager. Adapter
    // 0 is reported when there is no controller.
    if (raidManager == nullptr) {
        printMessage(msg::kNoRaidManager, static_cast<int>(adapter));
        return kFailed;
    }
    if (enclosureId == nullptr) return kFailed;
    if (*enclosureId != kEnclosureToResolve) return 0;

    uint16_t id = 0;
    const uint32_t result = raidManager->getSingleEnclosureId(&id);
    if (result == 0) *enclosureId = id;
    else if (result == 1) printMessage(msg::kEnclosureAmbiguousMultiple);
    else if (result == 2) printMessage(msg::kEnclosureAmbiguousDirect);
    // Results other than 1 and 2 come back without a message, and on any failure the caller's id
    // stays unchanged.
    return result;
}
