// Advanced event capture: start arms a capture of the events the controller
// logs from then on (up to a number, 0 for no limit), stop ends it and leaves
// the captured events readable in 32768-byte segments, disable turns the
// facility off. Filter masks are kept per event group; after setting or
// clearing one the firmware reports the group's mask in mailbox word 2. The
// captured records are the firmware's own (sequence number, time, code,
// class, locale); the host copies them without reading them.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

// Status of a segment read while the capture runs.
constexpr uint8_t kFwCaptureRunning = 0x61;

// Actions, in mailbox word 0.
constexpr uint32_t kDisable = 0;
constexpr uint32_t kStop = 1;
constexpr uint32_t kStart = 2;
constexpr uint32_t kMode = 3;
constexpr uint32_t kSetMask = 4;
constexpr uint32_t kClearMask = 5;
constexpr uint32_t kGroups = 8;

// A captured record.
constexpr uint32_t kRecordSize = 16;
constexpr uint32_t kRecordSeq = 0;      // u32
constexpr uint32_t kRecordTime = 4;     // u32
constexpr uint32_t kRecordCode = 8;     // u16
constexpr uint32_t kRecordClass = 10;   // u8
constexpr uint32_t kRecordLocale = 12;  // u16
static_assert(kRecordLocale + 2 <= kRecordSize);
constexpr uint32_t kSegmentSize = 32768;
constexpr uint32_t kRecordsPerSegment = kSegmentSize / kRecordSize;

// The settings.
constexpr uint32_t kSettingsSize = 40;
constexpr uint32_t kEnabled = 0;
constexpr uint32_t kStarted = 1;
constexpr uint32_t kCaptureMode = 2;
constexpr uint32_t kEventsToCapture = 4;  // u32
constexpr uint32_t kEventsCaptured = 8;   // u32
constexpr uint32_t kSegments = 12;        // u32
constexpr uint32_t kHostMask = 16;        // u32, group 0
constexpr uint32_t kFirmwareMask = 20;    // u32, group 1
static_assert(kFirmwareMask + 4 <= kSettingsSize);

// The first logged event at or after the capture's start.
std::vector<EventModel>::const_iterator firstCaptured(const ControllerModel& c) {
    return std::lower_bound(c.events.begin(), c.events.end(), c.aecStartSeq,
                            [](const EventModel& e, uint32_t seq) { return e.sequence < seq; });
}

// What the capture holds now: the events logged since it started, as many as
// it was asked for.
uint32_t captured(const ControllerModel& c) {
    if (!c.aecStarted) return c.aecCaptured;
    const auto logged = static_cast<uint32_t>(c.events.end() - firstCaptured(c));
    return c.aecEvents != 0 ? std::min(logged, c.aecEvents) : logged;
}

uint32_t segments(uint32_t records) { return (records + kRecordsPerSegment - 1) / kRecordsPerSegment; }

uint32_t& maskOf(ControllerModel& c, uint32_t group) {
    if (c.aecFilterMasks.size() <= group) c.aecFilterMasks.resize(group + 1, 0);
    return c.aecFilterMasks[group];
}

void logCapture(ControllerModel& c, const std::string& what) {
    FwEventLog::log(c, SettingEvent::kEventCaptureChanged, EventClass::Info, EventLocale::kController, what);
}

// Each action is logged outside what the capture holds: a start before the
// capture begins, a stop or disable once its count is taken.
uint8_t captureAction(FwRequest& r) {
    ControllerModel& c = r.controller;
    std::string what;
    switch (r.mbox[0]) {
        case kDisable:
            c.aecCaptured = captured(c);
            c.aecEnabled = false;
            c.aecStarted = false;
            what = "Event capture disabled";
            break;
        case kStop:
            c.aecCaptured = captured(c);
            c.aecStarted = false;
            what = "Event capture stopped";
            break;
        case kStart:
            logCapture(c, "Event capture started");
            c.aecEnabled = true;
            c.aecStarted = true;
            c.aecEvents = r.mbox[1];
            c.aecStartSeq = FwEventLog::newest(c) + 1;
            c.aecCaptured = 0;
            break;
        case kMode:
            if (r.mbox[1] > 0xFF) return kFwInvalidArgs;
            if (c.aecMode != r.mbox[1]) what = "Event capture mode set to " + std::to_string(r.mbox[1]);
            c.aecMode = static_cast<uint8_t>(r.mbox[1]);
            break;
        case kSetMask:
        case kClearMask: {
            if (r.mbox[1] >= kGroups) return kFwInvalidArgs;
            uint32_t& mask = maskOf(c, r.mbox[1]);
            const uint32_t before = mask;
            mask = r.mbox[0] == kSetMask ? r.mbox[2] : mask & ~r.mbox[2];
            r.mbox[2] = mask;
            if (mask != before)
                what = "Event capture filter of group " + std::to_string(r.mbox[1]) + " changed";
            break;
        }
        default: return kFwInvalidArgs;
    }
    if (!what.empty()) logCapture(c, what);
    r.changed = true;
    return kFwOk;
}

uint8_t readSegment(FwRequest& r) {
    const ControllerModel& c = r.controller;
    if (c.aecStarted) return kFwCaptureRunning;
    const uint32_t total = captured(c);
    const uint32_t segment = r.mbox[0] & 0xFF;
    if (segment >= segments(total)) return kFwInvalidArgs;
    const uint32_t first = segment * kRecordsPerSegment;
    const uint32_t count = std::min(total - first, kRecordsPerSegment);
    std::vector<uint8_t> data(kSegmentSize);
    auto e = firstCaptured(c) + first;
    for (uint32_t i = 0; i < count && e != c.events.end(); ++i, ++e) {
        uint8_t* rec = data.data() + kRecordSize * i;
        putLe32(rec + kRecordSeq, e->sequence);
        putLe32(rec + kRecordTime, e->time);
        putLe16(rec + kRecordCode, e->code);
        rec[kRecordClass] = e->eventClass;
        putLe16(rec + kRecordLocale, e->locale);
    }
    r.mbox[1] = count;
    return answerWith(r, data);
}

uint8_t readSettings(FwRequest& r) {
    ControllerModel& c = r.controller;
    std::vector<uint8_t> block(kSettingsSize);
    const uint32_t records = captured(c);
    block[kEnabled] = c.aecEnabled ? 1 : 0;
    block[kStarted] = c.aecStarted ? 1 : 0;
    block[kCaptureMode] = c.aecMode;
    putLe32(block.data() + kEventsToCapture, c.aecEvents);
    putLe32(block.data() + kEventsCaptured, records);
    putLe32(block.data() + kSegments, c.aecStarted ? 0 : segments(records));
    putLe32(block.data() + kHostMask, c.aecFilterMasks.size() > 0 ? c.aecFilterMasks[0] : 0);
    putLe32(block.data() + kFirmwareMask, c.aecFilterMasks.size() > 1 ? c.aecFilterMasks[1] : 0);
    return answerWith(r, block);
}

const FwRegistration registrations[] = {
    {kDcmdCtrlEventCapture, captureAction, FwNeeds::ModelAndEventLog},
    {kDcmdCtrlReadEventCapture, readSegment, FwNeeds::ModelAndEventLog},
    {kDcmdCtrlGetEventCaptureSettings, readSettings, FwNeeds::ModelAndEventLog},
};

}  // namespace
}  // namespace sim
