// The walk over a foreign configuration, disk group by disk group and span
// by span: the listing (with the warnings of a preview) and the checks
// before an import. Both only read the configuration the model built.
#include <cstdint>

#include "CpMgmt/CmdPro/Configuration/ForeignCfgCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpTextUtils.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/CfgDisplayMessages.h"
#include "core/messages/ForeignCfgMessages.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RmCfg.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr char kQuickstackGroup[] = "QUICKSTACK ";
constexpr char kSpannedGroup[] = "SPANNED ";
// A virtual drive the controller cannot take is previewed with this target id.
constexpr uint16_t kUnimportableTarget = 255;

// Gives a status that can be returned as it is: a read that succeeded but delivered a null pointer
// comes in as 0 and leaves as kFailed, while a status of 5 stays 5.
uint32_t failedToGet(const char* what, uint32_t status) {
    printMessage(msg::kFailedToGet, what);
    return status != 0 ? status : kFailed;
}

uint16_t targetIdOf(VirtualDisk* vd) {
    auto* id = dynamic_cast<VdId*>(vd->getId());
    // An id that is not a VdId gives 0, which differs from kUnimportableTarget, so such a drive
    // does not draw the unsupported-level warning.
    return id != nullptr ? id->getTargetId() : 0;
}

// What both walks do first. `countCheck` adds the check of the number of
// virtual drives against what the controller allows; `tooMany` tells
// whether it found too many.
uint32_t commonStart(RmCfg* cfg, CpController* cpController, bool countCheck, bool* tooMany) {
    *tooMany = false;
    if (cfg == nullptr) return kFailed;
    // Both walks fetch this list again after commonStart() and use it without a test of their own,
    // relying on this one.
    if (cfg->getDiskGroupList() == nullptr) {
        printMessage(msg::kNoDiskGroupList);
        return kFailed;
    }
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapterNumber = controller->getControllerId()->getAdapterNumber();
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapterNumber);
        return kFailed;
    }
    Adapter* adapter = nullptr;
    // The adapter is looked up even without the count check, so a plain listing also fails when it
    // cannot be reached.
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapterNumber);
        return kFailed;
    }
    if (!countCheck) return 0;
    ArrayList<VirtualDisk*>* vds = cfg->getVdList();
    if (vds == nullptr) {
        printMessage(msg::kNoVdList);
        return kFailed;
    }
    uint8_t maxVds = 0;
    adapter->getMaxVdCount(&maxVds);
    // With a maximum of 64, 64 virtual drives pass and 65 set tooMany. This is a warning only: the
    // result stays 0 and the walk goes on.
    if (vds->getCount() > maxVds) {
        printMessage(msg::kImportTooManyVds);
        *tooMany = true;
    }
    return 0;
}

// An array's drive list (unless it is missing) and its virtual drives.
struct SpanLists {
    uint8_t missing = 0;
    // Stays null for a missing span, so `missing` has to be tested before this list is used.
    ArrayList<PhysicalDevice*>* pds = nullptr;
    ArrayList<VirtualDisk*>* vds = nullptr;
};

// After a result of 0, vds is not null, and pds is not null unless the span is missing. Callers
// depend on this and do not test the pointers again.
uint32_t readSpan(Array* array, SpanLists* out) {
    if (array == nullptr) return failedToGet("Array", kFailed);
    uint32_t status = array->isMissing(&out->missing);
    if (status != 0) return status;
    if (out->missing != 0) {
        printMessage(msg::kLiteral, "(Missing Span)\n");
    } else {
        status = array->getPdList(&out->pds);
        if (status != 0 || out->pds == nullptr) return failedToGet("PD", status);
    }
    // Read for a missing span too, so its virtual drives can still be listed and checked.
    status = array->getVdList(&out->vds);
    if (status != 0 || out->vds == nullptr) return failedToGet("VD", status);
    return 0;
}

// The warning for a virtual drive whose span lacks a drive: one per
// virtual drive, at the first absent drive.
uint32_t warnAbsentDrive(VirtualDisk* vd, const SpanLists& span) {
    uint8_t level = 0;
    if (vd->getRaidLevel(&level) != 0) return kFailed;
    // Has to come before the loop, since a missing span has no drive list; readSpan() has already
    // printed a line about it.
    if (span.missing != 0) return 0;
    for (uint8_t k = 0; k < span.pds->getCount(); ++k) {
        uint8_t absent = 0;
        if (span.pds->get(k)->isNotPresent(&absent) != 0) return kFailed;
        if (absent == 0) continue;
        // A RAID-1 mirror still holds its data without the absent drive, but the copy may be old;
        // for other levels the message is about the missing drives themselves.
        printMessage(level == 1 ? msg::kImportPossiblyOutdated : msg::kImportDrivesMissing);
        break;
    }
    return 0;
}

// The first array of a disk group that has one array, with its virtual
// drives.
uint32_t firstArrayVds(ArrayList<Array*>* arrays, ArrayList<VirtualDisk*>** vds) {
    // An empty array list ends here with a failure, so a disk group without arrays is not taken
    // for a valid one.
    Array* first = arrays->getCount() > 0 ? arrays->get(0) : nullptr;
    if (first == nullptr) return failedToGet("Array", kFailed);
    const uint32_t status = first->getVdList(vds);
    if (status != 0 || *vds == nullptr) return failedToGet("VD", status);
    return 0;
}

// Prints the disk groups of one configuration and numbers each kind separately, so one object has
// to serve the whole walk. Groups that are plain, spanned and plain again get the numbers 0, 0 and
// 1.
class Listing {
public:
    Listing(bool previewChecks, bool tooMany) : previewChecks_(previewChecks), tooMany_(tooMany) {}

    uint32_t group(DiskGroup* group) {
        ArrayList<Array*>* arrays = nullptr;
        uint32_t status = group->getArrayList(&arrays);
        if (status != 0 || arrays == nullptr) return failedToGet("Array List", status);
        // Tested before the SSD cache, so a group of several arrays is headed as spanned whatever
        // its virtual drives are.
        if (arrays->getCount() > 1) {
            printMessage(msg::kDiskGroupHeading, kSpannedGroup, static_cast<int>(spanned_++));
        } else {
            ArrayList<VirtualDisk*>* vds = nullptr;
            status = firstArrayVds(arrays, &vds);
            if (status != 0) return status;
            // The first virtual drive decides for the whole group; a group without virtual drives
            // counts as plain.
            if (vds->getCount() > 0 && vds->get(0)->isSsdCacheVd())
                printMessage(msg::kDiskGroupHeading, kQuickstackGroup, static_cast<int>(ssdCache_++));
            else printMessage(msg::kDiskGroupHeading, "", static_cast<int>(plain_++));
        }
        printMessage(msg::kLiteral, group->toString().c_str());
        for (uint8_t a = 0; a < arrays->getCount(); ++a) {
            printMessage(msg::kCfgSpanHeading, static_cast<int>(a));
            status = span(arrays->get(a));
            // Stops the listing at the first failure; what was printed up to then stays on the
            // screen.
            if (status != 0) return status;
        }
        return 0;
    }

private:
    uint32_t span(Array* array) {
        SpanLists lists;
        uint32_t status = readSpan(array, &lists);
        if (status != 0) return status;
        for (uint8_t j = 0; j < lists.vds->getCount(); ++j) {
            VirtualDisk* vd = lists.vds->get(j);
            const char* prefix = vd->isSsdCacheVd() ? kSsdCacheVdPrefix : "";
            // Printed with the first drive instead of before the loop, so a span without virtual
            // drives gets no empty heading, and the prefix is that of the first drive.
            if (j == 0) printMessage(msg::kCfgVdInfoHeading, prefix);
            const uint16_t target = targetIdOf(vd);
            printMessage(msg::kVdHeading, prefix, static_cast<int>(j), static_cast<int>(target));
            printMessage(msg::kLiteral, vd->toString().c_str());
            // A plain listing ends here for each drive; the warnings below belong to the preview.
            if (!previewChecks_) continue;
            // When there are too many virtual drives commonStart() has already given that warning,
            // and this one is left out.
            if (!tooMany_ && target == kUnimportableTarget) {
                uint8_t state = 0;
                if (vd->getState(&state) != 0) return kFailed;
                if (state != 0) printMessage(msg::kImportUnsupportedLevel);
            }
            status = warnAbsentDrive(vd, lists);
            if (status != 0) return status;
        }
        // There is no drive list to walk for a missing span, and the null pointer must not reach
        // the loop below.
        if (lists.missing != 0) return 0;
        printMessage(msg::kCfgPdInfoHeading);
        for (uint8_t k = 0; k < lists.pds->getCount(); ++k) {
            PhysicalDevice* pd = lists.pds->get(k);
            printMessage(msg::kCfgPdHeading, static_cast<int>(k));
            uint8_t absent = 0;
            if (pd->isNotPresent(&absent) != 0) return kFailed;
            // An absent drive gets its heading and this one line; its size, state and security
            // texts are not asked for.
            if (absent != 0) {
                printMessage(msg::kCfgPdMissing);
                continue;
            }
            printMessage(msg::kLiteral, pd->toString().c_str());
            printMessage(msg::kLiteral, pd->getSizeStateText().c_str());
            printMessage(msg::kLiteral, pd->getSecurityText().c_str());
            if (previewChecks_ && pd->getCfgFlag() == 1) printMessage(msg::kImportOutdatedData);
        }
        return 0;
    }

    bool previewChecks_;
    bool tooMany_;
    uint32_t plain_ = 0;
    uint32_t ssdCache_ = 0;
    uint32_t spanned_ = 0;
};

}  // namespace

uint32_t ForeignCfgCp::displayForeignConfig(RmCfg* cfg, CpController* cpController, bool previewChecks) {
    bool tooMany = false;
    const uint32_t status = commonStart(cfg, cpController, previewChecks, &tooMany);
    if (status != 0) return status;
    // The configuration and its lists stay with the caller, which deletes them after this returns.
    ArrayList<DiskGroup*>* groups = cfg->getDiskGroupList();
    printMessage(msg::kDiskGroupCount, static_cast<int>(groups->getCount()));
    Listing listing(previewChecks, tooMany);
    for (uint8_t d = 0; d < groups->getCount(); ++d) {
        const uint32_t shown = listing.group(groups->get(d));
        if (shown != 0) return shown;
    }
    return 0;
}

uint32_t ForeignCfgCp::checkForeignConfig(RmCfg* cfg, CpController* cpController, uint8_t* noPiDrive) {
    if (noPiDrive == nullptr) return kFailed;
    bool tooMany = false;
    // Once an earlier pass has set the flag to 0, the count check is left out here and the
    // absent-drive warnings below, while the structure is still walked for failing reads.
    uint32_t status = commonStart(cfg, cpController, *noPiDrive == 1, &tooMany);
    if (status != 0) return status;
    ArrayList<DiskGroup*>* groups = cfg->getDiskGroupList();
    for (uint8_t d = 0; d < groups->getCount(); ++d) {
        ArrayList<Array*>* arrays = nullptr;
        status = groups->get(d)->getArrayList(&arrays);
        if (status != 0 || arrays == nullptr) return failedToGet("Array List", status);
        if (arrays->getCount() <= 1) {
            ArrayList<VirtualDisk*>* vds = nullptr;
            // The list itself is not used. The call is made for its failures: with no array in the
            // group the loop below would not run at all, and the group would pass unchecked.
            status = firstArrayVds(arrays, &vds);
            if (status != 0) return status;
        }
        for (uint8_t a = 0; a < arrays->getCount(); ++a) {
            SpanLists lists;
            status = readSpan(arrays->get(a), &lists);
            if (status != 0) return status;
            for (uint8_t j = 0; j < lists.vds->getCount(); ++j) {
                VirtualDisk* vd = lists.vds->get(j);
                uint8_t pi = 0;
                status = vd->getParam17(&pi);
                if (status != 0) return status;
                if (pi != 0) {
                    *noPiDrive = 0;
                    // Not a refusal: ForeignRun::import() sees the cleared flag and compares it
                    // with what the controller supports.
                    return 0;
                }
                if (*noPiDrive != 1) continue;
                status = warnAbsentDrive(vd, lists);
                if (status != 0) return status;
            }
            if (lists.missing != 0) continue;
            // The values are not used; the loop makes sure that the presence of every drive can be
            // read, and a read that fails stops the import before it is sent.
            for (uint8_t k = 0; k < lists.pds->getCount(); ++k) {
                uint8_t absent = 0;
                if (lists.pds->get(k)->isNotPresent(&absent) != 0) return kFailed;
            }
        }
    }
    return 0;
}
