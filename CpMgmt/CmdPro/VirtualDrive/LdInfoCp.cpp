/*
 * Prints the information text of the selected virtual drives, followed by their dedicated hot
 * spares. run() reads the drive count, then the drive list, sorts it and takes drives by position
 * for "all" or through findVd() for listed numbers. showVd() prints one drive and ends in
 * showDedicatedSpares(), whose status becomes the drive's result. A listed number that is not
 * found is reported and passed over, while a failed spare query ends the command.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdInfoCp.h"

#include "CpMgmt/CpTextUtils.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "parsers/VirtualDrive/LdInfoParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Spare.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// The drive must not be null; the result is null when its id is not a VdId.
VdId* idOf(VirtualDisk* vd) { return dynamic_cast<VdId*>(vd->getId()); }

// The drive with virtual-drive number `number`, or null.
VirtualDisk* findVd(ArrayList<VirtualDisk*>* vds, uint8_t number) {
    for (uint8_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        VdId* id = vd != nullptr ? idOf(vd) : nullptr;
        if (id != nullptr && id->getVdNumber() == number) return vd;
    }
    return nullptr;
}

// Each dedicated spare on a line of its own: its index, enclosure and slot.
uint32_t showDedicatedSpares(VirtualDisk* vd) {
    ArrayList<Spare*>* spares = nullptr;
    uint32_t status = vd->getDedicatedSpares(&spares);
    if (status != 0) {
        printMessage(msg::kFailedToGet, "Hot Spare");
        return status;
    }
    if (spares == nullptr || spares->getCount() == 0) return 0;
    printMessage(msg::kDedicatedSpareCount, static_cast<int>(spares->getCount()));
    for (uint8_t k = 0; k < spares->getCount(); ++k) {
        PhysicalDevice* pd = nullptr;
        status = spares->get(k)->getPd(&pd);
        // A success without a device still counts as a failure, so kFailed is returned in place of
        // the status 0.
        if (status != 0 || pd == nullptr) {
            printMessage(msg::kFailedToGet, "PD object");
            return status != 0 ? status : kFailed;
        }
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        status = pd->getEnclDeviceId(&enclosure);
        // Asked only after the enclosure was read, so one test below covers both queries and keeps
        // the first error.
        if (status == 0) status = pd->getSlotNumber(&slot);
        if (status != 0) {
            printMessage(msg::kFailedToGet, "PD ID");
            return status;
        }
        printMessage(msg::kLiteral, "    ");
        printMessage(msg::kNumber, static_cast<int>(k));
        printMessage(msg::kLiteral, ": ");
        printMessage(msg::kDedicatedSpareAt, formatEnclosureId(enclosure), static_cast<int>(slot));
    }
    return 0;
}

uint32_t showVd(VirtualDisk* vd) {
    VdId* id = idOf(vd);
    // A drive without a VdId is still shown, with 0 as its target id.
    const int target = id != nullptr ? id->getTargetId() : 0;
    printMessage(msg::kVdHeading, vd->isSsdCacheVd() ? kSsdCacheVdPrefix : "", target, target);
    printMessage(msg::kLiteral, vd->toString().c_str());
    printMessage(msg::kNewLine);
    printMessage(msg::kNewLine);
    return showDedicatedSpares(vd);
}

}  // namespace

uint32_t LdInfoCp::run(const CpContext& cp, LdInfoParsedObject& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kVdCountFailed, adapter);
        return kFailed;
    }
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    printMessage(msg::kVdInfoHeading, adapter);
    // Tested after the heading, so the heading appears even when there are no drives.
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, adapter);
        return 0;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) return kFailed;
    manager->sortVdList(vds);

    // "All" walks the configuration's own list: the controller's count may
    // claim more drives than the list holds.
    const uint8_t positions = all ? vds->getCount() : record.getLdCount();
    uint32_t result = 0;
    for (uint8_t i = 0; i < positions; ++i) {
        VirtualDisk* vd = nullptr;
        if (all) {
            vd = vds->get(i);
        } else {
            const uint8_t number = record.getLd(i);
            if (manager->isVdInConfig(number, 0)) vd = findVd(vds, number);
            if (vd == nullptr) {
                printMessage(msg::kNoSuchVd, adapter, static_cast<int>(number));
                result = kFailed;
                continue;
            }
        }
        if (vd == nullptr) continue;
        // Replaces the failure of an absent number before it: the list 7, 2 with 7 absent gives 0,
        // while 2, 7 gives kFailed.
        result = showVd(vd);
        if (result != 0) return result;
    }
    return result;
}
