// The full controller report as real runs of the tool on the simulated host.
// The expected report is written here from the report's line formats and the
// fixture's field values, section by section; the simulated firmware lays
// its bytes out on its own, so a field read from the wrong place shows as a
// wrong line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "CpMgmt/CmdPro/AdapterInfo/AdpAllInfoCp.h"
#include "cli/Token.h"
#include "cli/TokenCodes.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterInfo/AdpAllInfoParser.h"
#include "sim/SimEntityKinds.h"
#include "sim/SimModel.h"
#include "sim/SimPresets.h"
#include "sim/SimState.h"
#include "sim/SimStateFile.h"
#include "support/TestSupport.h"

namespace {

using sim::ControllerModel;

const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";
const std::string kIndent(16, ' ');
// 2026-01-01 00:00:00 UTC.
constexpr int64_t kClockMs = 1767225600000;

std::string exitLine(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
    return buf;
}

template <class... A>
std::string fmt(const char* format, A... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

std::string header(const std::string& title) { return kIndent + title + kIndent + "================\n"; }
std::string yesNo(bool b) { return b ? "Yes" : "No"; }
std::string enabled(bool b) { return b ? "Enabled" : "Disabled"; }
std::string present(bool b) { return b ? "Present" : "Absent"; }
std::string numberLine(const std::string& label, long long v) { return label + std::to_string(v) + " \n"; }
std::string textLine(const std::string& label, const std::string& v) { return label + v + "\n"; }

// "YYYY-MM-DD" as the report shows a date: mm/dd/yy; no date 00/00/00.
std::string reportDate(const std::string& date) {
    unsigned y = 0, m = 0, d = 0;
    if (std::sscanf(date.c_str(), "%4u-%2u-%2u", &y, &m, &d) != 3) y = m = d = 0;
    return fmt("%.2d/%.2d/%.2d", static_cast<int>(m), static_cast<int>(d), static_cast<int>(y % 100));
}

// The size in KiB of a power-of-two strip below 1 MiB, as the limits show it.
std::string stripKb(uint32_t kb) { return kb == 0 ? "512Bytes" : std::to_string(kb) + " KB"; }

// What the fixture changes beyond the controller's own fields.
struct Outside {
    int adapter = 0;
    std::string time = "Not Set";
    bool fruRead = true;  // the battery FRU read succeeded
    bool mfgDataRead = true;
    bool oemRead = true;
    uint32_t postDelay = 90;
};

std::string expectedReport(const ControllerModel& c, const Outside& o) {
    std::string r = fmt("Adapter #%d\n\n", o.adapter) + std::string(78, '=') + "\n";

    r += header("    Versions\n");
    r += "Product Name    : " + c.product.substr(0, 80) + "\n";
    r += "Serial No       : " + (o.mfgDataRead ? c.serial.substr(0, 16) : "") + "\n";
    r += "FW Package Build: " + c.packageVersion + "\n\n";

    r += header("    Mfg. Data\n");
    r += "Mfg. Date       : " + reportDate(o.mfgDataRead ? c.mfgDate : "") + "\n";
    r += "Rework Date     : " + reportDate(o.mfgDataRead ? c.mfgReworkDate : "") + "\n";
    r += "Revision No     : " + (o.mfgDataRead ? c.mfgRevision : "") + "\n";
    const sim::BatteryModel* battery = sim::batteryOf(c);
    const bool fru = o.fruRead && battery != nullptr && !battery->fru.empty();
    r += "Battery FRU     : " + (fru ? battery->fru : "N/A") + "\n\n";

    r += header("Image Versions in Flash:\n");
    if (!c.firmwareVersion.empty()) r += "FW Version         : " + c.firmwareVersion + "\n";
    if (!c.biosVersion.empty()) r += "BIOS Version       : " + c.biosVersion + "\n";
    if (!c.bootBlockVersion.empty()) r += "Boot Block Version : " + c.bootBlockVersion + "\n";
    if (!c.nvdataVersion.empty()) r += "NVDATA Version     : " + c.nvdataVersion + "\n";
    r += "\n" + header("Pending Images in Flash\n") + "None\n\n";

    r += header("PCI Info\n");
    r +=
        fmt("Controller Id\t: %.4x\nVendor Id       : %.4x\nDevice Id       : %.4x\nSubVendorId     : %.4x\n"
            "SubDeviceId     : %.4x\n\n",
            c.controllerId, c.vendorId, c.deviceId, c.subVendorId, c.subDeviceId);
    const char* host = "UNKNOWN";
    for (auto [bit, name] : {std::pair{0, "PCIX"}, {1, "PCIE"}, {2, "iSCSI"}, {3, "SAS-3G"}})
        if ((c.hostInterface >> bit) & 1) {
            host = name;
            break;
        }
    r += std::string("Host Interface  : ") + host + "\n\n";
    if (!c.chipRevision.empty()) r += "ChipRevision    : " + c.chipRevision + "\n\n";
    r += numberLine("Link Speed \t     : ", c.hostLinkSpeed);
    r += numberLine("Number of Frontend Port: ", c.hostPorts);
    if (c.hostPorts > 0) r += "Port  :  Address\n";
    for (unsigned i = 0; i < c.hostPorts; ++i)
        r += fmt("%u        %.16llx \n", i, static_cast<unsigned long long>(c.hostPortAddress + i));
    const char* device = "UNKNOWN";
    for (auto [bit, name] : {std::pair{0, "SPI"},
                             {2, "SATA-1-5G"},
                             {3, "SATA-3G"},
                             {1, "SAS-3G"},
                             {4, "SAS-6G"},
                             {5, "SAS-12G"}})
        if ((c.deviceInterface >> bit) & 1) {
            device = name;
            break;
        }
    r += std::string("Device Interface  : ") + device + "\n\n";
    r += numberLine("Number of Backend Port: ", c.devicePorts);
    if (c.devicePorts > 0) r += "Port  :  Address\n";
    for (unsigned i = 0; i < c.devicePorts; ++i)
        r += fmt("%u        %.16llx \n", i, static_cast<unsigned long long>(c.sasAddress + i));
    r += "\n";

    r += header("HW Configuration\n");
    r += fmt("SAS Address      : %llx\n", static_cast<unsigned long long>(c.sasAddress));
    r += "BBU              : " + present(sim::batteryOf(c) != nullptr) +
         "\nAlarm            : " + present(c.alarmPresent) +
         "\nNVRAM            : " + present(c.nvramPresent) +
         "\nSerial Debugger  : " + present(c.serialDebuggerPresent) +
         "\nMemory           : " + present(c.memoryMb > 0) +
         "\nFlash            : " + present(c.flashPresent) +
         "\nMemory Size      : " + std::to_string(c.memoryMb) +
         "MB\nTPM              : " + present(c.tpmPresent) +
         "\nOn board Expander: " + present(c.expanderPresent) +
         "\nTemperature sensor for ROC    : " + present(c.rocSensor) +
         "\nTemperature sensor for controller    : " + present(c.boardSensor) + "\n\n";
    if (c.expanderPresent) r += "On board Expander FW version : " + c.expanderVersion + "\n";
    if (c.rocSensor) r += "ROC temperature : " + std::to_string(c.rocTemperature) + "  degree Celsius\n";
    if (c.boardSensor)
        r += "Controller temperature : " + std::to_string(c.boardTemperature) + "  degree Celcius\n";
    r += "\n";

    r += header("Settings\n");
    r += "Current Time                     : " + o.time + "\n";
    r +=
        fmt("Predictive Fail Poll Interval    : %dsec\nInterrupt Throttle Active Count  : %d\n"
            "Interrupt Throttle Completion    : %dus\nRebuild Rate                     : %d%%\n"
            "PR Rate                          : %d%%\nBGI Rate                         : %d%%\n"
            "Check Consistency Rate           : %d%%\n",
            c.predFailPollInterval, c.interruptThrottleCount, c.interruptThrottleTime, c.rebuildRate,
            c.patrolReadRate, c.bgiRate, c.ccRate);
    const char* coercion = c.coercion == 0 ? "Disabled" : (c.coercion == 2 ? "1GB" : "128MB");
    r +=
        fmt("Reconstruction Rate              : %d%%\nCache Flush Interval             : %ds\n"
            "Max Drives to Spinup at One Time : %d\nDelay Among Spinup Groups        : %ds\n"
            "Physical Drive Coercion Mode     : %s\n",
            c.reconRate, c.cacheFlushInterval, c.spinupDriveCount, c.spinupDelay, coercion);
    r += "Cluster Mode                     : " + enabled(c.cluster != 0) +
         "\nAlarm                            : " + enabled(c.alarm != 0) +
         "\nAuto Rebuild                     : " + enabled(c.autoRebuildDisabled == 0) +
         "\nBattery Warning                  : " + enabled(c.batteryWarningDisabled == 0) + "\n";
    r += fmt("Ecc Bucket Size                  : %d\nEcc Bucket Leak Rate             : %d Minutes\n",
             c.eccBucketSize, c.eccBucketLeakRate);
    r += "Restore HotSpare on Insertion    : " + enabled(c.restoreHotSpare != 0) +
         "\nExpose Enclosure Devices         : " + enabled(c.exposeEnclosures != 0) +
         "\nMaintain PD Fail History         : " + enabled(c.maintainFailHistory != 0) +
         "\nHost Request Reordering          : " + enabled(c.hostReorderingDisabled == 0) + "\n";
    const std::map<int, std::string> backplane = {{1, "i2c SEP"}, {2, "SGPIO"}, {3, "None"}};
    auto backplaneText = [&](int v) { return backplane.count(v) ? backplane.at(v) : "SGPIO/i2c SEP"; };
    r += "Auto Detect BackPlane Enabled    : " + backplaneText(c.backplaneDetectDisabled) + "\n";
    r += std::string("Load Balance Mode                : ") + (c.loadBalance == 0 ? "Auto" : "Disabled") +
         "\n";
    r += "Use FDE Only                     : " + yesNo(c.fdeOnly) +
         "\nSecurity Key Assigned            : " + yesNo(c.keyAssigned) +
         "\nSecurity Key Failed              : " + yesNo(c.keyFailed) +
         "\nSecurity Key Not Backedup        : " + yesNo(c.keyNotBackedUp) + "\n";
    std::string policy = "Controller Defined";
    if (c.powerSavePolicy == 1 || c.powerSavePolicy == 5) policy = "Automatic";
    if (c.powerSavePolicy == 2) policy = "Maximum with caching";
    if (c.powerSavePolicy == 6)
        policy = c.powerSaveMaxNoCacheSupported ? "Maximum without caching" : "Maximum";
    if (c.powerSavePolicy == 255) policy = "None";
    r += textLine("Default LD PowerSave Policy      : ", policy);
    r += numberLine("Maximum number of direct attached drives to spin up in 1 min : ", c.spinupPerMinute);
    r += textLine("Auto Enhanced Import             : ", yesNo(c.autoEnhancedImport));
    const bool preserved = std::any_of(c.virtualDrives.begin(), c.virtualDrives.end(),
                                       [](const sim::VirtualDriveModel& v) { return v.preservedCache; });
    r += textLine("Any Offline VD Cache Preserved   : ", yesNo(preserved));
    r += textLine("Allow Boot with Preserved Cache  : ", yesNo(c.bootWithPinnedCache));
    r += textLine("Disable Online Controller Reset  : ", yesNo(c.onlineResetDisabled));
    r += textLine("Use disk activity for locate     : ", yesNo(c.locateByActivity));
    r += "POST delay\t\t\t : " + std::to_string(static_cast<int32_t>(o.postDelay)) + " seconds\n";
    const char* bios[] = {"Stop On Errors", "Pause on Errors", "Ignore Errors", "Safe Mode on Errors"};
    r += textLine("BIOS Error Handling          \t : ", bios[c.biosErrorMode]);
    r += textLine("Current Boot Mode \t\t  :", c.securityStatusBit10 ? "Safe Mode" : "Normal");

    r += header("Capabilities\n");
    std::vector<std::string> levels;
    const std::pair<bool, const char*> levelList[] = {
        {c.raid0Supported, "RAID0"},
        {c.raid1Supported, "RAID1"},
        {c.raid5Supported, "RAID5"},
        {c.raid1eSupported, "RAID1E"},
        {c.raid6Supported, "RAID6"},
        {c.raid00Supported, "RAID00"},
        {c.raid10Supported, "RAID10"},
        {c.raid50Supported, "RAID50"},
        {c.raid60Supported, "RAID60"},
        {c.prl11Supported, "PRL 11"},
        {c.prl11SpannedSupported, "PRL 11 with spanning"},
        {c.srl3Supported, "SRL 3 supported"},
        {c.prl11Supported, "PRL11-RLQ0 DDF layout with no span"},
        {c.prl11SpannedSupported, "PRL11-RLQ0 DDF layout with span"},
    };
    std::string levelText;
    for (auto [on, name] : levelList)
        if (on) levelText += (levelText.empty() ? "" : ", ") + std::string(name);
    std::string drives = c.sasDrivesSupported ? "SAS" : "";
    if (c.sataDrivesSupported) drives += drives.empty() ? "SATA" : ", SATA";
    r += "RAID Level Supported             : " + (levelText.empty() ? "NONE" : levelText) +
         "\nSupported Drives                 : " + (drives.empty() ? "NONE" : drives) + "\n\n";
    std::string mixing;
    if (c.mixInEnclosure) mixing += "\nMix in Enclosure Allowed";
    if (c.mixSasSataHdd) mixing += "\nMix of SAS/SATA of HDD type in VD Allowed";
    if (c.mixSasSataSsd) mixing += "\nMix of SAS/SATA of SSD type in VD Allowed";
    if (c.mixSsdHdd) mixing += "\nMix of SSD/HDD in VD Allowed";
    if (c.sataInCluster) mixing += "\nSATA in Cluster Allowed";
    r += "Allowed Mixing:\n" + (mixing.empty() ? "NONE" : mixing) + "\n\n";

    r += header("Status\n") + "ECC Bucket Count                 : " + std::to_string(c.eccBucketCount) +
         "\n\n";

    r += header("Limitations\n");
    r += numberLine("Max Arms Per VD          : ", std::min<int>(c.maxDrivesPerArray, 255));
    r += numberLine("Max Spans Per VD         : ", c.maxSpans);
    r += numberLine("Max Arrays               : ", std::min<int>(c.maxArrays, 255));
    r += numberLine("Max Number of VDs        : ", std::min<int>(c.maxVirtualDrives, 255));
    r += numberLine("Max Parallel Commands    : ", c.maxParallelCommands);
    r += numberLine("Max SGE Count            : ", c.maxSgeCount);
    r += "Max Data Transfer Size   : " + std::to_string(c.maxTransferSectors) + " sectors \n";
    r += numberLine("Max Strips PerIO         : ", c.maxStripsPerIo);
    r += numberLine("Max LD per array         : ", c.maxVdsPerArray);
    r += textLine("Min Strip Size           : ", stripKb(c.minStripKb));
    r += textLine("Max Strip Size           : ", stripKb(c.maxStripKb));
    const int maxCache = c.ssdCacheSupported ? c.maxSsdCacheGb : 0;
    r += "Max Configurable Quickstack Size: " + std::to_string(maxCache) + " GB\n";
    r += "Current Size of Quickstack      : " + std::to_string(std::min<int>(c.currentSsdCacheGb, maxCache)) +
         " GB\n";
    r += "Current Size of FW Cache       : " + std::to_string(c.fwCacheMb) + " MB\n\n";

    r += header("Device Present\n");
    auto countVds = [&](std::initializer_list<sim::VdState> states) {
        return std::count_if(
            c.virtualDrives.begin(), c.virtualDrives.end(), [&](const sim::VirtualDriveModel& v) {
                return std::find(states.begin(), states.end(), static_cast<sim::VdState>(v.state)) !=
                       states.end();
            });
    };
    long long disks = 0, critical = 0, failed = 0;
    for (const sim::DriveModel& d : c.drives) {
        if (d.pulled) continue;
        ++disks;
        critical += d.predictiveFailures > 0;
        failed += static_cast<sim::DriveState>(d.state) == sim::DriveState::Failed;
    }
    r += numberLine("Virtual Drives    : ", static_cast<long long>(c.virtualDrives.size()));
    r += numberLine("  Degraded        : ",
                    countVds({sim::VdState::PartiallyDegraded, sim::VdState::Degraded}));
    r += numberLine("  Offline         : ", countVds({sim::VdState::Offline}));
    r += numberLine("Physical Devices  : ", disks + static_cast<long long>(c.enclosures.size()));
    r += numberLine("  Disks           : ", disks);
    r += numberLine("  Critical Disks  : ", critical);
    r += numberLine("  Failed Disks    : ", failed);
    r += "\n";

    r += header("Supported Adapter Operations\n");
    const std::pair<const char*, bool> adapterOps[] = {
        {"Rebuild Rate                    : ", c.rebuildRateSupported},
        {"CC Rate                         : ", c.ccRateSupported},
        {"BGI Rate                        : ", c.bgiRateSupported},
        {"Reconstruct Rate                : ", c.reconRateSupported},
        {"Patrol Read Rate                : ", c.patrolRateSupported},
        {"Alarm Control                   : ", c.alarmControlSupported},
        {"Cluster Support                 : ", c.clusterSupported},
        {"BBU                             : ", c.bbuSupported},
        {"Spanning                        : ", c.spanningSupported},
        {"Dedicated Hot Spare             : ", c.dedicatedSparesSupported},
        {"Revertible Hot Spares           : ", c.revertibleSparesSupported},
        {"Foreign Config Import           : ", c.foreignImportSupported},
        {"Self Diagnostic                 : ", c.selfDiagnosticSupported},
        {"Allow Mixed Redundancy on Array : ", c.mixedRedundancySupported},
        {"Global Hot Spares               : ", c.globalSparesSupported},
        {"Deny SCSI Passthrough           : ", c.scsiPassthroughDenied},
        {"Deny SMP Passthrough            : ", c.smpPassthroughDenied},
        {"Deny STP Passthrough            : ", c.stpPassthroughDenied},
        {"Support Security                : ", c.securitySupported},
        {"Snapshot Enabled                : ", c.snapshotSupported},
        {"Support the OCE without adding drives : ", c.oceWithoutDrivesSupported},
        {"Support PI                      : ", c.piSupported},
    };
    for (auto [label, on] : adapterOps) r += textLine(label, yesNo(on));
    if (c.piSupported) {
        r += textLine("Support LDPI Type1                      : ", yesNo(c.ldPiType1Supported));
        r += textLine("Support LDPI Type2                      : ", yesNo(c.ldPiType2Supported));
        r += textLine("Support LDPI Type3                      : ", yesNo(c.ldPiType3Supported));
    }
    r += textLine("Support Shield State            : ", yesNo(c.shieldStateSupported));
    r += textLine("Block SSD Write Disk Cache Change: ", yesNo(c.ssdWriteCacheChangeBlocked));
    if (c.onlineFwUpdateSupported) r += "Support Online FW Update\t: Yes\n";
    r += "\n";

    r += header("Supported VD Operations\n");
    const std::pair<const char*, bool> vdOps[] = {
        {"Read Policy          : ", c.vdReadPolicySupported},
        {"Write Policy         : ", c.vdWritePolicySupported},
        {"IO Policy            : ", c.vdIoPolicySupported},
        {"Access Policy        : ", c.vdAccessPolicySupported},
        {"Disk Cache Policy    : ", c.diskCachePolicySupported},
        {"Reconstruction       : ", c.vdReconstructionSupported},
        {"Deny Locate          : ", c.vdLocateDenied},
        {"Deny CC              : ", c.vdCcDenied},
        {"Allow Ctrl Encryption: ", c.vdEncryptionSupported},
        {"Enable LDBBM         : ", c.vdBbmSupported},
        {"Support Breakmirror  : ", c.breakMirrorSupported},
        {"Power Savings        : ", c.vdPowerSaveSupported},
    };
    for (auto [label, on] : vdOps) r += textLine(label, yesNo(on));
    r += "\n";

    r += header("Supported PD Operations\n");
    const std::pair<const char*, bool> pdOps[] = {
        {"Force Online                            : ", c.pdForceOnlineSupported},
        {"Force Offline                           : ", c.pdForceOfflineSupported},
        {"Force Rebuild                           : ", c.pdForceRebuildSupported},
        {"Deny Force Failed                       : ", c.pdForceFailedDenied},
        {"Deny Force Good/Bad                     : ", c.pdForceGoodBadDenied},
        {"Deny Missing Replace                    : ", c.pdMissingReplaceDenied},
        {"Deny Clear                              : ", c.pdClearDenied},
        {"Deny Locate                             : ", c.pdLocateDenied},
        {"Support Temperature                     : ", c.pdTemperatureSupported},
        {"Disable Copyback                        : ", c.copybackDisabled},
        {"Enable JBOD                             : ", c.jbod},
        {"Enable Copyback on SMART                : ", c.copybackOnSmart},
        {"Enable Copyback to SSD on SMART Error   : ", c.ssdCopybackOnSmart},
        {"Enable SSD Patrol Read                  : ", c.ssdPatrolRead},
        {"PR Correct Unconfigured Areas           : ", c.patrolCorrectsUnconfigured},
    };
    for (auto [label, on] : pdOps) r += textLine(label, yesNo(on));
    if (c.spinDownSupported) {
        r += textLine("Enable Spin Down of UnConfigured Drives : ", yesNo(c.spinDownUnconfigured));
        r += textLine("Disable Spin Down of hot spares         : ", yesNo(c.spinDownSparesDisabled));
        r += numberLine("Spin Down time                          : ", c.spinDownTime);
        r += textLine("T10 Power State                         : ", yesNo(c.pdT10PowerSupported));
    }

    r += header("Error Counters\n");
    r += numberLine("Memory Correctable Errors   : ", c.memoryCorrectableErrors);
    r += numberLine("Memory Uncorrectable Errors : ", c.memoryUncorrectableErrors) + "\n";
    r += header("Cluster Information\n");
    r += textLine("Cluster Permitted     : ", yesNo(c.clusterPermitted));
    r += textLine("Cluster Active        : ", yesNo(c.clusterActive)) + "\n";

    r += header("Default Settings\n");
    r += numberLine("Phy Polarity                     : ", c.mfgPhyPolarity);
    r += numberLine("Phy PolaritySplit                : ", c.mfgPhyPolaritySplit);
    r += numberLine("Background Rate                  : ", c.mfgBackgroundRate);
    r += textLine("Strip Size                       : ", std::to_string(c.mfgStripKb) + "kB");
    r += "Flush Time                       : " + std::to_string(c.mfgFlushTime) + " seconds\n";
    auto three = [](int v, const char* two, const char* other, const char* zero) {
        return std::string(v == 2 ? two : (v != 0 ? other : zero));
    };
    r += textLine("Write Policy                     : ", three(c.mfgWritePolicy, "Adaptive", "WB", "WT"));
    r += textLine("Read Policy                      : ", three(c.mfgReadPolicy, "Adaptive", "RA", "None"));
    r += textLine("Cache When BBU Bad               : ", enabled(c.mfgCacheWhenBbuBad != 0));
    r += textLine("Cached IO                        : ", yesNo(c.mfgCachedIo != 0));
    r += textLine("SMART Mode                       : ",
                  three(c.mfgSmartMode, "Mode 2", "Disabled", "Mode 6"));
    r += textLine("Alarm Disable                    : ", yesNo(c.mfgAlarmDisabled));
    r += textLine("Coercion Mode                    : ", three(c.mfgCoercion, "1GB", "128MB", "None"));
    r += textLine("ZCR Config                       : ",
                  c.mfgZeroChannelRaid >= 2 ? "IDSEL" : (c.mfgZeroChannelRaid == 1 ? "RADIOS" : "Unknown"));
    r += textLine("Dirty LED Shows Drive Activity   : ", yesNo(c.mfgDirtyLedActivity));
    r += numberLine("BIOS Continue on Error           : ", c.mfgBiosContinueOnError);
    const char* spin[] = {"None", "Internal Only", "External Only", "Internal & External"};
    r += textLine("Spin Down Mode                   : ",
                  c.mfgSpinDownMode <= 3 ? spin[c.mfgSpinDownMode] : "None");
    r += textLine("Allowed Device Type              : ",
                  three(c.mfgAllowedDeviceTypes, "SATA Only", "SAS Only", "SAS/SATA Mix"));
    r += textLine("Allow Mix in Enclosure           : ", yesNo(c.mfgMixInEnclosure));
    r += textLine("Allow HDD SAS/SATA Mix in VD     : ", yesNo(c.mixSasSataHdd));
    r += textLine("Allow SSD SAS/SATA Mix in VD     : ", yesNo(c.mixSasSataSsd));
    r += textLine("Allow HDD/SSD Mix in VD          : ", yesNo(c.mixSsdHdd));
    r += textLine("Allow SATA in Cluster            : ", yesNo(c.mfgSataInCluster));
    r += numberLine("Max Chained Enclosures           : ", c.mfgMaxChainedEnclosures);
    r += textLine("Disable Setup-A                   : ", yesNo(c.mfgBootUtilityFlagA));
    r += textLine("Enable Gridsetup                  : ", yesNo(c.mfgBootUtilityFlagB));
    r += textLine("Direct PD Mapping                : ", yesNo(c.mfgDirectMapping));
    r += textLine("BIOS Enumerate VDs               : ", yesNo(c.mfgBiosEnumeratesVds));
    r += textLine("Restore Hot Spare on Insertion   : ", yesNo(c.mfgRestoreHotSpare));
    r += textLine("Expose Enclosure Devices         : ", yesNo(c.mfgExposeEnclosures));
    r += textLine("Maintain PD Fail History         : ", yesNo(c.mfgFailHistory));
    r += textLine("Disable Puncturing               : ", yesNo(c.mfgPuncturingDisabled));
    r += textLine("Zero Based Enclosure Enumeration : ", yesNo(c.mfgZeroBasedEnclosures));
    r += textLine("PreBoot CLI Enabled              : ", yesNo(c.mfgPrebootCli));
    r += textLine("LED Show Drive Activity          : ", yesNo(c.mfgLedActivity));
    r += textLine("Cluster Disable                  : ", yesNo(o.oemRead ? c.oemClusterDisable != 0 : true));
    r += textLine("SAS Disable                      : ", yesNo(o.oemRead && c.oemSasDisable != 0));
    r += textLine("Auto Detect BackPlane Enable     : ", backplaneText(c.mfgBackplane));
    r += textLine("Use FDE Only                     : ", yesNo(c.mfgFdeOnly));
    r += textLine("Enable Led Header                : ", yesNo(c.mfgLedHeader));
    r += numberLine("Delay during POST                : ", c.mfgPostDelay);
    r += textLine("EnableCrashDump                  : ", yesNo(c.mfgCrashDump));
    r += textLine("Disable Online Controller Reset  : ", yesNo(c.mfgOnlineResetDisabled));
    r += textLine("EnableLDBBM                      : ", yesNo(c.mfgVdBbm));
    const char* uncertified[] = {"Block", "Allow", "Warn & allow"};
    r += textLine("Un-Certified Hard Disk Drives    : ",
                  c.mfgUncertifiedHdd <= 2 ? uncertified[c.mfgUncertifiedHdd] : "Not Defined");
    r += textLine("Treat Single span R1E as R10     : ", yesNo(c.mfgPrl11AsRaid10));
    r += textLine("Max LD per array                 : ", c.maxVdsPerArray > 16 ? "64" : "16");
    r += "Power Saving option              : ";
    if (c.mfgPowerSaving == 0) r += "All power saving options are enabled\n";
    else if (c.mfgPowerSaving == 255) r += "All power saving options are disabled\n";
    else {
        const char* texts[] = {
            "Don't spin down unconfigured drives",
            "Don't spin down Hot spares",
            "Don't Auto spin down Configured Drives",
            "Power settings apply to all drives - individual PD/LD power settings cannot be set",
            "Max power savings option is  not allowed for LDs. Only T10 power conditions are to be used.",
            "Cached writes are not used for spun down VDs",
            "Can schedule disable power savings at controller level",
        };
        for (int bit = 0; bit < 7; ++bit)
            if ((c.mfgPowerSaving >> bit) & 1) r += std::string(texts[bit]) + "\n";
    }
    r += numberLine("Default spin down time in minutes: ", c.mfgSpinDownTime);
    r += textLine("Enable JBOD                      : ", yesNo(c.mfgJbod));
    if (c.mfgValidLength > 64) {
        r += textLine("TTY Log In Flash                 : ", yesNo(c.mfgTerminalLogInFlash));
        r += textLine("Auto Enhanced Import             : ", yesNo(c.mfgAutoEnhancedImport));
        r += textLine("BreakMirror RAID Support         : ", yesNo((c.mfgBreakMirror & 3) != 0));
        r += textLine("Disable Join Mirror              : ", yesNo(c.mfgJoinMirrorDisabled));
        r += textLine("Enable Shield State              : ", yesNo(c.mfgShieldState));
    }
    r += "Time taken to detect CME         : " +
         std::to_string(c.mfgCacheErrorDetectTime == 0 ? 60 : c.mfgCacheErrorDetectTime) + "s\n";
    return r;
}

// Every field the report shows set apart from its neighbours: no two
// numbers alike where the range allows, and flags that differ from their
// neighbours in the report.
void makeFull(ControllerModel& c) {
    c.product = std::string(79, 'P') + "Q";  // fills the field
    c.serial = "SN0123456789ABCDEFGH";       // longer than the 16 the manufacturing data hold
    c.packageVersion = "24.7.0-0031";
    c.firmwareVersion = "4.680.01-8331";
    c.biosVersion = "6.34.01.0_4.16.08.00";
    c.bootBlockVersion = "2.05.00.00-0010";
    c.nvdataVersion = "3.1411.00-0009";
    c.mfgDate = "2024-11-23";
    c.mfgReworkDate = "2025-06-07";
    c.mfgRevision = "REV0007C";
    c.batteries.assign(1, sim::newEntity<sim::BatteryModel>());
    c.batteries[0].fru = "FRU4471X";
    c.controllerId = 0x7a31;
    c.vendorId = 0x1b4a;
    c.deviceId = 0x00c6;
    c.subVendorId = 0x2e18;
    c.subDeviceId = 0x9d55;
    c.chipRevision = "C1";
    c.hostInterface = 0x0A;  // PCIe and SAS 3G: the first names it
    c.hostLinkSpeed = 7;
    c.hostPorts = 3;
    c.hostPortAddress = 0x5000c50012345670;
    c.deviceInterface = 0x26;  // SAS 3G, SATA 1.5G and SAS 12G: SATA 1.5G is tested before SAS 3G
    c.devicePorts = 11;
    c.sasAddress = 0x500605b0aabbcc00;
    c.alarmPresent = false;
    c.nvramPresent = true;
    c.serialDebuggerPresent = true;
    c.flashPresent = false;
    c.tpmPresent = true;
    c.expanderPresent = true;
    c.expanderVersion = "X1.02.03";
    c.memoryMb = 2048;
    c.rocSensor = true;
    c.rocTemperature = 67;
    c.boardSensor = true;
    c.boardTemperature = 43;
    c.predFailPollInterval = 311;
    c.interruptThrottleCount = 17;
    c.interruptThrottleTime = 53;
    c.rebuildRate = 21;
    c.patrolReadRate = 22;
    c.bgiRate = 23;
    c.ccRate = 24;
    c.reconRate = 25;
    c.cacheFlushInterval = 6;
    c.spinupDriveCount = 5;
    c.spinupDelay = 9;
    c.coercion = 2;
    c.cluster = 1;
    c.alarm = 0;
    c.autoRebuildDisabled = 1;
    c.batteryWarningDisabled = 0;
    c.eccBucketSize = 13;
    c.eccBucketLeakRate = 1441;
    c.restoreHotSpare = 0;
    c.exposeEnclosures = 1;
    c.maintainFailHistory = 0;
    c.hostReorderingDisabled = 1;
    c.backplaneDetectDisabled = 2;
    c.loadBalance = 1;
    c.fdeOnly = true;
    c.keyAssigned = true;
    c.keyFailed = false;
    c.keyNotBackedUp = true;
    c.powerSavePolicy = 6;
    c.powerSaveMaxNoCacheSupported = true;
    c.spinupPerMinute = 19;
    c.autoEnhancedImport = true;
    c.bootWithPinnedCache = true;
    c.onlineResetDisabled = false;
    c.locateByActivity = true;
    c.biosErrorMode = 3;
    c.securityStatusBit10 = true;
    c.raid1eSupported = true;
    c.raid00Supported = false;
    c.prl11Supported = true;
    c.srl3Supported = true;
    c.raid60Supported = false;
    c.sataDrivesSupported = false;
    c.mixInEnclosure = false;
    c.mixSasSataSsd = true;
    c.sataInCluster = true;
    c.eccBucketCount = 29;
    c.maxDrivesPerArray = 31;
    c.maxSpans = 7;
    c.maxArrays = 127;
    c.maxVirtualDrives = 63;
    c.maxParallelCommands = 1009;
    c.maxSgeCount = 61;
    c.maxTransferSectors = 2049;
    c.maxStripsPerIo = 43;
    c.maxVdsPerArray = 33;
    c.minStripKb = 8;
    c.maxStripKb = 512;
    c.maxSsdCacheGb = 200;
    c.currentSsdCacheGb = 300;  // above the maximum: the maximum is shown
    c.fwCacheMb = 1536;
    c.clusterSupported = true;
    c.mixedRedundancySupported = true;
    c.smpPassthroughDenied = true;
    c.snapshotSupported = true;
    c.piSupported = true;
    c.ldPiType2Supported = true;
    c.shieldStateSupported = false;
    c.ssdWriteCacheChangeBlocked = true;
    c.onlineFwUpdateSupported = true;
    c.vdIoPolicySupported = false;
    c.vdLocateDenied = true;
    c.vdEncryptionSupported = true;
    c.pdForceRebuildSupported = false;
    c.pdClearDenied = true;
    c.pdT10PowerSupported = true;
    c.copybackDisabled = true;
    c.jbod = true;
    c.ssdPatrolRead = true;
    c.spinDownUnconfigured = true;
    c.spinDownTime = 37;
    c.memoryCorrectableErrors = 3;
    c.memoryUncorrectableErrors = 2;
    c.clusterPermitted = true;
    c.clusterActive = false;
    c.mfgPhyPolarity = 11;
    c.mfgPhyPolaritySplit = 12;
    c.mfgBackgroundRate = 35;
    c.mfgStripKb = 64;
    c.mfgFlushTime = 14;
    c.mfgWritePolicy = 2;
    c.mfgReadPolicy = 1;
    c.mfgCacheWhenBbuBad = 1;
    c.mfgCachedIo = 1;
    c.mfgSmartMode = 2;
    c.mfgAlarmDisabled = true;
    c.mfgCoercion = 1;
    c.mfgZeroChannelRaid = 1;
    c.mfgDirtyLedActivity = true;
    c.mfgBiosContinueOnError = 3;
    c.mfgSpinDownMode = 3;
    c.mfgAllowedDeviceTypes = 2;
    c.mfgMaxChainedEnclosures = 4;
    c.mfgBootUtilityFlagA = true;
    c.mfgBootUtilityFlagB = false;
    c.mfgDirectMapping = true;
    c.mfgExposeEnclosures = true;
    c.mfgPrebootCli = false;
    c.oemClusterDisable = 1;
    c.oemSasDisable = 1;
    c.mfgBackplane = 1;
    c.mfgPostDelay = 15;
    c.mfgUncertifiedHdd = 2;
    c.mfgPowerSaving = 0x45;  // three texts, the first on the label's line
    c.mfgSpinDownTime = 45;
    c.mfgJbod = true;
    c.mfgTerminalLogInFlash = true;
    c.mfgBreakMirror = 2;
    c.mfgShieldState = false;
    c.mfgCacheErrorDetectTime = 17;
    c.firmwareVariables = "logLevel=2;xdelaySOD==27=9;delaySOD=3";  // the first text naming it wins
    c.timeSet = true;
    c.timeOffset = 3 * 86400 + 4 * 3600 + 5 * 60 + 6;  // 2026-01-04 04:05:06
    // Device counts: one drive failed, two with predictive failures, one
    // virtual drive degraded and one with preserved cache.
    ASSERT_GE(c.drives.size(), 3u);
    c.drives[0].state = static_cast<uint8_t>(sim::DriveState::Failed);
    c.drives[1].predictiveFailures = 4;
    c.drives[2].predictiveFailures = 1;
    ASSERT_GE(c.virtualDrives.size(), 2u);
    c.virtualDrives[0].state = static_cast<uint8_t>(sim::VdState::Degraded);
    c.virtualDrives[1].preservedCache = true;
}

// A controller of zeros and empty texts but for what the command prelude
// needs to find it and the fields whose smallest value is 1.
ControllerModel sparse(const ControllerModel& from) {
    ControllerModel z;
    z.devicePath = from.devicePath;
    z.vendorId = from.vendorId;
    z.deviceId = from.deviceId;
    z.subVendorId = from.subVendorId;
    z.subDeviceId = from.subDeviceId;
    z.bus = from.bus;
    z.device = from.device;
    z.function = from.function;
    z.driverName = from.driverName;
    z.driverVersion = from.driverVersion;
    z.maxArrays = z.maxVirtualDrives = z.maxDrivesPerArray = 1;
    z.minStripKb = z.maxStripKb = z.mfgStripKb = 1;
    z.operationSeconds = 1;
    z.perfTuning = std::string(16, '\0');
    return z;
}

class AdpAllInfoRun : public vxtest::TempDirTest {
protected:
    void SetUp() override { env_["VXSIM_STATE"] = dir_.file("host.state"); }
    void save(const sim::HostState& s) {
        std::string error;
        ASSERT_TRUE(sim::SimStateFile::save(dir_.file("host.state"), s, error)) << error;
    }
    sim::HostState preset(const std::string& name) {
        sim::HostState s;
        EXPECT_TRUE(sim::SimPresets::build(name, s));
        s.clockPinned = true;
        s.clockMs = kClockMs;
        return s;
    }
    void vxsim(const std::vector<std::string>& args) {
        auto r = vxtest::runSim(args, env_);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    std::map<std::string, std::string> env_;
};

TEST_F(AdpAllInfoRun, FullFixtureOnTheConsoleAndInTheLog) {
    sim::HostState s = preset("default");
    ControllerModel& c = s.controllers.at(0);
    makeFull(c);
    if (HasFatalFailure()) return;
    save(s);
    Outside o;
    o.time = "4:5:6 1/4, 2026";
    o.postDelay = 27;
    const std::string report = expectedReport(c, o);
    // The fixture reaches the lines it is meant to reach.
    for (const char* line :
         {"Serial No       : SN0123456789ABCD\n", "Mfg. Date       : 11/23/24\n",
          "Rework Date     : 06/07/25\n", "ChipRevision    : C1\n\n", "10        500605b0aabbcc0a \n",
          "Current Size of Quickstack      : 200 GB\n", "Host Interface  : PCIE\n",
          "Device Interface  : SATA-1-5G\n", "Min Strip Size           : 8 KB\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line;

    auto r = tool({"-AdpAllInfo", "-a0"});
    EXPECT_EQ(r.out, kClearLine + report + exitLine(0));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(vxtest::readFile("TorvaSAS.log"), report + exitLine(0));
    EXPECT_NE(vxtest::readFile("Vexaro.log").find("AdpAllInfo option execution started"), std::string::npos);
}

TEST_F(AdpAllInfoRun, SparseFixtureShowsZerosDefaultsAndNoOptionalLines) {
    sim::HostState s = preset("default");
    s.controllers.at(0) = sparse(s.controllers.at(0));
    save(s);
    Outside o;
    o.fruRead = false;  // no battery: its FRU read fails, and the report still ends well
    const std::string report = expectedReport(s.controllers.at(0), o);
    for (const char* line :
         {"Mfg. Date       : 00/00/00\n", "Battery FRU     : N/A\n",
          "Current Time                     : Not Set\n",
          "Number of Frontend Port: 0 \nDevice Interface  : UNKNOWN\n", "Min Strip Size           : 1 KB\n",
          "RAID Level Supported             : NONE\nSupported Drives                 : NONE\n\n",
          "Allowed Mixing:\nNONE\n\n", "Support PI                      : No\nSupport Shield State",
          "Enable JBOD                      : No\nTime taken to detect CME         : 60s\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line;

    auto r = tool({"-AdpAllInfo", "-a0"});
    EXPECT_EQ(r.out, kClearLine + report + exitLine(0));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(vxtest::readFile("TorvaSAS.log"), report + exitLine(0));
}

// A property changed by one run is in the copy the next run's report reads.
TEST_F(AdpAllInfoRun, APropertyChangeShowsInTheNextReport) {
    save(preset("default"));
    vxsim({"set", "controller", "0", "prop.rebuild-rate=57", "prop.power-save-policy=5"});
    auto r = tool({"-AdpAllInfo", "-a0"});
    EXPECT_NE(r.out.find("Rebuild Rate                     : 57%\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Default LD PowerSave Policy      : Automatic\n"), std::string::npos);
}

// Each read's failure, injected as a firmware status: what is printed and
// the exit code.
TEST_F(AdpAllInfoRun, EachReadFailsByItsOwnRule) {
    struct Case {
        const char* step;
        uint32_t opcode;
        bool report;           // the report is printed
        bool failedMessage;    // "Failed to Perform AdpAll information Operation."
        int exit;              // exit code
        const char* expected;  // a line the report then holds
    };
    const Case cases[] = {
        {"a mfg data", kDcmdCtrlGetMfgData, true, true, 0, "Serial No       : \n"},
        {"b variables", kDcmdCtrlGetFirmwareVariables, true, false, 0, "POST delay\t\t\t : 90 seconds\n"},
        {"c oem", kDcmdCtrlGetOemInfo, true, false, 0,
         "Cluster Disable                  : Yes\nSAS Disable                      : No\n"},
        {"d defaults", kDcmdCtrlGetMfgDefaults, false, true, 0x2d, nullptr},
        {"e boot drive", kDcmdCtrlGetBootDrive, false, false, 0x2d, nullptr},
        {"f information", kDcmdCtrlGetInfo, false, true, 0x2d, nullptr},
        {"g time", kDcmdCtrlGetDateTime, true, false, 0, "Current Time                     : Not Set\n"},
        {"h battery FRU", kDcmdCtrlGetBatteryFru, true, false, 0, "Battery FRU     : N/A\n"},
    };
    const std::string failed = "Adapter #0: Failed to Perform AdpAll information Operation.\n";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        sim::HostState s = preset("default");
        s.controllers.at(0).firmwareVariables = "delaySOD=12";
        s.controllers.at(0).oemSasDisable = 1;
        s.controllers.at(0).batteries.at(0).fru = "FRU1";
        save(s);
        char opcode[16];
        std::snprintf(opcode, sizeof opcode, "0x%08x", k.opcode);
        // The command prelude reads the controller information first.
        vxsim({"fault", "add", "status", std::string("opcode=") + opcode, "status=0x2d", "count=always",
               "controller=0", k.opcode == kDcmdCtrlGetInfo ? "nth=2" : "nth=1"});
        auto r = tool({"-AdpAllInfo", "-a0"});
        EXPECT_EQ(r.status, k.exit);
        EXPECT_EQ(r.out.find(failed) != std::string::npos, k.failedMessage) << r.out;
        EXPECT_EQ(r.out.find("Adapter #0\n\n") != std::string::npos, k.report) << r.out;
        if (k.expected != nullptr) {
            EXPECT_NE(r.out.find(k.expected), std::string::npos) << r.out;
        }
        if (!k.report) {
            // The status's description, then the exit code; nothing else.
            const std::string tail = exitLine(k.exit);
            ASSERT_GE(r.out.size(), tail.size());
            EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
            EXPECT_NE(r.out.find("FW error description: "), std::string::npos) << r.out;
            if (!k.failedMessage) {
                EXPECT_EQ(r.out.rfind(kClearLine + "\nFW error description: ", 0), 0u) << r.out;
            }
        }
    }
}

TEST_F(AdpAllInfoRun, TimeAndBatteryBothFailingGiveTheTimeStatus) {
    save(preset("default"));
    vxsim({"fault", "add", "status", "opcode=0x01080101", "status=0x21", "count=always", "controller=0"});
    vxsim({"fault", "add", "status", "opcode=0x010e0302", "status=0x22", "count=always", "controller=0"});
    auto r = tool({"-AdpAllInfo", "-a0"});
    EXPECT_NE(r.out.find("Time taken to detect CME"), std::string::npos) << "the report is printed in full";
    EXPECT_NE(r.out.find("Current Time                     : Not Set\n"), std::string::npos);
    EXPECT_NE(r.out.find("Battery FRU     : N/A\n"), std::string::npos);
    // The command answers the time's status; the exit code is the last
    // failed status, the battery's.
    EXPECT_NE(r.out.find("FW error description: "), std::string::npos);
    EXPECT_EQ(r.status, 0x22);
}

// Counts from the firmware never walk past their tables.
TEST_F(AdpAllInfoRun, CountsBeyondTheTablesAreClamped) {
    sim::HostState s = preset("default");
    s.controllers.at(0).devicePorts = 16;
    s.controllers.at(0).hostPorts = 8;
    save(s);
    // Image counts are u32 words; the port counts are the top bytes of the
    // words at 36 and 108, whose other bytes the report does not read.
    struct Case {
        const char* offset;
        const char* value;
        std::vector<std::string> present, absent;
        const char* from = nullptr;  // the port list between these two texts
        const char* to = nullptr;
        size_t lines = 0;  // holds this many lines
    };
    const Case cases[] = {
        {"180", "0x40", {"NVDATA Version     : "}, {}},
        {"760", "0xffffffff", {"Pending Images in Flash\n" + kIndent + "================\n\n"}, {}},
        {"36",
         "0x14000000",
         {"Number of Frontend Port: 20 \n"},
         {},
         "Port  :  Address\n",
         "Device Interface",
         8},
        {"108",
         "0x14000000",
         {"Number of Backend Port: 20 \n"},
         {},
         "Port  :  Address\n",
         "\n                HW",
         16},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        save(s);
        vxsim({"fault", "add", "overcount", "opcode=0x01010000", std::string("offset=") + k.offset,
               std::string("value=") + k.value, "count=always", "controller=0"});
        auto r = tool({"-AdpAllInfo", "-a0"});
        ASSERT_EQ(r.status, 0) << r.out;
        for (const std::string& text : k.present)
            EXPECT_NE(r.out.find(text), std::string::npos) << text << r.out;
        for (const std::string& text : k.absent)
            EXPECT_EQ(r.out.find(text), std::string::npos) << text << r.out;
        if (k.from == nullptr) continue;
        const size_t start = r.out.find(k.from, r.out.find(k.present.front()));
        const size_t end = r.out.find(k.to, start);
        ASSERT_NE(end, std::string::npos) << r.out;
        const std::string list = r.out.substr(start + std::strlen(k.from), end - start - std::strlen(k.from));
        EXPECT_EQ(static_cast<size_t>(std::count(list.begin(), list.end(), '\n')), k.lines) << list;
    }
}

// The value texts chosen from small tables, one setting at a time.
TEST_F(AdpAllInfoRun, ValueTexts) {
    struct Case {
        std::vector<std::string> fields;
        const char* line;
    };
    const Case cases[] = {
        {{"host.interface=0x0a"}, "Host Interface  : PCIE\n\n"},
        {{"host.interface=0x0"}, "Host Interface  : UNKNOWN\n\n"},
        {{"device.interface=0x06"}, "Device Interface  : SATA-1-5G\n\n"},
        {{"device.interface=0x22"}, "Device Interface  : SAS-3G\n\n"},
        {{"chip-revision="}, "Host Interface  : PCIE\n\nLink Speed"},
        {{"version.bios=9.9", "version.firmware=1.2"},
         "Pending Images in Flash\n                ================\nBIOSAPP\n                PCI Info\n"},
        {{"cap.raid0=on", "cap.raid1=on", "cap.raid5=off", "cap.raid6=off", "cap.raid00=on", "cap.raid10=off",
          "cap.raid50=off", "cap.raid60=off", "cap.prl11=on", "cap.prl11-spanned=off", "cap.srl3=off"},
         ": RAID0, RAID1, RAID00, PRL 11, PRL11-RLQ0 DDF layout with no span\n"},
        {{"cap.raid0=off", "cap.raid1=off", "cap.raid5=off", "cap.raid6=off", "cap.raid00=off",
          "cap.raid10=off", "cap.raid50=off", "cap.raid60=off"},
         "RAID Level Supported             : NONE\n"},
        {{"cap.sas=on", "cap.sata=on", "mix.in-enclosure=on", "mix.sata-in-cluster=on",
          "mix.sas-sata-hdd=off"},
         "Supported Drives                 : SAS, SATA\n\nAllowed Mixing:\n\nMix in Enclosure Allowed\n"
         "SATA in Cluster Allowed\n\n"},
        {{"limit.strip-min-kb=1"}, "Min Strip Size           : 1 KB\n"},
        {{"ssd-cache.max-gb=0", "ssd-cache.current-gb=5"},
         "Size: 0 GB\nCurrent Size of Quickstack      : 0 GB\n"},
        {{"mfg.strip-kb=64", "limit.strip-min-kb=128"}, "Strip Size                       : 64kB\n"},
        {{"mfg.power-saving=0"}, "Power Saving option              : All power saving options are enabled\n"},
        {{"mfg.power-saving=255"},
         "Power Saving option              : All power saving options are disabled\n"},
        {{"mfg.power-saving=0x80"}, "Power Saving option              : Default spin down time in minutes: "},
        {{"mfg.power-saving=0x0a"},
         "Power Saving option              : Don't spin down Hot spares\n"
         "Power settings apply to all drives - individual PD/LD power settings cannot be set\nDefault spin"},
        {{"mfg.valid-length=0"},
         "Enable JBOD                      : No\nTime taken to detect CME         : 60s\n"},
        {{"mfg.valid-length=64"},
         "Enable JBOD                      : No\nTime taken to detect CME         : 60s\n"},
        {{"prop.power-save-policy=0"}, "Default LD PowerSave Policy      : Controller Defined\n"},
        {{"prop.power-save-policy=6", "cap.power-save-max-no-cache=off"},
         "PowerSave Policy      : Maximum\n"},
        {{"cap.spin-down=off"},
         "PR Correct Unconfigured Areas           : No\n                Error Counters\n"},
        {{"cap.online-fw-update=on"}, "Cache Change: No\nSupport Online FW Update\t: Yes\n\n"},
        {{"bios.error-mode=1"}, "BIOS Error Handling          \t : Pause on Errors\n"},
        {{"fw.variables=delaySOD=5"}, "POST delay\t\t\t : 5 seconds\n"},
        {{"fw.variables=a=1;delaySOD="}, "POST delay\t\t\t : 0 seconds\n"},
        {{"fw.variables=delaySOD"}, "POST delay\t\t\t : 90 seconds\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fields.front());
        // Set as `vxsim set controller 0 ...` sets them, without a process
        // per case.
        sim::HostState s = preset("default");
        std::string why;
        ASSERT_TRUE(sim::SimEntityKinds::find("controller")->set(s, "0", k.fields, false, why)) << why;
        save(s);
        auto r = tool({"-AdpAllInfo", "-a0"});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(k.line), std::string::npos) << r.out;
    }
}

TEST_F(AdpAllInfoRun, EveryAdapterOrAChosenList) {
    sim::HostState s = preset("two-controllers");
    ASSERT_EQ(s.controllers.size(), 2u);
    s.controllers[0].product = "First";
    s.controllers[1].product = "Second";
    save(s);
    for (const char* selection : {"-aALL", "-a0,1"}) {
        SCOPED_TRACE(selection);
        auto r = tool({"-AdpAllInfo", selection});
        EXPECT_EQ(r.status, 0);
        const size_t first = r.out.find("Adapter #0\n\n");
        const size_t second = r.out.find("Adapter #1\n\n");
        ASSERT_NE(first, std::string::npos);
        ASSERT_NE(second, std::string::npos);
        EXPECT_LT(first, second);
        EXPECT_EQ(r.out.find("Adapter #0\n\n", first + 1), std::string::npos);
        EXPECT_NE(r.out.find("Product Name    : First\n"), std::string::npos);
        EXPECT_NE(r.out.find("Product Name    : Second\n"), std::string::npos);
    }
}

TEST(AdpAllInfoCp, PostDelayFromTheVariableList) {
    struct Case {
        std::string list;  // texts separated by '|', stored NUL-terminated from byte 4
        uint32_t delay;
    };
    const Case cases[] = {
        {"", 90},
        {"a=1|b=2", 90},
        {"delaySOD=5", 5},
        {"delaySOD=", 0},
        {"delaySOD= -7x", static_cast<uint32_t>(-7)},
        {"delaySOD", 90},
        {"delaySOD|delaySOD=4", 90},  // the first text naming it ends the search
        {"x=1|delaySOD===12=3", 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.list);
        uint8_t buffer[AdpAllInfoCp::kFirmwareVariablesLength] = {};
        std::string list = k.list;
        std::replace(list.begin(), list.end(), '|', '\0');
        std::copy(list.begin(), list.end(), buffer + 4);
        EXPECT_EQ(AdpAllInfoCp::findPostDelay(buffer, sizeof buffer), k.delay);
    }
    // A list that runs to the end of its buffer without an empty text.
    uint8_t full[AdpAllInfoCp::kFirmwareVariablesLength];
    std::fill(full, full + sizeof full, 'x');
    EXPECT_EQ(AdpAllInfoCp::findPostDelay(full, sizeof full), 90u);
    const char tail[] = "delaySOD=77";
    std::copy(tail, tail + sizeof tail - 1, full + sizeof full - (sizeof tail - 1));
    full[sizeof full - sizeof tail] = '\0';
    EXPECT_EQ(AdpAllInfoCp::findPostDelay(full, sizeof full), 77u);
}

TEST(AdpAllInfoParser, OneRecordPerAdapterInOrder) {
    ArrayList<Token*> tokens(8);
    tokens.add(new Token(TOKEN_ADPALLINFO, nullptr));
    tokens.add(new Token(TOKEN_ADAPTER, nullptr));
    tokens.add(new Token(TOKEN_NUMBER, new TokenValueInt(1)));
    tokens.add(new Token(TOKEN_NUMBER, new TokenValueInt(0)));
    Parser* parser = createParser<AdpAllInfoParser>(TOKEN_ADPALLINFO);
    ArrayList<ParsedObject*>* records = parser->parse(&tokens);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->getCount(), 2);
    EXPECT_EQ(records->get(0)->getAdapterNumber(), 1);
    EXPECT_EQ(records->get(1)->getAdapterNumber(), 0);
    ParsedObject* copy = records->get(1)->clone();
    ASSERT_NE(dynamic_cast<AdpAllInfoParsedObject*>(copy), nullptr);
    EXPECT_EQ(copy->getCommandId(), TOKEN_ADPALLINFO);
    EXPECT_EQ(copy->getAdapterNumber(), 0);
    delete copy;
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
    delete parser;
    for (uint8_t i = 0; i < tokens.getCount(); ++i) delete tokens.get(i);

    ArrayList<Token*> none(2);
    none.add(new Token(TOKEN_ADPALLINFO, nullptr));
    parser = createParser<AdpAllInfoParser>(TOKEN_ADPALLINFO);
    records = parser->parse(&none);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->getCount(), 0) << "no adapter named, no record";
    delete records;
    delete parser;
    delete none.get(0);
}

}  // namespace
