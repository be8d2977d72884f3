/*
 * Starts, stops, suspends, resumes and reports the consistency check, background initialization
 * and initialization of virtual drives, and switches background initialization on or off. run()
 * sends the live display to displayProgress(); for the other operations it builds a Selection,
 * looks up one drive at a time and lets operate() pick the action. commandOp() translates the
 * command into the operation and messages that the progress code uses. progress_ is a single
 * buffer refilled by getProgress() for one drive at a time, so its contents must be used or copied
 * before the next drive is read.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdOperationCp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "CpMgmt/ProgressView.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/VdOperationMessages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

using vdprogress::Op;

// Bits of the allowed-operations word.
constexpr uint32_t kMaySuspend = 1u << 17;
constexpr uint32_t kMayResume = 1u << 18;
// A controller that cannot be asked lets the firmware decide.
constexpr uint32_t kEverythingAllowed = 0xFFFFFFFF;
// The longest line, a failed suspend with a three-digit drive number and an eight-digit code,
// takes 64 characters.
constexpr size_t kSuspendLineSize = 100;

// The operation each command starts, stops and shows, and whether it can be
// suspended (only the initialization cannot).
struct CommandOp {
    Op op;
    bool suspendable;
    uint32_t notRunning;
    uint32_t progressLine;
};
// Anything other than the check or background initialization is treated as an initialization.
CommandOp commandOp(uint16_t command) {
    switch (command) {
        case TOKEN_LDCC: return {Op::Check, true, msg::kCcNotRunning, msg::kCcProgress};
        case TOKEN_LDBI: return {Op::BackgroundInit, true, msg::kBgiNotRunning, msg::kBgiProgress};
        default: return {Op::Init, false, msg::kInitNotRunning, msg::kInitProgress};
    }
}

// The two callers ask only for suspendable operations, so what is not the check is the background
// initialization.
const char* suspendedText(uint16_t command) {
    return command == TOKEN_LDCC ? "LD-CC is in Suspend Stage\n" : "LD-BGI is in Suspend Stage\n";
}

uint32_t percent(uint16_t progress) { return progressview::percentOf(progress); }

// The fallback to the drive number is for message texts; no request to a drive uses this value.
uint16_t targetOf(VirtualDisk* vd, uint8_t number) {
    auto* id = dynamic_cast<VdId*>(vd->getId());
    return id != nullptr ? id->getTargetId() : number;
}

// " Success." or " Failed." after the operation's line; the status stays.
uint32_t resultLine(uint32_t status) {
    printMessage(status == 0 ? msg::kVdOpSuccess : msg::kVdOpFailed);
    return status;
}

// The drives a record selects: every drive of the configuration, by target
// id, or the numbers listed. "All" counts the configuration's own list,
// whatever the controller's count claims.
struct Selection {
    bool all = false;
    std::vector<uint8_t> numbers;
};

// Listed numbers are copied as they stand, duplicates and absent drives included, so the caller
// has to test them against the configuration. With a count of 0 the list is not fetched and the
// result is still 0; the caller reports the empty configuration.
uint32_t select(RaidManager* manager, LdParsedObject& record, uint8_t vdCount, Selection* out) {
    out->all = record.getLd(0) == LdParsedObject::kAllLds;
    ArrayList<VirtualDisk*>* vds = nullptr;
    // The list the refresh read: without it the drives cannot be found.
    if (vdCount != 0 && (manager->getVdList(&vds) != 0 || vds == nullptr)) {
        printMessage(msg::kFailedToGet, "VD object");
        return kFailed;
    }
    if (vds != nullptr) manager->sortVdList(vds);
    if (!out->all) {
        for (uint8_t i = 0; i < record.getLdCount(); ++i) out->numbers.push_back(record.getLd(i));
        return 0;
    }
    for (uint8_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
        auto* id = vds->get(i) != nullptr ? dynamic_cast<VdId*>(vds->get(i)->getId()) : nullptr;
        if (id != nullptr) out->numbers.push_back(id->getVdNumber());
    }
    return 0;
}

// Prints nothing, since the callers react differently: run() reports the failure, while the
// progress display tries again later. After 0, *vd is not null.
uint32_t findVd(RaidManager* manager, uint8_t number, VirtualDisk** vd) {
    VdIdCbx id(number, number, VdIdCbx::kNoSeqNum);
    *vd = nullptr;
    const uint32_t status = manager->getVirtualDisk(&id, vd);
    if (status == 0 && *vd == nullptr) return kFailed;
    return status;
}

// Suspends or resumes the check or background initialization of one drive.
uint32_t pause(VirtualDisk* vd, uint8_t number, bool resume) {
    uint32_t allowed = kEverythingAllowed;
    if (const uint32_t status = vd->getAllowedOperations(&allowed); status != 0) {
        printMessage(msg::kLiteral, "Fail to Get VD Allowed operation. VD = ");
        printMessage(msg::kNumber, static_cast<int>(number));
        printMessage(msg::kNewLine);
        return status;
    }
    const char* what = resume ? "Resume" : "Suspend";
    // Both requests share this test: a word of 0x20000 has bit 17 set and allows suspending, but
    // masked with bit 18 for resuming it gives 0. A request that is not allowed is reported and
    // returns 0.
    if ((allowed & (resume ? kMayResume : kMaySuspend)) == 0) {
        printMessage(msg::kLiteral,
                     (std::string("CC/BGI ") + what + " not allowed operation on this VD = ").c_str());
        printMessage(msg::kNumber, static_cast<int>(number));
        printMessage(msg::kNewLine);
        return 0;
    }
    const uint32_t status = resume ? vd->resumeLdOperation() : vd->suspendLdOperation();
    const std::string head =
        std::string("CC/BGI ") + what + " operation " + (status == 0 ? "successful" : "failed") + " on VD";
    char line[kSuspendLineSize];
    if (status == 0)
        std::snprintf(line, sizeof line, "%s - %u ", head.c_str(), static_cast<unsigned>(number));
    else
        std::snprintf(line, sizeof line, "%s - %u retCode = 0x%X", head.c_str(),
                      static_cast<unsigned>(number), static_cast<unsigned>(status));
    printMessage(msg::kLiteral, line);
    printMessage(msg::kNewLine);
    return status;
}

uint32_t startCheck(const CpContext& cp, LdOperationParsedObject& record, VirtualDisk* vd, uint8_t number) {
    // An unanswered query counts as "not allowed".
    uint8_t allowed = 0;
    vd->getLdAllowedOpBit2(&allowed);
    // A check that is not possible returns 0 and so does not count as a failure.
    if (allowed == 0) {
        printMessage(msg::kCcNotPossible, cp.adapterNumber, static_cast<int>(number));
        return 0;
    }
    // A drive whose state cannot be read is not taken for consistent.
    uint8_t consistent = 0;
    if (vd->getConsistent(&consistent) != 0) consistent = 0;
    // Force lets the check start on a drive that is inconsistent or whose state could not be read.
    if (consistent == 0 && record.getForce() == 0) {
        printMessage(msg::kCcOnUninitialized);
        return kFailed;
    }
    // Started before its line is printed; the status is kept for resultLine(), which completes
    // that line.
    const uint32_t status = vd->startConsistencyCheck();
    printMessage(msg::kCcStart, static_cast<int>(number), static_cast<int>(targetOf(vd, number)));
    return resultLine(status);
}

uint32_t startInit(VirtualDisk* vd, uint8_t number, bool full) {
    const uint32_t status = full ? vd->startFullInit() : vd->startInit();
    printMessage(msg::kInitStart, static_cast<int>(number), static_cast<int>(targetOf(vd, number)));
    return resultLine(status);
}

// The setting is changed between beginUpdate() and endUpdate(). The setter must succeed before
// endUpdate() is called, and one message covers a failure of either.
uint32_t setBgi(const CpContext& cp, VirtualDisk* vd, uint8_t number, bool disable) {
    uint32_t status = vd->beginUpdate();
    if (status != 0) {
        printMessage(msg::kVdDataFailed, cp.adapterNumber, static_cast<int>(number));
        return status;
    }
    status = vd->setBgiDisabled(disable ? 1 : 0);
    if (status == 0) status = vd->endUpdate();
    if (status != 0) {
        printMessage(msg::kBgiSetFailed, disable ? "Disable" : "Enable", static_cast<int>(number),
                     cp.adapterNumber);
        return status;
    }
    printMessage(msg::kBgiSet, disable ? "Disabled" : "Enabled", static_cast<int>(number),
                 static_cast<int>(targetOf(vd, number)), cp.adapterNumber);
    return 0;
}

uint32_t showBgiSetting(const CpContext& cp, VirtualDisk* vd, uint8_t number) {
    uint8_t disabled = 0;
    if (const uint32_t status = vd->getBgiDisabled(&disabled); status != 0) {
        printMessage(msg::kVdDataFailed, cp.adapterNumber, static_cast<int>(number));
        return status;
    }
    printMessage(msg::kBgiSetting, disabled != 0 ? "Disabled" : "Enabled", static_cast<int>(number),
                 static_cast<int>(targetOf(vd, number)), cp.adapterNumber);
    return 0;
}

// The row prefix of a virtual drive: its number in two columns between blanks.
std::string rowPrefix(uint8_t number) {
    // A single digit is padded, so 7 becomes " 7"; a three-digit number makes the row one column
    // wider and still fits the buffer.
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "         %2d         ", static_cast<int>(number));
    return prefix;
}

}  // namespace

uint32_t LdOperationCp::run(const CpContext& cp, LdOperationParsedObject& record) {
    const uint16_t operation = record.getOperation();
    // Branches off before the count is read, because displayProgress() reads the count and
    // selection itself.
    if (operation == TOKEN_PROGDSPLY) return displayProgress(cp, record);
    RaidManager* manager = cp.manager;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kOperationFailed, cp.adapterNumber, "LD");
        return kFailed;
    }
    // The controller's general permission is asked once, before the drives; pause() then tests the
    // bits of the single drive.
    if (operation == TOKEN_SUSPEND || operation == TOKEN_RESUME) {
        Adapter* adapter = nullptr;
        if (const uint32_t status = manager->getAdapter(&adapter); status != 0 || adapter == nullptr) {
            printMessage(msg::kLiteral, "Failed To Get Adapter.\n");
            return status != 0 ? status : kFailed;
        }
        uint8_t allowed = 0;
        if (const uint32_t status = adapter->getBgOpSuspendResumeAllowed(&allowed); status != 0)
            return status;
        if (allowed == 0) {
            printMessage(msg::kLiteral, "FW Not Allowed Suspend-Resume on BG Operations.\n");
            return kFailed;
        }
    }
    Selection selection;
    if (select(manager, record, vdCount, &selection) != 0) return kFailed;
    if (vdCount == 0 || selection.numbers.empty()) {
        printMessage(msg::kLdInfoNoVd, cp.adapterNumber);
        return kFailed;
    }
    uint32_t result = 0;
    for (uint8_t number : selection.numbers) {
        if (!selection.all && !manager->isVdInConfig(number, 0)) {
            printMessage(msg::kNoSuchVd, cp.adapterNumber, static_cast<int>(number));
            result = kFailed;
            continue;
        }
        VirtualDisk* vd = nullptr;
        if (const uint32_t status = findVd(manager, number, &vd); status != 0) {
            printMessage(msg::kFailedToGet, "VD object");
            result = status;
            continue;
        }
        // Each drive overwrites the result, so the last one decides: a failure on drive 1 followed
        // by success on drive 2 gives 0.
        result = operate(cp, record, vd, number);
    }
    return result;
}

// The operation picks the action, and for start, stop and show progress the command picks what it
// acts on. The setting and suspend operations do not look at the command. run() handles
// TOKEN_PROGDSPLY before calling this.
uint32_t LdOperationCp::operate(const CpContext& cp, LdOperationParsedObject& record, VirtualDisk* vd,
                                uint8_t number) {
    const uint16_t command = record.getCommandId();
    switch (record.getOperation()) {
        case TOKEN_START:
            return command == TOKEN_LDCC ? startCheck(cp, record, vd, number)
                                         : startInit(vd, number, record.getFull() != 0);
        case TOKEN_STOP: return abort(command, vd, number);
        case TOKEN_SHOWPROG: return showProgress(command, vd, number);
        case TOKEN_ENABLE: return setBgi(cp, vd, number, false);
        case TOKEN_DISABLE: return setBgi(cp, vd, number, true);
        case TOKEN_GETSETTING: return showBgiSetting(cp, vd, number);
        case TOKEN_SUSPEND: return pause(vd, number, false);
        case TOKEN_RESUME: return pause(vd, number, true);
        default: return kFailed;
    }
}

// The progress is read first, so that an operation that is not running gets no stop request and
// returns 0.
uint32_t LdOperationCp::abort(uint16_t command, VirtualDisk* vd, uint8_t number) {
    if (const uint32_t status = vd->getProgress(progress_); status != 0) {
        printMessage(msg::kNoProgressData, static_cast<int>(number));
        return resultLine(status);
    }
    const CommandOp op = commandOp(command);
    if (!vdprogress::running(progress_, op.op)) {
        printMessage(op.notRunning, static_cast<int>(number));
        return 0;
    }
    const int target = static_cast<int>(targetOf(vd, number));
    // The firmware stops a background initialization with the check's stop.
    const uint32_t status = command == TOKEN_LDINIT ? vd->stopInit() : vd->stopConsistencyCheck();
    const uint32_t line = command == TOKEN_LDCC   ? msg::kCcAbort
                          : command == TOKEN_LDBI ? msg::kBgiAbort
                                                  : msg::kInitAbort;
    printMessage(line, static_cast<int>(number), target);
    return resultLine(status);
}

uint32_t LdOperationCp::showProgress(uint16_t command, VirtualDisk* vd, uint8_t number) {
    if (const uint32_t status = vd->getProgress(progress_); status != 0) {
        printMessage(msg::kNoProgressData, static_cast<int>(number));
        return status;
    }
    const CommandOp op = commandOp(command);
    if (!vdprogress::running(progress_, op.op)) {
        printMessage(op.notRunning, static_cast<int>(number));
        return 0;
    }
    // Tested after running, so the suspend text appears for an operation that the data still
    // reports as running.
    if (op.suspendable && vdprogress::suspended(progress_, op.op)) {
        printMessage(msg::kLiteral, suspendedText(command));
        return 0;
    }
    // The elapsed time is divided by 60 with the remainder dropped, so 150 is shown as 2.
    printMessage(op.progressLine, static_cast<int>(number), static_cast<int>(targetOf(vd, number)),
                 static_cast<int>(percent(vdprogress::progress(progress_, op.op))),
                 static_cast<int>(vdprogress::elapsed(progress_, op.op) / 60u));
    return 0;
}

// Works in two steps. The first reads the selected drives once, reports those with nothing to
// follow and marks them skipped. The second redraws the remaining rows pass by pass; the
// callback's return value tells progressview::run() whether the rows are finished.
uint32_t LdOperationCp::displayProgress(const CpContext& cp, LdOperationParsedObject& record) {
    RaidManager* manager = cp.manager;
    const uint16_t command = record.getCommandId();
    const CommandOp op = commandOp(command);
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) return kFailed;
    Selection selection;
    if (select(manager, record, vdCount, &selection) != 0) return kFailed;
    if (vdCount == 0 || selection.numbers.empty()) {
        printMessage(msg::kLdInfoNoVd, cp.adapterNumber);
        return kFailed;
    }

    // One entry per selected drive, however many the list holds; a skipped
    // entry gets no row.
    struct Entry {
        uint8_t number = 0;
        bool skip = false;
        // Raw value as the drive reports it; percent() converts it when the row is printed.
        uint16_t progress = 0;
        // Stays 0 until a read fills it, and the count between reads starts only from a non-zero
        // value.
        uint16_t elapsed = 0;
    };
    std::vector<Entry> entries(selection.numbers.size());
    bool keyWanted = false;
    size_t running = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        e.number = selection.numbers[i];
        if (!manager->isVdInConfig(e.number, 0)) {
            printMessage(msg::kNoSuchVd, cp.adapterNumber, static_cast<int>(e.number));
            e.skip = true;
            continue;
        }
        VirtualDisk* vd = nullptr;
        // A drive that cannot be read now is tried again on the refresh passes.
        if (findVd(manager, e.number, &vd) != 0 || vd->getProgress(progress_) != 0) continue;
        const bool suspended = op.suspendable && vdprogress::suspended(progress_, op.op);
        // A suspended operation is not followed: its drive is skipped like one that is idle.
        if (vdprogress::running(progress_, op.op) && !suspended) {
            ++running;
            continue;
        }
        if (suspended) printMessage(msg::kLiteral, suspendedText(command));
        printMessage(op.notRunning, static_cast<int>(e.number));
        e.skip = true;
        keyWanted = true;
    }
    // Gives the user time to read the messages above before clearScreen() removes them.
    if (keyWanted) progressview::awaitKey();
    // Drives that could not be read are not counted, so without one seen running the display does
    // not start.
    if (running == 0) return 0;

    uint32_t last = 0;
    progressview::run([&](int32_t pass) {
        // Turned false by a drive read as running and by a row drawn between reads, so the display
        // ends after a refresh pass or when no rows are left.
        bool done = true;
        printMessage(msg::kNewLine);
        progressview::clearScreen();
        printMessage(msg::kProgressHeading);
        printMessage(msg::kProgressColumns);
        for (Entry& e : entries) {
            if (e.skip || !manager->isVdInConfig(e.number, 1)) continue;
            if (!progressview::isRefreshPass(pass)) {
                // Between reads the display counts the time itself.
                if (e.progress < progressview::kDone && e.elapsed != 0) ++e.elapsed;
                done = false;
            } else {
                VirtualDisk* vd = nullptr;
                last = findVd(manager, e.number, &vd);
                // A drive that is not found gets no row in this pass and does not keep the display
                // going.
                if (last != 0) continue;
                // A failed read tells nothing (the block may hold another
                // drive's progress): the row stays as it was.
                last = vd->getProgress(progress_);
                if (last == 0 && vdprogress::running(progress_, op.op)) {
                    // Copied into the entry, since the next drive's read overwrites progress_ and
                    // later passes draw from the entry.
                    e.progress = vdprogress::progress(progress_, op.op);
                    e.elapsed = vdprogress::elapsed(progress_, op.op);
                    done = false;
                } else if (last == 0) {
                    // No longer running is taken as finished, which also stops the count of
                    // elapsed time, since that needs progress below kDone.
                    e.progress = progressview::kDone;
                }
            }
            progressview::printRow(progressview::row(rowPrefix(e.number), percent(e.progress), e.elapsed));
        }
        return done;
    });
    // Status of the most recent lookup or progress read; earlier failures have been overwritten.
    return last;
}
