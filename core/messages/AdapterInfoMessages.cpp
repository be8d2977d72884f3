// The rows of the controller reports: version, PCI information, drive counts
// and the full controller report.
#include "core/messages/AdapterInfoMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x31100, 0, "    Versions\n"},
    {0x31101, 0, "Product Name    : %.80s\nSerial No       : %.16s\n"},
    {0x31102, 0, "FW Package Build: %.96s\n"},
    {0x31103, 0, "PCI Info\n"},
    {0x31104, 0,
     "Controller Id\t: %.4x\nVendor Id       : %.4x\nDevice Id       : %.4x\nSubVendorId     : %.4x\n"
     "SubDeviceId     : %.4x\n\n"},
    {0x31105, 0, "HW Configuration\n"},
    {0x31106, 0,
     "BBU              : %s\nAlarm            : %s\nNVRAM            : %s\nSerial Debugger  : %s\n"
     "Memory           : %s\nFlash            : %s\nMemory Size      : %dMB\nTPM              : %s\n"
     "On board Expander: %s\nTemperature sensor for ROC    : %s\n"
     "Temperature sensor for controller    : %s\n\n"},
    {0x31107, 0, "Host Interface  : %s\n\n"},
    {0x31108, 0, "Device Interface  : %s\n\n"},
    {0x31109, 0, "SAS Address      : %I64x\n"},
    {0x3110B, 0, "Settings\n"},
    {0x3110C, 0,
     "Predictive Fail Poll Interval    : %dsec\nInterrupt Throttle Active Count  : %d\n"
     "Interrupt Throttle Completion    : %dus\nRebuild Rate                     : %d%%\n"
     "PR Rate                          : %d%%\nBGI Rate                         : %d%%\n"
     "Check Consistency Rate           : %d%%\n"},
    {0x3110D, 0,
     "Reconstruction Rate              : %d%%\nCache Flush Interval             : %ds\n"
     "Max Drives to Spinup at One Time : %d\nDelay Among Spinup Groups        : %ds\n"
     "Physical Drive Coercion Mode     : %s\nCluster Mode                     : %s\n"
     "Alarm                            : %s\nAuto Rebuild                     : %s\n"
     "Battery Warning                  : %s\n"},
    {0x3110E, 0,
     "Ecc Bucket Size                  : %d\nEcc Bucket Leak Rate             : %d Minutes\n"
     "Restore HotSpare on Insertion    : %s\nExpose Enclosure Devices         : %s\n"
     "Maintain PD Fail History         : %s\nHost Request Reordering          : %s\n"},
    {0x3110F, 0, "Capabilities\n"},
    {0x31110, 0, "RAID Level Supported             : %s\nSupported Drives                 : %s\n\n"},
    {0x31111, 0, "Status\n"},
    {0x31112, 0, "ECC Bucket Count                 : %d\n\n"},
    {0x31113, 0, "Current Time                     : %s\n"},
    {0x32001, 0, "Failed to get VD count on adapter %d.\n"},
    {0x32003, 0, " Number of Virtual Drives Configured on Adapter %d: %d\n"},
    {0x33001, 0, "Adapter %d: Failed to get PD Count\n"},
    {0x33003, 0, " Number of Physical Drives on Adapter %d: %d\n"},
    {0x36017, 0, "Adapter #%d: Failed to Perform %s Operation.\n"},
    {0x36020, 0, "Revision No     : %.8s\n"},
    {0x36021, 0, "Mfg. Date       : %.2d/%.2d/%.2d\n"},
    {0x36022, 0, "Rework Date     : %.2d/%.2d/%.2d\n"},
    {0x36023, 0, "    Mfg. Data\n"},
    {0x36024, 0, "Battery FRU     : %.8s\n"},
    {0x36055, 0, "Auto Detect BackPlane Enabled    : %s\n"},
    {0x36060, 0, "Load Balance Mode                : %s\n"},
    {0x36065, 0,
     "Use FDE Only                     : %s\nSecurity Key Assigned            : %s\n"
     "Security Key Failed              : %s\nSecurity Key Not Backedup        : %s\n"},
    {0x36079, 0, "Any Offline VD Cache Preserved   : %s\n"},
    {0x3607A, 0, "Allow Boot with Preserved Cache  : %s\n"},
    {0x3607B, 0, "Disable Online Controller Reset  : %s\n"},
    {0x37206, 0, "Use disk activity for locate     : %s\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdapterInfoMessages, kRows)
