/*
 * Starts, stops or reports secure erases of physical and virtual drives. run sends the live
 * display to displayProgress and the other actions to virtualDrives or drives, depending on
 * whether the record names virtual drives; displayProgress splits the same way. For both kinds a
 * start checks the drive's state first, while showing and stopping first read a progress block and
 * test its running bit. The virtual drive paths share the member block_, so a reading must be used
 * before the next getProgress overwrites it. Refused starts let the walk continue, but a failed
 * reading or a failed stop ends it.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/SecureEraseCp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "CpMgmt/CmdPro/PhysicalDrive/PdProgress.h"
#include "CpMgmt/ProgressView.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/PdBgOpMessages.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// The virtual drive's progress block: the erase's running bit and its pair.
constexpr uint32_t kVdEraseBit = 4;
// Byte offsets into the little-endian block that VirtualDisk::getProgress fills.
constexpr uint32_t kVdRunning = 0;         // u32
constexpr uint32_t kVdEraseProgress = 4;   // u16
constexpr uint32_t kVdEraseElapsed = 6;    // u16
constexpr uint16_t kUnconfiguredGood = 0;  // firmware state a drive erase needs
constexpr uint8_t kVdOffline = 0;

// The shift binds tighter than the mask: a first word of 0x10 gives 0x10 >> 4 = 1, so the erase
// runs, while 0x0F gives 0.
bool vdErasing(const uint8_t* block) { return (getLe32(block + kVdRunning) >> kVdEraseBit & 1u) != 0; }

// Maps the type word to the code that both start calls take; a word other than the two named here
// falls to 0.
uint8_t eraseCode(uint16_t typeWord) {
    switch (typeWord) {
        case TOKEN_NORMAL: return 1;
        case TOKEN_THOROUGH: return 2;
        default: return 0;  // Simple
    }
}

// Looks a virtual drive up by number alone: the id is built without a sequence number, and the
// number fills both of its first two fields. A lookup that reports success but yields no object
// becomes kFailed, so callers that see 0 may use *vd without a null test.
uint32_t findVd(RaidManager* manager, uint8_t number, VirtualDisk** vd) {
    VdIdCbx id(number, number, VdIdCbx::kNoSeqNum);
    *vd = nullptr;
    const uint32_t status = manager->getVirtualDisk(&id, vd);
    if (status == 0 && *vd == nullptr) return kFailed;
    return status;
}

// The cast gives null for a missing id or one of another type, and then the drive number itself is
// returned.
uint16_t targetOf(VirtualDisk* vd, uint8_t number) {
    auto* id = dynamic_cast<VdId*>(vd->getId());
    return id != nullptr ? id->getTargetId() : number;
}

// The virtual drives a record names, in order: every drive of the sorted
// configuration for -LALL, else the numbers given. False when the
// configuration's list cannot be read.
bool targetsOf(RaidManager* manager, SecureErasePo& record, bool* all, std::vector<uint8_t>* out) {
    *all = record.getLd(0) == LdParsedObject::kAllLds;
    // Read even when the record gives numbers, so an unreadable list fails those requests too.
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) return false;
    manager->sortVdList(vds);
    if (!*all) {
        for (uint8_t i = 0; i < record.getLdCount(); ++i) out->push_back(record.getLd(i));
        return true;
    }
    // Slots that are empty or whose id is not a VdId are left out, so out can end up shorter than
    // the list.
    for (uint8_t i = 0; i < vds->getCount(); ++i) {
        auto* id = vds->get(i) != nullptr ? dynamic_cast<VdId*>(vds->get(i)->getId()) : nullptr;
        if (id != nullptr) out->push_back(id->getVdNumber());
    }
    return true;
}

// The number is padded to two places, so the rows of drives 5 and 12 line up.
std::string vdPrefix(uint8_t number) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "         %2d         ", static_cast<int>(number));
    return prefix;
}

}  // namespace

// The display is tested first because it picks the kind of drive itself; for the other actions a
// virtual drive count of zero means physical drives.
uint32_t SecureEraseCp::run(const CpContext& cp, SecureErasePo& record) {
    if (record.getAction() == TOKEN_PROGDSPLY) return displayProgress(cp, record);
    return record.getLdCount() != 0 ? virtualDrives(cp, record) : drives(cp, record);
}

uint32_t SecureEraseCp::drives(const CpContext& cp, SecureErasePo& record) {
    const int adapter = cp.adapterNumber;
    const uint16_t action = record.getAction();
    uint32_t refused = 0;  // the first start that was refused
    const uint32_t walked = pdframe::forEachDrive(
        *this, cp, record.getDriveList(), pdframe::OnMissing::Stop,
        [&](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            const char* where = formatEnclosureId(enclosure);
            const int at = slot;
            if (action == TOKEN_START) {
                // Differs from kUnconfiguredGood, so a value left unset cannot pass the state
                // test.
                uint16_t state = 0xFFFF;
                uint32_t status = pd->getFwState(&state);
                if (status == 0 && state != kUnconfiguredGood) {
                    printMessage(msg::kPdEraseWrongState, adapter, where, at);
                    status = kFailed;
                } else {
                    // A failed state query lands here too: startErase is then skipped, and the
                    // status selects the start-failed message.
                    if (status == 0)
                        status = pd->startErase(eraseCode(record.getEraseType()), record.getPattern1(),
                                                record.getPattern2());
                    printMessage(status == 0 ? msg::kPdEraseStarted : msg::kPdEraseStartFailed, adapter,
                                 where, at);
                }
                // The refusal is kept here and 0 returned, so the next drive is still tried.
                // Starts that end with 0, 5 and 7 leave refused at 5.
                if (refused == 0) refused = status;
                return 0;
            }
            // Showing and stopping both depend on this reading but answer its failure differently:
            // showing returns kFailed, stopping returns the reading's own status.
            pdprogress::Block block;
            const uint32_t status = pdprogress::read(pd, &block);
            if (action == TOKEN_SHOWPROG) {
                if (status != 0) {
                    printMessage(msg::kPdEraseProgressFailed, adapter, where, at);
                    return kFailed;
                }
                // A drive that is not erasing is no error: it gets its line and the walk
                // continues.
                if (!block.running(pdprogress::kEraseBit)) printMessage(msg::kPdNotErasing, where, at);
                else
                    printMessage(msg::kPdEraseProgress, where, at,
                                 pdprogress::percent(block.progress(pdprogress::kClearPair)),
                                 pdprogress::minutes(block.elapsed(pdprogress::kClearPair)));
                return 0;
            }
            // Stop. A drive whose progress cannot be read cannot be stopped.
            if (status != 0) {
                printMessage(msg::kPdEraseStopFailed, adapter, where, at);
                return status;
            }
            if (!block.running(pdprogress::kEraseBit)) {
                printMessage(msg::kPdNotErasing, where, at);
                return 0;
            }
            if (!pd->isEraseAllowed()) {
                printMessage(msg::kPdEraseNotStoppable, adapter, where, at);
                return 0;
            }
            const uint32_t stopped = pd->stopErase();
            printMessage(stopped == 0 ? msg::kPdEraseStopped : msg::kPdEraseStopFailed, adapter, where, at);
            return stopped;
        });
    // A non-zero result of the walk outranks a remembered refusal; refused changes only for
    // starts.
    return walked != 0 ? walked : refused;
}

uint32_t SecureEraseCp::virtualDrives(const CpContext& cp, SecureErasePo& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kOperationFailed, adapter, "LD");
        return kFailed;
    }
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, adapter);
        return kFailed;
    }
    bool all = false;
    std::vector<uint8_t> targets;
    if (!targetsOf(manager, record, &all, &targets)) {
        printMessage(msg::kOperationFailed, adapter, "LD");
        return kFailed;
    }
    const uint16_t action = record.getAction();
    uint32_t refused = 0;
    for (uint8_t number : targets) {
        // Numbers taken from the configuration need no membership test, given ones do. A number
        // that is not there is reported and passed over without touching refused.
        if (!all && !manager->isVdInConfig(number, 0)) {
            printMessage(msg::kNoSuchVd, adapter, static_cast<int>(number));
            continue;
        }
        VirtualDisk* vd = nullptr;
        if (findVd(manager, number, &vd) != 0) {
            printMessage(msg::kFailedToGet, "VD object");
            continue;
        }
        const int n = number;
        if (action == TOKEN_START) {
            uint8_t state = 0xFF;
            // The checks run in order: the state, then the allowed-operation bit, then the start.
            // The status carries through, so a failed state query reaches the last branch, sends
            // nothing and is reported as a failed start.
            uint32_t status = vd->getState(&state);
            if (status == 0 && state == kVdOffline) {
                printMessage(msg::kVdEraseWrongState, adapter, n);
                status = kFailed;
            } else if (status == 0 && vd->getLdAllowedOpBit21() == 0) {
                printMessage(msg::kVdEraseNotAllowed, adapter, n);
                status = kFailed;
            } else {
                if (status == 0)
                    status =
                        vd->startSecureErase(eraseCode(record.getEraseType()), record.deleteVd == 1 ? 1 : 0,
                                             record.getPattern1(), record.getPattern2());
                printMessage(status == 0 ? msg::kVdEraseStarted : msg::kVdEraseStartFailed, adapter, n);
            }
            if (refused == 0) refused = status;
            continue;
        }
        // Fills block_ for the running test and the progress pair below. The status is checked
        // before block_ is used, since a failed call need not have replaced the previous drive's
        // data.
        const uint32_t status = vd->getProgress(block_);
        if (action == TOKEN_SHOWPROG) {
            if (status != 0) {
                printMessage(msg::kVdEraseProgressFailed, adapter, n);
                return kFailed;
            }
            if (!vdErasing(block_)) printMessage(msg::kVdNotErasing, n);
            else
                printMessage(msg::kVdEraseProgress, n, static_cast<int>(targetOf(vd, number)),
                             pdprogress::percent(getLe16(block_ + kVdEraseProgress)),
                             pdprogress::minutes(getLe16(block_ + kVdEraseElapsed)));
            continue;
        }
        // Stop. A drive whose progress cannot be read cannot be stopped.
        if (status != 0) {
            printMessage(msg::kVdEraseStopFailed, adapter, n);
            return status;
        }
        if (!vdErasing(block_)) {
            printMessage(msg::kVdNotErasing, n);
            continue;
        }
        // Consulted only while an erase runs; a drive whose bit is clear keeps erasing, and the
        // remaining targets are still handled.
        if (vd->getLdAllowedOpBit22() == 0) {
            printMessage(msg::kVdEraseNotStoppable, adapter, n);
            continue;
        }
        const uint32_t stopped = vd->stopSecureErase();
        printMessage(stopped == 0 ? msg::kVdEraseStopped : msg::kVdEraseStopFailed, adapter, n);
        // A failed stop ends the command at once, leaving later targets untouched.
        if (stopped != 0) return stopped;
    }
    // Stays 0 for showing and stopping, because only the start branch sets it.
    return refused;
}

// Sorts the named drives into those to follow and those not erasing, then hands the first group to
// pdprogress::display. An enclosure that cannot be resolved or a drive that is not found returns
// before the display opens.
uint32_t SecureEraseCp::displayProgress(const CpContext& cp, SecureErasePo& record) {
    if (record.getLdCount() != 0) return displayVdProgress(cp, record);
    std::vector<pdprogress::Shown> shown;
    bool keyWanted = false;
    ArrayList<EnclSlotId*>* list = record.getDriveList();
    // A null list gives no passes, so shown stays empty and the function returns 0.
    for (uint8_t i = 0; list != nullptr && i < list->getCount(); ++i) {
        uint16_t enclosure = list->get(i)->getEnclId();
        const uint8_t slot = list->get(i)->getSlot();
        if (const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure); resolved != 0)
            return resolved;
        PhysicalDevice* pd = pdframe::findDrive(cp.manager, enclosure, slot);
        if (pd == nullptr) {
            printMessage(msg::kPdNotFound, cp.adapterNumber, formatEnclosureId(enclosure),
                         static_cast<int>(slot));
            return kFailed;
        }
        // A drive whose progress cannot be read now is shown, with ERROR
        // until a reading succeeds.
        pdprogress::Block block;
        if (pdprogress::read(pd, &block) != 0 || block.running(pdprogress::kEraseBit)) {
            shown.push_back(pdprogress::shownAs(pd, enclosure, slot));
            continue;
        }
        printMessage(msg::kPdNotErasing, formatEnclosureId(enclosure), static_cast<int>(slot));
        keyWanted = true;
    }
    // One key press is asked for however many drives were not erasing, so that their lines can be
    // read before the display takes over.
    if (keyWanted) progressview::awaitKey();
    if (shown.empty()) return 0;
    const pdprogress::Form form = {msg::kPdEraseHeading, pdprogress::kEraseBit, pdprogress::kClearPair, false,
                                   false};
    return pdprogress::display(cp.manager, shown, form);
}

// Works in two phases: a first pass drops the targets that are absent or not erasing, then a
// repeating view redraws a row for those that remain. Drives are looked up again by number on each
// refresh, so no VirtualDisk pointer is kept between passes.
uint32_t SecureEraseCp::displayVdProgress(const CpContext& cp, SecureErasePo& record) {
    RaidManager* manager = cp.manager;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) return kFailed;
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, cp.adapterNumber);
        return kFailed;
    }
    bool all = false;
    std::vector<uint8_t> numbers;
    if (!targetsOf(manager, record, &all, &numbers)) return kFailed;

    // One entry per target, however many there are; a skipped one gets no line.
    struct Entry {
        uint8_t number = 0;
        bool skip = false;
        // This and elapsed stay zero until a refresh reads a running erase.
        uint16_t progress = 0;
        uint16_t elapsed = 0;
    };
    std::vector<Entry> entries(numbers.size());
    bool keyWanted = false;
    size_t erasing = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        e.number = numbers[i];
        // Applied to drives taken from the list as well, unlike the test in virtualDrives.
        if (!manager->isVdInConfig(e.number, 0)) {
            printMessage(msg::kNoSuchVd, cp.adapterNumber, static_cast<int>(e.number));
            e.skip = true;
            continue;
        }
        VirtualDisk* vd = nullptr;
        // A drive that cannot be read now is tried again on the refresh passes.
        if (findVd(manager, e.number, &vd) != 0) continue;
        // A failed reading counts as erasing, so that the view opens and can read the drive again.
        if (vd->getProgress(block_) != 0 || vdErasing(block_)) {
            ++erasing;
            continue;
        }
        printMessage(msg::kVdNotErasing, static_cast<int>(e.number));
        e.skip = true;
        keyWanted = true;
    }
    if (keyWanted) progressview::awaitKey();
    // A drive whose lookup failed above was not counted, so it takes part only when another target
    // opens the view.
    if (erasing == 0) return 0;

    // Overwritten by each lookup and reading, so the function returns the status of the last one
    // made.
    uint32_t last = 0;
    progressview::run([&](int32_t pass) {
        // Taken as finished until a row shows otherwise; with no rows left it stays true.
        bool done = true;
        printMessage(msg::kNewLine);
        progressview::clearScreen();
        printMessage(msg::kProgressHeading);
        printMessage(msg::kProgressColumns);
        for (Entry& e : entries) {
            // A drive that its erase deleted drops out of the view.
            if (e.skip || !manager->isVdInConfig(e.number, 1)) continue;
            // Between refreshes the firmware is not asked for progress. The elapsed value is
            // counted on by one per pass, so 120 becomes 121, then 122, until a reading replaces
            // it; a zero value or a finished row stays as it is. A row handled here clears done,
            // so the view does not finish before a refresh has looked at it.
            if (!progressview::isRefreshPass(pass)) {
                if (e.progress != progressview::kDone && e.elapsed != 0) ++e.elapsed;
                done = false;
            } else {
                VirtualDisk* vd = nullptr;
                last = findVd(manager, e.number, &vd);
                if (last != 0) continue;
                // A failed reading tells nothing: the line stays as it was.
                last = vd->getProgress(block_);
                if (last == 0 && vdErasing(block_)) {
                    e.progress = getLe16(block_ + kVdEraseProgress);
                    e.elapsed = getLe16(block_ + kVdEraseElapsed);
                    done = false;
                } else if (last == 0) {
                    // A good reading without the running bit means the erase has ended, so the row
                    // is set to the finished value and no longer holds the view open.
                    e.progress = progressview::kDone;
                }
            }
            progressview::printRow(
                progressview::row(vdPrefix(e.number), progressview::percentOf(e.progress), e.elapsed));
        }
        return done;
    });
    return last;
}
