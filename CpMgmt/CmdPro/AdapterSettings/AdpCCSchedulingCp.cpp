#include "CpMgmt/CmdPro/AdapterSettings/AdpCCSchedulingCp.h"

#include <cstdio>
#include <ctime>

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "parsers/AdapterSettings/AdpCCSchedParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint32_t kMsgNoVd = 0x19;
constexpr uint32_t kMsgInfoFailed = 0x31B20;
constexpr uint32_t kMsgInfoMode = 0x31B21;
constexpr uint32_t kMsgInfoDelay = 0x31B22;
constexpr uint32_t kMsgInfoStart = 0x31B23;
constexpr uint32_t kMsgInfoState = 0x31B24;
constexpr uint32_t kMsgInfoIterations = 0x31B25;
constexpr uint32_t kMsgInfoVdsCompleted = 0x31B26;
constexpr uint32_t kMsgInfoExcluded = 0x31B27;
constexpr uint32_t kMsgModeInvalid = 0x31B28;
constexpr uint32_t kMsgModeFailed = 0x31B29;
constexpr uint32_t kMsgModeSet = 0x31B2A;
constexpr uint32_t kMsgStartFailed = 0x31B2B;
constexpr uint32_t kMsgStartSet = 0x31B2C;
constexpr uint32_t kMsgDelayFailed = 0x31B2D;
constexpr uint32_t kMsgDelaySet = 0x31B2E;
constexpr uint32_t kMsgNotSupported = 0x31B2F;

constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kMaxMode = AdpCCSchedParser::Concurrent;
// The virtual-drive numbers a -L list can hold, 64 (all) included.
constexpr uint32_t kVdNumbers = 256;

const char* modeName(uint32_t mode) {
    switch (mode) {
        case AdpCCSchedParser::Disabled: return "Disabled";
        case AdpCCSchedParser::Sequential: return "Sequential";
        case AdpCCSchedParser::Concurrent: return "Concurrent";
        default: return "Invalid";
    }
}

const char* stateName(uint8_t state) {
    switch (state) {
        case 0: return "Stopped";
        case 1: return "Ready";
        case 2: return "Active";
        case 3:
        case 255: return "Aborted";
        default: return "Unknown";
    }
}

}  // namespace

CommandProcessor* AdpCCSchedulingCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpCCSchedulingCp>() : nullptr;
}

ArrayList<unsigned short>* AdpCCSchedulingCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_CC_SCHEDULING);
    return ids;
}

bool AdpCCSchedulingCp::reachAdapter(CpController* cpController, int* adapterNumber, RaidManager** manager,
                                     Adapter** adapter) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return false;
    *adapterNumber = controller->getControllerId()->getAdapterNumber();
    *manager = RaidManager::getInstance(controller);
    if (*manager == nullptr) {
        printMessage(msg::kNoRaidManager, *adapterNumber);
        return false;
    }
    (*manager)->refresh();
    *adapter = nullptr;
    if ((*manager)->getAdapter(adapter) != 0 || *adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, *adapterNumber);
        return false;
    }
    return true;
}

uint32_t AdpCCSchedulingCp::execute(CpController* cpController, ParsedObject* record) {
    int adapterNumber = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!reachAdapter(cpController, &adapterNumber, &manager, &adapter)) return kFailed;
    if (!adapter->getScheduledCcSupported()) {
        printMessage(kMsgNotSupported, adapterNumber);
        return kFailed;
    }
    auto* schedule = dynamic_cast<AdpCCSchedParsedObject*>(record);
    if (schedule == nullptr) {
        printMessage(msg::kCastFailed, adapterNumber, "AdpCcScParsedObject *");
        return kFailed;
    }
    switch (schedule->getAction()) {
        case AdpCCSchedParser::Info: return showScheduleInfo(cpController, record);
        case AdpCCSchedParser::SetMode: return setScheduleMode(cpController, record);
        case AdpCCSchedParser::SetStartTime: return setScheduleStartTime(cpController, record);
        case AdpCCSchedParser::SetDelay: return setScheduleDelay(cpController, record);
        default: return kFailed;
    }
}

uint32_t AdpCCSchedulingCp::showScheduleInfo(CpController* cpController, ParsedObject* /*record*/) {
    int adapterNumber = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!reachAdapter(cpController, &adapterNumber, &manager, &adapter)) return kFailed;
    uint8_t mode = 0;
    uint32_t delay = 0;
    tm start{};
    uint8_t state = 0;
    uint32_t iterations = 0;
    uint8_t vdsCompleted = 0;
    ArrayList<unsigned short>* excluded = vxNew<ArrayList<unsigned short>>(4);
    const bool read =
        excluded != nullptr && adapter->getScheduledCcMode(&mode) == 0 &&
        adapter->getScheduledCcExecutionDelay(&delay) == 0 && adapter->getScheduledCcStartTime(&start) == 0 &&
        adapter->getScheduledCcState(&state) == 0 && adapter->getScheduledCcIterations(&iterations) == 0 &&
        adapter->getScheduledCcVdsCompleted(&vdsCompleted) == 0 &&
        adapter->getScheduledCcExcludedVds(excluded) == 0;
    if (!read) {
        delete excluded;
        printMessage(kMsgInfoFailed, adapterNumber);
        return kFailed;
    }
    printMessage(msg::kAdapterHeader, adapterNumber);
    printMessage(kMsgInfoMode, modeName(mode));
    if (delay == 0) {
        printMessage(kMsgInfoDelay, "Continuous");
    } else {
        char hours[16];
        std::snprintf(hours, sizeof hours, "%lu", static_cast<unsigned long>(delay / kSecondsPerHour));
        printMessage(kMsgInfoDelay, hours);
    }
    printMessage(kMsgInfoStart, start.tm_mon + 1, start.tm_mday, start.tm_year + 1900, start.tm_hour);
    printMessage(kMsgInfoState, stateName(state));
    printMessage(kMsgInfoIterations, iterations);
    printMessage(kMsgInfoVdsCompleted, static_cast<int>(vdsCompleted));
    printMessage(kMsgInfoExcluded);
    if (excluded->getCount() == 0) {
        printMessage(msg::kLiteral, "None");
    } else {
        for (uint8_t i = 0; i < excluded->getCount(); ++i) {
            if (i > 0) printMessage(msg::kLiteral, ", ");
            printMessage(msg::kNumber, static_cast<int>(excluded->get(i)));
        }
        printMessage(msg::kNewLine);
    }
    delete excluded;
    return 0;
}

uint32_t AdpCCSchedulingCp::setScheduleMode(CpController* cpController, ParsedObject* record) {
    auto* schedule = dynamic_cast<AdpCCSchedParsedObject*>(record);
    if (schedule != nullptr && schedule->getMode() > kMaxMode) {
        printMessage(kMsgModeInvalid);
        return kFailed;
    }
    int adapterNumber = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!reachAdapter(cpController, &adapterNumber, &manager, &adapter)) return kFailed;
    if (schedule == nullptr) {
        printMessage(msg::kCastFailed, adapterNumber, "AdpCcScParsedObject *");
        return kFailed;
    }
    const uint32_t mode = schedule->getMode();
    ArrayList<unsigned short>* targetIds = nullptr;
    ArrayList<unsigned char>* lds = schedule->getExcludedLds();
    if (mode != AdpCCSchedParser::Disabled && lds != nullptr) {
        uint8_t count = 0;
        if (manager->getVdCount(&count) != 0) {
            printMessage(msg::kVdCountFailed, adapterNumber);
            return kFailed;
        }
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (count == 0 || manager->getVdList(&vds) != 0 || vds == nullptr) {
            printMessage(kMsgNoVd, adapterNumber);
            return kFailed;
        }
        // The target id of each virtual-drive number, the first drive with
        // the number winning, looked up once for the whole list.
        int32_t targetOf[kVdNumbers];
        for (int32_t& t : targetOf) t = -1;
        for (uint8_t i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            auto* id = vd != nullptr ? dynamic_cast<VdIdCbx*>(vd->getId()) : nullptr;
            if (id != nullptr && targetOf[id->getVdNumber()] < 0)
                targetOf[id->getVdNumber()] = id->getTargetId();
        }
        targetIds = vxNew<ArrayList<unsigned short>>(4);
        if (targetIds == nullptr) return kFailed;
        for (uint8_t i = 0; i < lds->getCount(); ++i) {
            const uint8_t n = lds->get(i);
            if (!manager->isVdInConfig(n, 0) || targetOf[n] < 0) {
                printMessage(msg::kNoSuchVd, adapterNumber, static_cast<int>(n));
                delete targetIds;
                return kFailed;
            }
            targetIds->add(static_cast<unsigned short>(targetOf[n]));
        }
    }
    const auto delaySeconds = schedule->getDelay() == AdpCCSchedParser::kNoDelay
                                  ? int32_t{-1}
                                  : static_cast<int32_t>(schedule->getDelay() * kSecondsPerHour);
    const uint32_t status = adapter->setScheduledCc(static_cast<uint8_t>(mode), targetIds,
                                                    schedule->getStartTime(), delaySeconds);
    if (status == 0) printMessage(kMsgModeSet, adapterNumber, modeName(mode));
    else printMessage(kMsgModeFailed, adapterNumber);
    delete targetIds;
    return status;
}

uint32_t AdpCCSchedulingCp::setScheduleStartTime(CpController* cpController, ParsedObject* record) {
    int adapterNumber = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!reachAdapter(cpController, &adapterNumber, &manager, &adapter)) return kFailed;
    auto* schedule = dynamic_cast<AdpCCSchedParsedObject*>(record);
    if (schedule == nullptr) {
        printMessage(msg::kCastFailed, adapterNumber, "AdpCcScParsedObject *");
        return kFailed;
    }
    const uint32_t status = adapter->setScheduledCcStartTime(schedule->getStartTime());
    printMessage(status == 0 ? kMsgStartSet : kMsgStartFailed, adapterNumber);
    return status;
}

uint32_t AdpCCSchedulingCp::setScheduleDelay(CpController* cpController, ParsedObject* record) {
    int adapterNumber = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!reachAdapter(cpController, &adapterNumber, &manager, &adapter)) return kFailed;
    auto* schedule = dynamic_cast<AdpCCSchedParsedObject*>(record);
    if (schedule == nullptr) {
        printMessage(msg::kCastFailed, adapterNumber, "AdpCcScParsedObject *");
        return kFailed;
    }
    // The parser keeps the hours small enough for their seconds to fit.
    const uint32_t seconds = schedule->getDelay() * kSecondsPerHour;
    const uint32_t status = adapter->setScheduledCcExecutionDelay(static_cast<int32_t>(seconds));
    if (status != 0) {
        printMessage(kMsgDelayFailed, adapterNumber);
        return status;
    }
    if (seconds == 0) {
        printMessage(kMsgDelaySet, adapterNumber, "Continuous");
    } else {
        char hours[24];
        std::snprintf(hours, sizeof hours, "%d hours", static_cast<int>(seconds / kSecondsPerHour));
        printMessage(kMsgDelaySet, adapterNumber, hours);
    }
    return status;
}
