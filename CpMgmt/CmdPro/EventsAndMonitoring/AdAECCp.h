// Command processor of the advanced event capture (-AdpAEC): starts, stops
// and disables the capture, sets its mode and filter masks, shows its
// settings, and copies the captured segments into a file. The file is
// written whole: a capture that is still running, a segment or the settings
// that cannot be read leave no partial file behind.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/EventsAndMonitoring/AdAECParser.h"

class AdAECCp : public FramedCp<AdAECCp, AdAECPo> {
public:
    static constexpr CpStartup kStartup = {"AdAECPo *", AdapterFrom::Controller, CpNeeds::Adapter, true};

    static constexpr uint32_t kSegmentSize = 32768;
    // The firmware's answer to a segment read while the capture runs.
    static constexpr uint32_t kStatusCaptureRunning = 97;

    // 0 or kFailed.
    uint32_t run(const CpContext& cp, AdAECPo& record);

private:
    static uint32_t getCapture(const CpContext& cp, AdAECPo& record);
    static uint32_t showSettings(const CpContext& cp);
};
