/*
 * Shows bad-block counts of virtual drives as a small table. run checks that drives exist, fetches
 * and sorts their list, and then takes one of two paths. For all drives, a single command returns
 * a table indexed by target id; for chosen drives, one command is sent per drive, with a reference
 * built from its target id and sequence number. Both paths share the line printer and the failure
 * report, and both hand a failed command's firmware status back to the caller.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/LdBbtEntriesCp.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kLogLevelError = 3;

// The firmware's answers the messages name.
constexpr uint32_t kStatusBbmDisabled = 1;
// Has its own message only for the single-drive read; from the read of all drives it is logged and
// reported like any other status.
constexpr uint32_t kStatusNoTarget = 12;

constexpr uint32_t kSequenceShift = 16;  // the reference's u16 at bytes 2-3

void printHeading() {
    printMessage(msg::kLiteral, "TargetID        ");
    printMessage(msg::kLiteral, "Corrected Entries        ");
    printMessage(msg::kLiteral, "UnCorrected Entries");
    printMessage(msg::kNewLine);
}

// `entry` must have at least 16 readable bytes, two little-endian u64 counts. The gaps between
// columns are fixed text, so long numbers push the later columns to the right.
void printLine(int target, const uint8_t* entry) {
    printMessage(msg::kNumber, target);
    printMessage(msg::kLiteral, "              ");
    printMessage(msg::kSigned64, static_cast<int64_t>(getLe64(entry + LdBbtEntriesCp::kEntryCorrected)));
    printMessage(msg::kLiteral, "                      ");
    printMessage(msg::kSigned64, static_cast<int64_t>(getLe64(entry + LdBbtEntriesCp::kEntryUncorrected)));
    printMessage(msg::kNewLine);
}

// A failed read: its message, and the debug log for a status the message
// does not name.
void reportFailure(int adapter, uint32_t opcode, uint32_t status, const char* failedText) {
    if (status == kStatusBbmDisabled) {
        printMessage(msg::kAdapterText, adapter, "LD bad block management is not enabled.");
        return;
    }
    if (status == kStatusNoTarget && opcode == kDcmdLdGetBadBlockLog) {
        printMessage(msg::kAdapterText, adapter, "TargetId is invalid.");
        return;
    }
    logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed, opcode,
                    status);
    printMessage(msg::kAdapterText, adapter, failedText);
}

// Gives null for a missing drive and for an id of another type, so callers need a single check.
VdIdCbx* cbxIdOf(VirtualDisk* vd) { return vd != nullptr ? dynamic_cast<VdIdCbx*>(vd->getId()) : nullptr; }

}  // namespace

uint32_t LdBbtEntriesCp::showLdBbmLog(const CpContext& cp, uint8_t target, uint16_t sequence) {
    uint8_t entry[kEntrySize] = {};
    // The target id goes into the low byte and the sequence number into the upper half: target 5
    // with sequence 3 gives 0x00030005. Widening before the shift keeps a sequence of 0x8000 or
    // more out of a signed int's sign bit.
    const uint32_t reference = target | static_cast<uint32_t>(sequence) << kSequenceShift;
    DcmdCbxDpParams params(kDcmdLdGetBadBlockLog, reference, 0, 0, entry, sizeof entry, 0, 0);
    const uint32_t status = cp.controller->execute(&params);
    if (status != 0) {
        reportFailure(cp.adapterNumber, kDcmdLdGetBadBlockLog, status, "Get LD BBM Log Failed.");
        return status;
    }
    printHeading();
    printLine(target, entry);
    return 0;
}

uint32_t LdBbtEntriesCp::showAllLdBbmLog(const CpContext& cp, ArrayList<VirtualDisk*>* vds) {
    // Room for the 8-byte head and 64 entries of 32 bytes, 2056 bytes in all. It starts as zeros,
    // so parts the reply does not fill read as zero.
    uint8_t list[kListSize] = {};
    DcmdCbxDpParams params(kDcmdLdGetAllBadBlockLogs, 0, 0, 0, list, sizeof list, 0, 0);
    const uint32_t status = cp.controller->execute(&params);
    if (status != 0) {
        reportFailure(cp.adapterNumber, kDcmdLdGetAllBadBlockLogs, status, "Get LD BBM Log List Failed.");
        return status;
    }
    printHeading();
    // A line per drive of the sorted list, as far as the reply counts
    // entries; each line takes the entry of the drive's own target id.
    const uint32_t entries = getLe32(list);
    // The reply's count limits the number of lines, not the target ids: with five drives and a
    // count of 3, the first three of the sorted list are handled, whatever their ids.
    for (uint32_t i = 0; i < vds->getCount() && i < entries; ++i) {
        VdIdCbx* id = cbxIdOf(vds->get(static_cast<uint8_t>(i)));
        if (id == nullptr) continue;
        const uint32_t target = id->getVdNumber();
        // The target id is the index into the reply, so target 2 is read at 8 + 32 * 2 = 72. An id
        // of 64 or more would point past the buffer and gets a note instead of counts.
        if (target < kListTargets) {
            printLine(static_cast<int>(target), list + kListEntries + kEntrySize * target);
            continue;
        }
        printMessage(msg::kNumber, static_cast<int>(target));
        printMessage(msg::kLiteral, "    In valid Target ID");
        printMessage(msg::kNewLine);
    }
    return 0;
}

uint32_t LdBbtEntriesCp::run(const CpContext& cp, LdBbtEntriesParsedObject& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kVdCountFailed, adapter);
        return kFailed;
    }
    // The first entry alone decides: the marker there selects every drive and the rest of the list
    // is not looked at.
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    printMessage(msg::kVdInfoHeading, adapter);
    // Having no virtual drives is not a failure, even when particular drives were asked for.
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, adapter);
        return 0;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) return kFailed;
    // Sets the order of the lines when all drives are shown, and must come before that call. For
    // chosen drives the order follows the command's own list.
    manager->sortVdList(vds);
    if (all) return showAllLdBbmLog(cp, vds);

    // A drive that does not exist is reported and the others still shown;
    // the command then fails, wherever in the list the drive stood.
    uint32_t result = 0;
    for (uint8_t i = 0; i < record.getLdCount(); ++i) {
        const uint8_t number = record.getLd(i);
        if (!manager->isVdInConfig(number, 0)) {
            printMessage(msg::kNoSuchVd, adapter, static_cast<int>(number));
            result = kFailed;
            continue;
        }
        // The request names only the target id, but the read also needs the drive's sequence
        // number, so the drive is looked up in the list. The loop condition ends the search at the
        // first match.
        VdIdCbx* found = nullptr;
        for (uint8_t k = 0; k < vds->getCount() && found == nullptr; ++k) {
            VdIdCbx* id = cbxIdOf(vds->get(k));
            if (id != nullptr && id->getTargetId() == number) found = id;
        }
        if (found == nullptr) continue;
        const uint32_t status = showLdBbmLog(cp, number, found->getSeqNum());
        // Unlike a drive that does not exist, a failed read ends the command at once, and its
        // status replaces a kFailed noted earlier.
        if (status != 0) return status;
    }
    return result;
}
