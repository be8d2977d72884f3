/*
 * Shows or changes the adapter's scheduled CC: its mode, start time, delay and excluded virtual
 * drives. run uses the frame's adapter only to check for support, then checks the record's type
 * and picks a handler by action. Each handler gets its own adapter pointer through refreshAdapter
 * before it reads or writes. Requests carry delays in hours and excluded drives by number, while
 * the adapter takes seconds and target ids, so the handlers convert between them. Once a setter
 * has reached the adapter, it returns the adapter's status; earlier failures give kFailed.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpCCSchedulingCp.h"

#include <cstdio>
#include <ctime>

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CcScheduleMessages.h"
#include "parsers/AdapterSettings/AdpCCSchedParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint32_t kSecondsPerHour = 3600;
// setScheduleMode rejects anything larger, so a mode numbered above Concurrent needs this limit
// raised as well as a case in modeName.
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

// States 3 and 255 share one text. An unlisted code gives "Unknown", so the rest of the report
// still prints.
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

// Fetches the adapter after a refresh whose status is not looked at: only a missing adapter counts
// as failure. The message is printed here, so callers just return kFailed.
bool AdpCCSchedulingCp::refreshAdapter(const CpContext& cp, Adapter** adapter) {
    cp.manager->refresh();
    *adapter = nullptr;
    if (cp.manager->getAdapter(adapter) != 0 || *adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, cp.adapterNumber);
        return false;
    }
    return true;
}

uint32_t AdpCCSchedulingCp::run(const CpContext& cp, ParsedObject& record) {
    // Support is checked before the record's type, so an adapter without the feature gives that
    // message whatever the record is.
    if (!cp.adapter->getScheduledCcSupported()) {
        printMessage(msg::kCcSchedNotSupported, cp.adapterNumber);
        return kFailed;
    }
    auto* schedule = dynamic_cast<AdpCCSchedParsedObject*>(&record);
    if (schedule == nullptr) {
        printMessage(msg::kCastFailed, cp.adapterNumber, "AdpCcScParsedObject *");
        return kFailed;
    }
    switch (schedule->getAction()) {
        case AdpCCSchedParser::Info: return showScheduleInfo(cp);
        case AdpCCSchedParser::SetMode: return setScheduleMode(cp, *schedule);
        case AdpCCSchedParser::SetStartTime: return setScheduleStartTime(cp, *schedule);
        case AdpCCSchedParser::SetDelay: return setScheduleDelay(cp, *schedule);
        default: return kFailed;
    }
}

uint32_t AdpCCSchedulingCp::showScheduleInfo(const CpContext& cp) {
    const int adapterNumber = cp.adapterNumber;
    Adapter* adapter = nullptr;
    if (!refreshAdapter(cp, &adapter)) return kFailed;
    uint8_t mode = 0;
    uint32_t delay = 0;
    tm start{};
    uint8_t state = 0;
    uint32_t iterations = 0;
    uint8_t vdsCompleted = 0;
    // This method owns the list and must free it on both ways out, after a failed read and at the
    // end.
    ArrayList<unsigned short>* excluded = vxNew<ArrayList<unsigned short>>(4);
    // Everything is read before anything is printed, so one failed read gives a single error and
    // no partial report. The null test stands first because the last call of the chain fills the
    // list.
    const bool read =
        excluded != nullptr && adapter->getScheduledCcMode(&mode) == 0 &&
        adapter->getScheduledCcExecutionDelay(&delay) == 0 && adapter->getScheduledCcStartTime(&start) == 0 &&
        adapter->getScheduledCcState(&state) == 0 && adapter->getScheduledCcIterations(&iterations) == 0 &&
        adapter->getScheduledCcVdsCompleted(&vdsCompleted) == 0 &&
        adapter->getScheduledCcExcludedVds(excluded) == 0;
    if (!read) {
        delete excluded;
        printMessage(msg::kCcSchedInfoFailed, adapterNumber);
        return kFailed;
    }
    printMessage(msg::kAdapterHeader, adapterNumber);
    printMessage(msg::kCcSchedInfoMode, modeName(mode));
    if (delay == 0) {
        printMessage(msg::kCcSchedInfoDelay, "Continuous");
    } else {
        // Whole hours only, the remainder dropped: 604800 seconds print as 168, and 9000 as 2.
        char hours[16];
        std::snprintf(hours, sizeof hours, "%lu", static_cast<unsigned long>(delay / kSecondsPerHour));
        printMessage(msg::kCcSchedInfoDelay, hours);
    }
    // A tm counts months from 0 and years from 1900, so tm_mon 0 with tm_year 125 prints as month
    // 1 of 2025. Minutes are not shown.
    printMessage(msg::kCcSchedInfoStart, start.tm_mon + 1, start.tm_mday, start.tm_year + 1900,
                 start.tm_hour);
    printMessage(msg::kCcSchedInfoState, stateName(state));
    printMessage(msg::kCcSchedInfoIterations, iterations);
    printMessage(msg::kCcSchedInfoVdsCompleted, static_cast<int>(vdsCompleted));
    printMessage(msg::kCcSchedInfoExcluded);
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

uint32_t AdpCCSchedulingCp::setScheduleMode(const CpContext& cp, AdpCCSchedParsedObject& schedule) {
    if (schedule.getMode() > kMaxMode) {
        printMessage(msg::kCcSchedModeInvalid);
        return kFailed;
    }
    const int adapterNumber = cp.adapterNumber;
    Adapter* adapter = nullptr;
    if (!refreshAdapter(cp, &adapter)) return kFailed;
    const uint32_t mode = schedule.getMode();
    ArrayList<unsigned short>* targetIds = nullptr;
    ArrayList<unsigned char>* lds = schedule.getExcludedLds();
    // When the mode is Disabled, or the request has no exclusion list, targetIds stays null and
    // the drives are not looked up at all.
    if (mode != AdpCCSchedParser::Disabled && lds != nullptr) {
        uint8_t count = 0;
        if (cp.manager->getVdCount(&count) != 0) {
            printMessage(msg::kVdCountFailed, adapterNumber);
            return kFailed;
        }
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (count == 0 || cp.manager->getVdList(&vds) != 0 || vds == nullptr) {
            printMessage(msg::kNoVdConfigured, adapterNumber);
            return kFailed;
        }
        // The target id of each virtual-drive number, the first drive with
        // the number winning, looked up once for the whole list.
        int32_t targetOf[kVdNumbers];
        // -1 marks a number that no drive has. The elements are signed and wider than the 16-bit
        // ids sent to the adapter, so the mark cannot be mistaken for one of those.
        for (int32_t& t : targetOf) t = -1;
        for (uint8_t i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            auto* id = vd != nullptr ? dynamic_cast<VdIdCbx*>(vd->getId()) : nullptr;
            if (id != nullptr && targetOf[id->getVdNumber()] < 0)
                targetOf[id->getVdNumber()] = id->getTargetId();
        }
        targetIds = vxNew<ArrayList<unsigned short>>(4);
        if (targetIds == nullptr) return kFailed;
        // Turns drive numbers into target ids in the order of the request: if drives 0 and 1 have
        // targets 3 and 7, the list 1, 0 becomes 7, 3. One unknown number ends the whole command
        // before the adapter is changed, and the partly filled list is freed.
        for (uint8_t i = 0; i < lds->getCount(); ++i) {
            const uint8_t n = lds->get(i);
            if (!cp.manager->isVdInConfig(n, 0) || targetOf[n] < 0) {
                printMessage(msg::kNoSuchVd, adapterNumber, static_cast<int>(n));
                delete targetIds;
                return kFailed;
            }
            targetIds->add(static_cast<unsigned short>(targetOf[n]));
        }
    }
    // kNoDelay is a marker and not a count of hours, so it is tested before the multiplication and
    // becomes -1. A real delay of 24 becomes 86400, and 0 stays 0, which the display shows as
    // "Continuous".
    const auto delaySeconds = schedule.getDelay() == AdpCCSchedParser::kNoDelay
                                  ? int32_t{-1}
                                  : static_cast<int32_t>(schedule.getDelay() * kSecondsPerHour);
    // Mode, exclusions, start time and delay go to the adapter in one call. The id list still
    // belongs to this method, which frees it below whether the call succeeded or not.
    const uint32_t status =
        adapter->setScheduledCc(static_cast<uint8_t>(mode), targetIds, schedule.getStartTime(), delaySeconds);
    if (status == 0) printMessage(msg::kCcSchedModeSet, adapterNumber, modeName(mode));
    else printMessage(msg::kCcSchedModeFailed, adapterNumber);
    delete targetIds;
    return status;
}

uint32_t AdpCCSchedulingCp::setScheduleStartTime(const CpContext& cp, AdpCCSchedParsedObject& schedule) {
    const int adapterNumber = cp.adapterNumber;
    Adapter* adapter = nullptr;
    if (!refreshAdapter(cp, &adapter)) return kFailed;
    // The parsed start time is passed on as it is, and the adapter's status selects the message
    // and is returned.
    const uint32_t status = adapter->setScheduledCcStartTime(schedule.getStartTime());
    printMessage(status == 0 ? msg::kCcSchedStartSet : msg::kCcSchedStartFailed, adapterNumber);
    return status;
}

uint32_t AdpCCSchedulingCp::setScheduleDelay(const CpContext& cp, AdpCCSchedParsedObject& schedule) {
    const int adapterNumber = cp.adapterNumber;
    Adapter* adapter = nullptr;
    if (!refreshAdapter(cp, &adapter)) return kFailed;
    // The parser keeps the hours small enough for their seconds to fit.
    const uint32_t seconds = schedule.getDelay() * kSecondsPerHour;
    const uint32_t status = adapter->setScheduledCcExecutionDelay(static_cast<int32_t>(seconds));
    if (status != 0) {
        printMessage(msg::kCcSchedDelayFailed, adapterNumber);
        return status;
    }
    // seconds is an exact multiple of an hour here, so the division gives back the requested
    // number: 48 became 172800 and prints as "48 hours". Zero gets the same word as in
    // showScheduleInfo.
    if (seconds == 0) {
        printMessage(msg::kCcSchedDelaySet, adapterNumber, "Continuous");
    } else {
        char hours[24];
        std::snprintf(hours, sizeof hours, "%d hours", static_cast<int>(seconds / kSecondsPerHour));
        printMessage(msg::kCcSchedDelaySet, adapterNumber, hours);
    }
    return status;
}
