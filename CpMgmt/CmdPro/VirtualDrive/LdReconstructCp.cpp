/*
 * Starts a reconstruction of one virtual drive or shows how far it has come, as one line or as a
 * live display. Each path first goes through openDrive, which finds the drive and reports why it
 * can't. A start then collects and checks the listed drives, spins up those to be added and only
 * then sends the request, so a refusal comes before the drive is changed. Both progress paths read
 * the firmware's answer into the member progress_, and the vdprogress functions take the running
 * state, progress and elapsed time from it; it must be read before they are called.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdReconstructCp.h"

#include <cstdio>
#include <memory>
#include <string>

#include "CpMgmt/DriveSpinUp.h"
#include "CpMgmt/ProgressView.h"
#include "cli/TokenCodes.h"
#include "core/EnclSlotId.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/VdOperationMessages.h"
#include "core/messages/VdReshapeMessages.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VdData.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

using vdprogress::Op;

// The firmware's operation codes of a reconstruction.
constexpr int8_t kLevelOnly = 0;
// These codes go to the firmware as they are; start picks them from the drive action, and an
// action that is neither add nor remove means a change of level only.
constexpr int8_t kAddDrives = 1;
constexpr int8_t kRemoveDrives = 2;

// The virtual drive's parameter byte 10 says this when its drives may take
// a secured drive without losing data.
constexpr uint8_t kSecuredGroup = 1;
constexpr uint16_t kDriveSecured = 1;

using PdList = ArrayList<PhysicalDevice*>;

// The cast gives null both for a missing id and for an id of another kind; the drive number then
// stands in for the target id.
uint16_t targetOf(VirtualDisk* vd, uint8_t ld) {
    auto* id = dynamic_cast<VdId*>(vd->getId());
    return id != nullptr ? id->getTargetId() : ld;
}

// A lookup that succeeds without delivering a drive counts as kFailed, so a caller that sees 0 may
// use *vd without testing it.
uint32_t findVd(RaidManager* manager, uint8_t ld, VirtualDisk** vd) {
    VdIdCbx id(ld, ld, VdIdCbx::kNoSeqNum);
    *vd = nullptr;
    const uint32_t status = manager->getVirtualDisk(&id, vd);
    if (status == 0 && *vd == nullptr) return kFailed;
    return status;
}

// The steps every form takes before it looks at the drive: the count, the
// drive in the configuration, its element. 0, or the failure (reported);
// `emptyFails` makes a controller without virtual drives a failure at once.
uint32_t openDrive(const CpContext& cp, uint8_t ld, bool emptyFails, VirtualDisk** vd) {
    RaidManager* manager = cp.manager;
    uint8_t count = 0;
    if (const uint32_t status = manager->getVdCount(&count); status != 0) {
        printMessage(msg::kVdCountFailed, cp.adapterNumber);
        // Only the live display passes the firmware's status on; the other forms turn it into
        // kFailed.
        return emptyFails ? status : kFailed;
    }
    if (count == 0) {
        printMessage(msg::kLdInfoNoVd, cp.adapterNumber);
        // Without emptyFails the message is printed and the configuration check below decides.
        if (emptyFails) return kFailed;
    }
    if (!manager->isVdInConfig(ld, 0)) {
        printMessage(msg::kNoSuchVd, cp.adapterNumber, static_cast<int>(ld));
        return kFailed;
    }
    if (findVd(manager, ld, vd) != 0) {
        printMessage(msg::kFailedToGet, "VD object");
        return kFailed;
    }
    return 0;
}

// The sector size of an added drive must be the members'. A drive without
// members has nothing to compare with; the firmware then judges.
uint32_t checkSectorSize(RaidManager* manager, VirtualDisk* vd, uint8_t ld, PhysicalDevice* pd) {
    PdList members(4);
    // The member list is asked for by target id, not by the number the user typed.
    if (const uint32_t status = manager->getVdPdList(&members, static_cast<uint8_t>(targetOf(vd, ld)));
        status != 0)
        return status;
    if (members.getCount() == 0 || members.get(0) == nullptr) return 0;
    // Only the first member is compared; it stands for the whole group. A member size of 512
    // against a new drive's 4096 is refused here, before the firmware sees the request.
    uint16_t memberSize = 0;
    uint16_t newSize = 0;
    uint32_t status = members.get(0)->getBlockSize(&memberSize);
    if (status == 0) status = pd->getBlockSize(&newSize);
    if (status != 0) return status;
    if (memberSize != newSize) {
        printMessage(msg::kLiteral, "Reconstruction operation failed due to sector size mismatch.");
        return kFailed;
    }
    return 0;
}

// A secured drive joins a drive group that is not secured only with -force:
// its data is lost.
uint32_t checkSecured(VirtualDisk* vd, PhysicalDevice* pd, uint8_t force) {
    uint8_t groupSecured = 0;
    uint16_t secured = 0;
    uint32_t status = vd->getParam10(&groupSecured);
    if (status == 0) status = pd->getSecured(&secured);
    if (status != 0) return status;
    // Refused only when all three hold: the group is not secured, the drive is, and no force was
    // given. A secured drive joining a secured group passes without force.
    if (groupSecured != kSecuredGroup && secured == kDriveSecured && force == 0) {
        printMessage(msg::kSecuredDriveInGroup);
        return kFailed;
    }
    return 0;
}

// Numbers below 10 are padded to two places so that the row keeps its columns; a uint8_t has at
// most three digits, so the 32 bytes are enough.
std::string rowPrefix(uint8_t ld) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "         %2d         ", static_cast<int>(ld));
    return prefix;
}

}  // namespace

uint32_t LdReconstructCp::run(const CpContext& cp, LdReconstructParsedObject& record) {
    // Branches off before openDrive because the live display opens the drive itself, with the
    // stricter rule for a controller without virtual drives. Opening it here as well would repeat
    // the checks and their messages.
    if (record.getOperation() == TOKEN_PROGDSPLY) return displayProgress(cp, record);
    const uint8_t ld = record.getLdNumber();
    VirtualDisk* vd = nullptr;
    if (const uint32_t status = openDrive(cp, ld, false, &vd); status != 0) return status;
    switch (record.getOperation()) {
        case TOKEN_SHOWPROG: return showProgress(vd, ld);
        case TOKEN_START: return start(cp, record, vd);
        // -Suspend and -Resume (the only other words the command takes) do
        // nothing here: that is no success.
        default: return kFailed;
    }
}

uint32_t LdReconstructCp::showProgress(VirtualDisk* vd, uint8_t ld) {
    if (const uint32_t status = vd->getProgress(progress_); status != 0) {
        printMessage(msg::kNoProgressData, static_cast<int>(ld));
        return status;
    }
    // No reconstruction running is an answer, not an error, so it returns 0.
    if (!vdprogress::running(progress_, Op::Reconstruction)) {
        printMessage(msg::kReconNotRunning, static_cast<int>(ld));
        return 0;
    }
    // The elapsed time is divided by 60 in whole numbers, so 150 is printed as 2.
    printMessage(
        msg::kReconProgress, static_cast<int>(ld), static_cast<int>(targetOf(vd, ld)),
        static_cast<int>(progressview::percentOf(vdprogress::progress(progress_, Op::Reconstruction))),
        static_cast<int>(vdprogress::elapsed(progress_, Op::Reconstruction) / 60u));
    return 0;
}

// Stops at the first drive that fails, and the caller then drops the partly filled list. Drives to
// remove only have to be found; the size and security checks concern drives that join.
uint32_t LdReconstructCp::collectDrives(const CpContext& cp, LdReconstructParsedObject& record,
                                        VirtualDisk* vd, PdList* drives) {
    const bool adding = record.getDriveAction() == TOKEN_ADD;
    for (const EnclSlotId& item : record.getDriveList()) {
        // resolveEnclosureId changes the value in place, so it works on a copy, and the lookup key
        // below must be built after it from the resolved id. The parsed record stays as the user
        // gave it.
        uint16_t enclosure = item.getEnclId();
        if (const uint32_t status = resolveEnclosureId(cp.cpController, &enclosure); status != 0)
            return status;
        EnclSlotId where(enclosure, item.getSlot());
        PhysicalDevice* pd = cp.manager->getPdByEnclSlot(&where);
        if (pd == nullptr) {
            printMessage(msg::kOperationFailed, cp.adapterNumber, "LD reconstruction");
            return kFailed;
        }
        if (adding) {
            if (const uint32_t status = checkSectorSize(cp.manager, vd, record.getLdNumber(), pd);
                status != 0)
                return status;
            if (const uint32_t status = checkSecured(vd, pd, record.getForce()); status != 0) return status;
        }
        if (!drives->add(pd)) {
            printMessage(msg::kNoMemoryFor, "PdList");
            return kFailed;
        }
    }
    return 0;
}

// The order matters: count, lookup and checks, spin-up, request. Each step returns on failure, so
// a drive is spun up only after the whole list has passed.
uint32_t LdReconstructCp::start(const CpContext& cp, LdReconstructParsedObject& record, VirtualDisk* vd) {
    const uint16_t action = record.getDriveAction();
    const bool listsDrives = action == TOKEN_ADD || action == TOKEN_RMV;
    // The request has room for so many drives; a longer list is refused
    // before anything is looked up or spun up.
    if (listsDrives && record.getDriveList().size() > VdData::kMaxReconstructDrives) {
        printMessage(msg::kReconFailed);
        return kFailed;
    }
    // Stays empty for a change of level only, and is still handed to reconstruct together with
    // operation 0.
    PdList drives(4);
    if (listsDrives) {
        if (const uint32_t status = collectDrives(cp, record, vd, &drives); status != 0) return status;
    }
    const int8_t operation = action == TOKEN_ADD   ? kAddDrives
                             : action == TOKEN_RMV ? kRemoveDrives
                                                   : kLevelOnly;
    if (operation == kAddDrives) {
        // spinUp takes a list of drive lists, so the single list is wrapped. Only added drives
        // need this step; for a removal it is skipped.
        ArrayList<PdList*> lists(4);
        if (!lists.add(&drives)) {
            printMessage(msg::kNoMemoryFor, "pdListListPtr");
            return kFailed;
        }
        if (const uint32_t status = drivespinup::spinUp(cp.manager, &lists); status != 0) return status;
    }
    const uint32_t status = vd->reconstruct(record.getRaidLevel(), operation, &drives, 0);
    printMessage(status != 0 ? msg::kReconFailed : msg::kReconStarted);
    return status;
}

uint32_t LdReconstructCp::displayProgress(const CpContext& cp, LdReconstructParsedObject& record) {
    const uint8_t ld = record.getLdNumber();
    VirtualDisk* vd = nullptr;
    if (const uint32_t status = openDrive(cp, ld, true, &vd); status != 0) return status;
    // This is also the return value of the function: the callback below captures it by reference
    // and overwrites it at each refresh.
    uint32_t last = vd->getProgress(progress_);
    if (last != 0) {
        printMessage(msg::kNoProgressData, static_cast<int>(ld));
        return last;
    }
    if (!vdprogress::running(progress_, Op::Reconstruction)) {
        printMessage(msg::kReconNotRunning, static_cast<int>(ld));
        progressview::awaitKey();
        return 0;
    }
    printMessage(msg::kReconHeading);
    // Seeded from the first read so that the passes before the first refresh have figures to show.
    uint16_t progress = vdprogress::progress(progress_, Op::Reconstruction);
    uint16_t elapsed = vdprogress::elapsed(progress_, Op::Reconstruction);
    // Called once per pass; returning true ends the display. Everything is captured by reference,
    // so progress, elapsed and last carry over from one pass to the next.
    progressview::run([&](int32_t pass) {
        bool done = false;
        if (!progressview::isRefreshPass(pass)) {
            // Between reads the display counts the time itself.
            ++elapsed;
        } else {
            last = vd->getProgress(progress_);
            // A failed read tells nothing more: the display ends on it.
            done = last != 0 || !vdprogress::running(progress_, Op::Reconstruction);
            // After a failed read the earlier figures are kept, and the last row shows them
            // instead of whatever the buffer holds.
            if (last == 0) {
                progress = vdprogress::progress(progress_, Op::Reconstruction);
                elapsed = vdprogress::elapsed(progress_, Op::Reconstruction);
            }
        }
        printMessage(msg::kNewLine);
        progressview::clearScreen();
        printMessage(msg::kProgressHeading);
        printMessage(msg::kProgressColumns);
        // Once the firmware has been asked again, a progress of 0 means the
        // reconstruction has ended.
        const uint32_t percent =
            progress == 0 && pass >= progressview::kRefreshPasses ? 100 : progressview::percentOf(progress);
        // Drawn in the final pass too, so the user sees the closing state, 100 percent after a
        // normal end, before the display stops.
        progressview::printRow(progressview::row(rowPrefix(ld), percent, elapsed));
        return done;
    });
    return last;
}
