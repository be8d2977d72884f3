// The full controller report as real runs of the tool on the simulated host.
// The expected reports are written out here line by line, each value filled
// in by hand from the fixture's fields; the simulated firmware lays its bytes
// out on its own, so a field read from the wrong place shows as a wrong line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "cli/ParserFactory.h"
#include "CpMgmt/CmdPro/AdapterInfo/AdpAllInfoCp.h"
#include "cli/Token.h"
#include "cli/TokenCodes.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterInfo/AdpAllInfoParser.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimState.h"
#include "sim/model/SimStateFile.h"
#include "support/TestSupport.h"

namespace {

using sim::ControllerModel;

// The tool's console output opens with this: back to column 0, 37 blanks, then a line feed. The
// log comparisons leave it out, so it belongs to the console alone and must not be folded into the
// reports.
const std::string kClearLine = "\r" + std::string(37, ' ') + "\n";
// Sixteen spaces, the indent of the section headings, for expected texts that are put together
// outside the two full reports.
const std::string kIndent(16, ' ');
// 2026-01-01 00:00:00 UTC.
constexpr int64_t kClockMs = 1767225600000;

// The leading line feed makes the empty line between a report and its exit code, since the report
// already ends its last line. The precision pads to two hex digits: 0 gives 0x00 and 0x2d gives
// 0x2d. Even eight hex digits need 24 bytes with the terminator, so 32 are enough.
std::string exitLine(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\nExit Code: 0x%.2x\n", code);
    return buf;
}

// The lines of a report, each ending in a line feed.
std::string reportOf(std::initializer_list<std::string> lines) {
    // An empty entry becomes an empty line. An entry that carried its own line feed would give one
    // line too many.
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The report of makeFull's controller, each line filled in by hand from the
// fixture's fields; the clock reads 2026-01-04 04:05:06, and the first
// variable naming delaySOD gives a POST delay of 27.
const std::string& fullReport() {
    // Built at the first call and shared by reference after that. Some values are not set by
    // makeFull but come from the "default" preset it starts from, such as RAID0, RAID1, RAID5 and
    // RAID6 in the level list, the HDD mixing line and the totals of eight drives and two virtual
    // drives. A change to that preset therefore changes this text too.
    static const std::string text = reportOf({
        "Adapter #0",
        "",
        "==============================================================================",
        "                    Versions",
        "                ================",
        "Product Name    : " + std::string(79, 'P') + "Q",
        // the first 16 of the 20 characters the fixture sets
        "Serial No       : SN0123456789ABCD",
        "FW Package Build: 24.7.0-0031",
        "",
        "                    Mfg. Data",
        "                ================",
        "Mfg. Date       : 11/23/24",
        "Rework Date     : 06/07/25",
        "Revision No     : REV0007C",
        "Battery FRU     : FRU4471X",
        "",
        "                Image Versions in Flash:",
        "                ================",
        "FW Version         : 4.680.01-8331",
        "BIOS Version       : 6.34.01.0_4.16.08.00",
        "Boot Block Version : 2.05.00.00-0010",
        "NVDATA Version     : 3.1411.00-0009",
        "",
        "                Pending Images in Flash",
        "                ================",
        "None",
        "",
        "                PCI Info",
        "                ================",
        "Controller Id\t: 7a31",
        "Vendor Id       : 1b4a",
        "Device Id       : 00c6",
        "SubVendorId     : 2e18",
        "SubDeviceId     : 9d55",
        "",
        "Host Interface  : PCIE",
        "",
        "ChipRevision    : C1",
        "",
        "Link Speed \t     : 7 ",
        "Number of Frontend Port: 3 ",
        "Port  :  Address",
        "0        5000c50012345670 ",
        "1        5000c50012345671 ",
        "2        5000c50012345672 ",
        // 0x26: bits 1, 2 and 5; bit 2 is tested first
        "Device Interface  : SATA-1-5G",
        "",
        "Number of Backend Port: 11 ",
        "Port  :  Address",
        "0        500605b0aabbcc00 ",
        "1        500605b0aabbcc01 ",
        "2        500605b0aabbcc02 ",
        "3        500605b0aabbcc03 ",
        "4        500605b0aabbcc04 ",
        "5        500605b0aabbcc05 ",
        "6        500605b0aabbcc06 ",
        "7        500605b0aabbcc07 ",
        "8        500605b0aabbcc08 ",
        "9        500605b0aabbcc09 ",
        "10        500605b0aabbcc0a ",
        "",
        "                HW Configuration",
        "                ================",
        "SAS Address      : 500605b0aabbcc00",
        "BBU              : Present",
        "Alarm            : Absent",
        "NVRAM            : Present",
        "Serial Debugger  : Present",
        "Memory           : Present",
        "Flash            : Absent",
        "Memory Size      : 2048MB",
        "TPM              : Present",
        "On board Expander: Present",
        "Temperature sensor for ROC    : Present",
        "Temperature sensor for controller    : Present",
        "",
        "On board Expander FW version : X1.02.03",
        "ROC temperature : 67  degree Celsius",
        "Controller temperature : 43  degree Celcius",
        "",
        "                Settings",
        "                ================",
        "Current Time                     : 4:5:6 1/4, 2026",
        "Predictive Fail Poll Interval    : 311sec",
        "Interrupt Throttle Active Count  : 17",
        "Interrupt Throttle Completion    : 53us",
        "Rebuild Rate                     : 21%",
        "PR Rate                          : 22%",
        "BGI Rate                         : 23%",
        "Check Consistency Rate           : 24%",
        "Reconstruction Rate              : 25%",
        "Cache Flush Interval             : 6s",
        "Max Drives to Spinup at One Time : 5",
        "Delay Among Spinup Groups        : 9s",
        "Physical Drive Coercion Mode     : 1GB",
        "Cluster Mode                     : Enabled",
        "Alarm                            : Disabled",
        "Auto Rebuild                     : Disabled",
        "Battery Warning                  : Enabled",
        "Ecc Bucket Size                  : 13",
        "Ecc Bucket Leak Rate             : 1441 Minutes",
        "Restore HotSpare on Insertion    : Disabled",
        "Expose Enclosure Devices         : Enabled",
        "Maintain PD Fail History         : Disabled",
        "Host Request Reordering          : Disabled",
        "Auto Detect BackPlane Enabled    : SGPIO",
        "Load Balance Mode                : Disabled",
        "Use FDE Only                     : Yes",
        "Security Key Assigned            : Yes",
        "Security Key Failed              : No",
        "Security Key Not Backedup        : Yes",
        "Default LD PowerSave Policy      : Maximum without caching",
        "Maximum number of direct attached drives to spin up in 1 min : 19 ",
        "Auto Enhanced Import             : Yes",
        "Any Offline VD Cache Preserved   : Yes",
        "Allow Boot with Preserved Cache  : Yes",
        "Disable Online Controller Reset  : No",
        "Use disk activity for locate     : Yes",
        "POST delay\t\t\t : 27 seconds",
        "BIOS Error Handling          \t : Safe Mode on Errors",
        "Current Boot Mode \t\t  :Safe Mode",
        "                Capabilities",
        "                ================",
        "RAID Level Supported             : RAID0, RAID1, RAID5, RAID1E, RAID6, RAID10, RAID50, PRL 11, SRL 3 supported, PRL11-RLQ0 DDF layout with no span",
        "Supported Drives                 : SAS",
        "",
        "Allowed Mixing:",
        "",
        "Mix of SAS/SATA of HDD type in VD Allowed",
        "Mix of SAS/SATA of SSD type in VD Allowed",
        "SATA in Cluster Allowed",
        "",
        "                Status",
        "                ================",
        "ECC Bucket Count                 : 29",
        "",
        "                Limitations",
        "                ================",
        "Max Arms Per VD          : 31 ",
        "Max Spans Per VD         : 7 ",
        "Max Arrays               : 127 ",
        "Max Number of VDs        : 63 ",
        "Max Parallel Commands    : 1009 ",
        "Max SGE Count            : 61 ",
        "Max Data Transfer Size   : 2049 sectors ",
        "Max Strips PerIO         : 43 ",
        "Max LD per array         : 33 ",
        "Min Strip Size           : 8 KB",
        "Max Strip Size           : 512 KB",
        "Max Configurable Quickstack Size: 200 GB",
        // 300 GB current, above the maximum
        "Current Size of Quickstack      : 200 GB",
        "Current Size of FW Cache       : 1536 MB",
        "",
        "                Device Present",
        "                ================",
        "Virtual Drives    : 2 ",
        "  Degraded        : 1 ",
        "  Offline         : 0 ",
        // eight drives and the enclosure; drive 0 failed, 1 and 2 with predictive failures
        "Physical Devices  : 9 ",
        "  Disks           : 8 ",
        "  Critical Disks  : 2 ",
        "  Failed Disks    : 1 ",
        "",
        "                Supported Adapter Operations",
        "                ================",
        "Rebuild Rate                    : Yes",
        "CC Rate                         : Yes",
        "BGI Rate                        : Yes",
        "Reconstruct Rate                : Yes",
        "Patrol Read Rate                : Yes",
        "Alarm Control                   : Yes",
        "Cluster Support                 : Yes",
        "BBU                             : Yes",
        "Spanning                        : Yes",
        "Dedicated Hot Spare             : Yes",
        "Revertible Hot Spares           : Yes",
        "Foreign Config Import           : Yes",
        "Self Diagnostic                 : Yes",
        "Allow Mixed Redundancy on Array : Yes",
        "Global Hot Spares               : Yes",
        "Deny SCSI Passthrough           : No",
        "Deny SMP Passthrough            : Yes",
        "Deny STP Passthrough            : No",
        "Support Security                : Yes",
        "Snapshot Enabled                : Yes",
        "Support the OCE without adding drives : Yes",
        "Support PI                      : Yes",
        "Support LDPI Type1                      : No",
        "Support LDPI Type2                      : Yes",
        "Support LDPI Type3                      : No",
        "Support Shield State            : No",
        "Block SSD Write Disk Cache Change: Yes",
        "Support Online FW Update\t: Yes",
        "",
        "                Supported VD Operations",
        "                ================",
        "Read Policy          : Yes",
        "Write Policy         : Yes",
        "IO Policy            : No",
        "Access Policy        : Yes",
        "Disk Cache Policy    : Yes",
        "Reconstruction       : Yes",
        "Deny Locate          : Yes",
        "Deny CC              : No",
        "Allow Ctrl Encryption: Yes",
        "Enable LDBBM         : Yes",
        "Support Breakmirror  : Yes",
        "Power Savings        : Yes",
        "",
        "                Supported PD Operations",
        "                ================",
        "Force Online                            : Yes",
        "Force Offline                           : Yes",
        "Force Rebuild                           : No",
        "Deny Force Failed                       : No",
        "Deny Force Good/Bad                     : No",
        "Deny Missing Replace                    : No",
        "Deny Clear                              : Yes",
        "Deny Locate                             : No",
        "Support Temperature                     : Yes",
        "Disable Copyback                        : Yes",
        "Enable JBOD                             : Yes",
        "Enable Copyback on SMART                : No",
        "Enable Copyback to SSD on SMART Error   : No",
        "Enable SSD Patrol Read                  : Yes",
        "PR Correct Unconfigured Areas           : No",
        "Enable Spin Down of UnConfigured Drives : Yes",
        "Disable Spin Down of hot spares         : No",
        "Spin Down time                          : 37 ",
        "T10 Power State                         : Yes",
        "                Error Counters",
        "                ================",
        "Memory Correctable Errors   : 3 ",
        "Memory Uncorrectable Errors : 2 ",
        "",
        "                Cluster Information",
        "                ================",
        "Cluster Permitted     : Yes",
        "Cluster Active        : No",
        "",
        "                Default Settings",
        "                ================",
        "Phy Polarity                     : 11 ",
        "Phy PolaritySplit                : 12 ",
        "Background Rate                  : 35 ",
        "Strip Size                       : 64kB",
        "Flush Time                       : 14 seconds",
        "Write Policy                     : Adaptive",
        "Read Policy                      : RA",
        "Cache When BBU Bad               : Enabled",
        "Cached IO                        : Yes",
        "SMART Mode                       : Mode 2",
        "Alarm Disable                    : Yes",
        "Coercion Mode                    : 128MB",
        "ZCR Config                       : RADIOS",
        "Dirty LED Shows Drive Activity   : Yes",
        "BIOS Continue on Error           : 3 ",
        "Spin Down Mode                   : Internal & External",
        "Allowed Device Type              : SATA Only",
        "Allow Mix in Enclosure           : Yes",
        "Allow HDD SAS/SATA Mix in VD     : Yes",
        "Allow SSD SAS/SATA Mix in VD     : Yes",
        "Allow HDD/SSD Mix in VD          : No",
        "Allow SATA in Cluster            : No",
        "Max Chained Enclosures           : 4 ",
        "Disable Setup-A                   : Yes",
        "Enable Gridsetup                  : No",
        "Direct PD Mapping                : Yes",
        "BIOS Enumerate VDs               : Yes",
        "Restore Hot Spare on Insertion   : Yes",
        "Expose Enclosure Devices         : Yes",
        "Maintain PD Fail History         : Yes",
        "Disable Puncturing               : No",
        "Zero Based Enclosure Enumeration : No",
        "PreBoot CLI Enabled              : No",
        "LED Show Drive Activity          : No",
        "Cluster Disable                  : Yes",
        "SAS Disable                      : Yes",
        "Auto Detect BackPlane Enable     : i2c SEP",
        "Use FDE Only                     : No",
        "Enable Led Header                : No",
        "Delay during POST                : 15 ",
        "EnableCrashDump                  : No",
        "Disable Online Controller Reset  : No",
        "EnableLDBBM                      : Yes",
        "Un-Certified Hard Disk Drives    : Warn & allow",
        "Treat Single span R1E as R10     : No",
        "Max LD per array                 : 64",
        // 0x45: bits 0, 2 and 6
        "Power Saving option              : Don't spin down unconfigured drives",
        "Don't Auto spin down Configured Drives",
        "Can schedule disable power savings at controller level",
        "Default spin down time in minutes: 45 ",
        "Enable JBOD                      : Yes",
        "TTY Log In Flash                 : Yes",
        "Auto Enhanced Import             : No",
        "BreakMirror RAID Support         : Yes",
        "Disable Join Mirror              : No",
        "Enable Shield State              : No",
        "Time taken to detect CME         : 17s",
    });
    return text;
}

// The report of the sparse controller: zeros and empty texts, the defaults
// that stand for them, and none of the optional lines.
const std::string& sparseReport() {
    // Against the full report this one has no image version lines, no ChipRevision, no "Port  :
    // Address" heading, no expander version or temperatures, no LDPI types, no online firmware
    // update line, no spin-down lines after the patrol read settings, and nothing between the
    // default "Enable JBOD" and the last line. Labels with an empty value keep their trailing
    // space, so an editor that strips blanks at line ends would break the comparison if it reached
    // inside the quotes.
    static const std::string text = reportOf({
        "Adapter #0",
        "",
        "==============================================================================",
        "                    Versions",
        "                ================",
        "Product Name    : ",
        "Serial No       : ",
        "FW Package Build: ",
        "",
        "                    Mfg. Data",
        "                ================",
        "Mfg. Date       : 00/00/00",
        "Rework Date     : 00/00/00",
        "Revision No     : ",
        "Battery FRU     : N/A",
        "",
        "                Image Versions in Flash:",
        "                ================",
        "",
        "                Pending Images in Flash",
        "                ================",
        "None",
        "",
        "                PCI Info",
        "                ================",
        "Controller Id\t: 0000",
        "Vendor Id       : 1000",
        "Device Id       : 005d",
        "SubVendorId     : 1000",
        "SubDeviceId     : 9a00",
        "",
        "Host Interface  : UNKNOWN",
        "",
        "Link Speed \t     : 0 ",
        "Number of Frontend Port: 0 ",
        "Device Interface  : UNKNOWN",
        "",
        "Number of Backend Port: 0 ",
        "",
        "                HW Configuration",
        "                ================",
        "SAS Address      : 0",
        "BBU              : Absent",
        "Alarm            : Absent",
        "NVRAM            : Absent",
        "Serial Debugger  : Absent",
        "Memory           : Absent",
        "Flash            : Absent",
        "Memory Size      : 0MB",
        "TPM              : Absent",
        "On board Expander: Absent",
        "Temperature sensor for ROC    : Absent",
        "Temperature sensor for controller    : Absent",
        "",
        "",
        "                Settings",
        "                ================",
        "Current Time                     : Not Set",
        "Predictive Fail Poll Interval    : 0sec",
        "Interrupt Throttle Active Count  : 0",
        "Interrupt Throttle Completion    : 0us",
        "Rebuild Rate                     : 0%",
        "PR Rate                          : 0%",
        "BGI Rate                         : 0%",
        "Check Consistency Rate           : 0%",
        "Reconstruction Rate              : 0%",
        "Cache Flush Interval             : 0s",
        "Max Drives to Spinup at One Time : 0",
        "Delay Among Spinup Groups        : 0s",
        "Physical Drive Coercion Mode     : Disabled",
        "Cluster Mode                     : Disabled",
        "Alarm                            : Disabled",
        "Auto Rebuild                     : Enabled",
        "Battery Warning                  : Enabled",
        "Ecc Bucket Size                  : 0",
        "Ecc Bucket Leak Rate             : 0 Minutes",
        "Restore HotSpare on Insertion    : Disabled",
        "Expose Enclosure Devices         : Disabled",
        "Maintain PD Fail History         : Disabled",
        "Host Request Reordering          : Enabled",
        "Auto Detect BackPlane Enabled    : SGPIO/i2c SEP",
        "Load Balance Mode                : Auto",
        "Use FDE Only                     : No",
        "Security Key Assigned            : No",
        "Security Key Failed              : No",
        "Security Key Not Backedup        : No",
        "Default LD PowerSave Policy      : Controller Defined",
        "Maximum number of direct attached drives to spin up in 1 min : 0 ",
        "Auto Enhanced Import             : No",
        "Any Offline VD Cache Preserved   : No",
        "Allow Boot with Preserved Cache  : No",
        "Disable Online Controller Reset  : No",
        "Use disk activity for locate     : No",
        "POST delay\t\t\t : 90 seconds",
        "BIOS Error Handling          \t : Stop On Errors",
        "Current Boot Mode \t\t  :Normal",
        "                Capabilities",
        "                ================",
        "RAID Level Supported             : NONE",
        "Supported Drives                 : NONE",
        "",
        "Allowed Mixing:",
        "NONE",
        "",
        "                Status",
        "                ================",
        "ECC Bucket Count                 : 0",
        "",
        "                Limitations",
        "                ================",
        "Max Arms Per VD          : 1 ",
        "Max Spans Per VD         : 0 ",
        "Max Arrays               : 1 ",
        "Max Number of VDs        : 1 ",
        "Max Parallel Commands    : 0 ",
        "Max SGE Count            : 0 ",
        "Max Data Transfer Size   : 0 sectors ",
        "Max Strips PerIO         : 0 ",
        "Max LD per array         : 0 ",
        "Min Strip Size           : 1 KB",
        "Max Strip Size           : 1 KB",
        "Max Configurable Quickstack Size: 0 GB",
        "Current Size of Quickstack      : 0 GB",
        "Current Size of FW Cache       : 0 MB",
        "",
        "                Device Present",
        "                ================",
        "Virtual Drives    : 0 ",
        "  Degraded        : 0 ",
        "  Offline         : 0 ",
        "Physical Devices  : 0 ",
        "  Disks           : 0 ",
        "  Critical Disks  : 0 ",
        "  Failed Disks    : 0 ",
        "",
        "                Supported Adapter Operations",
        "                ================",
        "Rebuild Rate                    : No",
        "CC Rate                         : No",
        "BGI Rate                        : No",
        "Reconstruct Rate                : No",
        "Patrol Read Rate                : No",
        "Alarm Control                   : No",
        "Cluster Support                 : No",
        "BBU                             : No",
        "Spanning                        : No",
        "Dedicated Hot Spare             : No",
        "Revertible Hot Spares           : No",
        "Foreign Config Import           : No",
        "Self Diagnostic                 : No",
        "Allow Mixed Redundancy on Array : No",
        "Global Hot Spares               : No",
        "Deny SCSI Passthrough           : No",
        "Deny SMP Passthrough            : No",
        "Deny STP Passthrough            : No",
        "Support Security                : No",
        "Snapshot Enabled                : No",
        "Support the OCE without adding drives : No",
        "Support PI                      : No",
        "Support Shield State            : No",
        "Block SSD Write Disk Cache Change: No",
        "",
        "                Supported VD Operations",
        "                ================",
        "Read Policy          : No",
        "Write Policy         : No",
        "IO Policy            : No",
        "Access Policy        : No",
        "Disk Cache Policy    : No",
        "Reconstruction       : No",
        "Deny Locate          : No",
        "Deny CC              : No",
        "Allow Ctrl Encryption: No",
        "Enable LDBBM         : No",
        "Support Breakmirror  : No",
        "Power Savings        : No",
        "",
        "                Supported PD Operations",
        "                ================",
        "Force Online                            : No",
        "Force Offline                           : No",
        "Force Rebuild                           : No",
        "Deny Force Failed                       : No",
        "Deny Force Good/Bad                     : No",
        "Deny Missing Replace                    : No",
        "Deny Clear                              : No",
        "Deny Locate                             : No",
        "Support Temperature                     : No",
        "Disable Copyback                        : No",
        "Enable JBOD                             : No",
        "Enable Copyback on SMART                : No",
        "Enable Copyback to SSD on SMART Error   : No",
        "Enable SSD Patrol Read                  : No",
        "PR Correct Unconfigured Areas           : No",
        "                Error Counters",
        "                ================",
        "Memory Correctable Errors   : 0 ",
        "Memory Uncorrectable Errors : 0 ",
        "",
        "                Cluster Information",
        "                ================",
        "Cluster Permitted     : No",
        "Cluster Active        : No",
        "",
        "                Default Settings",
        "                ================",
        "Phy Polarity                     : 0 ",
        "Phy PolaritySplit                : 0 ",
        "Background Rate                  : 0 ",
        "Strip Size                       : 1kB",
        "Flush Time                       : 0 seconds",
        "Write Policy                     : WT",
        "Read Policy                      : None",
        "Cache When BBU Bad               : Disabled",
        "Cached IO                        : No",
        "SMART Mode                       : Mode 6",
        "Alarm Disable                    : No",
        "Coercion Mode                    : None",
        "ZCR Config                       : Unknown",
        "Dirty LED Shows Drive Activity   : No",
        "BIOS Continue on Error           : 0 ",
        "Spin Down Mode                   : None",
        "Allowed Device Type              : SAS/SATA Mix",
        "Allow Mix in Enclosure           : No",
        "Allow HDD SAS/SATA Mix in VD     : No",
        "Allow SSD SAS/SATA Mix in VD     : No",
        "Allow HDD/SSD Mix in VD          : No",
        "Allow SATA in Cluster            : No",
        "Max Chained Enclosures           : 0 ",
        "Disable Setup-A                   : No",
        "Enable Gridsetup                  : No",
        "Direct PD Mapping                : No",
        "BIOS Enumerate VDs               : No",
        "Restore Hot Spare on Insertion   : No",
        "Expose Enclosure Devices         : No",
        "Maintain PD Fail History         : No",
        "Disable Puncturing               : No",
        "Zero Based Enclosure Enumeration : No",
        "PreBoot CLI Enabled              : No",
        "LED Show Drive Activity          : No",
        "Cluster Disable                  : No",
        "SAS Disable                      : No",
        "Auto Detect BackPlane Enable     : SGPIO/i2c SEP",
        "Use FDE Only                     : No",
        "Enable Led Header                : No",
        "Delay during POST                : 0 ",
        "EnableCrashDump                  : No",
        "Disable Online Controller Reset  : No",
        "EnableLDBBM                      : No",
        "Un-Certified Hard Disk Drives    : Block",
        "Treat Single span R1E as R10     : No",
        "Max LD per array                 : 16",
        "Power Saving option              : All power saving options are enabled",
        "Default spin down time in minutes: 0 ",
        "Enable JBOD                      : No",
        "Time taken to detect CME         : 60s",
    });
    return text;
}

// Every field the report shows set apart from its neighbours: no two
// numbers alike where the range allows, and flags that differ from their
// neighbours in the report.
void makeFull(ControllerModel& c) {
    // 80 characters in all. The closing Q differs from the rest, so a name cut short by one
    // character shows, as does one that runs on into the bytes behind it.
    c.product = std::string(79, 'P') + "Q";  // fills the field
    c.serial = "SN0123456789ABCDEFGH";       // longer than the 16 the manufacturing data hold
    c.packageVersion = "24.7.0-0031";
    c.firmwareVersion = "4.680.01-8331";
    c.biosVersion = "6.34.01.0_4.16.08.00";
    c.bootBlockVersion = "2.05.00.00-0010";
    c.nvdataVersion = "3.1411.00-0009";
    // The report turns year-month-day into month/day/two-digit year: this one prints as 11/23/24
    // and the rework date as 06/07/25. The 23 cannot be a month, which settles the order of the
    // two parts.
    c.mfgDate = "2024-11-23";
    c.mfgReworkDate = "2025-06-07";
    c.mfgRevision = "REV0007C";
    // Replaces whatever batteries the preset has with exactly one, so that index 0 in the next
    // line exists and the report shows the BBU as Present with this FRU.
    c.batteries.assign(1, sim::newEntity<sim::BatteryModel>());
    c.batteries[0].fru = "FRU4471X";
    // The ids print as four hex digits without a prefix. The device id 0x00c6 checks the padding,
    // as it must come out as 00c6. All five differ, so two swapped fields cannot go unnoticed.
    c.controllerId = 0x7a31;
    c.vendorId = 0x1b4a;
    c.deviceId = 0x00c6;
    c.subVendorId = 0x2e18;
    c.subDeviceId = 0x9d55;
    c.chipRevision = "C1";
    c.hostInterface = 0x0A;  // PCIe and SAS 3G: the first names it
    c.hostLinkSpeed = 7;
    // The port lines count up from hostPortAddress: three ports give addresses ending in 670, 671
    // and 672.
    c.hostPorts = 3;
    c.hostPortAddress = 0x5000c50012345670;
    c.deviceInterface = 0x26;  // SAS 3G, SATA 1.5G and SAS 12G: SATA 1.5G is tested before SAS 3G
    // Eleven ports take the index to two digits, and the last address, base plus 10, ends in 0a.
    // The base is sasAddress, which therefore shows twice: on the "SAS Address" line and as port
    // 0.
    c.devicePorts = 11;
    c.sasAddress = 0x500605b0aabbcc00;
    // This is the presence of the alarm hardware, shown as Absent under "HW Configuration". The
    // alarm setting further down is a field of its own, shown as Disabled under "Settings".
    c.alarmPresent = false;
    c.nvramPresent = true;
    c.serialDebuggerPresent = true;
    c.flashPresent = false;
    c.tpmPresent = true;
    // The expander's presence and its firmware version land on separate lines, the second after
    // the temperature sensor lines. The sparse controller, with no expander and an empty version,
    // has no version line.
    c.expanderPresent = true;
    c.expanderVersion = "X1.02.03";
    c.memoryMb = 2048;
    // The two sensors and their readings differ, 67 and 43, so that a report which took one
    // temperature for the other would fail.
    c.rocSensor = true;
    c.rocTemperature = 67;
    c.boardSensor = true;
    c.boardTemperature = 43;
    c.predFailPollInterval = 311;
    c.interruptThrottleCount = 17;
    c.interruptThrottleTime = 53;
    // Numbered 21 to 25 in the order in which the report prints them: rebuild, patrol read,
    // background initialisation, consistency check, reconstruction. Two rates read from each
    // other's place would then show as numbers out of sequence.
    c.rebuildRate = 21;
    c.patrolReadRate = 22;
    c.bgiRate = 23;
    c.ccRate = 24;
    c.reconRate = 25;
    c.cacheFlushInterval = 6;
    c.spinupDriveCount = 5;
    c.spinupDelay = 9;
    // Coercion appears twice in the report with different numbers: 2 here prints as 1GB under
    // "Settings", while mfgCoercion = 1 prints as 128MB under "Default Settings". Zero is worded
    // differently in the two places, Disabled here and None there.
    c.coercion = 2;
    c.cluster = 1;
    c.alarm = 0;
    // The fields named as disabled are printed the other way round: 1 gives "Auto Rebuild :
    // Disabled", and 0 in the next line gives "Battery Warning : Enabled". hostReorderingDisabled
    // follows the same rule. That is why the sparse report, with zeros in these fields, shows
    // Enabled on these lines.
    c.autoRebuildDisabled = 1;
    c.batteryWarningDisabled = 0;
    c.eccBucketSize = 13;
    c.eccBucketLeakRate = 1441;
    c.restoreHotSpare = 0;
    c.exposeEnclosures = 1;
    c.maintainFailHistory = 0;
    c.hostReorderingDisabled = 1;
    // The value tells what is switched off: 2 leaves SGPIO, 1 (used for mfgBackplane below) leaves
    // i2c SEP, and 0 in the sparse report shows both.
    c.backplaneDetectDisabled = 2;
    // 1 prints as Disabled and 0 as Auto, so this is no plain on/off flag.
    c.loadBalance = 1;
    c.fdeOnly = true;
    c.keyAssigned = true;
    c.keyFailed = false;
    c.keyNotBackedUp = true;
    // Policy 6 has two wordings. With the next flag on it prints "Maximum without caching", and
    // with the flag off plain "Maximum", which ValueTexts covers. The two lines have to stay
    // together for the expected text to hold.
    c.powerSavePolicy = 6;
    c.powerSaveMaxNoCacheSupported = true;
    c.spinupPerMinute = 19;
    c.autoEnhancedImport = true;
    c.bootWithPinnedCache = true;
    c.onlineResetDisabled = false;
    c.locateByActivity = true;
    // Mode 3 prints as "Safe Mode on Errors". ValueTexts covers 1, "Pause on Errors", and the
    // sparse report has "Stop On Errors" for the least value.
    c.biosErrorMode = 3;
    c.securityStatusBit10 = true;
    // The levels switched off here, RAID00 and RAID60, have to be missing from the level list,
    // while RAID1E, PRL 11 and SRL 3 have to be in it. The list has a fixed order, in which RAID1E
    // comes between RAID5 and RAID6.
    c.raid1eSupported = true;
    c.raid00Supported = false;
    c.prl11Supported = true;
    c.srl3Supported = true;
    c.raid60Supported = false;
    // Leaves SAS as the one supported drive type, so the list must print without a separator.
    c.sataDrivesSupported = false;
    // One line is printed for each mix that is allowed, so this one must be missing. The HDD line
    // in the report comes from the preset, and the SSD and cluster lines from the two settings
    // below.
    c.mixInEnclosure = false;
    c.mixSasSataSsd = true;
    c.sataInCluster = true;
    c.eccBucketCount = 29;
    // The drives allowed in an array are printed as "Max Arms Per VD". The limits are all
    // different numbers, so two limits read from each other's place would show.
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
    // With PI supported the report adds a line for each of the three LDPI types. Type 2 alone is
    // switched on here, so the expected answers are No, Yes, No. Without PI, as in the sparse
    // report, all three lines are missing.
    c.piSupported = true;
    c.ldPiType2Supported = true;
    c.shieldStateSupported = false;
    c.ssdWriteCacheChangeBlocked = true;
    // This line is printed when the feature is there and left out when it is not. There is no "No"
    // form of it, unlike most of the lines around it.
    c.onlineFwUpdateSupported = true;
    c.vdIoPolicySupported = false;
    c.vdLocateDenied = true;
    c.vdEncryptionSupported = true;
    c.pdForceRebuildSupported = false;
    c.pdClearDenied = true;
    c.pdT10PowerSupported = true;
    // Printed as it stands, "Disable Copyback : Yes". The label is itself a negative, so nothing
    // is turned round here, unlike the Disabled fields among the settings.
    c.copybackDisabled = true;
    c.jbod = true;
    c.ssdPatrolRead = true;
    c.spinDownUnconfigured = true;
    // Shows on the "Spin Down time" line among the drive operations. The default time,
    // mfgSpinDownTime, has the different value 45 because it has a line of its own under "Default
    // Settings".
    c.spinDownTime = 37;
    c.memoryCorrectableErrors = 3;
    c.memoryUncorrectableErrors = 2;
    c.clusterPermitted = true;
    c.clusterActive = false;
    // From here on the values feed mostly the "Default Settings" section. Several of them share a
    // label with a current setting above, such as the coercion mode, enclosure exposure and JBOD,
    // so they are given other values where the pairs can be told apart.
    c.mfgPhyPolarity = 11;
    c.mfgPhyPolaritySplit = 12;
    c.mfgBackgroundRate = 35;
    c.mfgStripKb = 64;
    c.mfgFlushTime = 14;
    // The policies are numbers chosen from small tables: write policy 2 prints as Adaptive and
    // read policy 1 as RA. Zero gives WT and None in the sparse report.
    c.mfgWritePolicy = 2;
    c.mfgReadPolicy = 1;
    c.mfgCacheWhenBbuBad = 1;
    c.mfgCachedIo = 1;
    // Mode 2 prints as "Mode 2", but 0 prints as "Mode 6" in the sparse report, so the number
    // cannot simply be copied into the text.
    c.mfgSmartMode = 2;
    c.mfgAlarmDisabled = true;
    c.mfgCoercion = 1;
    c.mfgZeroChannelRaid = 1;
    c.mfgDirtyLedActivity = true;
    c.mfgBiosContinueOnError = 3;
    // 3 prints as "Internal & External", and 0 as None in the sparse report. The next field is
    // likewise a table value: 2 is "SATA Only" and 0 is "SAS/SATA Mix".
    c.mfgSpinDownMode = 3;
    c.mfgAllowedDeviceTypes = 2;
    c.mfgMaxChainedEnclosures = 4;
    // The two flags feed neighbouring lines, "Disable Setup-A" and "Enable Gridsetup". They are
    // set to opposite values so that a mix-up of the two shows.
    c.mfgBootUtilityFlagA = true;
    c.mfgBootUtilityFlagB = false;
    c.mfgDirectMapping = true;
    c.mfgExposeEnclosures = true;
    c.mfgPrebootCli = false;
    // These two come from a firmware reply of their own, not from the defaults around them. When
    // that read fails, the report falls back to Yes for the cluster and No for SAS, as
    // EachReadFailsByItsOwnRule checks.
    c.oemClusterDisable = 1;
    c.oemSasDisable = 1;
    c.mfgBackplane = 1;
    c.mfgPostDelay = 15;
    // 2 prints as "Warn & allow". Zero prints as Block in the sparse report, so an unset value is
    // the strict one.
    c.mfgUncertifiedHdd = 2;
    c.mfgPowerSaving = 0x45;  // three texts, the first on the label's line
    c.mfgSpinDownTime = 45;
    c.mfgJbod = true;
    c.mfgTerminalLogInFlash = true;
    c.mfgBreakMirror = 2;
    c.mfgShieldState = false;
    // A value other than zero is shown as it is, 17s. Zero stands for the default and prints as
    // 60s in the sparse report.
    c.mfgCacheErrorDetectTime = 17;
    // Traced through the list: "logLevel=2" does not name the variable; "xdelaySOD==27=9" holds
    // the name behind an x, the run of equal signs is skipped, and the number ends at the next
    // equal sign, giving 27. The search stops there, so the 3 in the last text must not show.
    c.firmwareVariables = "logLevel=2;xdelaySOD==27=9;delaySOD=3";  // the first text naming it wins
    c.timeSet = true;
    // The offset is counted in seconds from the pinned clock: 259200 + 14400 + 300 + 6 = 273906.
    // The report prints the parts without leading zeros, as "4:5:6 1/4, 2026".
    c.timeOffset = 3 * 86400 + 4 * 3600 + 5 * 60 + 6;  // 2026-01-04 04:05:06
    // Device counts: one drive failed, two with predictive failures, one
    // virtual drive degraded and one with preserved cache.
    ASSERT_GE(c.drives.size(), 3u);
    // Counts under "Failed Disks" and not under "Critical Disks", which is why the two totals
    // below are 1 and 2.
    c.drives[0].state = static_cast<uint8_t>(sim::DriveState::Failed);
    // Four failures on this drive and one on the next still make two critical disks: the report
    // counts drives that have a predictive failure, not the failures themselves.
    c.drives[1].predictiveFailures = 4;
    c.drives[2].predictiveFailures = 1;
    ASSERT_GE(c.virtualDrives.size(), 2u);
    c.virtualDrives[0].state = static_cast<uint8_t>(sim::VdState::Degraded);
    // Gives "Any Offline VD Cache Preserved : Yes", while the "Offline" count stays 0, because the
    // drive's state is left alone.
    c.virtualDrives[1].preservedCache = true;
}

// Every declared field of controller 0 at the least value it takes: 0,
// off, empty, the first name.
void leastValues(sim::HostState& s) {
    // The kind's own field table drives the loop, so a field added to that table is reset here
    // without a change to this function. The ASSERT macros need a function that returns nothing,
    // so the state is changed in place.
    const sim::EntityKind* kind = sim::SimEntityKinds::find("controller");
    ASSERT_NE(kind, nullptr);
    for (const sim::FieldSpec& f : kind->fields()) {
        std::string value;
        // Picks the text form of the least value for each type: Text stays empty, giving "name=",
        // Bytes needs two hex digits for each byte, an Enum takes its first name, and a List is a
        // single dash. The remaining types are numbers and take the declared minimum, which need
        // not be 0.
        switch (f.type) {
            case sim::FieldType::Bool: value = "off"; break;
            case sim::FieldType::Text: break;
            case sim::FieldType::Bytes: value = std::string(2 * f.max, '0'); break;
            case sim::FieldType::Enum: value = f.names[0]; break;
            case sim::FieldType::List: value = "-"; break;
            default: value = std::to_string(f.min); break;
        }
        std::string why;
        // Goes through the same name=value setter as ValueTexts, one field at a time, so that a
        // value refused by the setter is reported with the reason for that one field.
        ASSERT_TRUE(kind->set(s, "0", {std::string(f.name) + "=" + value}, true, why)) << why;
    }
}

// A controller of zeros and empty texts but for what the command prelude
// needs to find it and the fields whose smallest value is 1.
ControllerModel sparse(const ControllerModel& from) {
    // The setter works on a whole host state, so the controller is wrapped in an otherwise empty
    // one, where it has index 0, the "0" that leastValues addresses. This also makes a copy, so
    // the caller's controller is still whole when its identity is copied back below.
    sim::HostState blank;
    blank.controllers.push_back(from);
    leastValues(blank);
    ControllerModel z = blank.controllers.front();
    // The parts held in lists are emptied separately from the fields. This gives the zeros under
    // "Device Present" and the absent BBU. The enclosures have to go as well, since each counts as
    // a physical device.
    z.batteries.clear();
    z.connectors.clear();
    z.enclosures.clear();
    z.drives.clear();
    z.arrays.clear();
    z.virtualDrives.clear();
    z.spares.clear();
    z.events.clear();
    // The identity is put back from the original. The four ids are the reason why the sparse
    // report still shows 1000, 005d, 1000 and 9a00 among its zeros.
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
    // These appear in the sparse report as 1 for the arms, arrays and virtual drives, and as 1 KB
    // for the strip sizes.
    z.maxArrays = z.maxVirtualDrives = z.maxDrivesPerArray = 1;
    z.minStripKb = z.maxStripKb = z.mfgStripKb = 1;
    z.operationSeconds = 1;
    // Sixteen zero bytes, built with the count form of the constructor, because a string made from
    // a literal would end at its first zero byte.
    z.perfTuning = std::string(16, '\0');
    return z;
}

// Runs the real programs as processes of their own. The test and the processes share nothing but
// the state file named in the environment: a test builds a HostState, saves it, may let the
// simulator's command line change the file, and then runs the tool against it. A change to the
// HostState in memory has no effect on a run until it is saved.
class AdpAllInfoRun : public vxtest::TempDirTest {
protected:
    // Both the simulator and the tool get this setting through env_, so they work on the same file
    // in the test's own directory, and tests do not see each other's controllers.
    void SetUp() override { env_["VXSIM_STATE"] = dir_.file("host.state"); }
    // Replaces the whole file. The loops below rely on this to drop faults that an earlier case
    // added through the simulator.
    void save(const sim::HostState& s) {
        std::string error;
        ASSERT_TRUE(sim::SimStateFile::save(dir_.file("host.state"), s, error)) << error;
    }
    // Uses EXPECT because a function that returns a value cannot use the ASSERT macros. The clock
    // is pinned since the report prints the current time, and a running clock would make the
    // expected text wrong on the next second.
    sim::HostState preset(const std::string& name) {
        sim::HostState s;
        EXPECT_TRUE(sim::SimPresets::build(name, s));
        s.clockPinned = true;
        s.clockMs = kClockMs;
        return s;
    }
    // Runs one command of the simulator against the saved state, so save has to come first. A
    // command that fails is reported with its error text, as the run that follows would otherwise
    // test an unchanged host.
    void vxsim(const std::vector<std::string>& args) {
        auto r = vxtest::runSim(args, env_);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    vxtest::ProcessResult tool(const std::vector<std::string>& args) {
        return vxtest::runTool(args, "", env_);
    }
    std::map<std::string, std::string> env_;
};

// Compares the whole output, so a missing, added or moved line fails as surely as a wrong value.
// The console and the log must hold the same report and exit line, apart from the cleared line at
// the start of the console.
TEST_F(AdpAllInfoRun, FullFixtureOnTheConsoleAndInTheLog) {
    sim::HostState s = preset("default");
    ControllerModel& c = s.controllers.at(0);
    makeFull(c);
    // An ASSERT that fails inside makeFull ends that function alone. Without this check the test
    // would go on with a half-filled controller and report a long, misleading difference.
    if (HasFatalFailure()) return;
    save(s);
    const std::string& report = fullReport();
    auto r = tool({"-AdpAllInfo", "-a0"});
    EXPECT_EQ(r.out, kClearLine + report + exitLine(0));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(vxtest::readTextFile("TorvaSAS.log"), report + exitLine(0));
    EXPECT_NE(vxtest::readTextFile("Vexaro.log").find("AdpAllInfo option execution started"),
              std::string::npos);
}

TEST_F(AdpAllInfoRun, SparseFixtureShowsZerosDefaultsAndNoOptionalLines) {
    sim::HostState s = preset("default");
    // sparse returns a new controller by value, so the old one is read to its end before it is
    // overwritten here.
    s.controllers.at(0) = sparse(s.controllers.at(0));
    save(s);
    const std::string& report =
        sparseReport();  // no battery: its FRU read fails, and the report still ends well
    auto r = tool({"-AdpAllInfo", "-a0"});
    EXPECT_EQ(r.out, kClearLine + report + exitLine(0));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(vxtest::readTextFile("TorvaSAS.log"), report + exitLine(0));
}

// A property changed by one run is in the copy the next run's report reads.
TEST_F(AdpAllInfoRun, APropertyChangeShowsInTheNextReport) {
    save(preset("default"));
    // The two values differ from what a report could show by default elsewhere in this file: 57%
    // for the rate, and policy 5, which prints as Automatic. The change is made by one process and
    // read by another, so it has to have gone through the state file.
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
    // The outcomes fall into three groups. A failed read of the manufacturing data, variables, OEM
    // data, time or battery FRU still gives a report, with a default in place of the value, and
    // exit code 0. The first of these prints the failure message as well. A failed read of the
    // defaults gives the message but no report. A failed boot drive or information read gives
    // neither, and in these last three cases the exit code is the firmware status, 0x2d.
    const Case cases[] = {
        {"a mfg data", kDcmdCtrlGetMfgData, true, true, 0, "Serial No       : \n"},
        {"b variables", kDcmdCtrlGetFirmwareVariables, true, false, 0, "POST delay\t\t\t : 90 seconds\n"},
        {"c oem", kDcmdCtrlGetOemInfo, true, false, 0,
         "Cluster Disable                  : Yes\nSAS Disable                      : No\n"},
        {"d defaults", kDcmdCtrlGetMfgDefaults, false, true, 0x2d, nullptr},
        {"e boot drive", kDcmdCtrlGetBootDrive, false, false, 0x2d, nullptr},
        {"f information", kDcmdCtrlGetInfo, false, false, 0x2d, nullptr},
        {"g time", kDcmdCtrlGetDateTime, true, false, 0, "Current Time                     : Not Set\n"},
        {"h battery FRU", kDcmdCtrlGetBatteryFru, true, false, 0, "Battery FRU     : N/A\n"},
    };
    // The colon after the adapter number matters: the report's heading is "Adapter #0" followed by
    // an empty line, so the two texts can be searched for separately.
    const std::string failed = "Adapter #0: Failed to Perform AdpAll information Operation.\n";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        // Starts from a new state for each case. A fault added with count=always would otherwise
        // stay active and spoil the cases that follow.
        sim::HostState s = preset("default");
        // These three values are set so that a fallback can be told from a successful read: with
        // the reads working, the report would show 12 seconds, SAS Disable as Yes and FRU1, while
        // the failing cases expect 90 seconds, No and N/A.
        s.controllers.at(0).firmwareVariables = "delaySOD=12";
        s.controllers.at(0).oemSasDisable = 1;
        s.controllers.at(0).batteries.at(0).fru = "FRU1";
        save(s);
        char opcode[16];
        // Writes the opcode as 0x and eight hex digits, ten characters and a terminator, for the
        // simulator's name=value argument.
        std::snprintf(opcode, sizeof opcode, "0x%08x", k.opcode);
        // The controller information is read once, by the command prelude:
        // its failure ends the run there.
        vxsim({"fault", "add", "status", std::string("opcode=") + opcode, "status=0x2d", "count=always",
               "controller=0"});
        auto r = tool({"-AdpAllInfo", "-a0"});
        EXPECT_EQ(r.status, k.exit);
        // Compares two truth values, so the case also fails when the message is printed though it
        // should not be. The next line checks the report's heading in the same way.
        EXPECT_EQ(r.out.find(failed) != std::string::npos, k.failedMessage) << r.out;
        EXPECT_EQ(r.out.find("Adapter #0\n\n") != std::string::npos, k.report) << r.out;
        if (k.expected != nullptr) {
            EXPECT_NE(r.out.find(k.expected), std::string::npos) << r.out;
        }
        if (!k.report) {
            // The status's description, then the exit code; nothing else.
            const std::string tail = exitLine(k.exit);
            // Guards the subtraction below: with an output shorter than the tail the unsigned
            // difference would wrap, and substr throws when its start lies past the end.
            ASSERT_GE(r.out.size(), tail.size());
            EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
            EXPECT_NE(r.out.find("FW error description: "), std::string::npos) << r.out;
            if (!k.failedMessage) {
                // rfind with position 0 tests whether the output starts with this text. So the
                // description follows the cleared line at once, with no adapter message before it.
                // The defaults case is left out because it prints that message.
                EXPECT_EQ(r.out.rfind(kClearLine + "\nFW error description: ", 0), 0u) << r.out;
            }
        }
    }
}

// Either failure alone leaves the exit code at 0, as the cases above show; both together do not.
// The two reads are given different statuses, 0x21 for the time and 0x22 for the battery FRU, so
// that the exit code tells which of them it came from.
TEST_F(AdpAllInfoRun, TimeAndBatteryBothFailingGiveTheTimeStatus) {
    save(preset("default"));
    vxsim({"fault", "add", "status", "opcode=0x01080101", "status=0x21", "count=always", "controller=0"});
    vxsim({"fault", "add", "status", "opcode=0x010e0302", "status=0x22", "count=always", "controller=0"});
    auto r = tool({"-AdpAllInfo", "-a0"});
    // This label is on the last line of the report, so finding it shows that the printing did not
    // stop at either failed value.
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
    // Sixteen and eight ports are as many as the lists may print, so the clamped lists below are
    // filled to their end. The faults then raise only the counts in the reply.
    s.controllers.at(0).devicePorts = 16;
    s.controllers.at(0).hostPorts = 8;
    save(s);
    // Image counts are u32 words; the port counts are the top bytes of the
    // words at 36 and 108, whose other bytes the report does not read.
    struct Case {
        // The byte position in the information reply at which the fault writes its value, given as
        // text because it becomes an argument of the simulator.
        const char* offset;
        const char* value;
        std::vector<std::string> present, absent;
        // The defaults let the rows for the image counts leave out the last three members; a null
        // here means that no list is checked.
        const char* from = nullptr;  // the port list between these two texts
        const char* to = nullptr;
        size_t lines = 0;  // holds this many lines
    };
    // The value 0x14000000 has 0x14, or 20, in its top byte. The count line prints 20 as the
    // firmware sent it, while the list stops at 8 or 16 addresses. For the pending images the
    // count is 0xffffffff, and the heading has to be followed directly by an empty line, with
    // neither an image name nor "None".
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
        // Writes the state without faults again, so that each case has its own fault and not those
        // of the cases before it.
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
        // Starts at the count line, which is the first text in present, because the heading "Port
        // :  Address" appears once for each of the two lists. Searching from the top would find
        // the frontend list in the backend case.
        const size_t start = r.out.find(k.from, r.out.find(k.present.front()));
        const size_t end = r.out.find(k.to, start);
        // Covers the start as well: a search that begins at npos finds nothing, so a missing count
        // line or heading also leaves end at npos.
        ASSERT_NE(end, std::string::npos) << r.out;
        const std::string list = r.out.substr(start + std::strlen(k.from), end - start - std::strlen(k.from));
        // One line feed is counted for each port line. In the backend case the closing text begins
        // with the line feed of the empty line, which keeps that one out of the count: 16 ports
        // give 16.
        EXPECT_EQ(static_cast<size_t>(std::count(list.begin(), list.end(), '\n')), k.lines) << list;
    }
}

// The value texts chosen from small tables, one setting at a time.
TEST_F(AdpAllInfoRun, ValueTexts) {
    // The fields are name=value settings laid over the default preset. The line may span several
    // lines of the report, which checks that nothing is printed between them.
    struct Case {
        std::vector<std::string> fields;
        const char* line;
    };
    // Where bits are set together, the order of the tests decides: device interface 0x06 has bits
    // 1 and 2 and prints as SATA-1-5G, while 0x22 has bits 1 and 5 and prints as SAS-3G. For power
    // saving, 0 and 255 have texts of their own, 0x0a has bits 1 and 3 and gives two lines, and
    // 0x80 adds no text, not even a line feed, so the next label follows on the same line.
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
        // An ASSERT, since a mistyped field name would otherwise leave the preset unchanged and
        // the case might pass or fail for the wrong reason. It ends the whole test, while a wrong
        // line below lets the remaining cases run.
        ASSERT_TRUE(sim::SimEntityKinds::find("controller")->set(s, "0", k.fields, false, why)) << why;
        save(s);
        auto r = tool({"-AdpAllInfo", "-a0"});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(k.line), std::string::npos) << r.out;
    }
}

TEST_F(AdpAllInfoRun, EveryAdapterOrAChosenList) {
    sim::HostState s = preset("two-controllers");
    // The next two lines index the list directly, so its size has to be certain first.
    ASSERT_EQ(s.controllers.size(), 2u);
    // Different names show that each report reads its own controller and does not print the first
    // one twice under two headings.
    s.controllers[0].product = "First";
    s.controllers[1].product = "Second";
    save(s);
    // Both ways of choosing must give the same result, and nothing changes the state between the
    // runs, so one save serves for both.
    for (const char* selection : {"-aALL", "-a0,1"}) {
        SCOPED_TRACE(selection);
        auto r = tool({"-AdpAllInfo", selection});
        EXPECT_EQ(r.status, 0);
        const size_t first = r.out.find("Adapter #0\n\n");
        const size_t second = r.out.find("Adapter #1\n\n");
        ASSERT_NE(first, std::string::npos);
        ASSERT_NE(second, std::string::npos);
        EXPECT_LT(first, second);
        // Searching again from one character further on shows that adapter 0 is reported once and
        // not a second time after adapter 1.
        EXPECT_EQ(r.out.find("Adapter #0\n\n", first + 1), std::string::npos);
        EXPECT_NE(r.out.find("Product Name    : First\n"), std::string::npos);
        EXPECT_NE(r.out.find("Product Name    : Second\n"), std::string::npos);
    }
}

// Tests the search for the delay on bytes alone, without a process. 90 is the answer when no delay
// is found.
TEST(AdpAllInfoCp, PostDelayFromTheVariableList) {
    struct Case {
        std::string list;  // texts separated by '|', stored NUL-terminated from byte 4
        uint32_t delay;
    };
    // An equal sign with nothing behind it gives 0, but a name without an equal sign gives 90, and
    // a usable entry after it is not looked at. Blanks and a sign before the number are accepted
    // and the number ends at the first other character, so " -7x" is -7, which as an unsigned
    // 32-bit value is 4294967289.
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
        // Starts out all zero. The list is copied in without a terminator, and the zeros behind it
        // end the last text and supply the empty text that closes the list.
        uint8_t buffer[AdpAllInfoCp::kFirmwareVariablesLength] = {};
        std::string list = k.list;
        // The separators are turned into zero bytes only here, because a zero byte written in the
        // literal would cut the string short when it is built.
        std::replace(list.begin(), list.end(), '|', '\0');
        std::copy(list.begin(), list.end(), buffer + 4);
        EXPECT_EQ(AdpAllInfoCp::findPostDelay(buffer, sizeof buffer), k.delay);
    }
    // A list that runs to the end of its buffer without an empty text.
    uint8_t full[AdpAllInfoCp::kFirmwareVariablesLength];
    // Fills the first four bytes as well, so that there is no zero byte anywhere and the length
    // passed in is the only thing that can stop the search.
    std::fill(full, full + sizeof full, 'x');
    EXPECT_EQ(AdpAllInfoCp::findPostDelay(full, sizeof full), 90u);
    const char tail[] = "delaySOD=77";
    // Puts the 11 characters of the text, without its terminator, into the last 11 bytes. The
    // number then ends exactly at the end of the buffer, so reading its digits has to stop at the
    // length too.
    std::copy(tail, tail + sizeof tail - 1, full + sizeof full - (sizeof tail - 1));
    // sizeof tail is 12, so this is the byte just before the copied text. It ends the long run of
    // x and makes "delaySOD=77" a second text that the search has to step on to.
    full[sizeof full - sizeof tail] = '\0';
    EXPECT_EQ(AdpAllInfoCp::findPostDelay(full, sizeof full), 77u);
}

// Checks that the parser makes one record for each number after the adapter token, in the order
// given and not sorted: 1 comes before 0.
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
    // clone returns the base type, so the cast is what shows that the copy is of the command's own
    // record type. A copy made by the base class alone would lose it.
    ASSERT_NE(dynamic_cast<AdpAllInfoParsedObject*>(copy), nullptr);
    EXPECT_EQ(copy->getCommandId(), TOKEN_ADPALLINFO);
    EXPECT_EQ(copy->getAdapterNumber(), 0);
    // The copy is a separate object and is deleted apart from the records. After that the test
    // deletes the records one by one before the list that holds their pointers, and the tokens
    // likewise.
    delete copy;
    for (uint8_t i = 0; i < records->getCount(); ++i) delete records->get(i);
    delete records;
    delete parser;
    for (uint8_t i = 0; i < tokens.getCount(); ++i) delete tokens.get(i);

    // A command with no adapter token must give an empty list and not a null pointer, so a caller
    // can loop over the result without a special case. There are no records to delete afterwards,
    // just the list.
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
