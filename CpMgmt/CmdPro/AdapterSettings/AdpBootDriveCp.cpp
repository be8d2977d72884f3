/*
 * Shows, sets or clears the drive the host boots from. run refreshes the manager, fetches the
 * adapter and checks the record's type, then chooses a path by the action word. A change without a
 * drive list is for a virtual drive, one with a list for a physical drive. Both change paths find
 * their target first and only then open an update on the adapter, so a target that cannot be found
 * leaves the setting untouched.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpBootDriveCp.h"

#include <memory>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpTextUtils.h"
#include "cli/TokenCodes.h"
#include "core/EnclSlotId.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/BootOptionsMessages.h"
#include "parsers/AdapterSettings/AdpBootDriveParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// The one firmware state in which changeBootPd accepts a drive.
constexpr uint16_t kFwStateJbod = 0x40;
// Start value of the device id in showBootDrive; if it is still there after the read, no physical
// drive is looked up.
constexpr uint16_t kNoDeviceId = 0xFFFF;

// The target id of a virtual drive of the manager's snapshot.
uint16_t targetIdOf(VirtualDisk* vd) {
    // A null drive or an id of another type gives 0. The caller uses the result only for its
    // success message, after the change is done.
    auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id != nullptr ? id->getTargetId() : 0;
}

}  // namespace

uint32_t AdpBootDriveCp::run(const CpContext& cp, ParsedObject& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    // The refresh must succeed here, and the record is checked only once the
    // adapter answers: the frame does neither.
    if (manager->refresh() != 0) {
        printMessage(msg::kRmInitFailed, adapter);
        return kFailed;
    }
    Adapter* adp = nullptr;
    if (manager->getAdapter(&adp) != 0 || adp == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapter);
        return kFailed;
    }
    auto* request = dynamic_cast<AdpBootDriveParsedObject*>(&record);
    if (request == nullptr) {
        printMessage(msg::kOperationFailed, adapter, "Adapter Boot drive");
        return kFailed;
    }
    switch (request->getAction()) {
        case TOKEN_GET: return showBootDrive(manager, adp, adapter);
        case TOKEN_SET:
        case TOKEN_UNSET:
            // The presence of the list decides, not its content: an empty list still goes to
            // changeBootPd, which then returns kFailed.
            return request->getDriveList() == nullptr
                       ? changeBootVd(manager, adp, request, adapter)
                       : changeBootPd(cp.cpController, manager, adp, request, adapter);
        default: return kFailed;  // no action word: the command line's check lets none through
    }
}

// A block that names a drive the configuration no longer has shows no boot
// drive.
uint32_t AdpBootDriveCp::showBootDrive(RaidManager* manager, Adapter* adp, int adapter) {
    VdId* named = nullptr;
    if (adp->getBootVd(&named) != 0) {
        printMessage(msg::kBootVdGetFailed, adapter);
        return kFailed;
    }
    // Takes over the id that getBootVd handed out, so that each return below frees it, the failed
    // physical-drive read included.
    std::unique_ptr<VdId> vdId(named);
    uint16_t deviceId = kNoDeviceId;
    if (adp->getBootPd(&deviceId) != 0) {
        printMessage(msg::kBootPdGetFailed, adapter);
        return kFailed;
    }
    VirtualDisk* vd = nullptr;
    // The virtual drive comes first and ends the display when found, so a physical drive named as
    // well is not shown. An id that is null or unknown to the manager falls through to the
    // physical drive.
    if (vdId != nullptr && manager->getVirtualDisk(vdId.get(), &vd) == 0 && vd != nullptr) {
        auto* id = dynamic_cast<VdId*>(vd->getId());
        if (id != nullptr) {
            printMessage(msg::kBootVdShown, adapter, static_cast<int>(id->getVdNumber()),
                         static_cast<int>(id->getTargetId()));
            return 0;
        }
    }
    if (deviceId != kNoDeviceId) {
        PhysicalDevice* pd = manager->getPd(deviceId);
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        // Both parts of the position must be readable before it is printed. If either fails, the
        // report falls through to the message for no boot drive and still returns 0.
        if (pd != nullptr && pd->getEnclDeviceId(&enclosure) == 0 && pd->getSlotNumber(&slot) == 0) {
            printMessage(msg::kBootPdShown, adapter, static_cast<int>(enclosure), static_cast<int>(slot));
            return 0;
        }
    }
    printMessage(msg::kNoBootDrive, adapter);
    return 0;
}

uint32_t AdpBootDriveCp::changeBootVd(RaidManager* manager, Adapter* adp, AdpBootDriveParsedObject* request,
                                      int adapter) {
    const uint8_t ld = request->getLdNumber();
    uint8_t count = 0;
    if (manager->getVdCount(&count) != 0) {
        printMessage(msg::kVdCountFailed, adapter);
        return kFailed;
    }
    if (!manager->isVdInConfig(ld, 0)) {
        printMessage(msg::kNoSuchVd, adapter, static_cast<int>(ld));
        return kFailed;
    }
    // The request gives only a drive number, so that number fills both places of the lookup key.
    // The target id in the success message is read from the drive that was found, not from this
    // key.
    VdIdCbx id(ld, ld, VdIdCbx::kNoSeqNum);
    VirtualDisk* vd = nullptr;
    const uint32_t found = manager->getVirtualDisk(&id, &vd);
    if (found != 0 || vd == nullptr) {
        printMessage(msg::kNoSuchVd, adapter, static_cast<int>(ld));
        return found != 0 ? found : kFailed;
    }
    const bool set = request->getAction() == TOKEN_SET;
    // Each step runs only if the one before returned 0, so a failed set or unset is not committed.
    // Whatever step failed, the caller gets kFailed and not the step's own status.
    uint32_t status = adp->beginBootDriveUpdate();
    if (status == 0) status = set ? adp->setBootVd(vd) : adp->unsetBootVd(vd);
    if (status == 0) status = adp->commitBootDriveUpdate();
    if (status != 0) {
        printMessage(set ? msg::kBootVdSetFailed : msg::kBootVdUnsetFailed, adapter);
        return kFailed;
    }
    printMessage(set ? msg::kBootVdSet : msg::kBootVdUnset, static_cast<int>(ld),
                 static_cast<int>(targetIdOf(vd)), adapter);
    return 0;
}

uint32_t AdpBootDriveCp::changeBootPd(CpController* cpController, RaidManager* manager, Adapter* adp,
                                      AdpBootDriveParsedObject* request, int adapter) {
    // Only the first entry of the list is used. An empty list or a null entry ends the command
    // before the enclosure is resolved.
    EnclSlotId* drive = request->getDriveList()->getCount() > 0 ? request->getDriveList()->get(0) : nullptr;
    if (drive == nullptr) return kFailed;
    uint16_t enclosure = drive->getEnclId();
    const uint8_t slot = drive->getSlot();
    // The enclosure goes in by address and may come back changed, so the lookup and the messages
    // below must use the variable after this call and not the request's value.
    const uint32_t resolved = resolveEnclosureId(cpController, &enclosure);
    if (resolved != 0) return resolved;
    EnclSlotId at(enclosure, slot);
    PhysicalDevice* pd = manager->getPdByEnclSlot(&at);
    if (pd == nullptr) {
        printMessage(msg::kPdNotFound, static_cast<int>(request->getAdapterNumber()),
                     formatEnclosureId(enclosure), static_cast<int>(slot));
        return kFailed;
    }
    uint16_t state = 0;
    // Clearing needs a JBOD drive just as setting does. A state that cannot be read gives the same
    // message as a wrong one.
    if (pd->getFwState(&state) != 0 || state != kFwStateJbod) {
        printMessage(msg::kBootPdNotJbod, adapter, formatEnclosureId(enclosure), static_cast<int>(slot));
        return kFailed;
    }
    const bool set = request->getAction() == TOKEN_SET;
    uint32_t status = adp->beginBootDriveUpdate();
    if (status == 0) status = set ? adp->setBootPd(pd) : adp->unsetBootPd(pd);
    if (status == 0) status = adp->commitBootDriveUpdate();
    if (status != 0) {
        printMessage(set ? msg::kBootPdSetFailed : msg::kBootPdUnsetFailed, adapter);
        return kFailed;
    }
    printMessage(set ? msg::kBootPdSet : msg::kBootPdUnset, adapter);
    return 0;
}
