/*
 * Checks that a controller can expand its virtual drives, then walks the selected drives and the
 * arrays under a drive's spans, passing them to callbacks. open() fetches the drive count that
 * walkDrives() takes, so it comes first. The callbacks steer both walks through the Step they
 * return: with end set the walk stops at once with that status, otherwise a non-zero status is
 * remembered and the walk goes on. walkArrays() returns a Step itself, so a drive callback can
 * pass it straight back to walkDrives().
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionWalk.h"

#include "cli/ParsedObject.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/VdReshapeMessages.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/RaidManager.h"
#include "raid/Span.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace ldexpansion {

bool open(const CpContext& cp, LdParsedObject& /*record*/, uint32_t unsupportedResult,
          const std::function<uint32_t()>& check, uint8_t* vdCount, uint32_t* result) {
    uint8_t supported = 0;
    if (cp.adapter->getOceWithoutDrivesSupported(&supported) != 0) {
        printMessage(msg::kAdapterUnreachable, cp.adapterNumber);
        *result = kFailed;
        return false;
    }
    if (supported == 0) {
        printMessage(msg::kOceNotSupported);
        *result = unsupportedResult;
        return false;
    }
    if (cp.manager->getVdCount(vdCount) != 0) {
        printMessage(msg::kVdCountFailed, cp.adapterNumber);
        *result = kFailed;
        return false;
    }
    // Runs before the test for an empty configuration, so a record that fails the check is an
    // error even on a controller without drives.
    if (check) {
        if (const uint32_t status = check(); status != 0) {
            *result = status;
            return false;
        }
    }
    // Having no drives is not a failure: the caller stops, but with result 0.
    if (*vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, cp.adapterNumber);
        *result = 0;
        return false;
    }
    return true;
}

namespace {

VdId* idOf(VirtualDisk* vd) { return vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr; }

// The first drive of the list with that number.
VirtualDisk* byNumber(ArrayList<VirtualDisk*>* vds, uint8_t number) {
    for (uint8_t i = 0; i < vds->getCount(); ++i) {
        VdId* id = idOf(vds->get(i));
        if (id != nullptr && id->getVdNumber() == number) return vds->get(i);
    }
    return nullptr;
}

}  // namespace

uint32_t walkDrives(const CpContext& cp, LdParsedObject& record, uint8_t vdCount,
                    const std::function<Step(VirtualDisk*, uint8_t, uint16_t)>& eachDrive) {
    // The first entry decides alone; with kAllLds there, the rest of the list is not looked at.
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    const uint8_t count = all ? vdCount : record.getLdCount();
    ArrayList<VirtualDisk*>* vds = nullptr;
    // The list the refresh read: without it the drives cannot be found.
    if (cp.manager->getVdList(&vds) != 0 || vds == nullptr) {
        printMessage(msg::kFailedToGet, "VD object");
        return kFailed;
    }
    cp.manager->sortVdList(vds);
    uint32_t result = 0;
    for (uint8_t i = 0; i < count; ++i) {
        VirtualDisk* vd = nullptr;
        uint8_t number = 0;
        if (all) {
            // The controller's count may claim more drives than the
            // configuration holds.
            if (i >= vds->getCount()) break;
            vd = vds->get(i);
            if (idOf(vd) == nullptr) continue;
            number = idOf(vd)->getVdNumber();
        } else {
            number = record.getLd(i);
            vd = cp.manager->isVdInConfig(number, 0) ? byNumber(vds, number) : nullptr;
            if (vd == nullptr) {
                printMessage(msg::kNoSuchVd, cp.adapterNumber, static_cast<int>(number));
                result = kFailed;
                continue;
            }
        }
        // The id cannot be null here: the "all" branch skips drives without one, and byNumber()
        // matches by id.
        const Step step = eachDrive(vd, number, idOf(vd)->getTargetId());
        if (step.end) return step.status;
        // A later success does not clear an earlier failure: statuses 0, 5, 0 give 5, and 5, 7
        // give 7.
        if (step.status != 0) result = step.status;
    }
    return result;
}

// A missing array is skipped before the callback, while a failed query or a null pointer ends the
// command.
Step walkArrays(VirtualDisk* vd, const std::function<Step(Array*)>& eachArray) {
    ArrayList<Span*>* spans = nullptr;
    if (const uint32_t status = vd->getSpanList(&spans); status != 0) return endWith(status);
    if (spans == nullptr) return endWith(kFailed);
    uint32_t recorded = 0;
    for (uint8_t s = 0; s < spans->getCount(); ++s) {
        Span* span = spans->get(s);
        if (span == nullptr) return endWith(kFailed);
        Array* array = nullptr;
        if (const uint32_t status = span->getArray(&array); status != 0) return endWith(status);
        if (array == nullptr) return endWith(kFailed);
        uint8_t missing = 0;
        if (const uint32_t status = array->isMissing(&missing); status != 0) return endWith(status);
        if (missing != 0) continue;
        const Step step = eachArray(array);
        if (step.end) return step;
        if (step.status != 0) recorded = step.status;
    }
    return goOn(recorded);
}

// Two blocks make a kilobyte, so 2048 blocks are formatted as 1024. The result points into the
// caller's buffer and lives no longer than it.
const char* sizeText(uint64_t blocks, char (&text)[32]) {
    formatSize(blocks >> 1, text);
    return text;
}

}  // namespace ldexpansion
