/*
 * Runs one rebuild operation over the drives named in a parsed record. The live display takes its
 * own path, which sorts the drives first and then hands those worth watching to a shared display.
 * Every other operation goes through one walk over the drives, where a switch picks the helper and
 * the first non-zero drive status is kept as the result. Suspend and resume must first pass an
 * adapter-wide capability check, and they share one routine that differs only in its texts and in
 * the device methods it is given.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdRbldCp.h"

#include <cstdio>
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

// Firmware statuses that start and stop name.
constexpr uint32_t kFwSequenceMismatch = 4;
constexpr uint32_t kFwNoDevice = 12;
constexpr uint32_t kFwWrongState = 50;

// The initialiser is positional: the texts stand for a permission that cannot be read, an
// operation not allowed, a command that failed and one that succeeded. The resume table below must
// keep the same order.
const pdsuspend::Texts kRebuildSuspend = {
    "Failed to Get PD Rebuild Suspend Allowed Operation PDID=",
    "PD Rebuild Suspend Operation is not allowed. PDID=", "PD Rebuild Suspend Operation is Failed. PDID=",
    "PD Rebuild Suspend Operation is Successfull. PDID="};
const pdsuspend::Texts kRebuildResume = {
    "Failed to Get PD Rebuild Resume Allowed Operation PDID=",
    "PD Rebuild Resume Operation is not allowed. PDID=", "PD Rebuild Resume Operation is Failed. PDID=",
    "PD Rebuild Resume Operation is Successfull. PDID="};

// Sends the command first, then words the outcome from its status. Status 50 depends on the
// direction: a start reports that the drive cannot rebuild, a stop that it is not rebuilding. The
// status is returned unchanged so that run() can record it.
uint32_t startOrStop(PhysicalDevice* pd, bool start, int adapter, uint16_t enclosure, uint8_t slot) {
    const uint32_t status = start ? pd->startRebuild() : pd->stopRebuild();
    const char* where = formatEnclosureId(enclosure);
    const int at = slot;
    if (status == kFwSequenceMismatch) printMessage(msg::kPdInvalidSequence);
    else if (status == kFwNoDevice) printMessage(msg::kPdNotFound, adapter, where, at);
    else if (status == kFwWrongState)
        printMessage(start ? msg::kPdCannotRebuild : msg::kPdNotInRebuildState, where, at);
    else printMessage(start ? msg::kPdRebuildStarted : msg::kPdRebuildStopped, where, at);
    return status;
}

// Prints one line from a single reading, so percentage and elapsed time belong to the same moment.
// A failed reading prints nothing here and only returns its status.
uint32_t showProgress(PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) {
    pdprogress::Block block;
    const uint32_t status = pdprogress::read(pd, &block);
    if (status != 0) return status;
    const char* where = formatEnclosureId(enclosure);
    // Running is tested before suspended, so the suspend line appears only for a rebuild that the
    // block also marks as running.
    if (!block.running(pdprogress::kRebuildBit))
        printMessage(msg::kPdNotRebuilding, where, static_cast<int>(slot));
    else if (block.suspended(pdprogress::kRebuildBit))
        printMessage(msg::kLiteral, "PD-Rebuild is in Suspend Stage\n");
    else
        printMessage(msg::kPdRebuildProgress, where, static_cast<int>(slot),
                     pdprogress::percent(block.progress(pdprogress::kRebuildPair)),
                     pdprogress::minutes(block.elapsed(pdprogress::kRebuildPair)));
    return 0;
}

}  // namespace

uint32_t PdRbldCp::run(const CpContext& cp, PdRebuildParsedObject& record) {
    const uint16_t operation = record.getOperation();
    // The live display leaves before the adapter lookup, as it works from the manager and the
    // controller alone.
    if (operation == TOKEN_PROGDSPLY) return displayProgress(cp, record);
    Adapter* adapter = nullptr;
    if (cp.manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kLiteral, "Fail To Get Adapter.");
        return kFailed;
    }
    // Only these two operations depend on the capability check; start, stop and the progress line
    // go ahead without it.
    const bool pausing = operation == TOKEN_SUSPEND || operation == TOKEN_RESUME;
    if (pausing) {
        uint8_t allowed = 0;
        if (const uint32_t status = adapter->getBgOpSuspendResumeAllowed(&allowed); status != 0) {
            printMessage(msg::kLiteral, "Fail To Get Adapter allowed  Operations.");
            return status;
        }
        // Nothing can be suspended or resumed: a refusal, not a success.
        if (allowed == 0) {
            printMessage(msg::kLiteral, "FW not Supported BG Suspend Resume Operations.");
            return kFailed;
        }
    }

    // Lives outside the lambda, which captures it by reference, so that it outlasts the single
    // drives.
    uint32_t result = 0;
    const int adapterNumber = cp.adapterNumber;
    const uint32_t walked = pdframe::forEachDrive(
        *this, cp, record.getPdList(), pdframe::OnMissing::Stop,
        [&](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            uint32_t status = 0;
            switch (operation) {
                case TOKEN_SHOWPROG: status = showProgress(pd, enclosure, slot); break;
                case TOKEN_SUSPEND:
                    status = pdsuspend::apply(pd, kRebuildSuspend, &PhysicalDevice::getRebuildSuspendAllowed,
                                              &PhysicalDevice::suspendRebuild);
                    break;
                case TOKEN_RESUME:
                    status = pdsuspend::apply(pd, kRebuildResume, &PhysicalDevice::getRebuildResumeAllowed,
                                              &PhysicalDevice::resumeRebuild);
                    break;
                case TOKEN_START: status = startOrStop(pd, true, adapterNumber, enclosure, slot); break;
                case TOKEN_STOP: status = startOrStop(pd, false, adapterNumber, enclosure, slot); break;
                // An unknown operation returns from the lambda itself, so its kFailed reaches the
                // caller through the walk's value and not through result.
                default: printMessage(msg::kOperationFailed, adapterNumber, "rebuild"); return kFailed;
            }
            // Keeps the first failure only: drives giving 0, 50 and 12 leave 50. Returning 0
            // afterwards keeps a drive's failure from being taken for a failure of the walk.
            if (result == 0) result = status;
            return 0;
        });
    // A failure of the walk itself outranks a drive status recorded before it.
    return walked != 0 ? walked : result;
}

// Works in two passes: the loop collects the drives to watch and prints a notice for the others,
// then the collected ones go to the display together.
uint32_t PdRbldCp::displayProgress(const CpContext& cp, PdRebuildParsedObject& record) {
    std::vector<pdprogress::Shown> shown;
    bool keyWanted = false;
    ArrayList<PdIdListObject*>* drives = record.getPdList();
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        // A copy that is not const, because resolveEnclosureId may rewrite it in place. If that
        // fails the whole display is given up, including drives already collected.
        uint16_t enclosure = drives->get(i)->getEnclId();
        const uint8_t slot = drives->get(i)->getSlot();
        if (const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure); resolved != 0)
            return resolved;
        PhysicalDevice* pd = pdframe::findDrive(cp.manager, enclosure, slot);
        // A drive that is not found is skipped without a message and does not count as a failure.
        if (pd == nullptr) continue;
        // A drive whose progress cannot be read now is shown, with ERROR
        // until a reading succeeds.
        pdprogress::Block block;
        const bool read = pdprogress::read(pd, &block) == 0;
        const bool suspended = block.suspended(pdprogress::kRebuildBit);
        // A rebuild that is running but suspended does not qualify, so it falls through to the
        // notices below.
        if (!read || (block.running(pdprogress::kRebuildBit) && !suspended)) {
            shown.push_back(pdprogress::shownAs(pd, enclosure, slot));
            continue;
        }
        if (suspended) printMessage(msg::kLiteral, "PD is in Suspend Stage :- ");
        printMessage(msg::kPdNotRebuilding, formatEnclosureId(enclosure), static_cast<int>(slot));
        keyWanted = true;
    }
    // Waits once after the loop, however many notices were printed, and before the display begins.
    if (keyWanted) progressview::awaitKey();
    // With no drive to watch the command still succeeds; the notices were its answer.
    if (shown.empty()) return 0;
    const pdprogress::Form form = {msg::kPdRebuildHeading, pdprogress::kRebuildBit, pdprogress::kRebuildPair,
                                   false, false};
    return pdprogress::display(cp.manager, shown, form);
}
