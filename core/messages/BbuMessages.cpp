// The rows of the battery backup unit command: the status, capacity,
// design and properties printouts and the learn schedule's refusal.
#include "core/messages/BbuMessages.h"

#include "core/MessageTable.h"

namespace {

// Provides the battery printouts as large blocks, each filled by one call whose values must follow
// the text order exactly. Some blocks exist in two forms for different battery types: kBbuDesign
// gives the capacity in mAh and takes fourteen values, while kBbuDesignType6 gives it in joules,
// drops the specification and pack configuration lines, adds a second FRU and takes thirteen.
// kBbuFirmwareStatus takes fifteen strings and kBbuGasGauge nine, so flags must be turned into
// words before the call. Rows such as kBbuType and kBbuReadings carry no adapter number and rely
// on a header like kBbuStatusHeader printed before them.
const MessageRow kRows[] = {
    {msg::kBbuStatusHeader, 0, "BBU status for Adapter: %d\n\n"},
    {msg::kBbuType, 0, "BatteryType: %s\n"},
    {msg::kBbuReadings, 0, "Voltage: %d mV\nCurrent: %d mA\nTemperature: %d C\n"},
    {msg::kBbuChargeData, 0,
     "  Relative State of Charge: %d %%\n  Charger System State: %d\n  Charger System Ctrl: %d\n"
     "  Charging current: %d mA\n  Absolute state of charge: %d %%\n  Max Error: %d %%\n"},
    {msg::kBbuChargeDataType2, 0,
     "Relative State of Charge: %d %%\nCharger Status: %s\nRemaining Capacity: %d mAh\n"
     "Full Charge Capacity: %d mAh\nisSOHGood: %s\n"},
    {msg::kBbuCapacity, 0,
     "\nBBU Capacity Info for Adapter: %d\n\n  Relative State of Charge: %d %%\n"
     "  Absolute State of charge: %d %%\n  Remaining Capacity: %d mAh\n  Full Charge Capacity: %d mAh\n"
     "  Run time to empty: %s \n  Average time to empty: %s \n  Estimated Time to full recharge: %s \n"
     "  Cycle Count: %d\n"},
    {msg::kBbuDesign, 0,
     "\nBBU Design Info for Adapter: %d\n\n  Date of Manufacture: %.2d/%.2d, %.4d\n  Design Capacity: %d mAh\n"
     "  Design Voltage: %d mV\n  Specification Info: %d\n  Serial Number: %d\n"
     "  Pack Stat Configuration: 0x%.4x\n  Manufacture Name: %.12s\n  Firmware Version   : %.8s\n"
     "  Device Name: %.8s\n  Device Chemistry: %.5s\n  Battery FRU: %.8s\n"},
    {msg::kBbuProperties, 0,
     "\nBBU Properties for Adapter: %d\n\n  Auto Learn Period: %lu Days\n  Next Learn time: %s"
     "  Learn Delay Interval:%d Hours\n  Auto-Learn Mode: %s\n"},
    {msg::kBbuFirmwareStatus, 0,
     "  Voltage                                 : %s\n"
     "  Temperature                             : %s\n"
     "  Learn Cycle Requested\t                  : %s\n"
     "  Learn Cycle Active                      : %s\n"
     "  Learn Cycle Status                      : %s\n"
     "  Learn Cycle Timeout                     : %s\n"
     "  I2c Errors Detected                     : %s\n"
     "  Battery Pack Missing                    : %s\n"
     "  Battery Replacement required            : %s\n"
     "  Remaining Capacity Low                  : %s\n"
     "  Periodic Learn Required                 : %s\n"
     "  Transparent Learn                       : %s\n"
     "  No space to cache offload               : %s\n"
     "  Pack is about to fail & should be replaced : %s\n"
     "  Module microcode update required        : %s\n"},
    {msg::kBbuGasGauge, 0,
     "\n\nGasGuageStatus:\n  Fully Discharged        : %s\n  Fully Charged           : %s\n"
     "  Discharging             : %s\n  Initialized             : %s\n  Remaining Time Alarm    : %s\n"
     "  Discharge Terminated    : %s\n  Over Temperature        : %s\n  Charging Terminated     : %s\n"
     "  Over Charged            : %s\n"},
    {msg::kBbuPackData, 0,
     "  Pack energy             : %d J \n  Capacitance             : %d \n  Remaining reserve space : %d \n\n"},
    {msg::kBbuDesignType6, 0,
     "\nBBU Design Info for Adapter: %d\n\nDate of Manufacture: %.2d/%.2d, %.4d\nDesign Capacity: %d J\n"
     "Design Voltage: %d mV\nSerial Number: %d\nManufacture Name: %.12s\nFirmware Version   : %.8s\n"
     "Device Name: %.8s\nDevice Chemistry: %.5s\nBattery FRU: %.8s\nPelta FRU: %.8s\n"},
    {msg::kBbuModeLine, 0, "%6s Hrs retention with a %s learn cycle and %s service life.\n"},
    {msg::kBbuNoRealTimeScheduling, 0, "Adapter %d: Real Time Scheduling is not supported.\n"},
};

}  // namespace

// In kBbuProperties no newline follows the next learn time, so the string passed there must end
// with its own, as ctime's result does; otherwise the delay interval lands on the same line. The
// learn period in that row is read with %lu and needs an unsigned long. Dates are zero-padded: 3,
// 7 and 2010 print as 03/07, 2010. kBbuModeLine right-aligns the hours in six columns, so "24"
// gets four leading spaces.
VX_DEFINE_MESSAGE_FAMILY(BbuMessages, kRows)
