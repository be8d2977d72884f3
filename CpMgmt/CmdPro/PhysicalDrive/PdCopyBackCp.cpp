/*
 * Runs the copyback operations on drives taken from the record's list by position: entry 0 is the
 * source or the drive asked about, entry 1 the target of a start. precheck fixes the list length,
 * which run and its helpers then rely on when they index the list. run sends the live display off
 * first, then needs the adapter, and for suspend and resume also the adapter's permission, before
 * it looks up the drive and switches on the operation.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdCopyBackCp.h"

#include <vector>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "CpMgmt/CmdPro/PhysicalDrive/PdProgress.h"
#include "CpMgmt/CmdPro/PhysicalDrive/PdSuspendResume.h"
#include "CpMgmt/ProgressView.h"
#include "cli/TokenCodes.h"
#include "core/messages/PdBgOpMessages.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// The texts are positional: permission query failed, operation not allowed, operation failed,
// operation done. The resume set below keeps the same order.
const pdsuspend::Texts kCopybackSuspend = {
    "Failed to get copyback suspend allowed. pdid = ", "PD Copy Back Suspend Operation is not allowed. PDID=",
    "Suspend Copy Back Operation Failed. PdId = ", "Suspend Copy Back Operation Successfull. PdId = "};
const pdsuspend::Texts kCopybackResume = {
    "Failed to get copyback resume allowed. pdid = ", "PD Copy Back Resume Operation is not allowed. PDID=",
    "Resume Copy Back Operation Failed. PdId = ", "Resume Copy Back Operation Successfull. PdId = "};

// The drive of entry `index`: 0 and the drive with its resolved enclosure
// and slot, or the resolution's code, or kFailed after msg::kPdNotFound.
uint32_t driveAt(CommandProcessor& processor, const CpContext& cp, ArrayList<PdIdListObject*>* drives,
                 uint8_t index, PhysicalDevice** pd, uint16_t* enclosure, uint8_t* slot) {
    *enclosure = drives->get(index)->getEnclId();
    *slot = drives->get(index)->getSlot();
    // The enclosure is resolved in place, so the caller and the not-found message both see the
    // resolved number.
    if (const uint32_t resolved = processor.resolveEnclosureId(cp.cpController, enclosure); resolved != 0)
        return resolved;
    *pd = pdframe::findDrive(cp.manager, *enclosure, *slot);
    if (*pd != nullptr) return 0;
    printMessage(msg::kPdNotFound, cp.adapterNumber, formatEnclosureId(*enclosure), static_cast<int>(*slot));
    return kFailed;
}

// Reads entry 1 without checking the count, which holds because precheck admits a start only with
// exactly two drives.
uint32_t start(CommandProcessor& processor, const CpContext& cp, ArrayList<PdIdListObject*>* drives,
               PhysicalDevice* from) {
    PhysicalDevice* to = nullptr;
    uint16_t enclosure = 0;
    uint8_t slot = 0;
    if (const uint32_t status = driveAt(processor, cp, drives, 1, &to, &enclosure, &slot); status != 0)
        return status;
    uint16_t fromSize = 0;
    uint16_t toSize = 0;
    from->getBlockSize(&fromSize);
    to->getBlockSize(&toSize);
    // Compared before the firmware is asked, so a pair such as 512 and 4096 is refused without
    // starting anything.
    if (fromSize != toSize) {
        printMessage(msg::kLiteral, "Cannot perform CopyBack operation on drives with different Sector size");
        return kFailed;
    }
    // The command is issued on the source drive, with the target as its argument.
    const uint32_t status = from->startCopyback(to);
    printMessage(status == 0 ? msg::kPdCopybackStarted : msg::kPdCopybackStartFailed);
    return status;
}

// An idle or suspended copyback is reported and still gives 0; only a failed read gives a nonzero
// result. The copyback bit decides whether there is anything to show, while the percentage and the
// elapsed time come from the rebuild pair of the block.
uint32_t showProgress(PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) {
    pdprogress::Block block;
    const uint32_t status = pdprogress::read(pd, &block);
    if (status != 0) return status;
    if (!block.running(pdprogress::kCopybackBit)) printMessage(msg::kPdNotCopyingBack);
    else if (block.suspended(pdprogress::kCopybackBit))
        printMessage(msg::kLiteral, "PD-Copyback is in Suspend Stage\n");
    else
        printMessage(msg::kPdCopybackProgress, formatEnclosureId(enclosure), static_cast<int>(slot),
                     pdprogress::percent(block.progress(pdprogress::kRebuildPair)),
                     pdprogress::minutes(block.elapsed(pdprogress::kRebuildPair)));
    return 0;
}

}  // namespace

uint32_t PdCopyBackCp::precheck(const CpContext& /*cp*/, PdCopyBackParsedObject& record) {
    // The count must match exactly: a start with three drives is refused just like a stop with
    // two.
    const uint32_t wanted = record.getOperation() == TOKEN_START ? 2 : 1;
    if (record.getPdList()->getCount() == wanted) return 0;
    printMessage(msg::kPdInvalidDrives);
    return kFailed;
}

uint32_t PdCopyBackCp::run(const CpContext& cp, PdCopyBackParsedObject& record) {
    const uint16_t operation = record.getOperation();
    if (operation == TOKEN_PROGDSPLY) return displayProgress(cp, record);
    Adapter* adapter = nullptr;
    // Required for start, stop and progress too, although only suspend and resume use the adapter
    // afterwards.
    if (cp.manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, cp.adapterNumber);
        return kFailed;
    }
    // First of two permissions. This one covers background operations on the adapter as a whole;
    // pdsuspend::apply is later given the getter for the drive's own.
    if (operation == TOKEN_SUSPEND || operation == TOKEN_RESUME) {
        uint8_t allowed = 0;
        if (const uint32_t status = adapter->getBgOpSuspendResumeAllowed(&allowed); status != 0)
            return status;
        if (allowed == 0) {
            printMessage(msg::kLiteral, "FW Not Allowed Suspend-Resume on BG Operations.\n");
            return kFailed;
        }
    }
    ArrayList<PdIdListObject*>* drives = record.getPdList();
    PhysicalDevice* pd = nullptr;
    uint16_t enclosure = 0;
    uint8_t slot = 0;
    if (const uint32_t status = driveAt(*this, cp, drives, 0, &pd, &enclosure, &slot); status != 0)
        return status;
    switch (operation) {
        case TOKEN_START: return start(*this, cp, drives, pd);
        case TOKEN_STOP: {
            const uint32_t status = pd->stopCopyback();
            // Any failed stop is reported as a drive not copying back; the actual status still
            // goes to the caller.
            printMessage(status == 0 ? msg::kPdCopybackStopped : msg::kPdNotCopyingBack);
            return status;
        }
        case TOKEN_SHOWPROG: return showProgress(pd, enclosure, slot);
        case TOKEN_SUSPEND:
            // The same helper serves suspend and resume; the texts, the permission getter and the
            // action must be passed as a matching set.
            return pdsuspend::apply(pd, kCopybackSuspend, &PhysicalDevice::getCopybackSuspendAllowed,
                                    &PhysicalDevice::suspendCopyback);
        case TOKEN_RESUME:
            return pdsuspend::apply(pd, kCopybackResume, &PhysicalDevice::getCopybackResumeAllowed,
                                    &PhysicalDevice::resumeCopyback);
        default: return kFailed;
    }
}

uint32_t PdCopyBackCp::displayProgress(const CpContext& cp, PdCopyBackParsedObject& record) {
    PhysicalDevice* pd = nullptr;
    uint16_t enclosure = 0;
    uint8_t slot = 0;
    if (const uint32_t status = driveAt(*this, cp, record.getPdList(), 0, &pd, &enclosure, &slot);
        status != 0)
        return status;
    // A drive whose progress cannot be read now is shown, with ERROR until a
    // reading succeeds.
    pdprogress::Block block;
    const bool read = pdprogress::read(pd, &block) == 0;
    const bool suspended = block.suspended(pdprogress::kCopybackBit);
    // Only a drive known to be idle or suspended is turned away here. Running and not suspended
    // goes on to the display, as does a failed read; running but suspended gets the suspend text.
    if (read && !(block.running(pdprogress::kCopybackBit) && !suspended)) {
        if (suspended) printMessage(msg::kLiteral, "PD-Copyback is in Suspend Stage\n");
        else printMessage(msg::kPdNotCopyingBack);
        progressview::awaitKey();
        return 0;
    }
    const std::vector<pdprogress::Shown> shown = {pdprogress::shownAs(pd, enclosure, slot)};
    // Gated by the copyback bit but measured by the rebuild pair, the same combination
    // showProgress uses.
    const pdprogress::Form form = {msg::kPdCopybackHeading, pdprogress::kCopybackBit,
                                   pdprogress::kRebuildPair, true, false};
    return pdprogress::display(cp.manager, shown, form);
}
