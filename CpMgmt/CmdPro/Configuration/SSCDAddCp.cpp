/*
 * Creates an SSD cache volume and edits the list of virtual drives that it caches. After the
 * adapter's limits are checked, execute either goes straight to changeCacheAssociation or resolves
 * the named drives, lets the manager check them and calls createCacheVolume, with the association
 * change following when the record asks for it. Two members tie the steps together, so their order
 * matters: driveLists carries the resolved drives into the creation, and cacheVolumeId carries the
 * new volume's id into the association. The association list is read, edited in memory and written
 * back whole.
 */
#include "CpMgmt/CmdPro/Configuration/SSCDAddCp.h"

#include <cstdio>
#include <memory>

#include "CpMgmt/CmdPro/Configuration/CacheAssociationList.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpTextUtils.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/SsdCacheMessages.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/Configuration/CfgSSCDParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/UnConfiguredVd.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// The only media type that buildCacheDriveList accepts.
constexpr uint8_t kMediaSsd = 1;
// As the single entry of the record's drive list this value means every drive; beside other
// entries it is handled as a plain target id.
constexpr uint8_t kAllVds = 64;

using DriveList = ArrayList<PhysicalDevice*>;

void literal(const char* text) { printMessage(msg::kLiteral, text); }

bool contains(ArrayList<unsigned char>* list, uint8_t value) {
    for (uint8_t i = 0; i < list->getCount(); ++i)
        if (list->get(i) == value) return true;
    return false;
}

// The spans the planner is given are the command's: they go with it.
void deleteSpans(UnCfgdVdOnFreshPd::SpanList** ref) {
    if (*ref == nullptr) return;
    // Each span is deleted before the list that points to it, and clearing the caller's pointer
    // afterwards leaves the planner nothing stale to follow.
    for (uint8_t i = 0; i < (*ref)->getCount(); ++i) delete (*ref)->get(i);
    delete *ref;
    *ref = nullptr;
}

// " VD : N  is SSCD VD, ..." for a cache volume named as a drive to cache.
void refuseCacheVolume(uint8_t target) {
    literal(" VD : ");
    printMessage(msg::kNumber, static_cast<int>(target));
    literal(" is SSCD VD, Can't associate to Quickstack Pool\n");
}

// Gives null for a null list as well as for a target that no listed drive has. An entry that is
// null or whose id is no VdId cannot match and is skipped.
VirtualDisk* vdWithTarget(ArrayList<VirtualDisk*>* vds, uint8_t target) {
    for (uint8_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id != nullptr && id->getTargetId() == target) return vd;
    }
    return nullptr;
}

}  // namespace

SSCDAddCp::SSCDAddCp() = default;

SSCDAddCp::~SSCDAddCp() { delete cacheVolumeId; }

// The tests run from general to specific: controller, record, manager, cache size, protection
// information. The drive list and the write-back bit are looked at only on the creation path.
uint32_t SSCDAddCp::execute(CpController* cpController, ParsedObject* parsed) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    auto* record = dynamic_cast<CfgSSCDAddParsedObject*>(parsed);
    if (record == nullptr) {
        printMessage(msg::kCastFailed, static_cast<int>(controller->getControllerId()->getAdapterNumber()),
                     "CfgSSCAddParsedObject *");
        return kFailed;
    }
    const int adapter = record->getAdapterNumber();

    raidManager = RaidManager::getInstance(controller);
    if (raidManager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    // Has to come before the reads below, which would otherwise work from whatever the manager
    // held earlier.
    raidManager->refresh();
    Adapter* adp = nullptr;
    if (raidManager->getAdapter(&adp) != 0 || adp == nullptr) return kFailed;

    // Both start at 0, so a maximum that the adapter does not fill in counts as no support.
    uint16_t maxGb = 0;
    uint16_t currentGb = 0;
    adp->getMaxSscdSize(&maxGb);
    adp->getCurrentSscdSize(&currentGb);
    // A current size above the maximum is treated like a maximum of 0. With maxGb 512, a current
    // size of 600 stops here, 512 stops at the next test and 400 goes on.
    if (maxGb == 0 || currentGb > maxGb) {
        literal("SSC is not supported \n");
        return kFailed;
    }
    if (currentGb >= maxGb) {
        literal("Maximum SSC is already configured to ");
        printMessage(msg::kNumber, static_cast<int>(maxGb));
        printMessage(msg::kNewLine);
        return kFailed;
    }

    // A failed query ends the command with its own status, even when the record does not ask for
    // protection information.
    uint8_t piSupported = 0;
    uint32_t status = adp->getPiSupported(&piSupported);
    if (status != 0) return status;
    if (record->getPiEnabled() == 1 && piSupported == 0) {
        literal("Adapter Doesn't support PI\n");
        return kFailed;
    }

    // An association change names virtual drives, not physical ones, so it leaves before the drive
    // list is required.
    if (record->getCommandId() == TOKEN_QUICKSTACK)
        return changeCacheAssociation(cpController, record, raidManager);

    if (record->getDriveList() == nullptr) return kFailed;
    uint8_t writeBack = 0;
    adp->getSscWriteBackSupported(&writeBack);
    // Only a kWriteBack request depends on the adapter's bit; another policy passes whatever the
    // bit says.
    if (record->getWritePolicy() == CfgSSCDAddParsedObject::kWriteBack && writeBack == 0) {
        literal("SSC is not supported WriteBack Mode \n");
        return kFailed;
    }

    status = buildCacheDriveList(cpController, record, adapter);
    if (status != 0) return status;

    DiskGroup* diskGroup = nullptr;
    // A nonzero result is a rule number. It is ORed into the base to select the message, which
    // works only while the base has those low bits clear.
    const uint32_t rule = raidManager->checkDriveLists(driveLists, &diskGroup);
    if (rule != 0) {
        printMessage(msg::kDriveListRuleBase | rule);
        return kFailed;
    }
    // Without a disk group from the rule check, the manager is asked whether a new configuration
    // is possible at all, and 0 in possible ends with kNotPossibleNow. With a disk group the text
    // is printed and createCacheVolume still runs, where the planner decides on each drive.
    if (diskGroup == nullptr) {
        uint8_t possible = 0;
        uint8_t nonPi = 0;
        status = raidManager->isConfigPossible(&possible, &nonPi);
        if (status != 0) {
            printMessage(msg::kOperationFailed, adapter, "configuration");
            return status;
        }
        if (possible == 0) {
            printMessage(msg::kConfigNotPossible, adapter);
            return kNotPossibleNow;
        }
    } else {
        // Straight to the console, as the planner's own refusal that follows.
        std::fputs("\n error in configuration \n", stdout);
    }

    // kOsUpdateFailed is separated from other failures because it has its own message. Either kind
    // of failure returns before the association step.
    const uint32_t created = createCacheVolume(cpController, record, raidManager);
    if (created == kOsUpdateFailed) {
        printMessage(msg::kAddToOsFailed);
        return created;
    }
    if (created != 0) {
        printMessage(msg::kConfigureFailed, adapter);
        return created;
    }
    if (record->cacheOperation != CfgSSCDAddParsedObject::kAssign) return 0;
    // The creation changed the configuration, so the drive count and list that
    // changeCacheAssociation reads have to be brought up to date first.
    raidManager->refresh();
    return changeCacheAssociation(cpController, record, raidManager);
}

// Stops at the first drive that fails and leaves driveLists allocated but empty, a state that
// createCacheVolume refuses. The named order is kept.
uint32_t SSCDAddCp::buildCacheDriveList(CpController* cpController, CfgSSCDAddParsedObject* record,
                                        int adapter) {
    // The pointer is overwritten next, so lists from an earlier run have to be released now.
    deleteDriveLists();
    driveLists = vxNew<PdLists>(4);
    auto* drives = vxNew<DriveList>(4);
    // One allocation may have succeeded without the other; deleting drives covers that case and
    // does nothing on null.
    if (driveLists == nullptr || drives == nullptr) {
        delete drives;
        printMessage(msg::kNoMemoryFor, "Pd List");
        return kFailed;
    }
    // Owns the list until driveLists takes it over, so that each early return in the loop frees
    // it.
    std::unique_ptr<DriveList> held(drives);
    ArrayList<EnclSlotId*>* named = record->getDriveList();
    for (uint8_t i = 0; i < named->getCount(); ++i) {
        uint16_t enclosure = named->get(i)->getEnclId();
        const uint8_t slot = named->get(i)->getSlot();
        // The enclosure goes in by address and may be replaced, so the lookup and the messages
        // below use the value after this call.
        const uint32_t resolved = resolveEnclosureId(cpController, &enclosure);
        if (resolved != 0) return resolved;
        EnclSlotId at(enclosure, slot);
        PhysicalDevice* pd = raidManager->getPdByEnclSlot(&at);
        if (pd == nullptr) {
            printMessage(msg::kPdNotFound, adapter, formatEnclosureId(enclosure), static_cast<int>(slot));
            return kFailed;
        }
        uint8_t media = 0;
        pd->getMediaType(&media);
        if (media != kMediaSsd) {
            printMessage(msg::kNotSsd, adapter, formatEnclosureId(enclosure), static_cast<int>(slot));
            return kFailed;
        }
        if (!drives->add(pd)) {
            printMessage(msg::kNoMemoryFor, "Pd List");
            return kFailed;
        }
    }
    if (!driveLists->add(drives)) {
        printMessage(msg::kNoMemoryFor, "Pd List");
        return kFailed;
    }
    // driveLists holds the pointer now; if held deleted it here, createCacheVolume would walk a
    // dangling entry.
    held.release();
    return 0;
}

// Needs driveLists as buildCacheDriveList fills it. Refused requests give kFailed, a drive the
// planner rejects or a volume without an id gives kNotPossibleAsGiven, and other failures pass on
// the status of the planner or the manager.
uint32_t SSCDAddCp::createCacheVolume(CpController* cpController, CfgSSCDAddParsedObject* record,
                                      RaidManager* manager) {
    if (record == nullptr || record->getDriveList() == nullptr || manager == nullptr) return kFailed;
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr || driveLists == nullptr || driveLists->getCount() == 0) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    Adapter* adp = nullptr;
    if (manager->getAdapter(&adp) != 0 || adp == nullptr) return kFailed;

    uint8_t writeBack = 0;
    uint8_t raid5 = 0;
    adp->getSscWriteBackSupported(&writeBack);
    adp->getSscRaid5Supported(&raid5);
    // buildCacheDriveList makes exactly one list, so the first list's count is the number of
    // drives per span, and the volume gets a single span.
    const uint8_t perSpan = driveLists->get(0)->getCount();

    std::unique_ptr<UnCfgdVdOnFreshPd> planner(UnConfiguredVd::createOnFreshPds(controller));
    if (planner == nullptr) return kFailed;
    ArrayList<PhysicalDevice*>* unconfigured = nullptr;
    planner->collectUnconfiguredPds(&unconfigured);

    // Write back also allows the redundant levels; RAID 5 needs its own bit.
    const uint8_t level = record->getRaidLevel();
    // 255 marks a level that no rule below accepted. Level 0 always passes; level 1 without write
    // back keeps 255 and is refused, and so does level 5 when either the write-back or the RAID 5
    // bit is missing.
    uint8_t code = 255;
    if (level == 0) code = UnConfiguredVd::kRaid0;
    if (writeBack != 0 && level == 1) code = UnConfiguredVd::kRaid1;
    if (writeBack != 0 && level == 5 && raid5 != 0) code = UnConfiguredVd::kRaid5;
    if (code == 255) {
        literal("Unsupported RAID level \n");
        return kFailed;
    }
    planner->setRaidLevel(code);
    planner->setWritePolicy(record->getWritePolicy());
    planner->setDrivesPerSpan(perSpan);

    UnCfgdVdOnFreshPd::SpanList** spanRef = planner->getSpanListRef();
    *spanRef = vxNew<UnCfgdVdOnFreshPd::SpanList>(1);
    if (*spanRef == nullptr) return kFailed;
    // Frees the spans on every return below. The object is declared after planner and is therefore
    // destroyed before it, while the pointer that ref leads to still exists.
    struct SpanRelease {
        UnCfgdVdOnFreshPd::SpanList** ref;
        ~SpanRelease() { deleteSpans(ref); }
    } spanRelease{spanRef};

    for (uint8_t l = 0; l < driveLists->getCount(); ++l) {
        DriveList* named = driveLists->get(l);
        // The limit itself is allowed: 32 drives pass and 33 are refused.
        if (named->getCount() > kMaxRowSize) {
            literal("Can't Configure more than Max Row Size =");
            printMessage(msg::kNumber, static_cast<int>(kMaxRowSize));
            printMessage(msg::kNewLine);
            return kFailed;
        }
        auto* accepted = vxNew<DriveList>(named->getCount() > 0 ? named->getCount() : 1);
        if (accepted == nullptr) return kFailed;
        std::unique_ptr<DriveList> heldAccepted(accepted);
        // The first drive that is refused ends the loop and leaves accepted shorter than named.
        // With four drives named and the third refused, accepted holds two, its span is not added,
        // and the count test after the outer loop (0 < 1) returns kNotPossibleAsGiven.
        for (uint8_t d = 0; d < named->getCount(); ++d) {
            PhysicalDevice* pd = named->get(d);
            if (!planner->isPdUsable(pd) || !planner->canAddPd(pd)) break;
            accepted->add(pd);
        }
        if (accepted->getCount() < named->getCount()) break;
        // Every drive of a volume with protection information must carry it.
        for (uint8_t d = 0; record->getPiEnabled() != 0 && d < accepted->getCount(); ++d) {
            uint16_t piCapable = 0;
            if (accepted->get(d)->getPiCapable(&piCapable) != 0) return kFailed;
            if (piCapable == 0) {
                literal("PD Doesn't support PI\n");
                return kFailed;
            }
        }
        // Once added, the list is deleted by spanRelease, so heldAccepted lets go of it; it does
        // so only after a successful add, since a failed one leaves the list with this function.
        if (!(*spanRef)->add(accepted)) return kFailed;
        heldAccepted.release();
    }
    if ((*spanRef)->getCount() < driveLists->getCount()) {
        printMessage(msg::kOperationFailed, adapter, "configuration");
        return kNotPossibleAsGiven;
    }

    // A name too long for the volume's record leaves it without one.
    if (record->getName()[0] != '\0') planner->setName(record->getName());
    uint64_t size = 0;
    uint32_t status = planner->getMaxSize(&size);
    if (status != 0) return status;
    planner->setSize(size);
    // The maximum is already set in the plan. A size from computeSize replaces it only when the
    // call succeeds; otherwise the maximum stands.
    if (planner->computeSize(&size) == 0) planner->setSize(size);
    planner->setSsdCacheVolume(1);

    status = manager->addVdOnFreshPds(planner.get());
    VdIdCbx* id = nullptr;
    planner->getVdId(&id);
    // The processor keeps an id object of its own, because the planner is gone when
    // changeCacheAssociation needs the id. A missing id outranks status: kNotPossibleAsGiven is
    // returned even if addVdOnFreshPds gave another code.
    delete cacheVolumeId;
    cacheVolumeId = id != nullptr ? vxNew<VdIdCbx>(0, id->getTargetId(), id->getSeqNum()) : nullptr;
    if (cacheVolumeId == nullptr) return kNotPossibleAsGiven;
    if (status != 0) return status;
    printMessage(msg::kCreatedVd, adapter, static_cast<int>(cacheVolumeId->getVdNumber()));
    return 0;
}

// Nothing is written until all named drives have been handled, so a kFailed from inside the loop
// leaves the controller's list as it was. A record that names no drive returns 0 without a write.
uint32_t SSCDAddCp::changeCacheAssociation(CpController* cpController, CfgSSCDAddParsedObject* record,
                                           RaidManager* manager) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (manager == nullptr || controller == nullptr) return kFailed;
    Adapter* adp = nullptr;
    if (manager->getAdapter(&adp) != 0 || adp == nullptr) return kFailed;
    uint8_t manual = 0;
    adp->getSscAssociationSupported(&manual);
    if (manual == 0) {
        literal("Manual SSC Association is not allowed\n");
        return kFailed;
    }
    if (record == nullptr) {
        printMessage(msg::kCastFailed, static_cast<int>(controller->getControllerId()->getAdapterNumber()),
                     "CfgSSCAddParsedObject *");
        return kFailed;
    }
    const int adapter = record->getAdapterNumber();
    // Every operation other than kRemove is carried out as an assignment.
    const bool removal = record->cacheOperation == CfgSSCDAddParsedObject::kRemove;

    // The size the controller reports now: the cache volume may be this
    // command's own.
    uint16_t currentGb = 0;
    uint32_t status = cacheassoc::readCurrentSizeGb(controller, &currentGb);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, "Get Controller Info");
        return status;
    }

    VdId* cacheId = cacheVolumeId;
    if (cacheId == nullptr) {
        VirtualDisk* cacheVd = cacheassoc::firstCacheVolume(manager);
        cacheId = cacheVd != nullptr ? dynamic_cast<VdId*>(cacheVd->getId()) : nullptr;
    }
    if (cacheId == nullptr) {
        literal("Failed to associate the VD as there is no Quickstack\n");
        return kFailed;
    }
    if (currentGb == 0) {
        literal(removal ? "NO VD is associated with Quickstack\n"
                        : "Failed to associate the VD as there is no Quickstack\n");
        return kFailed;
    }

    ArrayList<unsigned char> ids(4);
    if (cacheassoc::read(adp, static_cast<uint8_t>(cacheId->getTargetId()), &ids) != 0) return 1;
    // The length before the edit. One run either only adds or only removes, so an equal length
    // afterwards proves that nothing changed.
    const uint8_t readCount = ids.getCount();

    ArrayList<unsigned char>* named = record->getVdList();
    if (named->getCount() == 0) return 0;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kOperationFailed, adapter, "LD");
        return kFailed;
    }
    const bool all = named->getCount() == 1 && named->get(0) == kAllVds;
    // Removing every drive needs no walk: an empty list is written in one go, even when nothing
    // was associated before.
    const bool removeAll = all && removal;

    // With no drive to walk, the list keeps its length, and the comparison after the loop fails
    // the command unless everything is to be removed.
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, adapter);
    } else if (!removeAll) {
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (manager->getVdList(&vds) != 0) vds = nullptr;
        if (vds != nullptr) manager->sortVdList(vds);
        // The drive count and the list come from separate calls, so the walk over all drives also
        // stops at the list's own length; 0 covers a list that could not be read.
        const uint8_t vdsHeld = vds != nullptr ? vds->getCount() : 0;
        const uint8_t entries = all ? vdCount : named->getCount();
        for (uint8_t i = 0; i < entries; ++i) {
            VirtualDisk* vd = nullptr;
            uint8_t t = 0;
            if (all) {
                if (i >= vdsHeld) break;
                vd = vds->get(i);
                auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
                if (id == nullptr) continue;
                t = id->getVdNumber();
            } else {
                t = named->get(i);
                // One unknown number ends the command before the write, so the drives handled
                // earlier in the loop stay unchanged on the controller as well.
                if (!manager->isVdInConfig(t, 0)) {
                    printMessage(msg::kNoSuchVd, adapter, static_cast<int>(t));
                    return kFailed;
                }
                vd = vdWithTarget(vds, t);
            }
            // A cache volume is passed over and the other drives go on. If it was the only one
            // named, the unchanged length below ends the command with kFailed.
            if (vd != nullptr && vd->isSsdCacheVd()) {
                refuseCacheVolume(t);
                continue;
            }
            if (removal) {
                // With no association to take away the walk is pointless; the comparison below
                // reports it.
                if (readCount == 0) break;
                bool removed = false;
                // removed ends the loop straight after removeAt, so the index is not used on the
                // changed list. A drive named twice is therefore missing the second time and fails
                // the command.
                for (uint8_t k = 0; k < ids.getCount() && !removed; ++k) {
                    if (ids.get(k) != t) continue;
                    ids.removeAt(k);
                    removed = true;
                }
                if (!removed) {
                    literal("VD is not associated with Quickstack\n");
                    return kFailed;
                }
            } else if (!contains(&ids, t)) {
                // Named twice, a drive is still associated once.
                ids.add(t);
            }
        }
    }

    // Three entries read and two drives added give five, and the write goes ahead; three before
    // and three after mean that no drive was changed. Only removeAll continues with an equal
    // length, because it does not edit ids.
    if (ids.getCount() == readCount) {
        if (!removal) literal("failed to add VD to Cache \n");
        else if (!removeAll) literal("failed to remove VD from Cache\n");
        if (!removeAll) return kFailed;
    }

    // Stays empty; the 1 is just its initial capacity. Writing it clears the associations.
    ArrayList<unsigned char> none(1);
    status = cacheassoc::write(adp, removeAll ? &none : &ids);
    if (status == 0)
        literal(removal ? "Successfully removed VD from Cache  \n" : "Successfully assigned VD to Cache  \n");
    else literal(removal ? "Dis-association failed ! \n" : "Association failed ! \n");
    return status;
}
