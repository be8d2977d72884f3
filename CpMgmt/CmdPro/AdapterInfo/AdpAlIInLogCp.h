// Command processor of the all-in-one report: one long troubleshooting
// report per adapter, for a person to read or to send on. The host, the
// driver, the controller's identity, capabilities and properties and its
// battery come first (AdpAlIInLogCp.cpp); then every device and every
// virtual drive (AdpAlIInLogCpDrives.cpp); then the controller's event log
// and its terminal log (AdpAlIInLogCpHistory.cpp). Nothing on the controller
// changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "raid/CbxListFormats.h"

class RaidManager;

class AdpAlIInLogCp : public FramedCp<AdpAlIInLogCp> {
public:
    // The RAID manager comes before the record's type is checked, so run
    // makes the cast.
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Manager, false};

    // Record sizes of the reads this report makes itself.
    static constexpr uint32_t kDriverRecordLength = 112;  // driver information and PCI information
    static constexpr uint32_t kBatteryRecordLength = 64;  // battery status and design information
    // Room of the time text of one event.
    static constexpr size_t kEventTimeSize = 100;

    AdpAlIInLogCp();

    // 0 after the whole report; kFailed, or the status of the read that
    // stopped the report.
    uint32_t run(const CpContext& cp, ParsedObject& record);

    // The report from what run read: 0, or the first section's failure.
    uint32_t printReport(CpController* cpController, uint8_t adapterNumber);

    // The host lines, each one whole line.
    static void printDateTime();
    static void printOsVersion();
    static void printPhysicalMemory();
    static void printProcessor();

    uint32_t printDevices(CpController* cpController, uint8_t adapterNumber);
    // The primary and grown defect counts of drive `deviceId`, asked of the
    // drive itself; the status of the last command sent. A device id the
    // pass-through frame cannot name (above one byte) gets none.
    uint32_t printDefectCounts(CpController* cpController, uint16_t deviceId);
    uint32_t printLogicalDrives(CpController* cpController, uint8_t adapterNumber);
    // The space of a virtual drive that holds mirror copies or parity, in MB,
    // from its information block and the block size of its first drive.
    uint32_t printRedundantSpace(const uint8_t* ldInfo, uint16_t blockSize);
    uint32_t printArrayDevices(uint8_t targetId);

    uint32_t printEventHistory(CpController* cpController);
    void printTerminalLog(CpController* cpController, uint8_t adapterNumber);

    // The time text of an event's time stamp: days:hours:minutes after boot
    // when the top byte is 0xFF, else the date and time it counts from
    // 2000-01-01 00:00:00. `out` holds kEventTimeSize bytes.
    static void formatEventTime(uint32_t timeStamp, char* out);
    static bool isLeapYear(int year);

    // Redundant blocks of a virtual drive of `size` blocks: the mirror
    // copies or parity its level keeps. 0 when the level keeps none, or when
    // a parity level has too few drives per span to keep any.
    static uint64_t redundantBlocks(uint8_t primaryLevel, uint64_t size, uint8_t drivesPerSpan,
                                    uint8_t spanDepth);

private:
    void printControllerLines();
    void printPropertyLines();
    void printBatteryLines();
    void printDevice(CpController* cpController, const uint8_t* pdInfo);
    uint32_t printLogicalDrive(CpController* cpController, uint8_t index, const uint8_t* entry);

    RaidManager* raidManager = nullptr;
    uint8_t info[cbxctrlinfo::kLength];
    uint8_t pciInfo[kDriverRecordLength];
    uint8_t driverInfo[kDriverRecordLength];
    uint8_t bbuStatus[kBatteryRecordLength];
    uint8_t bbuDesignInfo[kBatteryRecordLength];
    // Set when a driver command failed: the driver and slot lines are left out.
    uint8_t driverFailed = 0;
    // The array walk refreshes the RAID model once per report, not once per
    // virtual drive.
    bool modelRefreshed = false;
};
