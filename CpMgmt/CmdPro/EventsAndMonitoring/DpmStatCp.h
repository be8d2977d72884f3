// Command processor of the drive performance monitor's statistics
// (-DpmStat): shows the monitor's configuration and then one kind of
// statistics for the named drive or for every drive in enclosure and slot
// order, or clears that kind on the controller.
#pragma once

#include <cstdint>
#include <string>

#include "CpMgmt/CpFrame.h"
#include "parsers/EventsAndMonitoring/DpmStatParser.h"

class PhysicalDevice;

class DpmStatCp : public FramedCp<DpmStatCp, DpmStatParsedObject> {
public:
    static constexpr CpStartup kStartup = {"DpmStatParsedObject *", AdapterFrom::Controller, CpNeeds::Adapter,
                                           true};

    // 0, kFailed, or the firmware status of a failed clear or drive list.
    uint32_t run(const CpContext& cp, DpmStatParsedObject& record);

    // A longest command's time stamp as the table shows it: "yy-mm-dd,hh:mm:ss "
    // counted from 2000-01-01, or "days:hours:minutes " since the controller
    // started when the top byte is 0xFF.
    static std::string formatTimestamp(uint32_t stamp);
    static bool isLeapYear(int year);

private:
    static uint32_t clearStatistics(const CpContext& cp, uint16_t kind);
    uint32_t display(const CpContext& cp, DpmStatParsedObject& record);
    // 0 or kFailed; the display of one drive.
    static uint32_t showDrive(PhysicalDevice* pd, uint16_t kind, uint32_t tickRate);
    static uint32_t showRunningAverage(PhysicalDevice* pd, uint16_t enclosure, uint32_t tickRate);
    static uint32_t showLongestCommands(PhysicalDevice* pd, uint32_t tickRate);
    static uint32_t showHistogram(PhysicalDevice* pd);
    static uint32_t showExtendedStats(PhysicalDevice* pd);
};
