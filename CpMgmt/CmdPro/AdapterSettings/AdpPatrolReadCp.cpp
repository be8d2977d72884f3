#include "CpMgmt/CmdPro/AdapterSettings/AdpPatrolReadCp.h"

#include <cstdio>

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/AdapterSettings/AdpPrParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgModeSet = 0x31B00;
constexpr uint32_t kMsgModeFailed = 0x31B01;
constexpr uint32_t kMsgStarted = 0x31B02;
constexpr uint32_t kMsgStartFailed = 0x31B03;
constexpr uint32_t kMsgStopped = 0x31B04;
constexpr uint32_t kMsgStopFailed = 0x31B05;
constexpr uint32_t kMsgInfoTitle = 0x31B06;
constexpr uint32_t kMsgInfoMode = 0x31B07;
constexpr uint32_t kMsgInfoDelayText = 0x31B08;
constexpr uint32_t kMsgInfoDelayHours = 0x31B09;
constexpr uint32_t kMsgInfoIterations = 0x31B0A;
constexpr uint32_t kMsgInfoState = 0x31B0B;
constexpr uint32_t kMsgInfoPdsCompleted = 0x31B0C;
constexpr uint32_t kMsgDelaySet = 0x31B0D;
constexpr uint32_t kMsgDelayFailed = 0x31B0F;
constexpr uint32_t kMsgInfoSsd = 0x31B10;
constexpr uint32_t kMsgSsdSet = 0x31B11;
constexpr uint32_t kMsgSsdFailed = 0x31B12;
constexpr uint32_t kMsgNothingToPatrol = 0x31B13;
constexpr uint32_t kMsgStartTimeFailed = 0x31B14;
constexpr uint32_t kMsgStartTimeSet = 0x31B15;
constexpr uint32_t kMsgMaxPdsFailed = 0x31B16;
constexpr uint32_t kMsgMaxPdsSet = 0x31B17;
constexpr uint32_t kMsgInvalidOption = 0x13;
constexpr uint32_t kMsgStatusWord = 0x4;  // "%.4x "

// Firmware statuses the command tells apart.
constexpr uint32_t kStatusPatrolReadDisabled = 39;
constexpr uint32_t kStatusNoDriveToPatrol = 88;

// Patrol-read modes and states as the firmware keeps them.
constexpr uint8_t kModeAuto = 0;
constexpr uint8_t kModeManual = 1;
constexpr uint8_t kModeDisabled = 2;
constexpr uint8_t kStateStopped = 0;
constexpr uint8_t kStateReady = 1;
constexpr uint8_t kStateActive = 2;
constexpr uint8_t kStateAborted = 255;

constexpr uint32_t kContinuous = 0xFFFFFFFF;
constexpr uint32_t kSecondsPerHour = 3600;

// A drive's progress block: words of running and of suspended operations;
// bit 1 is patrol read in both.
constexpr uint32_t kRunningOpsWord = 0;
constexpr uint32_t kSuspendedOpsWord = 4;
constexpr uint32_t kPatrolReadBit = 0x02;
constexpr uint16_t kFwStateOnline = 24;

const char* modeName(uint8_t mode) {
    switch (mode) {
        case kModeAuto: return "Auto";
        case kModeManual: return "Manual";
        case kModeDisabled: return "Disabled";
        default: return nullptr;
    }
}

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

CommandProcessor* AdpPatrolReadCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpPatrolReadCp>() : nullptr;
}

ArrayList<unsigned short>* AdpPatrolReadCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_ADPPR);
    return ids;
}

uint32_t AdpPatrolReadCp::execute(CpController* cpController, ParsedObject* record) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapterNumber = controller->getControllerId()->getAdapterNumber();
    auto* pr = dynamic_cast<AdpPrParsedObject*>(record);
    if (pr == nullptr) {
        printMessage(msg::kCastFailed, adapterNumber, "AdpPrParsedObject *");
        return kFailed;
    }
    const uint16_t option = pr->getOption();
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapterNumber);
        return kFailed;
    }
    manager->refresh();
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapterNumber);
        return kFailed;
    }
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
        case TOKEN_PRSETDELAY: return setDelay(adapter, adapterNumber, pr->getValue());
        case TOKEN_START_TIME: {
            const uint32_t status = adapter->setPatrolReadStartTime(pr->getStartTime());
            printMessage(status == 0 ? kMsgStartTimeSet : kMsgStartTimeFailed, adapterNumber);
            return status;
        }
        case TOKEN_MAXCONCURRENT_PD: {
            // The parser refuses counts above a byte.
            const uint32_t status =
                adapter->setPatrolReadMaxConcurrentPds(static_cast<uint8_t>(pr->getValue()));
            printMessage(status == 0 ? kMsgMaxPdsSet : kMsgMaxPdsFailed, adapterNumber);
            return status;
        }
        case TOKEN_PRINFO: return showInfo(adapter, manager, adapterNumber);
        default: printMessage(kMsgInvalidOption); return kFailed;
    }
}

uint32_t AdpPatrolReadCp::setMode(Adapter* adapter, int adapterNumber, uint16_t option) {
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
    if (status == 0) printMessage(kMsgModeSet, adapterNumber, name);
    else printMessage(kMsgModeFailed, adapterNumber);
    return status;
}

uint32_t AdpPatrolReadCp::setOnSsd(Adapter* adapter, int adapterNumber, uint16_t option) {
    const bool on = option == TOKEN_PR_SSD_ENABLE;
    const uint32_t status = adapter->setPatrolReadOnSsd(on ? 1 : 0);
    if (status == 0) printMessage(kMsgSsdSet, adapterNumber, on ? "ENABLED" : "DISABLED");
    else printMessage(kMsgSsdFailed, adapterNumber);
    return status;
}

uint32_t AdpPatrolReadCp::start(Adapter* adapter, int adapterNumber) {
    const uint32_t status = adapter->startPatrolRead();
    if (status == 0) printMessage(kMsgStarted, adapterNumber);
    else
        printMessage(status == kStatusNoDriveToPatrol ? kMsgNothingToPatrol : kMsgStartFailed, adapterNumber);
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
    printMessage(stopped ? kMsgStopped : kMsgStopFailed, adapterNumber);
    return status;
}

uint32_t AdpPatrolReadCp::suspendOrResume(Adapter* adapter, uint16_t option) {
    const bool suspend = option == TOKEN_SUSPEND;
    const uint32_t status = suspend ? adapter->suspendPatrolRead() : adapter->resumePatrolRead();
    if (status == 0) {
        printMessage(msg::kLiteral,
                     suspend ? "Patrol Read Suspend Successfull." : "Patrol Read Resume Successfull.");
    } else {
        printMessage(msg::kLiteral, suspend ? "Patrol Read Suspend Fail retCode = 0x"
                                            : "Patrol Read Resume Fail retCode = 0x");
        printMessage(kMsgStatusWord, status);
    }
    printMessage(msg::kNewLine);
    return status;
}

// 0 hours runs continuously.
uint32_t AdpPatrolReadCp::setDelay(Adapter* adapter, int adapterNumber, uint16_t hours) {
    const uint32_t seconds = hours == 0 ? kContinuous : uint32_t{hours} * kSecondsPerHour;
    const uint32_t status = adapter->setPatrolReadExecutionDelay(seconds);
    if (status != 0) {
        printMessage(kMsgDelayFailed, adapterNumber);
        return status;
    }
    if (seconds == kContinuous) {
        printMessage(kMsgDelaySet, adapterNumber, "Immediate");
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%d hours", static_cast<int>(seconds / kSecondsPerHour));
        printMessage(kMsgDelaySet, adapterNumber, text);
    }
    return 0;
}

bool AdpPatrolReadCp::suspendedOnADrive(RaidManager* manager) {
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (manager->getPdList(&drives) != 0 || drives == nullptr) return false;
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t state = 0;
        if (pd == nullptr || pd->getFwState(&state) != 0 || state != kFwStateOnline) continue;
        uint32_t progress[PdData::kProgressWords] = {};
        pd->getProgress(progress);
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
    printMessage(kMsgInfoTitle, adapterNumber);

    const char* mode = modeName(adapter->getPatrolReadMode());
    if (mode == nullptr) {
        mode = "Unknown";
        result = kFailed;
    }
    printMessage(kMsgInfoMode, mode);

    const uint32_t delay = adapter->getPatrolReadExecutionDelay();
    if (delay == 0) {
        printMessage(kMsgInfoDelayText, "Unknown");
        result = kFailed;
    } else if (delay == kContinuous) {
        printMessage(kMsgInfoDelayText, "Continuous");
    } else {
        printMessage(kMsgInfoDelayHours, static_cast<int>(delay / kSecondsPerHour));
    }

    printMessage(kMsgInfoIterations, adapter->getPatrolReadIterations());

    // A suspended run reports a state of its own; the drives tell whether
    // it is suspended.
    const uint8_t state = adapter->getPatrolReadState();
    if (stateName(state) == nullptr && suspendedOnADrive(manager)) {
        printMessage(kMsgInfoState, "Suspend");
    } else {
        const char* name = stateName(state);
        printMessage(kMsgInfoState, name != nullptr ? name : "Unknown");
        if (state == kStateActive)
            printMessage(kMsgInfoPdsCompleted, adapterNumber,
                         static_cast<int>(adapter->getPatrolReadPdsCompleted()));
    }

    uint8_t onSsd = 0;
    if (adapter->getPatrolReadOnSsd(&onSsd) == 0)
        printMessage(kMsgInfoSsd, onSsd != 0 ? "Enabled" : "Disabled");
    return result;
}
