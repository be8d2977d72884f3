#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpEventLogCp.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/EventsAndMonitoring/CbxEventRecord.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/EventFile.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/EventRecordText.h"
#include "core/ByteOrder.h"
#include "core/LastStatus.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/EventLogMessages.h"
#include "core/messages/LdInfoMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kLogLevelDebug = 0;
constexpr uint8_t kLogLevelError = 3;
// Debug-log texts: the file that could not be opened, and each list read.
constexpr uint16_t kLogOpenFailed = logid::kOpenFileFailed;
constexpr uint16_t kLogEventRead = 0x302;

// The firmware's answer to a count when no event matches: no events, not a
// failure.
constexpr uint32_t kStatusNoEvents = 35;

// Filter words (mailbox word 1): the locale mask in bytes 0-1, the lowest
// class in byte 3.
constexpr uint32_t kEveryLocaleFromInfo = 0x0000FFFF;
constexpr uint32_t kVdLocaleFromInfo = 0x00000001;

// A consistency check's inconsistency, reported on a strip of a virtual drive.
constexpr uint32_t kCodeCcInconsistency = 0x0000003F;

// The event classes the class words select, lowest first.
constexpr int kInfoClass = 0;
constexpr int kFatalClass = 3;

// Takes a count's "no events" as zero events: the status it left for the
// exit code goes, and any other status stays.
void forgetNoEventsStatus() {
    const uint32_t word = takeLastStatus();
    if (word != (kFirmwareStatusBase | kStatusNoEvents)) setLastStatus(word);
}

// The count of events from `start` that pass `filter`: 0 with the count, or
// a failure status.
uint32_t countEvents(Adapter* adapter, uint32_t start, uint32_t filter, uint32_t* count) {
    uint8_t reply[4] = {};
    *count = 0;
    const uint32_t status = adapter->getEventCount(reply, start, filter);
    if (status == kStatusNoEvents) {
        forgetNoEventsStatus();
        return 0;
    }
    if (status == 0) *count = getLe32(reply);
    return status;
}

// One list read into `list` of `length` bytes: 0 with the records it holds
// in *count, a firmware status, or kFailed for a reply that counts more
// records than it holds.
uint32_t readList(Adapter* adapter, uint32_t start, uint8_t* list, uint32_t length, uint32_t filter,
                  uint32_t* count) {
    std::memset(list, 0, length);
    *count = 0;
    logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelDebug, kLogEventRead,
                    kDcmdCtrlGetEvents, static_cast<int>(start), 0, 0);
    const uint32_t status = adapter->getEventList(start, list, length, filter);
    if (status != 0) return status;
    if (!cbxevent::listFits(list, length)) return kFailed;
    *count = cbxevent::listCount(list, length);
    logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelDebug, kLogEventRead,
                    kDcmdCtrlGetEvents, static_cast<int>(start), 0, static_cast<int>(*count));
    return 0;
}

// Where the walk goes on after a batch whose last record is `last`: 0 with
// *next past it, kEndOfNumbers after the last number there is, or kFailed
// for a reply that went back before the batch's start (the firmware would
// otherwise have the walk read the same records for ever).
constexpr uint32_t kEndOfNumbers = 1;
uint32_t nextStart(uint32_t start, uint32_t last, uint32_t* next) {
    if (last < start) return kFailed;
    if (last == UINT32_MAX) return kEndOfNumbers;
    *next = last + 1;
    return 0;
}

struct FreeArray {
    void operator()(uint8_t* p) const { vxDeleteArray(p); }
};

VdIdCbx* cbxIdOf(VirtualDisk* vd) { return vd != nullptr ? dynamic_cast<VdIdCbx*>(vd->getId()) : nullptr; }

}  // namespace

bool AdpEventLogCp::passesClassFilter(uint8_t flags, int eventClass) {
    if (flags == 0) return true;
    if (eventClass < kInfoClass || eventClass > kFatalClass) return false;
    return (flags & (eventlog::kClassInfo << eventClass)) != 0;
}

uint32_t AdpEventLogCp::run(const CpContext& cp, AdpEventLogPo& record) {
    noMatchingEvent = 1;
    uint32_t result = kFailed;
    switch (record.getOption()) {
        case eventlog::kClear: result = cp.adapter->clearEventLog(); break;
        case eventlog::kSinceReboot:
        case eventlog::kSinceShutdown:
        case eventlog::kSinceClear:
        case eventlog::kIncludeDeleted: result = listEventsFrom(cp, record); break;
        case eventlog::kLogInfo: result = showLogInfo(cp); break;
        case eventlog::kLatest: result = listLatestEvents(cp, record); break;
        case eventlog::kCcInconsistencies: result = listCcInconsistencies(cp, record); break;
        default: break;
    }
    if (result != 0) {
        printMessage(msg::kLiteral, "AdpEventLog failed\n");
        return result;
    }
    printMessage(msg::kLiteral, "Success in AdpEventLog\n");
    return record.getClassFlags() != 0 ? noMatchingEvent : 0;
}

uint32_t AdpEventLogCp::showLogInfo(const CpContext& cp) {
    uint32_t* marks = nullptr;
    const uint32_t status = cp.adapter->getEventLogInfo(&marks);
    if (status != 0 || marks == nullptr) return status != 0 ? status : kFailed;
    printMessage(msg::kAdapterHeader, cp.adapterNumber);
    printMessage(msg::kEventLogInfo, marks[cbxevent::kInfoNewest], marks[cbxevent::kInfoOldest],
                 marks[cbxevent::kInfoClear], marks[cbxevent::kInfoShutdown], marks[cbxevent::kInfoBoot]);
    printMessage(msg::kNewLine);
    return 0;
}

uint32_t AdpEventLogCp::openEventFile(AdpEventLogPo& record, EventFile& file) {
    const string name = record.getFileName();
    if (name.length() == 0) return 0;
    if (file.open(name.c_str(), record.getAppend() != 0)) return 0;
    logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, kLogOpenFailed, name.c_str());
    return kFailed;
}

uint32_t AdpEventLogCp::writeEvent(const CbxEventRecord& event, EventFile& file) {
    if (eventtext::printEvent(event, file.handle()) == 0) return 0;
    printMessage(msg::kFileWriteFailed);
    return kFailed;
}

uint32_t AdpEventLogCp::finishFile(uint32_t result, EventFile& file) {
    if (!file.isOpen()) return result;
    if (result != 0) {
        file.abandon();
        return result;
    }
    if (file.commit()) return 0;
    printMessage(msg::kFileWriteFailed);
    return kFailed;
}

uint32_t AdpEventLogCp::listEventsFrom(const CpContext& cp, AdpEventLogPo& record) {
    uint32_t* marks = nullptr;
    uint32_t status = cp.adapter->getEventLogInfo(&marks);
    if (status != 0 || marks == nullptr) return status != 0 ? status : kFailed;
    const uint32_t newest = marks[cbxevent::kInfoNewest];
    const uint32_t oldest = marks[cbxevent::kInfoOldest];
    uint32_t start = oldest;
    switch (record.getOption()) {
        case eventlog::kSinceReboot: start = marks[cbxevent::kInfoBoot]; break;
        case eventlog::kSinceShutdown: start = marks[cbxevent::kInfoShutdown]; break;
        case eventlog::kSinceClear: start = marks[cbxevent::kInfoClear]; break;
        default: break;
    }
    start = std::max(start, oldest);

    std::vector<uint8_t> batch(cbxevent::listLength(kBatchRecords));
    uint32_t count = 0;
    status = countEvents(cp.adapter, start, kEveryLocaleFromInfo, &count);
    if (status != 0) return kFailed;

    EventFile file;
    status = openEventFile(record, file);
    if (status != 0) return status;
    if (file.isOpen()) {
        if (printMessageToFile(file.handle(), msg::kNewLine) != 0 ||
            printMessageToFile(file.handle(), msg::kEventFileHeader, cp.adapterNumber, count) != 0) {
            printMessage(msg::kFileWriteFailed);
            return finishFile(kFailed, file);
        }
    }
    const uint8_t classFlags = record.getClassFlags();
    uint32_t lastBatch = kBatchRecords;
    // Every batch starts past the one before it, and none starts past the
    // newest event: the walk ends however the firmware answers.
    while (lastBatch == kBatchRecords && start <= newest) {
        uint32_t records = 0;
        status = readList(cp.adapter, start, batch.data(), static_cast<uint32_t>(batch.size()),
                          kEveryLocaleFromInfo, &records);
        if (status != 0) break;
        for (uint32_t i = 0; i < records && status == 0; ++i) {
            const CbxEventRecord event(cbxevent::listRecord(batch.data(), i));
            if (!passesClassFilter(classFlags, event.eventClass())) continue;
            noMatchingEvent = 0;
            if (!file.isOpen()) break;
            status = writeEvent(event, file);
        }
        if (status != 0 || (!file.isOpen() && noMatchingEvent == 0) || records == 0) break;
        lastBatch = records;
        const uint32_t last =
            CbxEventRecord(cbxevent::listRecord(batch.data(), records - 1)).sequenceNumber();
        const uint32_t next = nextStart(start, last, &start);
        if (next == kFailed) status = kFailed;
        if (next != 0) break;
    }
    return finishFile(status, file);
}

uint32_t AdpEventLogCp::listLatestEvents(const CpContext& cp, AdpEventLogPo& record) {
    uint32_t* marks = nullptr;
    uint32_t status = cp.adapter->getEventLogInfo(&marks);
    if (status != 0 || marks == nullptr) return status != 0 ? status : kFailed;
    const uint32_t newest = marks[cbxevent::kInfoNewest];
    const uint32_t oldest = marks[cbxevent::kInfoOldest];

    EventFile file;
    status = openEventFile(record, file);
    if (status != 0) return status;
    std::vector<uint8_t> one(cbxevent::listLength(1));
    const uint8_t classFlags = record.getClassFlags();
    const uint16_t wanted = record.getLatestCount();
    uint16_t written = 0;
    uint32_t lastSeq = UINT32_MAX;
    bool wroteAny = false;
    // Newest first, one event a request, down to the oldest: never more
    // requests than the log holds numbers, whatever the firmware answers.
    const uint64_t span = newest >= oldest ? uint64_t{newest} - oldest + 1 : 0;
    auto eventFrom = [&](uint32_t from, uint32_t* records) {
        return readList(cp.adapter, from, one.data(), static_cast<uint32_t>(one.size()),
                        cbxevent::kAllClassesAllLocales, records);
    };
    uint32_t seq = newest;
    for (uint64_t step = 0; step < span && written < wanted; ++step, --seq) {
        uint32_t records = 0;
        status = eventFrom(seq, &records);
        if (status != 0) break;
        if (records == 0) {
            // Nothing at or after this number: the newest number the log
            // gave lies past its last event (a log cleared meanwhile, or a
            // wrong answer, up to 2^32 numbers away). The last number that
            // still has an event at or after it is found by halving, in at
            // most 33 requests, and the walk goes on from there.
            uint32_t low = oldest, high = seq;
            status = eventFrom(low, &records);
            if (status != 0 || records == 0) break;
            while (status == 0 && high - low > 1) {
                const uint32_t middle = low + (high - low) / 2;
                status = eventFrom(middle, &records);
                (records != 0 ? low : high) = middle;
            }
            if (status != 0) break;
            seq = low + 1;  // the loop's step makes it `low`
            continue;
        }
        // The reply holds the first event at or after the number asked for:
        // where numbers are missing that is one already written.
        const CbxEventRecord event(cbxevent::listRecord(one.data(), 0));
        if (!passesClassFilter(classFlags, event.eventClass())) continue;
        noMatchingEvent = 0;
        if (!file.isOpen()) break;
        if (wroteAny && event.sequenceNumber() == lastSeq) continue;
        status = writeEvent(event, file);
        if (status != 0) break;
        lastSeq = event.sequenceNumber();
        wroteAny = true;
        ++written;
    }
    return finishFile(status, file);
}

uint32_t AdpEventLogCp::listCcInconsistencies(const CpContext& cp, AdpEventLogPo& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kOperationFailed, adapter, "VD count");
        return kFailed;
    }
    const bool all = record.getLdCount() > 0 && record.getLd(0) == LdParsedObject::kAllLds;
    const uint32_t drives = all ? vdCount : record.getLdCount();
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, adapter);
        return kFailed;
    }
    uint32_t* marks = nullptr;
    uint32_t status = cp.adapter->getEventLogInfo(&marks);
    if (status != 0 || marks == nullptr) return status != 0 ? status : kFailed;
    const uint32_t newest = marks[cbxevent::kInfoNewest];
    uint32_t start = marks[cbxevent::kInfoBoot];

    uint32_t count = 0;
    status = countEvents(cp.adapter, start, kVdLocaleFromInfo, &count);
    if (status != 0) return status;
    if (count == 0) {
        printMessage(msg::kNoEventsAbout, adapter, "VD");
        return 0;
    }

    // The events about virtual drives since this boot, as many as the count
    // said and no more, whatever the batches hold.
    // No more records than the log has numbers from the start on, however
    // many the count claims; the buffer for them is asked for, not assumed.
    if (start <= newest)
        count = static_cast<uint32_t>(std::min<uint64_t>(count, uint64_t{newest} - start + 1));
    else count = 0;
    std::unique_ptr<uint8_t[], FreeArray> events(vxNewArray<uint8_t>(size_t{count} * cbxevent::kRecordSize));
    if (count > 0 && !events) {
        printMessage(msg::kNoMemoryFor, "getting events");
        return kFailed;
    }
    std::vector<uint8_t> batch(cbxevent::listLength(kBatchRecords));
    uint32_t kept = 0;
    while (kept < count && start <= newest) {
        const uint32_t wanted = std::min(count - kept, kBatchRecords);
        uint32_t records = 0;
        status = readList(cp.adapter, start, batch.data(), cbxevent::listLength(wanted), kVdLocaleFromInfo,
                          &records);
        if (status != 0) return status;
        if (records == 0) break;
        records = std::min(records, count - kept);
        const uint8_t* first = cbxevent::listRecord(batch.data(), 0);
        std::memcpy(events.get() + size_t{kept} * cbxevent::kRecordSize, first,
                    size_t{records} * cbxevent::kRecordSize);
        kept += records;
        const uint32_t last =
            CbxEventRecord(cbxevent::listRecord(batch.data(), records - 1)).sequenceNumber();
        const uint32_t next = nextStart(start, last, &start);
        if (next == kFailed) return kFailed;
        if (next != 0) break;
    }

    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) return kFailed;
    manager->sortVdList(vds);

    EventFile file;
    const string name = record.getFileName();
    if (!file.open(name.c_str(), record.getAppend() != 0)) {
        printMessage(msg::kOpenFileFailed, name.c_str());
        return kFailed;
    }
    if (printMessageToFile(file.handle(), msg::kAdapterHeader, adapter) != 0) {
        printMessage(msg::kFileWriteFailed);
        return finishFile(kFailed, file);
    }
    uint32_t result = 0;
    bool wroteAny = false;
    for (uint32_t i = 0; i < drives; ++i) {
        VirtualDisk* vd = nullptr;
        if (all) {
            if (i >= vds->getCount()) break;
            vd = vds->get(static_cast<uint8_t>(i));
        } else {
            const uint8_t number = record.getLd(static_cast<uint8_t>(i));
            if (!manager->isVdInConfig(number, 0)) {
                printMessage(msg::kNoSuchVd, adapter, static_cast<int>(number));
                if (printMessageToFile(file.handle(), msg::kNoSuchVd, adapter, static_cast<int>(number)) !=
                    0) {
                    printMessage(msg::kFileWriteFailed);
                    return finishFile(kFailed, file);
                }
                result = kFailed;
                continue;
            }
            for (uint8_t k = 0; k < vds->getCount() && vd == nullptr; ++k) {
                VdIdCbx* id = cbxIdOf(vds->get(k));
                if (id != nullptr && id->getVdNumber() == number) vd = vds->get(k);
            }
        }
        VdIdCbx* id = cbxIdOf(vd);
        if (id == nullptr) continue;
        for (uint32_t k = 0; k < kept; ++k) {
            const CbxEventRecord event(events.get() + size_t{k} * cbxevent::kRecordSize);
            if (event.code() != kCodeCcInconsistency || event.argumentType() != CbxEventRecord::kArgLdStrip ||
                event.u16At(CbxEventRecord::kLdTarget) != id->getTargetId())
                continue;
            if (writeEvent(event, file) != 0) return finishFile(kFailed, file);
            wroteAny = true;
        }
    }
    if (!wroteAny) {
        if (printMessageToFile(file.handle(), msg::kNoCcErrors) != 0) {
            printMessage(msg::kFileWriteFailed);
            return finishFile(kFailed, file);
        }
        printMessage(msg::kNoCcErrors);
    }
    // A drive that did not exist was reported in the file too: what was
    // written stands, and the result still says the drive was missing.
    if (finishFile(0, file) != 0) return kFailed;
    return result;
}
