// The rows of the controller reports: version, PCI information, drive counts
// and the full controller report.
#include "core/messages/AdapterInfoMessages.h"

#include "core/MessageIds.h"

#include "core/MessageTable.h"

namespace {

// Holds the texts of the controller report and the drive counts, each tied to the id by which
// callers print it. Titles and value blocks are separate rows, so the caller builds the report by
// printing rows in sequence. A block that covers several lines takes its values in a single call,
// in text order: kAllInfoHardware needs eleven, strings except for the seventh, the memory size in
// MB; kAllInfoSpinupAndModes needs four integers, then five strings. A changed conversion has to
// be matched by the callers of that id.
const MessageRow kRows[] = {
    {msg::kAllInfoVersionsTitle, 0, "    Versions\n"},
    {msg::kAllInfoProductSerial, 0, "Product Name    : %.80s\nSerial No       : %.16s\n"},
    {msg::kAllInfoPackageBuild, 0, "FW Package Build: %.96s\n"},
    {msg::kAllInfoPciTitle, 0, "PCI Info\n"},
    {msg::kAllInfoPciIds, 0,
     "Controller Id\t: %.4x\nVendor Id       : %.4x\nDevice Id       : %.4x\nSubVendorId     : %.4x\n"
     "SubDeviceId     : %.4x\n\n"},
    {msg::kAllInfoHwConfigTitle, 0, "HW Configuration\n"},
    {msg::kAllInfoHardware, 0,
     "BBU              : %s\nAlarm            : %s\nNVRAM            : %s\nSerial Debugger  : %s\n"
     "Memory           : %s\nFlash            : %s\nMemory Size      : %dMB\nTPM              : %s\n"
     "On board Expander: %s\nTemperature sensor for ROC    : %s\n"
     "Temperature sensor for controller    : %s\n\n"},
    {msg::kAllInfoHostInterface, 0, "Host Interface  : %s\n\n"},
    {msg::kAllInfoDeviceInterface, 0, "Device Interface  : %s\n\n"},
    {msg::kAllInfoSasAddress, 0, "SAS Address      : %I64x\n"},
    {msg::kAllInfoSettingsTitle, 0, "Settings\n"},
    {msg::kAllInfoRates, 0,
     "Predictive Fail Poll Interval    : %dsec\nInterrupt Throttle Active Count  : %d\n"
     "Interrupt Throttle Completion    : %dus\nRebuild Rate                     : %d%%\n"
     "PR Rate                          : %d%%\nBGI Rate                         : %d%%\n"
     "Check Consistency Rate           : %d%%\n"},
    {msg::kAllInfoSpinupAndModes, 0,
     "Reconstruction Rate              : %d%%\nCache Flush Interval             : %ds\n"
     "Max Drives to Spinup at One Time : %d\nDelay Among Spinup Groups        : %ds\n"
     "Physical Drive Coercion Mode     : %s\nCluster Mode                     : %s\n"
     "Alarm                            : %s\nAuto Rebuild                     : %s\n"
     "Battery Warning                  : %s\n"},
    {msg::kAllInfoEccAndSpares, 0,
     "Ecc Bucket Size                  : %d\nEcc Bucket Leak Rate             : %d Minutes\n"
     "Restore HotSpare on Insertion    : %s\nExpose Enclosure Devices         : %s\n"
     "Maintain PD Fail History         : %s\nHost Request Reordering          : %s\n"},
    {msg::kAllInfoCapabilitiesTitle, 0, "Capabilities\n"},
    {msg::kAllInfoLevelsAndDrives, 0,
     "RAID Level Supported             : %s\nSupported Drives                 : %s\n\n"},
    {msg::kAllInfoStatusTitle, 0, "Status\n"},
    {msg::kAllInfoEccBucketCount, 0, "ECC Bucket Count                 : %d\n\n"},
    {msg::kAllInfoCurrentTime, 0, "Current Time                     : %s\n"},
    {msg::kVdCountFailed, 0, "Failed to get VD count on adapter %d.\n"},
    {msg::kVdCountLine, 0, " Number of Virtual Drives Configured on Adapter %d: %d\n"},
    {msg::kPdCountFailed, 0, "Adapter %d: Failed to get PD Count\n"},
    {msg::kPdCountLine, 0, " Number of Physical Drives on Adapter %d: %d\n"},
    {msg::kOperationFailed, 0, "Adapter #%d: Failed to Perform %s Operation.\n"},
    {msg::kAllInfoRevision, 0, "Revision No     : %.8s\n"},
    {msg::kAllInfoMfgDate, 0, "Mfg. Date       : %.2d/%.2d/%.2d\n"},
    {msg::kAllInfoReworkDate, 0, "Rework Date     : %.2d/%.2d/%.2d\n"},
    {msg::kAllInfoMfgDataTitle, 0, "    Mfg. Data\n"},
    {msg::kAllInfoBatteryFru, 0, "Battery FRU     : %.8s\n"},
    {msg::kAllInfoBackplane, 0, "Auto Detect BackPlane Enabled    : %s\n"},
    {msg::kAllInfoLoadBalance, 0, "Load Balance Mode                : %s\n"},
    {msg::kAllInfoSecurity, 0,
     "Use FDE Only                     : %s\nSecurity Key Assigned            : %s\n"
     "Security Key Failed              : %s\nSecurity Key Not Backedup        : %s\n"},
    {msg::kAllInfoCachePreserved, 0, "Any Offline VD Cache Preserved   : %s\n"},
    {msg::kAllInfoBootWithPreservedCache, 0, "Allow Boot with Preserved Cache  : %s\n"},
    {msg::kAllInfoOnlineResetDisabled, 0, "Disable Online Controller Reset  : %s\n"},
    {msg::kAllInfoLocateByActivity, 0, "Use disk activity for locate     : %s\n"},
};

}  // namespace

// Passes the whole array on under the family name, so a new row needs no change here, only an id
// declared before the table uses it. kVdCountFailed and kOperationFailed are used above without
// being declared in AdapterInfoMessages.h, so their ids come from another header. In the texts, a
// precision on a string is an upper limit: %.8s prints at most eight characters, so an eight-byte
// field without a NUL will do. On a number it is a minimum: %.4x turns 0x5b into 005b. %I64x is
// the Microsoft runtime's 64-bit form, so the SAS address must be passed as 64 bits.
VX_DEFINE_MESSAGE_FAMILY(AdapterInfoMessages, kRows)
