/*
 * Clears the bad-block table of the selected virtual drives, one at a time. run reads the
 * controller's support flag first but acts on it only once a drive has been found, then checks
 * that drive's bad-block flag before clearing. Problems with one drive move on to the next, except
 * missing support and a failed clear, which end the loop.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdBBMClearCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/VdOperationMessages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

uint32_t LdBBMClearCp::run(const CpContext& cp, LdBBMClearParsedObject& record) {
    RaidManager* manager = cp.manager;
    uint8_t supported = 0;
    // An unanswered query counts as no support.
    if (cp.adapter->getLdBbmSupported(&supported) != 0) supported = 0;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kVdCountFailed, cp.adapterNumber);
        return kFailed;
    }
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

    // "All" walks the configuration's own list, whatever the count says.
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    const uint8_t count = all ? vds->getCount() : record.getLdCount();
    // Starts as a failure, so a loop that reaches no drive does not return 0. Later drives
    // overwrite it: an unreadable flag on the first and a successful clear of the second give 0.
    uint32_t result = kFailed;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t number = 0;
        if (all) {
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
        if (const uint32_t status = manager->getVirtualDisk(&id, &vd); status != 0 || vd == nullptr) {
            printMessage(msg::kFailedToGet, "VD object");
            result = status != 0 ? status : kFailed;
            continue;
        }
        // Tested after the lookup, so a number that does not exist is reported as such even on a
        // controller without support.
        if (supported == 0) {
            printMessage(msg::kBbmNotSupported);
            return kFailed;
        }
        uint8_t flag = 0;
        result = vd->getBadBlocksFlag(&flag);
        // A flag that cannot be read clears nothing; its status is the result.
        if (result != 0) continue;
        // The result is already 0 here, so a drive with nothing to clear counts as success.
        if (flag == 0) {
            printMessage(msg::kNoBadBlocks);
            continue;
        }
        result = vd->clearBadBlockTable();
        if (result != 0) {
            printMessage(msg::kBbmClearFailed);
            return result;
        }
        printMessage(msg::kBbmCleared);
    }
    return result;
}
