/*
 * Shows or joins the mirrors of the selected virtual drives and refuses to break them. run() looks
 * up one drive at a time and passes it to viewMirror() or joinMirror(), depending on the command.
 * viewMirror() turns the image read from the drive into a separate RmCfg, which
 * displayMirrorConfig() prints group by group through MirrorWalk. A drive that cannot be found is
 * recorded and passed over, but a refusal, a drive without a mirror or a failed join ends the
 * command, leaving the remaining drives untouched.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdMirrorCp.h"

#include <algorithm>
#include <memory>

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CfgDisplayMessages.h"
#include "core/messages/LdInfoMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/CbxListFormats.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RmCfg.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kFromDrives = 1;  // the join copies from the drives onto the virtual drive

void printText(RaidElement* element) { printMessage(msg::kLiteral, element->toString().c_str()); }

uint16_t targetIdOf(VirtualDisk* vd) {
    auto* id = dynamic_cast<VdId*>(vd->getId());
    return id != nullptr ? id->getTargetId() : 0;
}

// Reports the failure and returns a non-zero result even when status is 0, which happens when a
// call succeeds but leaves its pointer null.
uint32_t failedToGet(const char* what, uint32_t status) {
    printMessage(msg::kFailedToGet, what);
    return status != 0 ? status : kFailed;
}

// A null array is reported here, so the callers can pass one without a test; after 0, *out is not
// null.
uint32_t vdListOf(Array* array, ArrayList<VirtualDisk*>** out) {
    if (array == nullptr) return failedToGet("Array", kFailed);
    const uint32_t status = array->getVdList(out);
    if (status != 0 || *out == nullptr) return failedToGet("VD", status);
    return 0;
}

// A span without virtual drives is shown as a plain span without
// virtual-drive lines.
bool isSsdCacheSpan(ArrayList<VirtualDisk*>* vds) {
    return vds->getCount() > 0 && vds->get(0) != nullptr && vds->get(0)->isSsdCacheVd();
}

// Numbers the groups of one display. The three kinds count separately, so the groups plain,
// spanned, plain are headed 0, SPANNED 0 and 1; a new display needs a new object to start at 0
// again.
class MirrorWalk {
public:
    uint32_t showGroup(DiskGroup* group) {
        ArrayList<Array*>* arrays = nullptr;
        const uint32_t status = group->getArrayList(&arrays);
        if (status != 0 || arrays == nullptr) return failedToGet("Array List", status);
        // More than one array makes a spanned group, without a look at its drives; just a single
        // array is tested for the SSD cache.
        if (arrays->getCount() > 1) {
            printMessage(msg::kDiskGroupHeading, "SPANNED ", static_cast<int>(spanned_++));
        } else {
            ArrayList<VirtualDisk*>* vds = nullptr;
            // An empty array list gives null here, which vdListOf() reports as a missing array, so
            // a group without arrays ends the display.
            const uint32_t listed = vdListOf(arrays->getCount() > 0 ? arrays->get(0) : nullptr, &vds);
            if (listed != 0) return listed;
            if (isSsdCacheSpan(vds))
                printMessage(msg::kDiskGroupHeading, "QUICKSTACK ", static_cast<int>(ssdCache_++));
            else printMessage(msg::kDiskGroupHeading, "", static_cast<int>(plain_++));
        }
        for (uint8_t s = 0; s < arrays->getCount(); ++s) {
            const uint32_t shown = showSpan(group, arrays->get(s), s);
            if (shown != 0) return shown;
        }
        return 0;
    }

private:
    static uint32_t showSpan(DiskGroup* group, Array* array, uint8_t s) {
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (const uint32_t status = vdListOf(array, &vds); status != 0) return status;
        if (isSsdCacheSpan(vds)) {
            // Only the SSD cache volume, numbered 0, and no drives.
            printMessage(msg::kCfgVdInfoHeading, "Quickstack ");
            printMessage(msg::kVdHeading, "Quickstack ", 0, static_cast<int>(targetIdOf(vds->get(0))));
            printText(vds->get(0));
            printMessage(msg::kLiteral, " \n");
            return 0;
        }
        if (s == 0) printText(group);
        printMessage(msg::kCfgSpanHeading, static_cast<int>(s));
        printText(array);
        printMessage(msg::kCfgVdInfoHeading, "");
        for (uint8_t j = 0; j < vds->getCount(); ++j) {
            VirtualDisk* vd = vds->get(j);
            if (vd == nullptr) continue;
            // j is the position in the array's list, so a null entry leaves a gap in the numbers.
            printMessage(msg::kVdHeading, "", static_cast<int>(j), static_cast<int>(targetIdOf(vd)));
            ArrayList<Span*>* spans = nullptr;
            if (const uint32_t status = vd->getSpanList(&spans); status != 0)
                return failedToGet("Span list", status);
            printText(vd);
        }
        printMessage(msg::kCfgPdInfoHeading);
        ArrayList<PhysicalDevice*>* pds = nullptr;
        const uint32_t status = array->getPdList(&pds);
        if (status != 0 || pds == nullptr) return failedToGet("PD", status);
        for (uint8_t k = 0; k < pds->getCount(); ++k) {
            PhysicalDevice* pd = pds->get(k);
            printMessage(msg::kCfgPdHeading, static_cast<int>(k));
            printText(pd);
            printMessage(msg::kLiteral, pd->getSizeStateText().c_str());
            printMessage(msg::kLiteral, pd->getSecurityText().c_str());
        }
        return 0;
    }

    uint32_t plain_ = 0;
    uint32_t ssdCache_ = 0;
    uint32_t spanned_ = 0;
};

// The mirror of one drive, built beside the manager's own configuration
// (which later drives of the same command are still looked up in), shown
// and released.
uint32_t viewMirror(RaidManager* manager, VirtualDisk* vd) {
    // The image belongs to this function until it is handed to the built configuration; once it
    // has been read, the exits before that free it.
    uint8_t* image = nullptr;
    uint32_t length = 0;
    if (const uint32_t status = vd->getMirrorView(&image, &length); status != 0) return status;
    // The image's own size word must not reach past what was read.
    if (length < cbxcfg::kHeaderSize) {
        vxFree(image);
        return kFailed;
    }
    // The size word is lowered, never raised: with 1024 bytes read, 4096 becomes 1024 and 512
    // stays.
    putLe32(image + cbxcfg::kSize, std::min(getLe32(image + cbxcfg::kSize), length));
    RmCfg* built = nullptr;
    const uint32_t status = manager->buildConfig(image, &built);
    // An image that yields no configuration is reported but gives 0, so run() goes on with the
    // next drive.
    if (status != 0 || built == nullptr) {
        vxFree(image);
        printMessage(msg::kNoDiskGroupList);
        return 0;
    }
    std::unique_ptr<RmCfg> mirror(built);
    // The configuration was built from this image, so it takes the buffer along; it is not freed
    // here any more.
    mirror->setConfigBuffer(image);
    LdMirrorCp::displayMirrorConfig(mirror.get());
    return 0;
}

}  // namespace

// A null mirror and one without a group list are treated alike. The printed count includes null
// entries, which the loop then skips, and the first group that fails ends the display.
uint32_t LdMirrorCp::displayMirrorConfig(RmCfg* mirror) {
    ArrayList<DiskGroup*>* groups = mirror != nullptr ? mirror->getDiskGroupList() : nullptr;
    if (groups == nullptr) {
        printMessage(msg::kNoDiskGroupList);
        return kFailed;
    }
    printMessage(msg::kDiskGroupCount, static_cast<int>(groups->getCount()));
    MirrorWalk walk;
    for (uint8_t g = 0; g < groups->getCount(); ++g) {
        if (groups->get(g) == nullptr) continue;
        if (const uint32_t shown = walk.showGroup(groups->get(g)); shown != 0) return shown;
    }
    return 0;
}

uint32_t LdMirrorCp::run(const CpContext& cp, LdMirrorParsedObject& record) {
    uint8_t supported = 0;
    // A failed query counts as unsupported, and so does any value other than 1.
    if (cp.adapter->getLdMirrorSupported(&supported) != 0 || supported != 1) {
        printMessage(msg::kNewLine);
        printMessage(msg::kLiteral, "This feature is not supported");
        printMessage(msg::kNewLine);
        return kFailed;
    }
    RaidManager* manager = cp.manager;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kVdCountFailed, cp.adapterNumber);
        return kFailed;
    }
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    const uint8_t count = all ? vdCount : record.getLdCount();
    const uint16_t command = record.getCommandId();
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, cp.adapterNumber);
        return 0;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    // The list the refresh read: without it the drives cannot be found.
    if (manager->getVdList(&vds) != 0 || vds == nullptr) {
        printMessage(msg::kFailedToGet, "VD object");
        return kFailed;
    }
    manager->sortVdList(vds);
    uint32_t result = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t number = 0;
        if (all) {
            if (i >= vds->getCount()) break;
            auto* id = vds->get(i) != nullptr ? dynamic_cast<VdId*>(vds->get(i)->getId()) : nullptr;
            if (id == nullptr) continue;
            number = id->getVdNumber();
        } else {
            number = record.getLd(i);
            if (!manager->isVdInConfig(number, 0)) {
                printMessage(msg::kNoSuchVd, cp.adapterNumber, static_cast<int>(number));
                result = kFailed;
                continue;
            }
        }
        VdIdCbx id(number, number, VdIdCbx::kNoSeqNum);
        VirtualDisk* vd = nullptr;
        uint32_t status = manager->getVirtualDisk(&id, &vd);
        if (status == 0 && vd == nullptr) status = kFailed;
        if (status != 0) {
            printMessage(msg::kFailedToGet, "VD object");
            result = status;
            continue;
        }
        // Reached only for a drive that was found, so a list of absent numbers ends with their
        // error and not with this refusal.
        if (command == TOKEN_LDBREAKMIRROR) {
            printMessage(msg::kNewLine);
            printMessage(msg::kLiteral, "Invalid operation!! \nBreak mirror is an offline operation.");
            printMessage(msg::kNewLine);
            return kFailed;
        }
        // Viewing and joining both need this bit; without it the command stops here, even if later
        // drives have a mirror.
        if (vd->getLdAllowedOpBit16() == 0) {
            printMessage(msg::kLiteral, "VD does not have mirror");
            return kFailed;
        }
        if (command == TOKEN_LDVIEWMIRROR) {
            if (const uint32_t viewed = viewMirror(manager, vd); viewed != 0) return viewed;
            continue;
        }
        // In this direction the virtual drive's data is overwritten, so the join needs -force.
        // Another data source goes ahead without it.
        if (record.getDataSrc() == kFromDrives && record.getForce() == 0) {
            printMessage(msg::kLiteral, "Performing this operation will change the Data on Source VD.\n");
            printMessage(msg::kLiteral, " use -force option if you are sure to perform this operation\n");
            return kFailed;
        }
        if (const uint32_t joined = vd->joinMirror(record.getDataSrc()); joined != 0) {
            printMessage(msg::kLiteral, "Failed to Join the mirror\n");
            return joined;
        }
    }
    // Still holds the last failed lookup: for 9, 1 with 9 absent the result is kFailed although 1
    // was handled.
    return result;
}
