/*
 * Carries out one patrol-read option on an adapter and prints the outcome. Control enters at run,
 * which first asks the firmware's permission for suspend and resume, then hands the option to a
 * helper or, for the start time and the drive count, calls the adapter itself. The changing
 * helpers put the adapter's status into words for the user and return that status unchanged, so a
 * failure reaches the caller as well as the screen. The information option reads one value after
 * another and turns to the drive list when the adapter's state code has no name here.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpPatrolReadCp.h"

#include <cstdio>

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/PatrolReadMessages.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Firmware statuses the command tells apart.
constexpr uint32_t kStatusPatrolReadDisabled = 39;
// A start that ends with this status gets a message of its own, but the status is still returned
// as the result.
constexpr uint32_t kStatusNoDriveToPatrol = 88;

// Patrol-read modes and states as the firmware keeps them.
constexpr uint8_t kModeAuto = 0;
constexpr uint8_t kModeManual = 1;
constexpr uint8_t kModeDisabled = 2;
constexpr uint8_t kStateStopped = 0;
constexpr uint8_t kStateReady = 1;
constexpr uint8_t kStateActive = 2;
constexpr uint8_t kStateAborted = 255;

// As a delay in seconds this stands for running continuously. It can't clash with a delay given in
// hours, since the largest, 65535 hours, is 235926000 seconds.
constexpr uint32_t kContinuous = 0xFFFFFFFF;
constexpr uint32_t kSecondsPerHour = 3600;

// A drive's progress block: words of running and of suspended operations;
// bit 1 is patrol read in both.
constexpr uint32_t kRunningOpsWord = 0;
// Both word constants index the array that getProgress fills, so PdData::kProgressWords has to be
// greater than 4 for this one to stay in range.
constexpr uint32_t kSuspendedOpsWord = 4;
constexpr uint32_t kPatrolReadBit = 0x02;
constexpr uint16_t kFwStateOnline = 24;

// Gives nullptr for a mode outside the three, which leaves showInfo to print a substitute and to
// turn the result into a failure.
const char* modeName(uint8_t mode) {
    switch (mode) {
        case kModeAuto: return "Auto";
        case kModeManual: return "Manual";
        case kModeDisabled: return "Disabled";
        default: return nullptr;
    }
}

// A nullptr from here isn't yet an error: showInfo takes it as the cue to ask the drives whether
// the run is suspended.
const char* stateName(uint8_t state) {
    switch (state) {
        case kStateStopped: return "Stopped";
        case kStateReady: return "Ready";
        case kStateActive: return "Active";
        case kStateAborted: return "Aborted";
        default: return nullptr;
    }
}

}  // namespace

uint32_t AdpPatrolReadCp::run(const CpContext& cp, AdpPrParsedObject& pr) {
    const int adapterNumber = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    Adapter* adapter = cp.adapter;
    const uint16_t option = pr.getOption();
    // Permission is asked ahead of the switch so that neither command is sent while the firmware
    // forbids it. A query that fails returns its status without a message; a plain refusal prints
    // one and gives kFailed.
    if (option == TOKEN_SUSPEND || option == TOKEN_RESUME) {
        uint8_t allowed = 0;
        if (const uint32_t status = adapter->getBgOpSuspendResumeAllowed(&allowed); status != 0)
            return status;
        if (allowed == 0) {
            printMessage(msg::kLiteral, "FW Not Allowed Suspend-Resume on BG Operations.\n");
            return kFailed;
        }
    }
    switch (option) {
        case TOKEN_PRENABLEAUTO:
        case TOKEN_PRENABLEMANUAL:
        case TOKEN_DISABLE: return setMode(adapter, adapterNumber, option);
        case TOKEN_PR_SSD_ENABLE:
        case TOKEN_PR_SSD_DISABLE: return setOnSsd(adapter, adapterNumber, option);
        case TOKEN_START: return start(adapter, adapterNumber);
        case TOKEN_STOP: return stop(adapter, adapterNumber);
        case TOKEN_SUSPEND:
        case TOKEN_RESUME: return suspendOrResume(adapter, option);
        case TOKEN_PRSETDELAY: return setDelay(adapter, adapterNumber, pr.getValue());
        case TOKEN_START_TIME: {
            const uint32_t status = adapter->setPatrolReadStartTime(pr.getStartTime());
            printMessage(status == 0 ? msg::kPrStartTimeSet : msg::kPrStartTimeFailed, adapterNumber);
            return status;
        }
        case TOKEN_MAXCONCURRENT_PD: {
            // The parser refuses counts above a byte.
            const uint32_t status =
                adapter->setPatrolReadMaxConcurrentPds(static_cast<uint8_t>(pr.getValue()));
            printMessage(status == 0 ? msg::kPrMaxPdsSet : msg::kPrMaxPdsFailed, adapterNumber);
            return status;
        }
        case TOKEN_PRINFO: return showInfo(adapter, manager, adapterNumber);
        default: printMessage(msg::kInvalidOption); return kFailed;
    }
}

uint32_t AdpPatrolReadCp::setMode(Adapter* adapter, int adapterNumber, uint16_t option) {
    // Disabled is the fallback: of the three tokens run sends here, the one that is neither auto
    // nor manual is TOKEN_DISABLE. A further token routed here without its own branch would switch
    // patrol read off.
    uint8_t mode = kModeDisabled;
    const char* name = "DISABLED";
    if (option == TOKEN_PRENABLEAUTO) {
        mode = kModeAuto;
        name = "AUTO";
    } else if (option == TOKEN_PRENABLEMANUAL) {
        mode = kModeManual;
        name = "MANUAL";
    }
    const uint32_t status = adapter->setPatrolReadMode(mode);
    if (status == 0) printMessage(msg::kPrModeSet, adapterNumber, name);
    else printMessage(msg::kPrModeFailed, adapterNumber);
    return status;
}

uint32_t AdpPatrolReadCp::setOnSsd(Adapter* adapter, int adapterNumber, uint16_t option) {
    // Two tokens arrive here, so whatever isn't the enable token counts as disable.
    const bool on = option == TOKEN_PR_SSD_ENABLE;
    const uint32_t status = adapter->setPatrolReadOnSsd(on ? 1 : 0);
    if (status == 0) printMessage(msg::kPrSsdSet, adapterNumber, on ? "ENABLED" : "DISABLED");
    else printMessage(msg::kPrSsdFailed, adapterNumber);
    return status;
}

uint32_t AdpPatrolReadCp::start(Adapter* adapter, int adapterNumber) {
    const uint32_t status = adapter->startPatrolRead();
    if (status == 0) printMessage(msg::kPrStarted, adapterNumber);
    else
        printMessage(status == kStatusNoDriveToPatrol ? msg::kPrNothingToPatrol : msg::kPrStartFailed,
                     adapterNumber);
    return status;
}

// Nothing is sent while no run goes on. A controller with patrol read
// disabled has none to stop: that counts as stopped, its status still the
// result.
uint32_t AdpPatrolReadCp::stop(Adapter* adapter, int adapterNumber) {
    if (adapter->getPatrolReadState() == kStateStopped) {
        printMessage(msg::kLiteral, "No Patrol Read is in progress\n");
        return 0;
    }
    const uint32_t status = adapter->stopPatrolRead();
    const bool stopped = status == 0 || status == kStatusPatrolReadDisabled;
    printMessage(stopped ? msg::kPrStopped : msg::kPrStopFailed, adapterNumber);
    return status;
}

uint32_t AdpPatrolReadCp::suspendOrResume(Adapter* adapter, uint16_t option) {
    const bool suspend = option == TOKEN_SUSPEND;
    const uint32_t status = suspend ? adapter->suspendPatrolRead() : adapter->resumePatrolRead();
    if (status == 0) {
        // These texts carry no line end; the newline after the branches closes either form. A
        // failure line is put together from two messages, the text that ends in 0x and then the
        // status.
        printMessage(msg::kLiteral,
                     suspend ? "Patrol Read Suspend Successfull." : "Patrol Read Resume Successfull.");
    } else {
        printMessage(msg::kLiteral, suspend ? "Patrol Read Suspend Fail retCode = 0x"
                                            : "Patrol Read Resume Fail retCode = 0x");
        printMessage(msg::kStatusWord, status);
    }
    printMessage(msg::kNewLine);
    return status;
}

// 0 hours runs continuously.
uint32_t AdpPatrolReadCp::setDelay(Adapter* adapter, int adapterNumber, uint16_t hours) {
    // For example, 168 hours become 604800 seconds. The product is formed in 32 unsigned bits,
    // which hold even the largest 16-bit hour count.
    const uint32_t seconds = hours == 0 ? kContinuous : uint32_t{hours} * kSecondsPerHour;
    const uint32_t status = adapter->setPatrolReadExecutionDelay(seconds);
    if (status != 0) {
        printMessage(msg::kPrDelayFailed, adapterNumber);
        return status;
    }
    if (seconds == kContinuous) {
        printMessage(msg::kPrDelaySet, adapterNumber, "Immediate");
    } else {
        char text[32];
        // The division gives back the exact hours, because seconds was made by multiplying them.
        // The longest text, "65535 hours", needs 12 bytes with its terminator.
        std::snprintf(text, sizeof text, "%d hours", static_cast<int>(seconds / kSecondsPerHour));
        printMessage(msg::kPrDelaySet, adapterNumber, text);
    }
    return 0;
}

// Walks the drive list and stops at the first online drive that has the patrol-read bit in both
// words. A list that can't be read counts as no suspended drive, and showInfo then prints the
// state as Unknown.
bool AdpPatrolReadCp::suspendedOnADrive(RaidManager* manager) {
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (manager->getPdList(&drives) != 0 || drives == nullptr) return false;
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t state = 0;
        // An empty slot, a drive whose state can't be read and a drive that isn't online are
        // passed over without ending the search.
        if (pd == nullptr || pd->getFwState(&state) != 0 || state != kFwStateOnline) continue;
        // Cleared anew for each drive, so bits of the one before can't carry over.
        uint32_t progress[PdData::kProgressWords] = {};
        pd->getProgress(progress);
        // Word 0 and word 4 both 0x02 mean a suspended patrol read. Word 0 at 0x02 with word 4 at
        // 0 is a run still going on, and the search continues.
        if ((progress[kRunningOpsWord] & kPatrolReadBit) != 0 &&
            (progress[kSuspendedOpsWord] & kPatrolReadBit) != 0)
            return true;
    }
    return false;
}

// A mode outside the three, or a delay that reads as 0, makes the result
// kFailed; every line is printed all the same.
uint32_t AdpPatrolReadCp::showInfo(Adapter* adapter, RaidManager* manager, int adapterNumber) {
    uint32_t result = 0;
    printMessage(msg::kPrInfoTitle, adapterNumber);

    const char* mode = modeName(adapter->getPatrolReadMode());
    if (mode == nullptr) {
        mode = "Unknown";
        result = kFailed;
    }
    printMessage(msg::kPrInfoMode, mode);

    const uint32_t delay = adapter->getPatrolReadExecutionDelay();
    if (delay == 0) {
        printMessage(msg::kPrInfoDelayText, "Unknown");
        result = kFailed;
    } else if (delay == kContinuous) {
        printMessage(msg::kPrInfoDelayText, "Continuous");
    } else {
        // Whole hours, rounded down: 604800 seconds print as 168.
        printMessage(msg::kPrInfoDelayHours, static_cast<int>(delay / kSecondsPerHour));
    }

    printMessage(msg::kPrInfoIterations, adapter->getPatrolReadIterations());

    // A suspended run reports a state of its own; the drives tell whether
    // it is suspended.
    const uint8_t state = adapter->getPatrolReadState();
    // The name is tried first, so the drives are asked just for a state that has none. A state
    // with a name is shown as it is, whatever the drives report.
    if (stateName(state) == nullptr && suspendedOnADrive(manager)) {
        printMessage(msg::kPrInfoState, "Suspend");
    } else {
        const char* name = stateName(state);
        printMessage(msg::kPrInfoState, name != nullptr ? name : "Unknown");
        if (state == kStateActive)
            printMessage(msg::kPrInfoPdsCompleted, adapterNumber,
                         static_cast<int>(adapter->getPatrolReadPdsCompleted()));
    }

    // When this read fails the SSD line is left out, and the result stays as the mode and the
    // delay have set it.
    uint8_t onSsd = 0;
    if (adapter->getPatrolReadOnSsd(&onSsd) == 0)
        printMessage(msg::kPrInfoSsd, onSsd != 0 ? "Enabled" : "Disabled");
    return result;
}
