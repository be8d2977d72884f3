/*
 * Carries out one action of the advanced event capture on the adapter. The actions that change the
 * capture share one path, a single adapter call followed by a success text, while reading the
 * capture and showing the settings have methods of their own. getCapture opens the output, reads
 * the settings, refuses a running capture, then copies as many segments as the settings announce
 * and commits the file last. Both readers decode the same settings block.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdAECCp.h"

#include <vector>

#include "CpMgmt/CmdPro/EventsAndMonitoring/EventFile.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/MonitoringMessages.h"
#include "raid/Adapter.h"

namespace {

constexpr uint8_t kLogLevelError = 3;

// The capture settings.
constexpr uint32_t kSettingsSize = 40;
// Byte offsets in the settings block. The first three fields are single bytes; those from offset 4
// on are 32-bit little-endian values.
constexpr uint32_t kEnabled = 0;
constexpr uint32_t kStarted = 1;
constexpr uint32_t kMode = 2;
constexpr uint32_t kEventsToCapture = 4;
constexpr uint32_t kEventsCaptured = 8;
constexpr uint32_t kSegments = 12;
constexpr uint32_t kHostMask = 16;
constexpr uint32_t kFirmwareMask = 20;
static_assert(kFirmwareMask + 4 <= kSettingsSize);
// Segments are named by one byte.
constexpr uint32_t kMaxSegments = 256;

void reportGetFailed(int adapterNumber) {
    printMessage(msg::kOperationFailed, adapterNumber, "Get Advanced Event Capture");
}

// Gives back kFailed so that getCapture can report and leave in one statement, both before and
// during the copy.
uint32_t reportNotStopped() {
    printMessage(msg::kLiteral, "Advanced Event Capture is not stopped.");
    printMessage(msg::kNewLine);
    return kFailed;
}

}  // namespace

uint32_t AdAECCp::run(const CpContext& cp, AdAECPo& record) {
    Adapter* adapter = cp.adapter;
    uint32_t status = kFailed;
    const char* done = nullptr;
    switch (record.getAction()) {
        case aec::kStart:
            status = adapter->startAdvancedEventCapture(record.getNumEvents());
            done = "Advanced Event Capture is started.\n";
            break;
        case aec::kStop:
            status = adapter->stopAec();
            done = "Advanced Event Capture is stopped.\n";
            break;
        case aec::kDisable:
            status = adapter->disableAec();
            done = "Advanced Event Capture is disabled.\n";
            break;
        case aec::kMode:
            status = adapter->setAecMode(record.getCaptureMode());
            done = "Advanced Event Capture mode is set.\n";
            break;
        case aec::kFilter:
            status =
                adapter->setAecFilterMask(static_cast<int32_t>(record.getFilterMask()), record.getGroup());
            done = "Advanced Event Capture filter mask is set. \n";
            break;
        case aec::kClearFilter:
            status =
                adapter->clearAecFilterMask(static_cast<int32_t>(record.getFilterMask()), record.getGroup());
            done = "Advanced Event Capture mode filter mask is cleared. \n";
            break;
        case aec::kGet: return getCapture(cp, record);
        case aec::kShow: return showSettings(cp);
        default: return kFailed;
    }
    // The adapter's own status is reduced to kFailed here, and the text in done appears only after
    // the call has succeeded.
    if (status != 0) return kFailed;
    printMessage(msg::kLiteral, done);
    return 0;
}

uint32_t AdAECCp::getCapture(const CpContext& cp, AdAECPo& record) {
    const string name = record.getFileName();
    EventFile file;
    // Opened before the adapter is asked for anything, so a file name that cannot be used fails
    // without reading the capture.
    if (!file.open(name.c_str(), false)) {
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpenFileFailed,
                        name.c_str());
        return kFailed;
    }
    uint8_t settings[kSettingsSize] = {};
    if (cp.adapter->getAecSettings(settings) != 0) {
        reportGetFailed(cp.adapterNumber);
        return kFailed;
    }
    // A running capture has nothing readable yet (its segments answer 97):
    // an empty file would pass for a capture of no events.
    if (settings[kStarted] != 0) return reportNotStopped();
    const uint32_t segments = getLe32(settings + kSegments);
    // readAecData takes the segment number as one byte. A count of 256 uses the numbers 0 to 255;
    // with a larger one, i = 256 would wrap round and read segment 0 again.
    if (segments > kMaxSegments) {
        reportGetFailed(cp.adapterNumber);
        return kFailed;
    }
    std::vector<uint8_t> segment(kSegmentSize);
    for (uint32_t i = 0; i < segments; ++i) {
        // The buffer is reused, so it is cleared each time; bytes that a reply does not fill are
        // then zero and not left over from the previous segment.
        std::fill(segment.begin(), segment.end(), 0);
        uint32_t records = 0;
        const uint32_t status = cp.adapter->readAecData(segment.data(), static_cast<uint8_t>(i), &records);
        // The capture can be started after the settings were read, so the firmware's answer is
        // checked for each segment as well.
        if (status == kStatusCaptureRunning) return reportNotStopped();
        if (status != 0) {
            reportGetFailed(cp.adapterNumber);
            return kFailed;
        }
        // Segments are written at full size whatever records says, so three of them make a file of
        // 98304 bytes. A short write counts as a failure.
        if (FileIOLibStdC::getInstance()->write(segment.data(), 1, kSegmentSize, file.handle()) !=
            kSegmentSize) {
            printMessage(msg::kFileWriteFailed);
            return kFailed;
        }
    }
    // Every earlier return skips this call, which is what keeps an incomplete capture from being
    // left as the result.
    if (!file.commit()) {
        printMessage(msg::kFileWriteFailed);
        return kFailed;
    }
    printMessage(msg::kLiteral, "Events are captured in the file ");
    printMessage(msg::kLiteral, name.c_str());
    printMessage(msg::kLiteral, "\n");
    return 0;
}

// A failed read returns kFailed without a message, unlike in getCapture. In the flag bytes every
// nonzero value counts as set.
uint32_t AdAECCp::showSettings(const CpContext& cp) {
    uint8_t settings[kSettingsSize] = {};
    if (cp.adapter->getAecSettings(settings) != 0) return kFailed;
    printMessage(msg::kLiteral, "Advanced Event Capture Settings: \n\n");
    printMessage(msg::kAecEnabled, settings[kEnabled] != 0 ? "Yes" : "No");
    printMessage(msg::kAecState, settings[kStarted] != 0 ? "Started" : "Stopped");
    printMessage(msg::kAecMode, settings[kMode] != 0 ? "Full" : "Continuous");
    printMessage(msg::kAecEventsToCapture, getLe32(settings + kEventsToCapture));
    printMessage(msg::kAecEventsCaptured, getLe32(settings + kEventsCaptured));
    printMessage(msg::kAecSegments, getLe32(settings + kSegments));
    printMessage(msg::kAecHostMask, getLe32(settings + kHostMask));
    printMessage(msg::kAecFirmwareMask, getLe32(settings + kFirmwareMask));
    return 0;
}
