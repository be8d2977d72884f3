/*
 * Builds one virtual drive from an adapter's configurable drives and turns those left over into
 * hot spares. execute checks the record against the drive list and passes the usable count to
 * createWithRetries, which, for span counts that divide it evenly, has fillSpans rebuild the
 * inherited driveLists and createOnFreshDrives plan from them. The created flag, not the status,
 * decides whether execute goes on to the spares, since a drive can exist although a later step
 * failed. The spares come from a second drive list read after a refresh, so creation must come
 * first.
 */
#include "CpMgmt/CmdPro/Configuration/LdAutoCp.h"

#include <memory>

#include "CpMgmt/CpController.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "core/messages/CfgAutoMessages.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/Configuration/CfgFreeAllDrvParser.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Span.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint16_t kLogLdAutoStarted = 0x30A;
// Levels from this one up need at least two spans; level 10 with one span is turned down before
// anything is created.
constexpr uint8_t kLowestSpannedLevel = 10;

using DriveList = ArrayList<PhysicalDevice*>;

}  // namespace

LdAutoCp::LdAutoCp() = default;

LdAutoCp::~LdAutoCp() = default;

uint32_t LdAutoCp::execute(CpController* cpController, ParsedObject* parsed) {
    logCommandTextAndPrint("CpMgmt/CmdPro/LDAutoCP", __LINE__, kLogModuleCommandTool, 0,
                           getCommandLogText(kLogLdAutoStarted));
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    auto* record = dynamic_cast<CfgAutoParsedObject*>(parsed);
    if (record == nullptr) {
        printMessage(msg::kCastFailed, adapter, "CfgAutoParsedObject *");
        return kFailed;
    }
    Adapter* adp = nullptr;
    if (reachAdapter(controller, adapter, false, &adp) != 0) return kFailed;

    const bool sataOnly = record->getSataOnly() != 0;
    DriveList* found = nullptr;
    uint32_t status = raidManager->getConfigurablePdList(&found, sataOnly);
    std::unique_ptr<DriveList> drives(status == 0 ? found : nullptr);
    if (drives == nullptr) {
        printMessage(msg::kNoConfigurableDisk, adapter);
        // A null list with status 0 still has to end as a failure, or the caller would take it for
        // success.
        return status != 0 ? status : kFailed;
    }

    const uint8_t count = drives->getCount();
    const uint8_t hspCount = record->getHspCount();
    const uint8_t spans = record->getSpanCount();
    // Tested before the zero check below, so level 10 with 0 spans gives kLevelNotSupported, while
    // level 5 with 0 spans gives kFailed.
    if (record->getRaidLevel() >= kLowestSpannedLevel && spans < 2) {
        printMessage(msg::kTwoArraysNeeded);
        return kLevelNotSupported;
    }
    // No spans at all would divide the drives by zero, and keeping back as
    // many spares as there are drives would leave a negative count of drives
    // to build on.
    if (spans == 0 || hspCount >= count) return kFailed;
    const auto usable = static_cast<uint8_t>(count - hspCount);

    VdId* made = nullptr;
    bool created = false;
    uint32_t result = createWithRetries(cpController, record, drives.get(), usable, spans, &made, &created);
    std::unique_ptr<VdId> newVd(made);
    if (!created) return result;
    drives.reset();

    if (hspCount != 0) {
        // The new drive has just used up disks; without the refresh the second list could still
        // offer them as spares.
        raidManager->refresh();
        DriveList* left = nullptr;
        status = raidManager->getConfigurablePdList(&left, sataOnly);
        std::unique_ptr<DriveList> spares(status == 0 ? left : nullptr);
        if (spares == nullptr) {
            printMessage(msg::kConfigureFailed, adapter);
            return status != 0 ? status : kFailed;
        }
        status = addHotSpares(cpController, spares.get(), newVd.get(), record);
        if (status != 0) {
            printMessage(msg::kConfigureFailed, adapter);
            // A spare failure replaces the creation's result; when the spares succeed, an earlier
            // kOsUpdateFailed is kept and returned.
            result = status;
        }
    }

    if (result == 0) printMessage(msg::kConfigured, adapter);
    return result;
}

// Counts the spans down to 2, while a request for one span gets a single attempt. With 8 usable
// drives and 3 spans, 8 % 3 leaves 2 and nothing is tried; with 2 spans, each gets four drives.
uint32_t LdAutoCp::createWithRetries(CpController* cpController, CfgAutoParsedObject* record,
                                     DriveList* drives, uint8_t usable, uint8_t spans, VdId** newVd,
                                     bool* created) {
    const int adapter = cpController->getController()->getControllerId()->getAdapterNumber();
    *created = false;
    // Stays so for 7 usable drives and 3 spans, as neither 3 nor 2 divides 7.
    uint32_t result = kFailed;  // when no creation was attempted
    for (;;) {
        if (spans == 1 || usable % spans == 0) {
            uint32_t status = fillSpans(drives, usable, spans);
            if (status != 0) return status;
            uint8_t possible = 0;
            uint8_t nonPi = 0;
            status = raidManager->isConfigPossible(&possible, &nonPi);
            if (status != 0) {
                printMessage(msg::kOperationFailed, adapter, "configuration");
                return status;
            }
            // Ends the command instead of trying fewer spans; only a failed creation or an uneven
            // division leads to another round.
            if (possible == 0) {
                printMessage(msg::kConfigNotPossible, adapter);
                return kNotPossibleNow;
            }
            VdId* made = nullptr;
            result = createOnFreshDrives(cpController, record, &made);
            // A drive that was made stands on the controller: another
            // attempt would plan it again on drives it already uses.
            if (result == 0 || result == kOsUpdateFailed || result == kAssociationFailed) {
                *newVd = made;
                *created = true;
                if (result == kOsUpdateFailed) printMessage(msg::kAddToOsFailed);
                // The association code becomes a plain failure here, but created is already true,
                // so execute still makes the spares.
                return result == kAssociationFailed ? kFailed : result;
            }
            // A failed attempt may have left an id, which belongs to this method and must go
            // before the next round.
            delete made;
        }
        if (spans <= 2) {
            printMessage(msg::kConfigureFailed, adapter);
            return result;
        }
        --spans;
    }
}

// Works from index usable - 1 down: with 9 drives, 1 spare and 2 spans, the first span gets
// indexes 7 to 4 and the second 3 to 0. Index 8 is left for the spares.
uint32_t LdAutoCp::fillSpans(DriveList* drives, uint8_t usable, uint8_t spans) {
    deleteDriveLists();
    driveLists = vxNew<PdLists>(spans);
    if (driveLists == nullptr) {
        printMessage(msg::kNoMemoryFor, "Pd List");
        return kFailed;
    }
    const auto perSpan = static_cast<uint8_t>(usable / spans);
    // The first span gets the largest drives of the usable part.
    int next = usable - 1;
    for (uint8_t s = 0; s < spans; ++s) {
        auto* span = vxNew<DriveList>(perSpan > 0 ? perSpan : 1);
        if (span == nullptr || !driveLists->add(span)) {
            // The list did not take the span over, so it is still owned here.
            delete span;
            printMessage(msg::kNoMemoryFor, "Pd List");
            return kFailed;
        }
        for (uint8_t k = 0; k < perSpan && next >= 0; ++k) {
            PhysicalDevice* pd = drives->get(static_cast<uint8_t>(next--));
            if (pd == nullptr || !span->add(pd)) break;
        }
    }
    return 0;
}

uint32_t LdAutoCp::addHotSpares(CpController* /*cpController*/, DriveList* spares, VdId* newVd,
                                CfgAutoParsedObject* record) {
    if (record == nullptr || raidManager == nullptr) return kFailed;
    if (spares == nullptr || spares->getCount() == 0) return 0;

    // Stays null unless dedicated spares were asked for and a new drive is given; null makes the
    // spares global.
    std::unique_ptr<ArrayList<Array*>> arrays;
    if (newVd != nullptr && record->getDedicated() != 0) {
        if (const uint32_t status = arraysOf(newVd, &arrays); status != 0) return status;
    }

    uint32_t status = 0;
    for (uint8_t i = 0; i < spares->getCount(); ++i) {
        PhysicalDevice* pd = spares->get(i);
        if (pd == nullptr) break;
        status = pd->makeHotSpare(arrays.get(), record->getRevertible(), record->getEnclAffinity());
        // The first failure ends the loop; spares made before it stay in place.
        if (status != 0) break;
    }
    return status;
}
