/*
 * Makes a RAID 0 virtual drive out of each usable unconfigured drive, one drive to a volume.
 * execute checks what concerns the whole adapter, then calls walk repeatedly; walk finds the next
 * suitable drive and hands it to configureDrive, which fills a planner and submits it. Because a
 * creation changes the list of unconfigured drives, walk stops after one success and execute
 * fetches a fresh list. The count and the first failure live in execute and are passed through
 * every walk. reachAdapter must succeed first, as the later steps work through raidManager.
 */
#include "CpMgmt/CmdPro/Configuration/CfgEachDiskCp.h"

#include <cstdio>
#include <memory>

#include "CpMgmt/CmdPro/Configuration/LdAddCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpTextUtils.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "core/messages/CfgAutoMessages.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/Configuration/CfgAddParsedObject.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/UnConfiguredVd.h"
#include "raid/VdId.h"

namespace {

constexpr uint8_t kMediaSsd = 1;
constexpr uint8_t kCreatePiEnabled = 8;
constexpr uint8_t kPsMaximum = 2;
constexpr uint8_t kPsMaximumWithoutCaching = 6;
// The most virtual drives one run counts (the count is 8 bits wide); a
// firmware that keeps offering a drive it has configured cannot hold the
// walk for ever.
constexpr uint8_t kMostConfigured = 255;

using DriveList = ArrayList<PhysicalDevice*>;
using SpanList = ArrayList<DriveList*>;

void literal(const char* text) { printMessage(msg::kLiteral, text); }

// A text of this command that no message row holds, with the enclosure
// device id and the slot (or the adapter number) filled in.
template <class... A>
void printLine(const char* format, A... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    literal(line);
}

int adapterOf(CpController* cpController) {
    return cpController->getController()->getControllerId()->getAdapterNumber();
}

// The drive list and the span list installed in a planner are the
// command's: they go before the planner.
struct SpansOf {
    // Points at the planner's own pointer, not at the list, so the destructor can clear it and
    // leave the planner no dangling list. A null list, as after a failed allocation, is left
    // alone.
    SpanList** ref;
    ~SpansOf() {
        if (*ref == nullptr) return;
        for (uint8_t i = 0; i < (*ref)->getCount(); ++i) delete (*ref)->get(i);
        delete *ref;
        *ref = nullptr;
    }
};

}  // namespace

CfgEachDiskCp::CfgEachDiskCp() = default;

CfgEachDiskCp::~CfgEachDiskCp() = default;

// Tests once, before the loop, what holds for the whole adapter: encryption, drives present,
// configuration possible, PI support. What depends on a single drive is left to walk.
uint32_t CfgEachDiskCp::execute(CpController* cpController, ParsedObject* parsed) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    auto* record = dynamic_cast<CfgAddParsedObject*>(parsed);
    if (record == nullptr) {
        printMessage(msg::kCastFailed, adapter, "CfgAddParsedObject *");
        return kFailed;
    }
    Adapter* adp = nullptr;
    if (reachAdapter(controller, adapter, true, &adp) != 0) return kFailed;

    if (encryptionRefused(record, adp)) return kFailed;

    DriveList* drives = nullptr;
    uint32_t status = raidManager->getUnconfiguredPdList(&drives);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, "to get unconfig pd list");
        return status;
    }
    if (drives == nullptr) {
        printMessage(msg::kOperationFailed, adapter, "creating pdListPtr");
        return LdAddCp::kDriveMissing;
    }
    if (drives->getCount() == 0) {
        printLine("\nThere is no configurable physical drive available on adapter %d.\n", adapter);
        return LdAddCp::kDriveMissing;
    }
    uint8_t possible = 0;
    uint8_t nonPi = 0;
    status = raidManager->isConfigPossible(&possible, &nonPi);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, "configuration");
        return status;
    }
    if (possible == 0) {
        printMessage(msg::kConfigNotPossible, adapter);
        return LdAddCp::kNotPossibleNow;
    }
    uint8_t piSupported = 0;
    status = adp->getPiSupported(&piSupported);
    if (status != 0) return status;
    if (record->getPiEnabled() != 0 && piSupported == 0) {
        literal("Adapter Doesn't support PI\n");
        return kFailed;
    }

    uint8_t count = 0;
    uint32_t result = 0;
    uint32_t firstFailure = 0;
    // Each turn configures at most one drive. With three good drives and no failures, three walks
    // end in Configured, each followed by a refresh; after the third, the new list is empty or
    // holds only unusable drives, and the loop ends with a count of 3.
    for (;;) {
        WalkEnd end = WalkEnd::Done;
        result = walk(cpController, record, drives, &count, &firstFailure, &end);
        if (end == WalkEnd::Abort) return result;
        // Equality is enough for the limit, since a walk adds at most one; going on at 255 would
        // wrap the count to 0.
        if (end == WalkEnd::Done || count == kMostConfigured) break;

        // The drive just made has left the list: walk the new one from its start.
        raidManager->refresh();
        drives = nullptr;
        result = raidManager->getUnconfiguredPdList(&drives);
        if (result != 0 || drives == nullptr || drives->getCount() == 0) break;
        result = raidManager->isConfigPossible(&possible, &nonPi);
        // Only drives that cannot be configured are left (spares, bad
        // drives): every drive there was has been taken, which is no failure.
        if (result == RaidManager::kNoGoodDrive) {
            result = 0;
            break;
        }
        if (result != 0) break;
        if (possible == 0) {
            printLine("\nNo More Configuration is allowed on adapter %d.\n", adapter);
            break;
        }
    }
    printLine("\n%d physical devices are Configured on adapter %d.\n", static_cast<int>(count), adapter);
    // Only spares left is an end without failure only when no creation failed.
    return firstFailure != 0 ? firstFailure : result;
}

// With Done, the result reflects only the last drive looked at, so *firstFailure has to carry an
// earlier failure: if drive 1 fails to configure and drive 2 is not good, walk returns 0 but
// *firstFailure holds the status of drive 1.
uint32_t CfgEachDiskCp::walk(CpController* cpController, CfgAddParsedObject* record, DriveList* drives,
                             uint8_t* count, uint32_t* firstFailure, WalkEnd* end) {
    uint8_t powerSave = 0;
    getPowerSavePolicy(record, &powerSave);
    uint32_t result = 0;
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint8_t good = 0;
        // A drive whose state cannot be read is passed over like one that is
        // not unconfigured good.
        result = 0;
        if (pd == nullptr || pd->isUnconfiguredGood(&good) != 0 || good == 0) continue;
        // A drive without PI ends the whole run instead of being skipped; volumes made by earlier
        // walks stay.
        if (record->getPiEnabled() != 0) {
            uint16_t piCapable = 0;
            if (pd->getPiCapable(&piCapable) != 0) {
                *end = WalkEnd::Abort;
                return kFailed;
            }
            if (piCapable == 0) {
                literal("PD Doesn't support PI\n");
                *end = WalkEnd::Abort;
                return kFailed;
            }
        }
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        uint8_t media = 0;
        pd->getEnclDeviceId(&enclosure);
        pd->getSlotNumber(&slot);
        pd->getMediaType(&media);
        // Such a drive is passed over with result still 0, so the refusal prints a line but does
        // not count as a failure.
        if (media == kMediaSsd && (powerSave == kPsMaximum || powerSave == kPsMaximumWithoutCaching)) {
            printLine("Invalid power savings level input for physical device at Encl-%d:Slot-%d.\n",
                      static_cast<int>(enclosure), static_cast<int>(slot));
            continue;
        }
        result = configureDrive(cpController, record, raidManager, pd);
        // kOsUpdateFailed passes as a success, since the volume exists and only the operating
        // system step failed; the drive is counted, and 0 goes back to execute.
        if (result != 0 && result != kOsUpdateFailed) {
            if (*firstFailure == 0) *firstFailure = result;
            printLine("Failed to configure physical device at Encl-%d:Slot-%d.\n",
                      static_cast<int>(enclosure), static_cast<int>(slot));
            continue;
        }
        printLine("Configured physical device at Encl-%d:Slot-%d.\n", static_cast<int>(enclosure),
                  static_cast<int>(slot));
        if (result == kOsUpdateFailed) printMessage(msg::kAddToOsFailed);
        ++*count;
        *end = WalkEnd::Configured;
        return 0;
    }
    *end = WalkEnd::Done;
    return result;
}

// Nothing is created until addVdOnFreshPds, so an early return leaves the configuration as it was,
// though the drive may already have been spun up. The planner and the lists are freed by their
// owners on every path.
uint32_t CfgEachDiskCp::configureDrive(CpController* cpController, CfgAddParsedObject* record,
                                       RaidManager* manager, PhysicalDevice* pd) {
    if (record == nullptr || manager == nullptr || pd == nullptr) return kFailed;
    Controller* controller = cpController->getController();
    std::unique_ptr<UnCfgdVdOnFreshPd> planner(UnConfiguredVd::createOnFreshPds(controller));
    if (planner == nullptr) return kFailed;
    planner->setRaidLevel(UnConfiguredVd::kRaid0);
    planner->collectUnconfiguredPds(nullptr);

    std::unique_ptr<DriveList> drive(vxNew<DriveList>(4));
    if (drive == nullptr) return kFailed;
    // Comes before the spin-up, so an unfit drive is refused without being started.
    if (!planner->isPdUsable(pd) || !planner->canAddPd(pd)) return LdAddCp::kWrongAttributes;
    if (!drive->add(pd)) return kFailed;

    Adapter* adp = nullptr;
    if (manager->getAdapter(&adp) != 0 || adp == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapterOf(cpController));
        return kFailed;
    }
    uint8_t spinUpSupported = 0;
    // A failed support query is treated like no support: the drive is used without a spin-up.
    if (adp->getPdSpinUpSupported(&spinUpSupported) == 0 && spinUpSupported != 0) {
        const uint32_t status = spinUpDrive(pd);
        if (status != 0) return status;
    }

    // Stays 0 if the query sets nothing; 0 passes the test below and goes on to chooseStripSize.
    uint16_t blockSize = 0;
    pd->getBlockSize(&blockSize);
    // A block smaller than 512 bytes leaves no whole number of 512-byte
    // blocks to size the strip by.
    if (blockSize > 0 && blockSize < 512) return LdAddCp::kWrongAttributes;
    uint32_t status = chooseStripSize(record, planner.get(), blockSize);
    if (status != 0) return status;

    // Ownership moves in steps. The spans guard takes the span list and, declared after planner,
    // is destroyed before it; drive keeps the drive list until add has succeeded. Releasing drive
    // earlier would leak the list on a failed add, and not releasing it would delete the list
    // twice.
    SpanList** spanRef = planner->getSpanListRef();
    *spanRef = vxNew<SpanList>(4);
    SpansOf spans{spanRef};
    if (*spanRef == nullptr || !(*spanRef)->add(drive.get())) return kFailed;
    drive.release();

    uint8_t encryption = 0;
    getEncryptionType(record, &encryption);
    planner->setEncryptionType(encryption == kEncryptionSecure ? kEncryptionFde : encryption);
    uint8_t media = 0;
    pd->getMediaType(&media);
    // The drive is alone in its volume, so its media type settles the flag; it is set afresh for
    // each drive, before the policies are applied.
    someSsd = media == kMediaSsd ? 1 : 0;
    status = applyCachePolicies(record, planner.get());
    if (status != 0) return status;
    planner->setCreateFlags(record->getPiEnabled() != 0 ? kCreatePiEnabled : 0);

    uint64_t size = 0;
    // The planner first gets the drive's full coerced size; the computed size replaces it only
    // when computeSize succeeds.
    pd->getCoercedSize(&size);
    planner->setSize(size);
    uint64_t adjusted = 0;
    if (planner->computeSize(&adjusted) == 0) planner->setSize(adjusted);

    status = manager->addVdOnFreshPds(planner.get());
    VdIdCbx* id = nullptr;
    planner->getVdId(&id);
    if (id != nullptr && status == 0)
        printMessage(msg::kCreatedVd, adapterOf(cpController), static_cast<int>(id->getVdNumber()));
    if (id != nullptr && record->cacheFlag != 0)
        assignVdToCachePool(cpController, id->getVdNumber(), record, manager);
    return status;
}

// Power state 0 needs no spin-up and returns 0 without a message. A failed read of the state
// returns its status, which makes configureDrive give the drive up.
uint32_t CfgEachDiskCp::spinUpDrive(PhysicalDevice* pd) {
    uint16_t enclosure = 0;
    uint8_t slot = 0;
    uint16_t powerState = 0;
    pd->getEnclDeviceId(&enclosure);
    pd->getSlotNumber(&slot);
    uint32_t status = pd->getPowerState(&powerState);
    if (status != 0 || powerState == 0) return status;
    printMessage(msg::kPdSpinningUp, formatEnclosureId(enclosure), static_cast<int>(slot));
    status = pd->spinUp();
    printMessage(status != 0 ? msg::kPdSpinUpFailed : msg::kPdSpunUp, formatEnclosureId(enclosure),
                 static_cast<int>(slot));
    return status;
}

uint32_t CfgEachDiskCp::assignVdToCachePool(CpController* cpController, uint8_t vdNumber,
                                            CfgAddParsedObject* record, RaidManager* manager) {
    return LdAddCp::assignVdToCachePool(cpController, vdNumber, record, manager);
}
