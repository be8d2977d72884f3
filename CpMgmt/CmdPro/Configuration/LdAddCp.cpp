/*
 * Creates one or more virtual drives from a parsed add command and can then set hot spares and
 * associate each new drive with the cache. execute checks the request against the adapter, turns
 * the named slots into driveLists and asks the RAID manager which disk group they form. Without a
 * group, createOnFreshDrives makes the first drive; further drives, or all of them when the group
 * exists, come from createOnFreeSpace. Both fill a planner object, hand it to raidManager and
 * finish in announce. driveLists is shared state: buildDriveLists must have succeeded before the
 * rule check or createOnFreshDrives uses it.
 */
#include "CpMgmt/CmdPro/Configuration/LdAddCp.h"

#include "CpMgmt/CmdPro/Configuration/CacheAssociationList.h"

#include <cstring>
#include <memory>

#include "CpMgmt/CpController.h"
#include "CpMgmt/DriveSpinUp.h"
#include "CpMgmt/CpTextUtils.h"
#include "core/ByteOrder.h"
#include "core/EnclSlotId.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/Configuration/CfgAddParsedObject.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/CbxListFormats.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Span.h"
#include "raid/UnConfiguredVd.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint16_t kLogLdAddStarted = 0x308;
constexpr uint16_t kLogMfgDefaultsUnread = 0x301;
constexpr uint8_t kLogLevelError = 3;

// What the model's add check answers when the drive would break the old
// 16-drives-per-group limit.
constexpr uint32_t kNeedsForce = 2;

constexpr uint8_t kMediaSsd = 1;
constexpr uint8_t kCreatePiEnabled = 8;
// The spanned levels need two drive lists or more: in execute, level 10 with one list is refused,
// while level 6 with one list passes that test.
constexpr uint8_t kLowestSpannedLevel = 10;

// Power-save policies of the record.
constexpr uint8_t kPsDefault = 0;
constexpr uint8_t kPsMaximum = 2;
constexpr uint8_t kPsMaximumWithoutCaching = 6;
constexpr uint8_t kPsNone = 254;
// Marks a record that names no policy. It must differ from the real policy values, because
// choosePowerSavePolicy compares against it to decide whether a default has to be filled in.
constexpr uint8_t kPsNotGiven = 25;
// Controller-information bits of the virtual-drive operations word.
constexpr unsigned kVdPowerSaveBit = 12;
constexpr unsigned kVdMaxPowerSaveNoCacheBit = 13;
// Manufacturing-default bits of the power-saving options byte.
constexpr uint8_t kMfgNotSet = 0xFF;
constexpr uint8_t kMfgNoPerVdLevel = 1u << 3;
constexpr uint8_t kMfgNoMaxPowerSave = 1u << 4;

constexpr uint16_t kShieldedStates[] = {0x80, 0x82, 0x90};

using DriveList = ArrayList<PhysicalDevice*>;

// A drive whose state cannot be read counts as not shielded, so a failed read does not block the
// request at this point.
bool isShielded(PhysicalDevice* pd) {
    uint16_t state = 0;
    if (pd->getFwState(&state) != 0) return false;
    for (uint16_t s : kShieldedStates)
        if (s == state) return true;
    return false;
}

void literal(const char* text) { printMessage(msg::kLiteral, text); }

// The firmware's level code of the record's RAID level.
uint8_t levelCode(uint8_t level) {
    switch (level) {
        case 0: return UnConfiguredVd::kRaid0;
        case 1: return UnConfiguredVd::kRaid1;
        case 5: return UnConfiguredVd::kRaid5;
        case 6: return UnConfiguredVd::kRaid6;
        case 10: return UnConfiguredVd::kRaid10;
        case 50: return UnConfiguredVd::kRaid50;
        case 60: return UnConfiguredVd::kRaid60;
        default: return 255;
    }
}

// A null list counts as empty and gives false, so callers may pass a list that was never filled.
bool contains(ArrayList<unsigned char>* list, uint8_t value) {
    for (uint8_t i = 0; list != nullptr && i < list->getCount(); ++i)
        if (list->get(i) == value) return true;
    return false;
}

// Secure is stored as FDE.
uint8_t storedEncryption(uint8_t type) {
    return type == ConfigurationCp::kEncryptionSecure ? ConfigurationCp::kEncryptionFde : type;
}

// Without a cpController or a controller the answer is 0, which is also a possible adapter number;
// the callers here use the value for messages.
int adapterOf(CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    return controller != nullptr ? controller->getControllerId()->getAdapterNumber() : 0;
}

// A buffer of the controller that a command reads whole; it starts zeroed,
// so nothing of it is used that the controller did not write.
uint32_t readBlock(Controller* controller, uint32_t opcode, uint8_t* buffer, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) buffer[i] = 0;
    DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
    return controller->execute(&params);
}

// Deletes the items as well as the list, so it suits lists whose elements belong to the caller. It
// also serves as the unique_ptr deleter for the segment lists in createOnFreeSpace, where a plain
// delete would release just the list.
template <class T>
void deleteItems(ArrayList<T*>* list) {
    if (list == nullptr) return;
    for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
    delete list;
}

// The rule codes of the drive-list check and the command's results for them.
uint32_t resultOfRule(uint32_t code) {
    switch (code) {
        case 1: return LdAddCp::kNotPossibleNow;
        case 2: return LdAddCp::kWrongAttributes;
        case 9: return LdAddCp::kListLengthsDiffer;
        default: return LdAddCp::kNotPossibleAsGiven;
    }
}

// The code is ORed into the message base to pick the text, and codes outside 1 to 12 print
// nothing. Code 9 prints message base | 9 and returns kListLengthsDiffer; code 13 is silent and
// returns kNotPossibleAsGiven.
uint32_t refuseDriveLists(uint32_t code) {
    if (code >= 1 && code <= 12) printMessage(msg::kDriveListRuleBase | code);
    return resultOfRule(code);
}

// The create methods hand this copy to their caller, which keeps it after the planner that
// supplied the original id is gone. The caller owns it. A null result means that there was no id
// or no memory, and the create methods turn that into kFailed.
VdIdCbx* copyId(VdIdCbx* id) {
    return id != nullptr ? vxNew<VdIdCbx>(0, id->getTargetId(), id->getSeqNum()) : nullptr;
}

}  // namespace

LdAddCp::LdAddCp() : driveLists(nullptr) {}

LdAddCp::~LdAddCp() { deleteDriveLists(); }

// Frees the inner lists and then the outer one. The PhysicalDevice pointers in them are not
// deleted here, since the planner's spans and the RAID manager refer to the same drives. Clearing
// the pointer lets buildDriveLists and the destructor both call this without a double delete.
void LdAddCp::deleteDriveLists() {
    if (driveLists == nullptr) return;
    for (uint8_t i = 0; i < driveLists->getCount(); ++i) delete driveLists->get(i);
    delete driveLists;
    driveLists = nullptr;
}

// The checks run from cheap to costly, and nothing is created until the drive-list rules have
// passed. Results that mean "the drive exists but a later step failed" are kept apart from real
// creation failures, since the former let the command carry on with spares and further sizes.
uint32_t LdAddCp::execute(CpController* cpController, ParsedObject* parsed) {
    logCommandTextAndPrint("CpMgmt/CmdPro/LdAddCp", __LINE__, kLogModuleCommandTool, 0,
                           getCommandLogText(kLogLdAddStarted));
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();
    auto* record = dynamic_cast<CfgAddParsedObject*>(parsed);
    if (record == nullptr) {
        printMessage(msg::kCastFailed, adapter, "CfgAddParsedObject *");
        return kFailed;
    }

    // The object may hold a value from an earlier run, so it is cleared before buildDriveLists
    // works it out again.
    allSsd = 0;
    Adapter* adp = nullptr;
    if (reachAdapter(controller, adapter, false, &adp) != 0) return kFailed;

    if (encryptionRefused(record, adp)) return kFailed;

    uint8_t piSupported = 0;
    uint32_t status = adp->getPiSupported(&piSupported);
    if (status != 0) return status;
    if (record->getPiEnabled() != 0 && piSupported == 0) {
        literal("Adapter Doesn't support PI\n");
        return kFailed;
    }

    // A missing list object counts as zero lists, so a spanned level without drives is refused
    // below instead of reading through null.
    const uint8_t listCount = record->getDriveLists() != nullptr ? record->getDriveLists()->getCount() : 0;
    if (record->getRaidLevel() >= kLowestSpannedLevel && listCount < 2) {
        printMessage(msg::kTwoArraysNeeded);
        return kLevelNotSupported;
    }
    const uint8_t sizeCount = record->getSizes() != nullptr ? record->getSizes()->getCount() : 0;
    // A size together with more than one list asks for a part of a spanned group, which the
    // adapter must support. One list with sizes, or several lists without sizes, skips the query.
    if (sizeCount > 0 && listCount > 1) {
        uint8_t slicing = 0;
        status = adp->getSpanSlicingSupported(&slicing);
        if (status != 0) return status;
        if (slicing == 0) {
            printMessage(msg::kNoSpanSlicing, adapter);
            return kNotPossibleAsGiven;
        }
    }

    status = buildDriveLists(cpController, record);
    if (status != 0) {
        printMessage(msg::kConfigureFailed, adapter);
        return status;
    }
    // This check has to follow buildDriveLists, because allSsd is worked out there from the media
    // type of the drives found.
    uint8_t powerSave = kPsNotGiven;
    getPowerSavePolicy(record, &powerSave);
    if (allSsd == 1 && (powerSave == kPsMaximum || powerSave == kPsMaximumWithoutCaching)) {
        literal("Invalid power savings level input.\n");
        return kFailed;
    }

    DiskGroup* diskGroup = nullptr;
    // A rule code of 0 lets the request continue, and diskGroup then selects the path: null means
    // that the named drives form no group yet, non-null means that the new virtual drive goes into
    // free space of that group.
    uint32_t rule = raidManager->checkDriveLists(driveLists, &diskGroup);
    if (rule != 0) return refuseDriveLists(rule);

    uint8_t afterLd = static_cast<uint8_t>(record->getAfterLd());
    uint8_t created = 0;
    VdId* newVd = nullptr;
    // Owns the id copy of the latest virtual drive. The create methods return a raw pointer in
    // newVd, which is moved in here before the result is examined, so the early returns release it
    // too.
    std::unique_ptr<VdId> lastVd;
    uint32_t result = 0;
    ArrayList<PdIdListObject*>* spares = record->getHotSpares();
    const bool haveSpares = spares != nullptr && spares->getCount() > 0;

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
        result = createOnFreshDrives(cpController, record, &newVd);
        lastVd.reset(newVd);
        // With kOsUpdateFailed or kAssociationFailed the virtual drive has been made, so the flow
        // continues to the hot spares. Other non-zero results end the command here.
        if (result == kOsUpdateFailed) {
            printMessage(msg::kAddToOsFailed);
        } else if (result == kAssociationFailed) {
            result = kFailed;
        } else if (result != 0) {
            printMessage(msg::kConfigureFailed, adapter);
            return result;
        }
        // The first size has been used up, so the loop below starts at index 1 and takes the
        // remaining sizes from the free space of the group just made.
        created = 1;
        if (haveSpares) {
            result = addHotSpares(cpController, spares, lastVd.get());
            if (result != 0) {
                printMessage(msg::kConfigureFailed, adapter);
                return result;
            }
        }
    }

    // Without sizes one virtual drive is made. With three sizes on fresh drives, index 0 was
    // handled above and the loop runs for 1 and 2; on an existing group it runs for 0, 1 and 2.
    // With one size on fresh drives it does not run at all.
    const uint32_t toCreate = sizeCount > 0 ? sizeCount : 1;
    for (uint32_t i = created; i < toCreate; ++i) {
        if (i > 0) {
            // The previous pass changed the configuration. The model is refreshed, and the drive
            // lists and the disk group are then fetched again, so that this pass works from the
            // new state and not from pointers taken earlier.
            raidManager->refresh();
            // When a position was asked for, the next drive goes behind the one just made: after
            // drive 3 was asked for and drive 5 was created there, afterLd becomes 5. Without a
            // position afterLd stays kNoAfterLd and the first free segment is taken.
            if (lastVd != nullptr && afterLd != kNoAfterLd) {
                VirtualDisk* vd = nullptr;
                if (raidManager->getVirtualDisk(lastVd.get(), &vd) == 0 && vd != nullptr) {
                    auto* id = dynamic_cast<VdId*>(vd->getId());
                    if (id != nullptr) afterLd = id->getVdNumber();
                }
            }
            result = buildDriveLists(cpController, record);
            if (result != 0) {
                printMessage(msg::kConfigureFailed, adapter);
                break;
            }
            rule = raidManager->checkDriveLists(driveLists, &diskGroup);
            if (rule != 0) return refuseDriveLists(rule);
        }

        uint8_t possible = 0;
        status = raidManager->isVdAddPossible(diskGroup, &possible);
        // kNeedsForce is a question rather than a failure: without force the command stops here,
        // with force it falls through the status tests below and possible still has to be
        // non-zero.
        if (status == kNeedsForce && record->force == 0) {
            printMessage(msg::kNotBackwardsCompatible, adapter);
            return kNotPossibleAsGiven;
        }
        if (status == kDiskGroupFull) return kDiskGroupFull;
        if (status != 0 && status != kNeedsForce) {
            printMessage(msg::kConfigureFailed, adapter);
            result = status;
            break;
        }
        if (possible == 0) {
            printMessage(msg::kConfigNotPossible, adapter);
            return kNotPossibleNow;
        }

        // The old id is dropped before creation because its number is already in afterLd. The loop
        // index goes along as the index into the sizes, so each drive gets its own entry.
        lastVd.reset();
        newVd = nullptr;
        result = createOnFreeSpace(cpController, record, diskGroup, &newVd, static_cast<uint8_t>(i), afterLd);
        lastVd.reset(newVd);
        if (result == kOsUpdateFailed) {
            printMessage(msg::kAddToOsFailed);
        } else if (result == kAssociationFailed) {
            result = kFailed;
        } else if (result != 0) {
            printMessage(msg::kConfigureFailed, adapter);
            break;
        }
        // Spares are set once, after the first virtual drive. On the fresh-drive path that has
        // already happened and i starts at 1, so this does not repeat it.
        if (i == 0 && haveSpares) {
            result = addHotSpares(cpController, spares, lastVd.get());
            if (result != 0) {
                printMessage(msg::kConfigureFailed, adapter);
                break;
            }
        }
    }

    // Passes that left the loop by break arrive here with a non-zero result, which is returned
    // without the success message.
    if (result == 0) printMessage(msg::kConfigured, adapter);
    return result;
}

// Replaces driveLists with one list of PhysicalDevice pointers for each list of enclosure and slot
// pairs in the record. After a failure driveLists may hold just the lists finished so far; callers
// must not use it then, and the next build or the destructor frees it.
uint32_t LdAddCp::buildDriveLists(CpController* cpController, CfgAddParsedObject* record) {
    deleteDriveLists();
    allSsd = 0;
    someSsd = 0;
    CfgAddParsedObject::DriveLists* named = record != nullptr ? record->getDriveLists() : nullptr;
    if (named == nullptr || raidManager == nullptr) return kFailed;
    driveLists = vxNew<PdLists>(4);
    if (driveLists == nullptr) {
        printMessage(msg::kNoMemoryFor, "Pd List");
        return kFailed;
    }
    for (uint8_t l = 0; l < named->getCount(); ++l) {
        CfgAddParsedObject::DriveList* entries = named->get(l);
        auto* drives = vxNew<DriveList>(4);
        if (drives == nullptr) {
            printMessage(msg::kNoMemoryFor, "Pd List");
            return kFailed;
        }
        // Holds the inner list until driveLists has accepted it, so the returns in between do not
        // leak it. The release at the end of the pass hands it over; without that it would be
        // deleted twice.
        std::unique_ptr<DriveList> owned(drives);
        // All spans must have the same width, and comparing neighbours is enough to prove it.
        // Lists of 4, 4 and 3 drives fail at the third. createOnFreshDrives relies on this when it
        // takes the width from the first list alone.
        if (l > 0 && entries->getCount() != named->get(l - 1)->getCount()) return kListLengthsDiffer;

        uint8_t ssdCount = 0;
        for (uint8_t e = 0; e < entries->getCount(); ++e) {
            uint16_t enclosure = entries->get(e)->getEnclId();
            const uint32_t resolved = resolveEnclosureId(cpController, &enclosure);
            if (resolved != 0) return resolved;
            EnclSlotId at(enclosure, entries->get(e)->getSlot());
            PhysicalDevice* pd = raidManager->getPdByEnclSlot(&at);
            // Stopping at the first slot without a drive makes the number of drives collected
            // equal to the index of the missing entry, which the check after the loop uses.
            if (pd == nullptr) break;
            uint8_t media = 0;
            if (pd->getMediaType(&media) == 0 && media == kMediaSsd) ++ssdCount;
            if (isShielded(pd)) {
                literal("Cannot create configuration with disks in Shielded state. \n");
                return kFailed;
            }
            if (!drives->add(pd)) {
                printMessage(msg::kNoMemoryFor, "Pd List");
                return kFailed;
            }
        }
        // With three entries of which the second is absent, drives holds 1 and entries->get(1) is
        // the one to report. The message shows the enclosure as the record gave it, not the
        // resolved one.
        if (drives->getCount() < entries->getCount()) {
            PdIdListObject* missing = entries->get(drives->getCount());
            printMessage(msg::kNotADisk, formatEnclosureId(missing->getEnclId()),
                         static_cast<int>(missing->getSlot()));
            return kDriveMissing;
        }
        // Set by any list that contains an SSD and not cleared by later lists, so at the end it
        // covers the whole request.
        if (ssdCount > 0) someSsd = 1;
        allSsd = drives->getCount() > 0 && ssdCount == drives->getCount() ? 1 : 0;
        if (!driveLists->add(drives)) {
            printMessage(msg::kNoMemoryFor, "Pd List");
            return kFailed;
        }
        owned.release();
    }
    return 0;
}

uint32_t LdAddCp::spinUpDrives(CpController* /*cpController*/, CfgAddParsedObject* /*record*/,
                               PdLists* lists) {
    return drivespinup::spinUp(raidManager, lists);
}

// Collects the array behind each span of a virtual drive, looked up by id in the current model.
// The list goes to out, which owns it. On a failure part-way out can hold fewer arrays than there
// are spans, so it may be used only when the status is 0.
uint32_t LdAddCp::arraysOf(VdId* vdId, std::unique_ptr<ArrayList<Array*>>* out) {
    VirtualDisk* vd = nullptr;
    uint32_t status = raidManager->getVirtualDisk(vdId, &vd);
    if (status != 0) return status;
    if (vd == nullptr) return kNotPossibleAsGiven;
    ArrayList<Span*>* spans = nullptr;
    status = vd->getSpanList(&spans);
    if (status != 0) return status;
    if (spans == nullptr) return kNotPossibleAsGiven;
    out->reset(vxNew<ArrayList<Array*>>(spans->getCount() > 0 ? spans->getCount() : 1));
    if (*out == nullptr) return kFailed;
    for (uint8_t s = 0; s < spans->getCount(); ++s) {
        Array* array = nullptr;
        status = spans->get(s) != nullptr ? spans->get(s)->getArray(&array) : kFailed;
        if (status != 0) return status;
        if (array == nullptr) return kNotPossibleAsGiven;
        if (!(*out)->add(array)) return kFailed;
    }
    return 0;
}

// Sets the named drives as hot spares for the arrays of newVd. It stops at the first spare that
// fails; the ones set before it, and the virtual drive, stay as they are. With a null newVd no
// arrays are collected and the block sizes are not compared.
uint32_t LdAddCp::addHotSpares(CpController* cpController, ArrayList<PdIdListObject*>* spares, VdId* newVd) {
    if (spares == nullptr || spares->getCount() == 0) return 0;
    if (raidManager == nullptr) return kFailed;
    const int adapter = adapterOf(cpController);
    // The new virtual drive was added just before this call, so the model is refreshed before its
    // spans and members are looked up.
    raidManager->refresh();

    std::unique_ptr<ArrayList<Array*>> arrays;
    // The block size of the drive's first member, or 0 when it is not known. 0 switches the
    // comparison below off instead of refusing each spare.
    uint16_t referenceBlockSize = 0;
    if (newVd != nullptr) {
        if (const uint32_t status = arraysOf(newVd, &arrays); status != 0) return status;
        DriveList members(32);
        raidManager->getVdPdList(&members, static_cast<uint8_t>(newVd->getTargetId()));
        if (members.getCount() > 0 && members.get(0) != nullptr)
            members.get(0)->getBlockSize(&referenceBlockSize);
    }

    uint32_t status = 0;
    for (uint8_t i = 0; i < spares->getCount(); ++i) {
        uint16_t enclosure = spares->get(i)->getEnclId();
        const uint8_t slot = spares->get(i)->getSlot();
        const uint32_t resolved = resolveEnclosureId(cpController, &enclosure);
        if (resolved != 0) return resolved;
        EnclSlotId at(enclosure, slot);
        PhysicalDevice* pd = raidManager->getPdByEnclSlot(&at);
        if (pd == nullptr) {
            printMessage(msg::kNewLine);
            printMessage(msg::kNewLine);
            printMessage(msg::kPdNotFound, adapter, formatEnclosureId(enclosure), static_cast<int>(slot));
            printMessage(msg::kHotSpareResult, adapter, "Set", formatEnclosureId(enclosure),
                         static_cast<int>(slot), "Failed");
            // The virtual drive stays; the command must not end as if every
            // spare had been made.
            return kDriveMissing;
        }
        if (isShielded(pd)) {
            literal("Cannot set a disk in Shielded state as hotspare.\n");
            return kFailed;
        }
        uint16_t blockSize = 0;
        pd->getBlockSize(&blockSize);
        // Against members with 4096-byte blocks a spare with 512-byte blocks is refused before
        // makeHotSpare is reached. A spare whose block size could not be read stays at 0 and is
        // refused as well once the reference is known.
        if (referenceBlockSize != 0 && blockSize != referenceBlockSize) {
            literal("Block size mismatch: Cannot set a disk with different block size as hotspare.\n");
            return kFailed;
        }
        status = pd->makeHotSpare(arrays.get(), 1, 0);
        printMessage(msg::kHotSpareResult, adapter, "Set", formatEnclosureId(enclosure),
                     static_cast<int>(slot), status != 0 ? "Failed" : "Success");
        if (status != 0) return status;
    }
    return status;
}

// Adds a virtual drive to the list of drives associated with the first cache volume. Adapter
// support, the presence of a cache volume and its current size are checked first, then the list is
// read, extended and written. It returns 0 only after the write has succeeded; announce turns
// other results into kAssociationFailed.
uint32_t LdAddCp::assignVdToCachePool(CpController* cpController, uint8_t vdNumber,
                                      CfgAddParsedObject* record, RaidManager* manager) {
    if (record == nullptr || manager == nullptr) return kFailed;
    Adapter* adp = nullptr;
    if (manager->getAdapter(&adp) != 0 || adp == nullptr) return kFailed;
    uint8_t supported = 0;
    if (adp->getQuickstackSupported(&supported) != 0) return kFailed;
    if (supported == 0) {
        literal("Quickstack is not supported \n");
        return kFailed;
    }
    // The status of the next query is not looked at. Resetting the flag makes a query that leaves
    // it untouched count as "not supported", instead of carrying over the 1 from the query before.
    supported = 0;
    adp->getSscAssociationSupported(&supported);
    if (supported == 0) {
        literal("Vd association is not supported \n");
        return kFailed;
    }

    VirtualDisk* cacheVd = cacheassoc::firstCacheVolume(manager);
    auto* cacheId = cacheVd != nullptr ? dynamic_cast<VdId*>(cacheVd->getId()) : nullptr;
    if (cacheId == nullptr) {
        literal("Failed to associate the VD as there is no Quickstack\n");
        return kFailed;
    }

    // A caller without a cpController is served through the manager's own controller.
    Controller* controller =
        cpController != nullptr ? cpController->getController() : manager->getController();
    uint16_t currentGb = 0;
    const uint32_t read = cacheassoc::readCurrentSizeGb(controller, &currentGb);
    if (read != 0) {
        printMessage(msg::kAdapterUnreachable, adapterOf(cpController));
        return read;
    }
    if (currentGb == 0) {
        literal("Failed to associate the VD as there is no Quickstack\n");
        return kFailed;
    }

    // The present associations are read first because the write below is given the whole list.
    // Writing the new number alone would leave the existing ones out of it.
    ArrayList<unsigned char> ids(4);
    if (cacheassoc::read(adp, static_cast<uint8_t>(cacheId->getTargetId()), &ids) != 0) return 1;

    if (!manager->isVdInConfig(vdNumber, 1)) {
        printMessage(msg::kNoSuchVd, static_cast<int>(record->getAdapterNumber()),
                     static_cast<int>(vdNumber));
        return kFailed;
    }
    // A drive that is already associated is not entered twice; the list is then written back
    // unchanged.
    if (!contains(&ids, vdNumber)) ids.add(vdNumber);

    const uint32_t status = cacheassoc::write(adp, &ids);
    if (status != 0) {
        literal("Association failed ! \n");
        return status & 0xFF;
    }
    literal("Successfully assigned VD to Cache  \n");
    return 0;
}

// Checks the requested policy against the manufacturing defaults and the controller information,
// then stores the value for the planner. *policy is written only on success, so callers must not
// use it after a non-zero return. Both blocks are read from the controller on each call.
uint32_t LdAddCp::choosePowerSavePolicy(Controller* controller, CfgAddParsedObject* record, uint8_t* policy) {
    uint8_t defaults[cbxmfgdefaults::kLength];
    uint32_t status = readBlock(controller, kDcmdCtrlGetMfgDefaults, defaults, sizeof defaults);
    if (status != 0) {
        literal("\nFailed to read MFC default data from adapter\n");
        logCommandMessage("CpMgmt/CmdPro/LdAddCp", __LINE__, kLogModuleCommandTool, kLogLevelError,
                          kLogMfgDefaultsUnread);
        return kFailed;
    }
    uint8_t info[cbxctrlinfo::kLength];
    status = readBlock(controller, kDcmdCtrlGetInfo, info, sizeof info);
    if (status != 0) {
        printMessage(msg::kAdapterUnreachable,
                     static_cast<int>(controller->getControllerId()->getAdapterNumber()));
        return status;
    }
    const uint32_t w = getLe32(info + cbxctrlinfo::kVdOperations);
    const uint8_t d = defaults[cbxmfgdefaults::kPowerSavingOptions];
    uint8_t p = kPsNotGiven;
    getPowerSavePolicy(record, &p);
    // From here on p keeps kPsNotGiven when the record names no policy. That value matches none of
    // the maximum policies, so the refusals below do not touch a record without one.
    const bool given = p != kPsNotGiven;
    // The shift binds tighter than the mask, so this tests one bit: a word of 0x1000 sets
    // vdPowerSave alone, and 0x3000 sets maxWithoutCaching too.
    const bool vdPowerSave = (w >> kVdPowerSaveBit & 1) != 0;
    const bool maxWithoutCaching = (w >> kVdMaxPowerSaveNoCacheBit & 1) != 0;
    if (!vdPowerSave && given) {
        literal("Adapter does not support Power savings on logical drives.\n");
        return kFailed;
    }
    // kMfgNotSet has all bits set, so without the first comparison a byte that was never set would
    // read as a ban on choosing a level per drive.
    if (d != kMfgNotSet && (d & kMfgNoPerVdLevel) != 0 && given) {
        literal("Power savings level cannot be selected on per logical drive basis.\n");
        return kFailed;
    }
    if ((d & kMfgNoMaxPowerSave) != 0 && (p == kPsMaximum || p == kPsMaximumWithoutCaching)) {
        literal("Maximum power saving on logical drives is not allowed\n");
        return kFailed;
    }
    if (!maxWithoutCaching && p == kPsMaximumWithoutCaching) {
        literal("Invalid power savings level input.\n");
        return kFailed;
    }
    if (!maxWithoutCaching && p == kPsMaximum) p = kPsMaximumWithoutCaching;
    // No request ends as kPsDefault (0) on a controller with power saving for virtual drives and
    // as kPsNone (254) on one without it. The marker 25 therefore does not reach the planner.
    if (!given) p = vdPowerSave ? kPsDefault : kPsNone;
    *policy = p;
    return 0;
}

// Reports the new drive before the cache step, since it exists whatever the association brings. A
// failed association gets its own result, so that execute can tell it from a failed creation and
// carry on.
uint32_t LdAddCp::announce(CpController* cpController, CfgAddParsedObject* record, uint8_t vdNumber) {
    printMessage(msg::kCreatedVd, adapterOf(cpController), static_cast<int>(vdNumber));
    if (record->cacheFlag == 0) return 0;
    return assignVdToCachePool(cpController, vdNumber, record, raidManager) != 0 ? kAssociationFailed : 0;
}

// Plans a virtual drive on drives that belong to no group yet, using the first size of the record,
// and has the manager create it. It needs non-empty driveLists of equal width. *newVd is null
// until an id has been copied, and the caller owns that copy.
uint32_t LdAddCp::createOnFreshDrives(CpController* cpController, CfgAddParsedObject* record, VdId** newVd) {
    if (record == nullptr || newVd == nullptr || raidManager == nullptr) return kFailed;
    *newVd = nullptr;
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr || driveLists == nullptr || driveLists->getCount() == 0) return kFailed;
    Adapter* adp = nullptr;
    if (raidManager->getAdapter(&adp) != 0 || adp == nullptr) return kFailed;

    ArrayList<unsigned char>* supportedLevels = nullptr;
    uint32_t status = adp->getSupportedRaidLevels(&supportedLevels);
    if (status != 0) return status;
    std::unique_ptr<ArrayList<unsigned char>> heldSupported(supportedLevels);
    uint8_t piSupported = 0;
    status = adp->getPiSupported(&piSupported);
    if (status != 0) return status;
    if (record->getPiEnabled() != 0 && piSupported == 0) {
        literal("Adapter Doesn't support PI\n");
        return kFailed;
    }
    if (supportedLevels == nullptr) return kLevelNotSupported;
    // A level that levelCode does not know gives 255, which is then refused unless the adapter's
    // own list contains that value.
    const uint8_t code = levelCode(record->getRaidLevel());
    if (!contains(supportedLevels, code)) return kLevelNotSupported;

    std::unique_ptr<UnCfgdVdOnFreshPd> planner(UnConfiguredVd::createOnFreshPds(controller));
    if (planner == nullptr) return kFailed;
    ArrayList<PhysicalDevice*>* unconfigured = nullptr;
    planner->collectUnconfiguredPds(&unconfigured);
    ArrayList<unsigned char>* possibleLevels = nullptr;
    status = planner->getPossibleRaidLevels(&possibleLevels);
    if (status != 0) return status;
    std::unique_ptr<ArrayList<unsigned char>> heldPossible(possibleLevels);
    // The adapter's list says what it can do in general, the planner's list what is possible now.
    // The level must be in both.
    if (possibleLevels == nullptr || !contains(possibleLevels, code)) return kLevelNotSupported;

    planner->setRaidLevel(code);
    uint8_t minDrives = 0;
    uint8_t maxDrives = 0;
    adp->getMinPdCount(&minDrives, code);
    adp->getMaxPdCount(&maxDrives, code);
    const uint8_t perSpan = driveLists->get(0)->getCount();
    // With a range of 3 to 32, spans of 2 or 33 drives are refused. Checking the first list is
    // enough because buildDriveLists has made sure that the widths are equal.
    if (perSpan > maxDrives || perSpan < minDrives) return kNotPossibleAsGiven;
    planner->setDrivesPerSpan(perSpan);

    // The spans are this command's: they go when the planner goes.
    PdLists** spanRef = planner->getSpanListRef();
    *spanRef = vxNew<PdLists>(driveLists->getCount());
    if (*spanRef == nullptr) return kFailed;
    // Declared after the planner, so it is destroyed before it: the reference into the planner is
    // still valid when the spans are freed, on early returns as well. It also sets the planner's
    // pointer to null, so the planner is not left pointing at deleted lists.
    struct SpanRelease {
        PdLists** ref;
        ~SpanRelease() {
            if (*ref == nullptr) return;
            for (uint8_t i = 0; i < (*ref)->getCount(); ++i) delete (*ref)->get(i);
            delete *ref;
            *ref = nullptr;
        }
    } spanRelease{spanRef};
    uint8_t encryption = 0;
    getEncryptionType(record, &encryption);
    // Converted once here, because the value is compared with kEncryptionFde in the loop and later
    // handed to the planner in its stored form.
    encryption = storedEncryption(encryption);

    for (uint8_t l = 0; l < driveLists->getCount(); ++l) {
        DriveList* named = driveLists->get(l);
        auto* planned = vxNew<DriveList>(named->getCount() > 0 ? named->getCount() : 1);
        if (planned == nullptr) return kFailed;
        std::unique_ptr<DriveList> heldPlanned(planned);
        uint16_t reference = 0;
        // Each span takes its reference block size from its own first drive, and the loop compares
        // the other drives of that span with it.
        if (named->getCount() > 0) named->get(0)->getBlockSize(&reference);
        for (uint8_t d = 0; d < named->getCount(); ++d) {
            PhysicalDevice* pd = named->get(d);
            uint16_t secured = 0;
            pd->getSecured(&secured);
            uint16_t blockSize = 0;
            pd->getBlockSize(&blockSize);
            if (blockSize != reference) {
                literal("Cannot create configuration with disks of different block size.");
                return kFailed;
            }
            // A drive the plan cannot take refuses the whole request: the
            // virtual drive is never made on fewer drives than were named.
            if (record->getPiEnabled() != 0) {
                uint16_t piCapable = 0;
                if (pd->getPiCapable(&piCapable) != 0) return 1;
                if (piCapable == 0) return kNotPossibleAsGiven;
            }
            if (!planner->isPdUsable(pd) || !planner->canAddPd(pd)) return kNotPossibleAsGiven;
            // A secured drive may join an FDE virtual drive. For other encryption types the
            // record's force flag is needed.
            if (secured != 0 && encryption != kEncryptionFde && record->force == 0) {
                printMessage(msg::kSecuredDriveInGroup);
                return kFailed;
            }
            planned->add(pd);
        }
        if (!(*spanRef)->add(planned)) return kFailed;
        // The span list now holds the drives list and SpanRelease will free it. Keeping it in
        // heldPlanned too would delete it twice.
        heldPlanned.release();
    }

    // Placed after the drive checks, so a request they refuse has not spun up any drive. The
    // planning below goes on only if the spin-up succeeds.
    status = spinUpDrives(cpController, record, driveLists);
    if (status != 0) return status;

    DriveList* lastSpan = (*spanRef)->get(static_cast<uint8_t>((*spanRef)->getCount() - 1));
    uint16_t blockSize = 0;
    if (lastSpan != nullptr && lastSpan->getCount() > 0) lastSpan->get(0)->getBlockSize(&blockSize);
    // The factor between 512-byte blocks and the blocks of the drives: 4096 gives 8, and 512 gives
    // 1. An unread block size gives 0, which the test before the division has to catch.
    const uint16_t sizeDivisor = blockSize / 512u;
    status = chooseStripSize(record, planner.get(), blockSize);
    if (status != 0) return status;
    status = applyCachePolicies(record, planner.get());
    if (status != 0) return status;
    planner->setEncryptionType(encryption);

    uint64_t largest = 0;
    status = planner->getMaxSize(&largest);
    if (status != 0) return status;
    uint64_t size = largest;
    CfgAddParsedObject::SizeList* sizes = record->getSizes();
    if (sizes != nullptr && sizes->getCount() > 0) {
        // The size is brought to the drives' blocks before it is compared with the largest:
        // 8,000,000 on 4096-byte drives becomes 1,000,000. Comparing first would refuse sizes that
        // fit.
        size = *sizes->get(0);
        if (sizeDivisor != 0) size /= sizeDivisor;
        if (size > largest) return kSizeTooLarge;
    }
    planner->setSize(size);
    uint64_t adjusted = 0;
    // computeSize works on the planner that was just given the size, so setSize has to come first.
    // If it fails, the unadjusted size stays in force.
    if (planner->computeSize(&adjusted) == 0) planner->setSize(adjusted);

    uint8_t powerSave = 0;
    status = choosePowerSavePolicy(controller, record, &powerSave);
    if (status != 0) return status;
    planner->setRecordByte26(powerSave);
    planner->setCreateFlags(record->getPiEnabled() != 0 ? kCreatePiEnabled : 0);

    status = raidManager->addVdOnFreshPds(planner.get());
    // The id is copied before the status is looked at. After kOsUpdateFailed execute goes on to
    // the hot spares and uses this id to find the arrays of the new drive.
    VdIdCbx* id = nullptr;
    planner->getVdId(&id);
    *newVd = copyId(id);
    if (status != 0) return status;
    if (*newVd == nullptr) return kFailed;
    return announce(cpController, record, (*newVd)->getVdNumber());
}

// Plans a virtual drive in a free segment of an existing disk group. The segment is chosen from
// the space list of the group's first array, found again among the planner's segments, and then
// sized and created. index selects the entry of the size list, and afterLd names the drive that
// the segment must follow, or is kNoAfterLd.
uint32_t LdAddCp::createOnFreeSpace(CpController* cpController, CfgAddParsedObject* record,
                                    DiskGroup* diskGroup, VdId** newVd, uint8_t index, uint8_t afterLd) {
    if (record == nullptr || newVd == nullptr || diskGroup == nullptr || raidManager == nullptr)
        return kFailed;
    *newVd = nullptr;
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    ArrayList<Array*>* arrays = nullptr;
    uint32_t status = diskGroup->getArrayList(&arrays);
    if (status != 0) return status;
    if (arrays == nullptr || arrays->getCount() == 0) return kNotPossibleAsGiven;
    Array* first = arrays->get(0);
    if (first == nullptr) return kFailed;
    const uint8_t code = levelCode(record->getRaidLevel());

    ArrayList<ArraySpaceInfo*>* segments = nullptr;
    status = first->getSpaceList(&segments);
    if (status != 0) return status;
    std::unique_ptr<ArrayList<ArraySpaceInfo*>, void (*)(ArrayList<ArraySpaceInfo*>*)> heldSegments(
        segments, &deleteItems<ArraySpaceInfo>);
    if (segments == nullptr) return kNotPossibleAsGiven;

    ArraySpaceInfo* chosen = nullptr;
    // The list holds used and free segments, and a null getVd marks a free one. For drive 0, free,
    // drive 1, free: kNoAfterLd picks index 1, afterLd 0 also picks index 1, and afterLd 1 picks
    // index 3.
    for (uint8_t i = 0; i < segments->getCount() && chosen == nullptr; ++i) {
        ArraySpaceInfo* segment = segments->get(i);
        if (segment == nullptr) continue;
        if (afterLd == kNoAfterLd) {
            if (segment->getVd() == nullptr) chosen = segment;
            continue;
        }
        VirtualDisk* vd = segment->getVd();
        auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id == nullptr || id->getVdNumber() != afterLd) continue;
        // The segment right behind the named drive must be free; if another drive follows, the
        // request is refused rather than moved elsewhere. If the named drive is the last segment,
        // chosen stays null and the check after the loop refuses.
        if (i + 1 < segments->getCount()) {
            ArraySpaceInfo* next = segments->get(static_cast<uint8_t>(i + 1));
            if (next == nullptr || next->getVd() != nullptr) return kNotPossibleAsGiven;
            chosen = next;
        }
    }
    if (chosen == nullptr) return kNotPossibleAsGiven;

    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> planner(UnConfiguredVd::createOnFreeSpace(controller, diskGroup));
    if (planner == nullptr) return kFailed;
    ArrayList<ArraySpaceInfo*>* offered = nullptr;
    if (planner->getFreeSpaceList(&offered) != 0) offered = nullptr;
    // Declared after the planner, so the list goes first. It must live until the function returns,
    // because segment points into it and the planner works with that segment up to the creation.
    std::unique_ptr<ArrayList<ArraySpaceInfo*>, void (*)(ArrayList<ArraySpaceInfo*>*)> heldOffered(
        offered, &deleteItems<ArraySpaceInfo>);
    if (offered == nullptr || offered->getCount() == 0) return kNotPossibleAsGiven;
    ArraySpaceInfo* segment = nullptr;
    // The planner lists its own segment objects, so the match is made by value and not by address.
    // The planner's object is the one passed on; if the planner does not offer an equal segment,
    // the request is refused.
    for (uint8_t i = 0; i < offered->getCount() && segment == nullptr; ++i)
        if (offered->get(i) != nullptr && *offered->get(i) == *chosen) segment = offered->get(i);
    if (segment == nullptr) return kNotPossibleAsGiven;

    ArrayList<unsigned char>* possibleLevels = nullptr;
    if (planner->getPossibleRaidLevels(&possibleLevels) != 0) possibleLevels = nullptr;
    std::unique_ptr<ArrayList<unsigned char>> heldPossible(possibleLevels);
    if (possibleLevels == nullptr || !contains(possibleLevels, code)) return kLevelNotSupported;
    planner->setFreeSpace(segment);

    uint8_t encryption = 0;
    getEncryptionType(record, &encryption);
    uint8_t groupEncryption = 0;
    planner->getEncryptionType(&groupEncryption);
    // A new drive cannot differ in encryption from its group. Secure is compared in its stored
    // form, so it matches a group that reports FDE.
    if (storedEncryption(encryption) != groupEncryption) {
        printMessage(msg::kEncryptionMismatch);
        return kFailed;
    }

    uint8_t powerSave = 0;
    status = choosePowerSavePolicy(controller, record, &powerSave);
    if (status != 0) return status;
    planner->setRecordByte26(powerSave);
    planner->setRaidLevel(code);
    planner->setCreateFlags(record->getPiEnabled() != 0 ? kCreatePiEnabled : 0);

    uint16_t blockSize = 0;
    ArrayList<PhysicalDevice*>* members = nullptr;
    // The block size comes from the first member of the first array. If it cannot be read it stays
    // 0, and the size below is used undivided.
    if (first->getPdList(&members) == 0 && members != nullptr && members->getCount() > 0 &&
        members->get(0) != nullptr)
        members->get(0)->getBlockSize(&blockSize);
    const uint16_t sizeDivisor = blockSize / 512u;
    status = chooseStripSize(record, planner.get(), blockSize);
    if (status != 0) return status;

    CfgAddParsedObject::SizeList* sizes = record->getSizes();
    // Index 1 of two sizes takes the second. Without an entry for the index the size is 0, which
    // is replaced below by the largest size the planner allows.
    uint64_t size = sizes != nullptr && index < sizes->getCount() ? *sizes->get(index) : 0;
    if (sizeDivisor != 0) size /= sizeDivisor;
    uint64_t largest = 0;
    status = planner->getMaxSize(&largest);
    if (status != 0) return status;
    if (size == 0) size = largest;
    if (size > largest) return kSizeTooLarge;
    planner->setSize(size);
    uint64_t adjusted = 0;
    if (planner->computeSize(&adjusted) == 0) planner->setSize(adjusted);

    Adapter* adp = nullptr;
    if (raidManager->getAdapter(&adp) != 0 || adp == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapterOf(cpController));
        return kFailed;
    }
    // The cache policies are set before the planner goes to the manager; a policy that is refused
    // ends the request with nothing created.
    status = applyCachePolicies(record, planner.get());
    if (status != 0) return status;

    status = raidManager->addVdOnFreeSpace(planner.get());
    // Unlike on fresh drives, a non-zero status returns before the id is copied, so *newVd is
    // still null then and execute has no id for this drive.
    if (status != 0) return status;
    VdIdCbx* id = nullptr;
    planner->getVdId(&id);
    *newVd = copyId(id);
    if (*newVd == nullptr) return kFailed;
    return announce(cpController, record, (*newVd)->getVdNumber());
}
