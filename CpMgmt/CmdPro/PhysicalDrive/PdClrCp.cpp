/*
 * Carries out a clear command in one of two ways. Start, stop and the one-shot progress line go
 * through pdframe::forEachDrive, which resolves and finds each drive and passes it to a lambda
 * that switches on the operation; a nonzero result from the lambda ends the walk. The live display
 * instead gathers the whole list first and hands it to pdprogress::display in one call. Both ways
 * read progress with pdprogress::read and test the same clear bit.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdClrCp.h"

#include <vector>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "CpMgmt/CmdPro/PhysicalDrive/PdProgress.h"
#include "core/messages/PdBgOpMessages.h"
#include "raid/PhysicalDevice.h"

uint32_t PdClrCp::run(const CpContext& cp, PdClrParsedObject& record) {
    const uint8_t operation = record.getOperation();
    if (operation == PdClrParsedObject::kDisplayProgress) return displayProgress(cp, record);
    const int adapter = cp.adapterNumber;
    return pdframe::forEachDrive(
        *this, cp, record.getPdList(), pdframe::OnMissing::Stop,
        [adapter, operation](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            const char* where = formatEnclosureId(enclosure);
            const int at = slot;
            switch (operation) {
                case PdClrParsedObject::kShowProgress: {
                    pdprogress::Block block;
                    const uint32_t status = pdprogress::read(pd, &block);
                    if (status != 0) {
                        printMessage(msg::kOperationFailed, adapter, "to get progress on PD");
                        return status;
                    }
                    // An idle drive is an answer here, not a failure: returning 0 lets the walk go
                    // on to the next drive. displayProgress returns kFailed in the same case.
                    if (!block.running(pdprogress::kClearBit)) {
                        printMessage(msg::kPdNotClearing, where, at);
                        return 0;
                    }
                    printMessage(msg::kPdClearProgress, where, at,
                                 pdprogress::percent(block.progress(pdprogress::kClearPair)),
                                 pdprogress::minutes(block.elapsed(pdprogress::kClearPair)));
                    return 0;
                }
                case PdClrParsedObject::kStart: {
                    // Nothing is rolled back on failure. With three drives of which the second
                    // fails, the first keeps clearing and the third is never asked.
                    const uint32_t status = pd->startClear();
                    printMessage(status == 0 ? msg::kPdClearStarted : msg::kPdClearStartFailed, where, at);
                    return status;
                }
                case PdClrParsedObject::kStop: {
                    const uint32_t status = pd->stopClear();
                    printMessage(status == 0 ? msg::kPdClearStopped : msg::kPdClearStopFailed, where, at);
                    return status;
                }
                default: return kFailed;
            }
        });
}

// Checks the whole list before anything is displayed, so a single unresolved, unknown or idle
// drive ends the command without a display.
uint32_t PdClrCp::displayProgress(const CpContext& cp, PdClrParsedObject& record) {
    std::vector<pdprogress::Shown> shown;
    ArrayList<EnclSlotId*>* drives = record.getPdList();
    for (uint8_t i = 0; drives != nullptr && i < drives->getCount(); ++i) {
        uint16_t enclosure = drives->get(i)->getEnclId();
        const uint8_t slot = drives->get(i)->getSlot();
        // Rewrites enclosure in place; the lookup, the messages and the display entry below all
        // use the resolved value.
        if (const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure); resolved != 0)
            return resolved;
        PhysicalDevice* pd = pdframe::findDrive(cp.manager, enclosure, slot);
        if (pd == nullptr) return kFailed;
        // A drive whose progress cannot be read now is shown, with ERROR
        // until a reading succeeds.
        pdprogress::Block block;
        // Only a successful reading can prove a drive idle, so a failed read falls through and the
        // drive is still listed.
        if (pdprogress::read(pd, &block) == 0 && !block.running(pdprogress::kClearBit)) {
            printMessage(msg::kPdNotClearing, formatEnclosureId(enclosure), static_cast<int>(slot));
            return kFailed;
        }
        shown.push_back({enclosure, slot, enclosure, slot});
    }
    const pdprogress::Form form = {msg::kPdClearHeading, pdprogress::kClearBit, pdprogress::kClearPair, true,
                                   true};
    return pdprogress::display(cp.manager, shown, form);
}
