/*
 * Makes virtual drives secure, either those the record names or the whole list. run gets the drive
 * count and the sorted list from the manager, then for each drive prints a heading, asks whether
 * securing is allowed, and secures it. A refused drive is noted in a flag and the loop goes on,
 * while a failed makeSecure ends it.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/LdMakeSecureCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/SecurityMessages.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// Searches by the number in each drive's id, since a position in the list need not equal the
// number. Entries that are null or have no VdId are passed over; null means no match.
VirtualDisk* vdNumbered(ArrayList<VirtualDisk*>* vds, uint8_t number) {
    for (uint8_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        if (id != nullptr && id->getVdNumber() == number) return vd;
    }
    return nullptr;
}

}  // namespace

uint32_t LdMakeSecureCp::run(const CpContext& cp, LdMakeSecureParsedObject& record) {
    RaidManager* manager = cp.manager;
    const int adapterNumber = cp.adapterNumber;
    uint8_t count = record.getLdCount();
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kVdCountFailed, adapterNumber);
        return kFailed;
    }
    // Only the first entry is tested for the value that means all drives; the count then comes
    // from the controller instead of the record.
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    if (all) count = vdCount;
    // With no virtual drives the result is success, even when the record named some.
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, adapterNumber);
        return 0;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) return kFailed;
    manager->sortVdList(vds);

    bool refused = false;
    for (uint8_t i = 0; i < count; ++i) {
        VirtualDisk* vd = nullptr;
        uint8_t number = 0;
        if (all) {
            vd = vds->get(i);
            auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
            // An entry without a usable id is skipped silently and does not count as refused.
            if (id == nullptr) continue;
            number = id->getVdNumber();
        } else {
            number = record.getLd(i);
            vd = manager->isVdInConfig(number, 0) ? vdNumbered(vds, number) : nullptr;
            if (vd == nullptr) {
                printMessage(msg::kNoSuchVd, adapterNumber, static_cast<int>(number));
                refused = true;
                continue;
            }
        }
        auto* id = dynamic_cast<VdId*>(vd->getId());
        printMessage(msg::kVdHeading, "", static_cast<int>(number),
                     static_cast<int>(id != nullptr ? id->getTargetId() : number));
        // An answer that cannot be read does not allow it.
        uint8_t allowed = 0;
        if (vd->getSecureAllowed(&allowed) != 0) allowed = 0;
        if (allowed != 1) {
            printMessage(msg::kLdSecureNotAllowed);
            refused = true;
            continue;
        }
        const uint32_t status = vd->makeSecure();
        if (status != 0) {
            printMessage(msg::kLdSecureFailed);
            // Drives after this one stay untouched. An earlier refusal outweighs the firmware's
            // status, so the caller gets kFailed; otherwise it gets the status itself.
            return refused ? kFailed : status;
        }
        printMessage(msg::kLdSecureDone);
    }
    return refused ? kFailed : 0;
}
