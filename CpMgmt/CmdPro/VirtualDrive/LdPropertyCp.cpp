/*
 * Shows or changes one property of the selected virtual drives, or lifts the access block that an
 * offline SSD cache volume puts on them. run does the adapter-wide checks, resolves each selected
 * number to a Drive and sends it down one of three paths: ldprop::show, the block-lifting pair
 * blockedByCache and liftCacheBlock, or change. change wraps a single applyChange step in
 * beginUpdate and endUpdate, and applyChange finds the step in two tables or in a short switch.
 * The `ends` flags travel back up to tell run whether a failure concerns one drive or stops the
 * command.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdPropertyCp.h"

#include <string>

#include "CpMgmt/CmdPro/VirtualDrive/LdPropertyParts.h"
#include "CpMgmt/WriteBackReadiness.h"
#include "cli/TokenCodes.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdPropMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

using ldprop::Drive;

constexpr uint8_t kLogLevel = 3;
constexpr uint8_t kSolidState = 1;
constexpr char kLdProperties[] = "LD properties";
constexpr char kRemoveBlocked[] = "Remove Blocked access ";
// Statuses of the protection-information command with a text of their own.
constexpr uint32_t kPiNotEnabled = 1;
constexpr uint32_t kPiBadTarget = 12;

void literal(const char* text) { printMessage(msg::kLiteral, text); }

// A refusal that names the adapter after its text: "... AdpID = 0 \n".
void adapterLine(const char* text, int adapter) {
    literal(text);
    printMessage(msg::kNumber, adapter);
    printMessage(msg::kNewLine);
}

// These two words need checks at two levels: run asks once whether the adapter supports the
// setting, and change asks for each drive whether solid-state members forbid it.
bool isDiskCacheWord(uint16_t property) {
    return property == TOKEN_DSKCACHE_EN || property == TOKEN_DSKCACHE_DIS;
}

// The controller must let the drives' own write cache be set at all.
uint32_t checkDiskCacheSupported(const CpContext& cp) {
    uint8_t supported = 0;
    if (cp.adapter->getDiskCachePolicySupported(&supported) != 0) {
        printMessage(msg::kOperationFailed, cp.adapterNumber, kLdProperties);
        return kFailed;
    }
    // The query can succeed and still answer 0, which is a refusal with its own message and not a
    // read failure.
    if (supported == 0) {
        printMessage(msg::kVdChangeNotSupported, "DiskCache Policy", cp.adapterNumber);
        return kFailed;
    }
    return 0;
}

// A controller may keep solid-state drives' write cache as it is: then no
// drive built on one may have it changed.
uint32_t checkSsdWriteCache(const CpContext& cp, const Drive& d) {
    uint8_t blocked = 0;
    uint32_t status = cp.adapter->getBlockSsdWriteCacheChange(&blocked);
    if (status != 0) {
        adapterLine("Fail To Get Adapter blockSSDWriteCacheChange bit. AdpID = ", d.adapter);
        return status;
    }
    // With the flag clear there is nothing to protect, so the physical drives are not even listed.
    if (blocked == 0) return 0;
    ArrayList<PhysicalDevice*> pds(8);
    // The list is asked for by target id, which run takes from the drive's own id and which can
    // differ from the number the user typed.
    status = cp.manager->getVdPdList(&pds, static_cast<uint8_t>(d.target));
    if (status != 0) {
        adapterLine("Fail To Get Pd List in LD. AdpID =", d.adapter);
        return status;
    }
    for (uint8_t i = 0; i < pds.getCount(); ++i) {
        uint8_t media = 0;
        PhysicalDevice* pd = pds.get(i);
        // One solid-state member is enough to refuse the whole virtual drive. Null entries and
        // drives whose media type cannot be read do not count as solid-state.
        if (pd != nullptr && pd->getMediaType(&media) == 0 && media == kSolidState) {
            adapterLine("Not Allowed To Change Disk Cache Policy. AdpID =", d.adapter);
            return kFailed;
        }
    }
    return 0;
}

// The drive qualifies when its own access policy is not blocked but an
// offline SSD cache volume blocks it.
uint32_t blockedByCache(const Drive& d, bool* qualifies) {
    uint8_t offline = 0;
    uint8_t policy = 0;
    uint8_t current = 0;
    // Each read runs only if the one before it succeeded, so the status reported is that of the
    // first failure. *qualifies is written only after all three reads succeed, which is why the
    // caller must look at the status first.
    uint32_t status = d.vd->getParam18(&offline);
    if (status == 0) status = d.vd->getAccessPolicy(&policy);
    if (status == 0) status = d.vd->getCurrentAccessPolicy(&current);
    if (status != 0) return ldprop::readFailed(d.adapter, status);
    *qualifies = policy != ldprop::kAccessBlocked && current == ldprop::kAccessBlocked && offline == 1;
    return 0;
}

// With allDrives set, one call covers the adapter and the success text names only the adapter. A
// failure names the drive passed in, even in that mode.
uint32_t liftCacheBlock(const Drive& d, bool allDrives) {
    const uint32_t status = d.vd->removeBlockedAccess(allDrives);
    if (status != 0) {
        printMessage(msg::kVdSetFailed, kRemoveBlocked, d.adapter, d.number);
        return status;
    }
    if (allDrives) printMessage(msg::kAdapterText, d.adapter, "Remove Blocked access is Success");
    else printMessage(msg::kVdSetSuccess, kRemoveBlocked, d.adapter, d.number, d.target);
    return 0;
}

uint32_t disablePi(const CpContext& cp, const Drive& d) {
    // The controller's support is checked before the command is sent, and the refusal prints its
    // own text.
    if (const uint32_t refused = ldprop::refusePiUnsupported(cp); refused != 0) return refused;
    const uint32_t status = d.vd->ldOp14();
    if (status == 0) return 0;
    const char* why = status == kPiNotEnabled  ? "PI is not enabled on LD."
                      : status == kPiBadTarget ? "TargetId is invalid."
                                               : "Set PI Disable Failed.";
    // Only a status without a text of its own goes to the debug log. A status of 12 is just
    // printed as an invalid target, while a status of 3 is logged with the opcode and printed as
    // the general failure. Both are returned unchanged.
    if (status != kPiNotEnabled && status != kPiBadTarget)
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevel, logid::kOpcodeFailed,
                        kDcmdLdDisableProtectionInfo, status);
    printMessage(msg::kAdapterText, d.adapter, why);
    return status;
}

// How a cache-policy word changes the default cache policy byte.
struct CacheChange {
    uint16_t word;
    // These bits are taken out before `set` is put in. A row with 0 here only adds bits, and a row
    // with 0 in `set` only removes them.
    uint8_t clear;
    uint8_t set;
    // Completes the success or failure message for the drive, so it has to read well after the
    // words that message supplies.
    const char* what;
};
// The rows for TOKEN_RA and TOKEN_RAN both clear kReadMask first, so the read bits it covers do
// not survive beside the new choice. A new cache word needs only a row here, as long as it is a
// plain change of bits in this byte.
constexpr CacheChange kCacheChanges[] = {
    {TOKEN_WB, 0, ldprop::kWriteBack, "Write Policy to WriteBack"},
    {TOKEN_FORCED_WB, 0, ldprop::kForcedWriteBack, "Write Policy to Forced WriteBack"},
    {TOKEN_WT, ldprop::kWriteBack, 0, "Write Policy to WriteThrough"},
    {TOKEN_RA, ldprop::kReadMask, ldprop::kReadAhead, "Read Policy to ReadAhead"},
    {TOKEN_RAN, ldprop::kReadMask, 0, "Read Policy to NoReadAhead"},
    {TOKEN_RAA, 0, ldprop::kReadAdaptive, "Read Policy to Adaptive ReadAhead"},
    {TOKEN_CACHE_BADBBU, 0, ldprop::kBadBbuWriteBack, "Write Cache OK if bad BBU"},
    {TOKEN_CACHE_BADBBU_NO, ldprop::kBadBbuWriteBack, 0, "No Write Cache if bad BBU"},
    {TOKEN_CIO, 0, ldprop::kCachedIo, "Cache Policy to Cached"},
    {TOKEN_DIO, ldprop::kIoMask, 0, "Cache Policy to Direct"},
};

// The words that set one property byte to a value of their own.
struct ByteChange {
    uint16_t word;
    // A pointer to the setter lets rows for access, disk cache and consistency share one call in
    // applyChange. Each setter listed must therefore take one byte and return a status.
    uint32_t (VirtualDisk::*set)(uint8_t);
    uint8_t value;
    const char* what;
};
constexpr ByteChange kByteChanges[] = {
    {TOKEN_ACCESS_RW, &VirtualDisk::setAccessPolicy, ldprop::kAccessReadWrite, "Access Policy to Read/Write"},
    {TOKEN_ACCESS_RO, &VirtualDisk::setAccessPolicy, ldprop::kAccessReadOnly, "Access Policy to Read Only"},
    {TOKEN_ACCESS_BLK, &VirtualDisk::setAccessPolicy, ldprop::kAccessBlocked, "Access Policy to Blocked"},
    {TOKEN_DSKCACHE_EN, &VirtualDisk::setDiskCachePolicy, ldprop::kDiskCacheEnabled,
     "Disk Cache Policy to Enabled"},
    {TOKEN_DSKCACHE_DIS, &VirtualDisk::setDiskCachePolicy, ldprop::kDiskCacheDisabled,
     "Disk Cache Policy to Disabled"},
    {TOKEN_CONSISTENT, &VirtualDisk::setConsistent, 1, "target Consistent"},
    {TOKEN_INCONSISTENT, &VirtualDisk::setConsistent, 0, "target Inconsistent"},
};

// Returns null when the word is in no row, which applyChange uses to go on to the next table. The
// array size is deduced, so rows can be added without keeping a count.
template <class Row, size_t N>
const Row* findChange(const Row (&rows)[N], uint16_t word) {
    for (const Row& row : rows)
        if (row.word == word) return &row;
    return nullptr;
}

// Write back waits for nothing with -Immediate: the drive keeps its policy
// unless write back can take effect now. Without it the policy changes and
// the user hears when it will not take effect yet.
uint32_t changeCachePolicy(const CpContext& cp, const LdPropParsedObject& record, const Drive& d,
                           const CacheChange& row) {
    uint8_t policy = 0;
    // The byte holds write, read and I/O policies together, so the current value is read first and
    // only the bits of the chosen row are altered.
    const uint32_t status = d.vd->getDefaultCachePolicy(&policy);
    if (status != 0) return status;
    // Only TOKEN_WB is tied to the readiness check. TOKEN_FORCED_WB sets its bit without asking.
    const bool writeBack = row.word == TOKEN_WB;
    if (writeBack && record.immediate != 0 && checkWriteBackReady(cp.cpController) != 0) return kFailed;
    // Clearing comes before setting, so a bit named in both ends up on. For example, a policy of
    // 0x05 with clear 0x04 and set 0x02 becomes 0x01 and then 0x03.
    policy = static_cast<uint8_t>((policy & ~row.clear) | row.set);
    if (d.vd->setDefaultCachePolicy(policy) != 0) return kFailed;
    if (writeBack && record.immediate == 0 && checkWriteBackReady(cp.cpController) != 0)
        printMessage(msg::kWriteBackNotYet, d.adapter);
    return 0;
}

// One change step: 0, or its failure. `what` gets the change's text.
uint32_t applyChange(const CpContext& cp, const LdPropParsedObject& record, const Drive& d, std::string& what,
                     bool* endsCommand) {
    // Both tables are searched before the switch, which is left with the words that need more than
    // a byte: a name and the protection-information command.
    const uint16_t property = record.getProperty();
    if (const CacheChange* row = findChange(kCacheChanges, property)) {
        what = row->what;
        return changeCachePolicy(cp, record, d, *row);
    }
    if (const ByteChange* row = findChange(kByteChanges, property)) {
        what = row->what;
        return (d.vd->*row->set)(row->value);
    }
    switch (property) {
        case TOKEN_NAME:
            // A name the field cannot hold whole is refused rather than cut.
            what = "name to " + record.getName();
            return d.vd->setName(record.getName().c_str());
        case TOKEN_DSBLPI: {
            what = "PI Disabled";
            const uint32_t status = disablePi(cp, d);
            *endsCommand = status != 0;
            return status;
        }
        default:
            // A word that no table or case knows would fail the same way on the next drive, so it
            // ends the command.
            printMessage(msg::kInvalidOption);
            *endsCommand = true;
            return kFailed;
    }
}

// 0 or the end-of-update status when the drive got that far; `ends` set
// when the command must end with the returned value.
uint32_t change(const CpContext& cp, const LdPropParsedObject& record, const Drive& d, bool* ends) {
    *ends = true;
    if (isDiskCacheWord(record.getProperty())) {
        // Done before beginUpdate, so a refusal here leaves no update open on the drive.
        if (const uint32_t status = checkSsdWriteCache(cp, d); status != 0) return status;
    }
    if (d.vd->beginUpdate() != 0) {
        literal("\nbeginUpdate() failed on Vd object\n");
        return kFailed;
    }
    std::string what;
    bool endsCommand = false;
    const uint32_t status = applyChange(cp, record, d, what, &endsCommand);
    // Such a step has already printed its own message, so its status goes back as it is. Other
    // failures get the general property message below and are returned as kFailed, whatever their
    // status was.
    if (endsCommand) return status;
    if (status != 0) {
        printMessage(msg::kVdSetPropertyFailed, d.adapter);
        return kFailed;
    }
    *ends = false;
    // From here on the outcome belongs to this drive alone: *ends is already false, so run goes on
    // to the next drive even if this call fails.
    const uint32_t written = d.vd->endUpdate();
    if (written == 0) printMessage(msg::kVdSetSuccess, what.c_str(), d.adapter, d.number, d.target);
    else printMessage(msg::kVdSetFailed, what.c_str(), d.adapter, d.number);
    return written;
}

// The number of the i-th drive: of the sorted list in all-drives mode, of
// the record otherwise.
int numberAt(ArrayList<VirtualDisk*>* vds, LdPropParsedObject& record, bool all, uint8_t i) {
    if (!all) return record.getLd(i);
    VirtualDisk* vd = vds->get(i);
    auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    // -1 marks a list entry that is null or has no usable id. run skips negative numbers, so the
    // position is passed over without a message.
    return id != nullptr ? id->getVdNumber() : -1;
}

}  // namespace

namespace ldprop {

// The result is never 0, so a query that reports success but delivers nothing still counts as a
// failure for the caller.
uint32_t readFailed(int adapter, uint32_t status) {
    printMessage(msg::kOperationFailed, adapter, kLdProperties);
    return status != 0 ? status : kFailed;
}

// Returns 0 when protection information is supported, and kFailed after printing the reason when
// it is not.
uint32_t refusePiUnsupported(const CpContext& cp) {
    Adapter* adapter = nullptr;
    if (cp.manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, cp.adapterNumber);
        return kFailed;
    }
    uint8_t supported = 0;
    // A flag that cannot be read is treated like one that is 0: the feature is refused.
    if (adapter->getPiSupported(&supported) == 0 && supported != 0) return 0;
    printMessage(msg::kNewLine);
    literal("This feature is not supported on Adapter");
    printMessage(msg::kNewLine);
    return kFailed;
}

}  // namespace ldprop

uint32_t LdPropertyCp::run(const CpContext& cp, LdPropParsedObject& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    const bool getting = record.getCommandId() == TOKEN_GET_LDPROPERTY;
    const uint16_t property = record.getProperty();
    // This comes before showing and changing part ways, so it applies to both when the property is
    // one of the disk-cache words.
    if (isDiskCacheWord(property)) {
        if (const uint32_t status = checkDiskCacheSupported(cp); status != 0) return status;
    }
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kVdCountFailed, adapter);
        return kFailed;
    }
    // The count serves only to recognise an empty configuration. The walk below takes its length
    // from the list or from the record.
    if (vdCount == 0) {
        literal("No Logical drive configured.\n");
        return kFailed;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) {
        printMessage(msg::kFailedToGet, "VD object");
        return kFailed;
    }
    manager->sortVdList(vds);

    // "All" walks the configuration's own list: the controller's count may
    // claim more drives than the list holds.
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    const uint8_t positions = all ? vds->getCount() : record.getLdCount();
    // Lifting a block is a path of its own because it needs no beginUpdate and endUpdate around it
    // and reports once for the whole command when nothing qualified.
    const bool removeBlocked = !getting && property == TOKEN_REMOVE_BLKACCESS;
    // A list names each drive whose block is to be lifted: each gets its own
    // command, not only the first that qualifies.
    bool anyExamined = false;
    bool anyLifted = false;
    uint32_t result = 0;
    for (uint8_t i = 0; i < positions; ++i) {
        const int number = numberAt(vds, record, all, i);
        if (number < 0) continue;
        // A number from the record may name a drive that does not exist. It is reported and
        // skipped, so the other drives in the list still get their turn.
        if (!all && !manager->isVdInConfig(static_cast<uint8_t>(number), 0)) {
            printMessage(msg::kNoSuchVd, adapter, number);
            continue;
        }
        VdIdCbx id(0, static_cast<uint16_t>(number), VdIdCbx::kNoSeqNum);
        VirtualDisk* vd = nullptr;
        if (manager->getVirtualDisk(&id, &vd) != 0 || vd == nullptr) {
            printMessage(msg::kFailedToGet, "VD object");
            return kFailed;
        }
        auto* vdId = dynamic_cast<VdId*>(vd->getId());
        // The target id falls back to the drive number when the drive's id is of another type, so
        // later messages and lookups have a value to use.
        const Drive d{vd, adapter, number, vdId != nullptr ? vdId->getTargetId() : number};
        if (getting) {
            // The first property that cannot be shown ends the command, and the drives after it
            // are not visited.
            if (const uint32_t status = ldprop::show(cp, property, d); status != 0) return status;
            continue;
        }
        if (removeBlocked) {
            // Tells "no drive was reached" from "none qualified". With drives 3 and 7 named, 3
            // missing and 7 not blocked, the closing text is printed. With both missing, only the
            // two messages about unknown drives appear.
            anyExamined = true;
            bool qualifies = false;
            if (const uint32_t status = blockedByCache(d, &qualifies); status != 0) return status;
            if (!qualifies) continue;
            // One command lifts every drive's block: the walk ends there.
            if (all) return liftCacheBlock(d, true);
            if (const uint32_t status = liftCacheBlock(d, false); status != 0) return status;
            anyLifted = true;
            continue;
        }
        bool ends = false;
        // Overwritten for each drive, so the command returns the status of the last drive changed:
        // if drive 1 fails at endUpdate with 5 and drive 2 succeeds, the result is 0.
        result = change(cp, record, d, &ends);
        if (ends) return result;
    }
    if (removeBlocked) {
        if (anyExamined && !anyLifted)
            literal("Access Policy is not Blocked on Vd object or SSCD is not Offline \n");
        // Failed reads and failed lifts have returned from inside the loop, so reaching this point
        // means that no command failed, even if no block was lifted.
        return 0;
    }
    return result;
}
