/*
 * Prints a controller header, then hands the manager's disk groups to a Walk object that prints
 * them group by group and span by span. The Walk holds the kind of display and the running
 * numbers, so one instance must serve the whole list. Each step returns 0 or a status; the first
 * nonzero status ends the walk, and what was printed before it stays on the screen. A span's first
 * virtual drive decides whether the span counts as SSD cache.
 */
#include "CpMgmt/CmdPro/Configuration/CfgDsplyCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpTextUtils.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/PrintableText.h"
#include "core/VxMessage.h"
#include "core/messages/CfgDisplayMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/Configuration/CfgDsplyParser.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint32_t kBbuPresentBit = 1u << 0;

constexpr char kQuickstackGroup[] = "QUICKSTACK ";
constexpr char kSpannedGroup[] = "SPANNED ";

// Falls back to 0 when the id is null or not a VdId, so a printed 0 can mean target 0 or no usable
// id.
uint16_t targetIdOf(VirtualDisk* vd) {
    auto* id = dynamic_cast<VdId*>(vd->getId());
    return id != nullptr ? id->getTargetId() : 0;
}

void printText(RaidElement* element) { printMessage(msg::kLiteral, element->toString().c_str()); }

// The first virtual drive of a span, or null for a span that carries none:
// such a span is shown as a plain span without virtual-drive lines.
VirtualDisk* firstVd(ArrayList<VirtualDisk*>* vds) { return vds->getCount() > 0 ? vds->get(0) : nullptr; }

// Judges the span by its first virtual drive alone. An empty span is therefore never a cache span,
// and once this returns true firstVd can be used without a null check.
bool isSsdCacheSpan(ArrayList<VirtualDisk*>* vds) {
    VirtualDisk* first = firstVd(vds);
    return first != nullptr && first->isSsdCacheVd();
}

// One run of the walk: the disk groups shown of each kind and, for the SSD
// cache display, the virtual drives shown so far.
class Walk {
public:
    explicit Walk(bool ssdCacheOnly) : ssdCacheOnly_(ssdCacheOnly) {}

    uint32_t showGroup(DiskGroup* group) {
        ArrayList<Array*>* arrays = nullptr;
        const uint32_t status = group->getArrayList(&arrays);
        if (status != 0 || arrays == nullptr) return failedToGet("Array List", status);
        const uint32_t headed = showGroupHeader(arrays);
        if (headed != 0) return headed;
        for (uint8_t s = 0; s < arrays->getCount(); ++s) {
            const uint32_t shown = showSpan(group, arrays->get(s), s);
            if (shown != 0) return shown;
        }
        return 0;
    }

private:
    // Turns status 0 into kFailed, since callers also come here when a query succeeded but gave a
    // null list; returning 0 would read as success.
    static uint32_t failedToGet(const char* what, uint32_t status) {
        printMessage(msg::kFailedToGet, what);
        return status != 0 ? status : kFailed;
    }

    // A null array is caught here before it is dereferenced, so both callers can pass on whatever
    // the list holds. After a return of 0, *out is not null.
    static uint32_t vdListOf(Array* array, ArrayList<VirtualDisk*>** out) {
        if (array == nullptr) return failedToGet("Array", kFailed);
        const uint32_t status = array->getVdList(out);
        if (status != 0 || *out == nullptr) return failedToGet("VD", status);
        return 0;
    }

    // Each kind of heading has its own counter. In the full display, a plain group, a cache group
    // and another plain group, each of one span, are numbered 0, QUICKSTACK 0 and 1.
    uint32_t showGroupHeader(ArrayList<Array*>* arrays) {
        if (arrays->getCount() >= 2) {
            printMessage(msg::kDiskGroupHeading, kSpannedGroup, static_cast<int>(spanned_++));
            return 0;
        }
        ArrayList<VirtualDisk*>* vds = nullptr;
        // An empty span list goes on as a null array, so a group without spans ends in the "Array"
        // failure.
        const uint32_t status = vdListOf(arrays->getCount() > 0 ? arrays->get(0) : nullptr, &vds);
        if (status != 0) return status;
        if (isSsdCacheSpan(vds))
            printMessage(msg::kDiskGroupHeading, kQuickstackGroup, static_cast<int>(ssdCache_++));
        else if (!ssdCacheOnly_) printMessage(msg::kDiskGroupHeading, "", static_cast<int>(plain_++));
        return 0;
    }

    // There are three outcomes: nothing (an ordinary span in the cache display), a short form (a
    // cache span in the full display), or the long form with each virtual drive. Both printed
    // forms end with the span's drives.
    uint32_t showSpan(DiskGroup* group, Array* array, uint8_t s) {
        ArrayList<VirtualDisk*>* vds = nullptr;
        const uint32_t status = vdListOf(array, &vds);
        if (status != 0) return status;
        const bool ssdCache = isSsdCacheSpan(vds);
        if (ssdCacheOnly_ && !ssdCache) return 0;
        if (ssdCache && !ssdCacheOnly_) {
            // Only the first virtual drive of an SSD cache span is shown.
            VirtualDisk* vd = firstVd(vds);
            printMessage(msg::kCfgVdInfoHeading, kSsdCacheVdPrefix);
            // The drive number is a fixed 0 here; only the target id comes from the virtual drive.
            printMessage(msg::kVdHeading, kSsdCacheVdPrefix, 0, static_cast<int>(targetIdOf(vd)));
            printText(vd);
            printMessage(msg::kLiteral, " \n");
            return showDrives(array);
        }
        if (s == 0) printText(group);
        printMessage(msg::kCfgSpanHeading, static_cast<int>(s));
        printText(array);
        printMessage(msg::kCfgVdInfoHeading, "");
        for (uint8_t v = 0; v < vds->getCount(); ++v) {
            const uint32_t shown = showVd(vds->get(v));
            if (shown != 0) return shown;
        }
        return showDrives(array);
    }

    uint32_t showVd(VirtualDisk* vd) {
        const int target = targetIdOf(vd);
        // The full display gives the target id as both numbers, while the cache display counts the
        // drives shown so far. There, volumes with targets 5 and 9 are headed 0 with target 5 and
        // 1 with target 9.
        printMessage(msg::kVdHeading, "", ssdCacheOnly_ ? static_cast<int>(shownVds_) : target, target);
        ArrayList<Span*>* spans = nullptr;
        const uint32_t status = vd->getSpanList(&spans);
        if (status != 0) return failedToGet("Span list", status);
        printText(vd);
        if (ssdCacheOnly_) ++shownVds_;
        return 0;
    }

    static uint32_t showDrives(Array* array) {
        printMessage(msg::kCfgPdInfoHeading);
        ArrayList<PhysicalDevice*>* pds = nullptr;
        const uint32_t status = array->getPdList(&pds);
        if (status != 0 || pds == nullptr) return failedToGet("PD", status);
        for (uint8_t i = 0; i < pds->getCount(); ++i) {
            PhysicalDevice* pd = pds->get(i);
            printMessage(msg::kCfgPdHeading, static_cast<int>(i));
            printText(pd);
            printMessage(msg::kLiteral, pd->getSizeStateText().c_str());
            printMessage(msg::kLiteral, pd->getSecurityText().c_str());
        }
        return 0;
    }

    bool ssdCacheOnly_;
    uint32_t plain_ = 0;
    uint32_t ssdCache_ = 0;
    uint32_t spanned_ = 0;
    // Kept as a member and not as a local of showSpan, so the numbers run on across spans and
    // groups.
    uint16_t shownVds_ = 0;
};

}  // namespace

CfgDsplyCp::CfgDsplyCp() { std::memset(info, 0, sizeof info); }

uint32_t CfgDsplyCp::run(const CpContext& cp, CfgDsplyParsedObject& record) {
    const int adapter = cp.adapterNumber;
    const uint32_t headed = showHeader(cp.cpController, record.getAdapterNumber());
    if (headed != 0) return headed;

    RaidManager* manager = RaidManager::getInstance(cp.controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    // The startup asks only for a controller, so the manager is refreshed here, before the group
    // list is taken from it.
    if (manager->refresh() != 0) {
        printMessage(msg::kRmInitFailed, adapter);
        return kFailed;
    }
    ArrayList<DiskGroup*>* groups = nullptr;
    const uint32_t status = manager->getDiskGroupList(&groups);
    if (status != 0 || groups == nullptr) {
        printMessage(msg::kNoDiskGroupList);
        return status != 0 ? status : kFailed;
    }
    // Any command other than TOKEN_ADPCFGDISP selects the cache-only display.
    return showDiskGroups(groups, record.getCommandId() != TOKEN_ADPCFGDISP);
}

uint32_t CfgDsplyCp::showHeader(CpController* cpController, uint8_t adapterNumber) {
    Controller* controller = cpController->getController();
    // Cleared again because the buffer is a member and may still hold the answer of an earlier
    // run.
    std::memset(info, 0, sizeof info);
    DcmdCbxDpParams params(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    if (controller->execute(&params) != 0) {
        printMessage(msg::kOperationFailed, controller->getControllerId()->getAdapterNumber(),
                     "get/print controller properties");
        return kFailed;
    }
    const bool bbu = (getLe32(info + cbxctrlinfo::kHardwarePresent) & kBbuPresentBit) != 0;
    // The name and serial number fill their fields without a terminating
    // zero when they are that long.
    const std::string product =
        printableText(info + cbxctrlinfo::kProductName, cbxctrlinfo::kProductNameSize);
    const std::string serial =
        printableText(info + cbxctrlinfo::kSerialNumber, cbxctrlinfo::kSerialNumberSize);
    printMessage(msg::kWideRule);
    printMessage(msg::kCfgAdapterHeader, static_cast<int>(adapterNumber), product.c_str(),
                 static_cast<int>(getLe16(info + cbxctrlinfo::kMemorySizeMb)), bbu ? "Present" : "Absent",
                 serial.c_str());
    printMessage(msg::kWideRule);
    return 0;
}

uint32_t CfgDsplyCp::showDiskGroups(ArrayList<DiskGroup*>* groups, bool ssdCacheOnly) {
    // The count covers all groups, shown or not, so it is printed only in the full display.
    if (!ssdCacheOnly) printMessage(msg::kDiskGroupCount, static_cast<int>(groups->getCount()));
    Walk walk(ssdCacheOnly);
    for (uint8_t g = 0; g < groups->getCount(); ++g) {
        const uint32_t shown = walk.showGroup(groups->get(g));
        if (shown != 0) return shown;
    }
    return 0;
}
