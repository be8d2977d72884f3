// Command processor of the full controller report: eight reads of what the
// controller tells about itself, then one long report of identity,
// versions, ports, hardware, settings, capabilities, limits, supported
// operations, counters and the manufacturing defaults.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterInfo/AdpAllInfoParser.h"
#include "raid/CbxListFormats.h"

class AdpAllInfoCp : public FramedCp<AdpAllInfoCp, AdpAllInfoParsedObject> {
public:
    static constexpr CpStartup kStartup = {"AdpAllInfoParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Controller, false};

    // Record sizes of the reads that only this report makes.
    static constexpr uint32_t kMfgDataLength = 32;
    static constexpr uint32_t kBatteryFruLength = 32;
    static constexpr uint32_t kControllerTimeLength = 8;
    static constexpr uint32_t kFirmwareVariablesLength = 1024;
    static constexpr uint32_t kBootDriveBlockLength = cbxbootdrive::kLength;
    static constexpr uint32_t kOemInfoLength = 24;
    // The POST delay when the firmware variables do not name one.
    static constexpr uint32_t kDefaultPostDelay = 90;

    AdpAllInfoCp();

    // 0 after a full report, or the status of the time read when the
    // battery read failed too; the status of a failed manufacturing
    // defaults, boot-drive or controller information read, without a report;
    // kFailed for a record of another kind.
    uint32_t run(const CpContext& cp, AdpAllInfoParsedObject& record);

    // The report from the buffers run filled. defaultsLength is the
    // manufacturing defaults' valid length (0 read as 64).
    void printReport(uint8_t adapterNumber, uint32_t defaultsLength);

    // The POST delay a variable list names (delaySOD=N), or
    // kDefaultPostDelay. The search stays inside the list's bytes.
    static uint32_t findPostDelay(const uint8_t* variables, uint32_t length);

private:
    void printVersions();
    void printMfgData();
    void printImages();
    void printPciInfo();
    void printHwConfiguration();
    void printSettings();
    void printCapabilities();
    void printLimitations();
    void printDevicePresent();
    void printAdapterOperations();
    void printVdOperations();
    void printPdOperations();
    void printCountersAndCluster();
    void printDefaultSettings(uint32_t defaultsLength);

    uint8_t info[cbxctrlinfo::kLength];
    uint8_t mfgDefaults[cbxmfgdefaults::kLength];
    uint8_t controllerTime[kControllerTimeLength];
    uint8_t mfgData[kMfgDataLength];
    uint8_t batteryFru[kBatteryFruLength];
    uint8_t firmwareVariables[kFirmwareVariablesLength];
    uint8_t bootDriveBlock[kBootDriveBlockLength];
    uint8_t clusterDisable = 0;
    uint8_t sasDisable = 0;
    uint32_t batteryFruStatus = 0;
    uint32_t postDelay = kDefaultPostDelay;
};
