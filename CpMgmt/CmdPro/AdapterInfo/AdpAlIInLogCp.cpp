/*
 * Reads what one adapter's report needs into member buffers, then prints the report section by
 * section. run makes five reads; a failed driver, PCI or battery read leaves zeros and the report
 * goes on, while a failed read of the controller information ends it. printReport formats those
 * buffers, so it depends on run having filled them. The host lines instead ask Windows directly at
 * the time they print. After the battery section the device, logical drive and event sections take
 * over, and the first nonzero status among them ends the report, with everything printed so far
 * left standing.
 */
#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogCp.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogText.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DriverCbxDPParams.h"
#include "parsers/AdapterInfo/AdpAllInOneLogParser.h"
#include "platform/VxPlatform.h"
#include "platform/VxSystem.h"
#include "raid/RaidManager.h"

using namespace alilog;

namespace {

namespace info = cbxctrlinfo;
namespace props = cbxprops;

// Controller information fields only this report reads.
constexpr uint32_t kNvramSize = 1486;    // u16, KB
constexpr uint32_t kFlashSizeMb = 1490;  // u16
// Both fields are two bytes wide and must end before the next field named in the cbxctrlinfo
// layout, so a change that makes them overlap stops the build.
static_assert(kNvramSize + 2 <= info::kMemorySizeMb && kFlashSizeMb + 2 <= info::kMemoryCorrectableErrors);

// Driver information and PCI information.
constexpr uint32_t kOsName = 12;
// Each text field runs up to the offset of the next, so these offsets also give the sizes
// printReport passes on: 28 - 12 = 16 bytes for the OS name, 12 for the OS version and 20 for the
// driver name. The driver version takes the rest of the record, 112 - 60 = 52 bytes.
constexpr uint32_t kOsVersion = 28;
constexpr uint32_t kDriverName = 40;
constexpr uint32_t kDriverVersion = 60;
// The size of the driver version is an unsigned difference, which would wrap to a huge number if
// the offset passed the record length.
static_assert(kDriverVersion < AdpAlIInLogCp::kDriverRecordLength);
// These two offsets index pciInfo, not driverInfo; the two records merely share one length.
constexpr uint32_t kBusNumber = 0;  // u32
constexpr uint32_t kDeviceNumber = 4;

// Battery status and design information.
constexpr uint32_t kBatteryType = 0;
// Matters for battery type 5 alone: 0 keeps the name from the table, any other value switches to
// the device name in the design information.
constexpr uint32_t kTypeDetail = 1;
constexpr uint32_t kVoltage = 2;      // u16, mV
constexpr uint32_t kCurrent = 4;      // i16, mA
constexpr uint32_t kTemperature = 6;  // u16, C
constexpr uint32_t kFwStatus = 8;     // u32 of bits
constexpr uint32_t kRelativeCharge = 34;
constexpr uint32_t kChargingCurrent = 40;
constexpr uint32_t kAbsoluteCharge = 42;
// Belongs to the design information; the other offsets in this group belong to the status record.
constexpr uint32_t kDeviceName = 26;
static_assert(kAbsoluteCharge + 2 <= AdpAlIInLogCp::kBatteryRecordLength);

// The battery type is the index, so the order of the names is fixed by the record's values.
constexpr const char* kBatteryTypeNames[] = {"No Battery", "Ravel", "BBU", "Q-Legacy", "RavelT3", "Ravel08"};
// The highest index, not the number of rows: six names have the indexes 0 to 5. Whoever adds a
// name must raise this and look again at the special case for this value in printBatteryLines.
constexpr uint8_t kBatteryTypeRows = 5;  // the last row of the table

// Decides the banner in printReport and nothing else; the model names go by the subsystem vendor
// id.
constexpr uint16_t kOemVendorId = 0x8086;

// The shift is defined for bits below 32; the tables that feed it go no higher than 11.
bool bitOf(uint32_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }

// The first set bit of a word, in the order of the table, names it.
struct BitName {
    unsigned bit;
    const char* name;
};
template <size_t N>
const char* firstBitName(const BitName (&names)[N], uint32_t word) {
    // Table order decides, not bit order. A device interface byte of 0x0A has bits 1 and 3 set and
    // gives "SATA-3G", because the row for bit 3 stands before the row for bit 1.
    for (const BitName& n : names)
        if (bitOf(word, n.bit)) return n.name;
    return "UNKNOWN";
}
constexpr BitName kHostInterfaces[] = {{0, "PCIX"}, {1, "PCIE"}, {2, "iSCSI"}, {3, "SAS-3G"}};
constexpr BitName kDeviceInterfaces[] = {{0, "SPI"},    {2, "SATA-1-5G"}, {3, "SATA-3G"},
                                         {1, "SAS-3G"}, {4, "SAS-6G"},    {5, "SAS-12G"}};

// RAID levels: listed when their bit is set, or RAID 00 when its bit is clear.
struct LevelItem {
    unsigned bit;
    bool whenSet;
    const char* name;
};
// The rows are printed in this order. A word of 0x23 has bits 0, 1 and 5 set and bit 9 clear, and
// gives "0 1 00 10".
constexpr LevelItem kLevelItems[] = {
    {0, true, "0"},
    {1, true, "1"},
    {2, true, "5"},
    {3, true, "1E"},
    {4, true, "6"},
    {9, false, "00"},
    {5, true, "10"},
    {6, true, "50"},
    {7, true, "60"},
    {10, true, "PRL 11"},
    {11, true, "PRL 11 with spanning"},
    {8, true, "SRL 3 supported"},
};

// OEM controller models by PCI subsystem vendor id.
struct OemModel {
    uint16_t subVendorId;
    const char* name;
};
// Several ids may share a name, but an id should have one row: printControllerLines goes through
// the whole table, so the last match would win.
constexpr OemModel kOemModels[] = {
    {0x1001, "CLD-A"}, {0x1003, "CLD-B"}, {0x3500, "CLD-C"}, {0x3501, "CLD-C"}, {0x3504, "CLD-C"},
};

enum class PropertyValue { Number, TrueFalse, YesNo, Coercion };
struct PropertyLine {
    const char* label;
    // Counted from the start of the properties block inside the controller information, not from
    // the start of that information.
    uint32_t offset;
    PropertyValue value;
};
// Every label but the first brings its own leading line break, so no value ends its line and
// printReport adds the breaks after the last one. A new first row would need that pattern kept.
constexpr PropertyLine kPropertyLines[] = {
    {"Rebuild Rate                                  : ", props::kRebuildRate, PropertyValue::Number},
    {"\nPatrol Read Rate                              : ", props::kPatrolReadRate, PropertyValue::Number},
    {"\nBack Ground Initialization(BGI) Rate          : ", props::kBgiRate, PropertyValue::Number},
    {"\nConsistency Check(CC) Rate                    : ", props::kCcRate, PropertyValue::Number},
    {"\nReconstruction Rate                           : ", props::kReconRate, PropertyValue::Number},
    {"\nMaximum # of drives to spin up at one time    : ", props::kSpinupDriveCount, PropertyValue::Number},
    {"\n# of seconds to delay among spinup groups     : ", props::kSpinupDelay, PropertyValue::Number},
    {"\nCluster Enable                                : ", props::kClusterEnable, PropertyValue::TrueFalse},
    {"\nDrive capacity coercion mode                  : ", props::kCoercionMode, PropertyValue::Coercion},
    {"\nAlarm Enable                                  : ", props::kAlarmEnable, PropertyValue::TrueFalse},
    {"\nDisable AutoRebuild                           : ", props::kAutoRebuildDisabled,
     PropertyValue::TrueFalse},
    {"\nDisable Battery Warning                       : ", props::kBatteryWarningDisabled,
     PropertyValue::TrueFalse},
    {"\nRestore Hotspare on Insertion                 : ", props::kRestoreHotSpareOnInsertion,
     PropertyValue::YesNo},
    {"\nExpose Enclosure Devices                      : ", props::kExposeEnclDevices, PropertyValue::YesNo},
};

// Battery status bits: the label, the bit and the texts for set and clear.
struct StatusLine {
    const char* label;
    unsigned bit;
    const char* set;
    const char* clear;
};
// Status bits without a row here, such as 0, 3 and 4, do not show in the report.
constexpr StatusLine kBatteryStatusLines[] = {
    {"\nvoltageLow:                                   ", 1, "Low", "OK"},
    {"\ntemperatureHigh                               ", 2, "High", "OK"},
    {"\nlearnCycleRequested:                          ", 5, "Yes", "No"},
    {"\nlearnCycleActive:                             ", 6, "Yes", "No"},
    {"\nlearnCycleFailed                              ", 7, "Failed", "OK"},
    {"\nlearnCycleTimeout:                            ", 8, "Yes", "No"},
};

// A value of the controller sections, formatted whole (a version text may
// run long).
template <typename... A>
std::string valueText(const char* format, A... args) {
    return formatted<160>(format, args...);
}
void padded(uint32_t row, const std::string& text) { printMessage(row, text.c_str()); }

// Indexed by wDayOfWeek of SYSTEMTIME, which counts from Sunday as 0.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// The arrays have no initializers in the class, so they are cleared here; printReport is public
// and would otherwise format indeterminate bytes if it were called before run.
AdpAlIInLogCp::AdpAlIInLogCp() {
    std::memset(info, 0, sizeof info);
    std::memset(pciInfo, 0, sizeof pciInfo);
    std::memset(driverInfo, 0, sizeof driverInfo);
    std::memset(bbuStatus, 0, sizeof bbuStatus);
    std::memset(bbuDesignInfo, 0, sizeof bbuDesignInfo);
}

uint32_t AdpAlIInLogCp::run(const CpContext& cp, ParsedObject& record) {
    Controller* controller = cp.controller;
    const int adapter = cp.adapterNumber;
    // Kept for the logical drive section, which takes block sizes and array members from the RAID
    // model and tests the pointer for null before using it.
    raidManager = cp.manager;
    // The record serves for this type check alone; no option is taken from it.
    if (dynamic_cast<AdpAllInOneLogParsedObject*>(&record) == nullptr) {
        printMessage(msg::kCastFailed, adapter, "AdpAllInOneLogParsedObject *");
        return kFailed;
    }
    // Results of an earlier run on the same object must not carry over: a modelRefreshed still set
    // would have the array walk skip its refresh.
    driverFailed = 0;
    modelRefreshed = false;
    // Both lambdas clear the buffer before sending, so a reply shorter than the record leaves
    // zeros behind it and not bytes of an earlier run. They differ in the kind of command: this
    // one uses the driver's parameters, the one below the controller's.
    auto driverRead = [controller](uint32_t opcode, uint8_t* buffer, uint32_t length) {
        std::memset(buffer, 0, length);
        DriverCbxDPParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
        return controller->execute(&params);
    };
    auto read = [controller](uint32_t opcode, uint8_t* buffer, uint32_t length) {
        std::memset(buffer, 0, length);
        DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
        return controller->execute(&params);
    };
    if (driverRead(kDriverGetInfo, driverInfo, sizeof driverInfo) != 0) {
        driverFailed = 1;
        // A command that fails may still have written part of the buffer, so it is cleared again.
        std::memset(driverInfo, 0, sizeof driverInfo);
    }
    if (driverRead(kDriverGetPciInfo, pciInfo, sizeof pciInfo) != 0) {
        driverFailed = 1;
        std::memset(pciInfo, 0, sizeof pciInfo);
    }
    // Without a battery the report says so; nothing else changes.
    if (read(kDcmdBbuGetStatus, bbuStatus, sizeof bbuStatus) != 0)
        std::memset(bbuStatus, 0, sizeof bbuStatus);
    // The one read the report cannot do without: the banner, the controller lines and the property
    // lines all come from this block.
    const uint32_t status = read(kDcmdCtrlGetInfo, info, sizeof info);
    if (status != 0) {
        std::memset(info, 0, sizeof info);
        printMessage(msg::kOperationFailed, adapter, "AdpAll information");
        return status;
    }
    if (read(kDcmdBbuGetDesignInfo, bbuDesignInfo, sizeof bbuDesignInfo) != 0)
        std::memset(bbuDesignInfo, 0, sizeof bbuDesignInfo);
    return printReport(cp.cpController, static_cast<uint8_t>(adapter));
}

uint32_t AdpAlIInLogCp::printReport(CpController* cpController, uint8_t adapterNumber) {
    if (getLe16(info + info::kPciVendorId) == kOemVendorId)
        printString(
            string("\n     Calder(R) RAID Command Line Utilities Version "
                   "     ========================================================================="));
    else
        printString(
            string("\n      SAS RAID Management Tool Command Line Utilities \n"
                   "     ==================================================="));
    newLine();
    newLine();
    printMessage(msg::kAdapterHeader, static_cast<int>(adapterNumber));
    printDateTime();
    printOsVersion();
    printPhysicalMemory();
    // One flag covers both driver reads, so a failed PCI read also leaves out these lines, even
    // when the driver information itself arrived.
    if (driverFailed == 0) {
        literal("Operating Version:  ");
        literal(printableText(driverInfo + kOsName, kOsVersion - kOsName));
        literal("  Ver:  ");
        literal(printableText(driverInfo + kOsVersion, kDriverName - kOsVersion));
        newLine();
        literal("Driver Name:        ");
        literal(printableText(driverInfo + kDriverName, kDriverVersion - kDriverName));
        newLine();
        literal("Driver version:     ");
        literal(printableText(driverInfo + kDriverVersion, kDriverRecordLength - kDriverVersion));
    }
    newLine();
    printProcessor();
    newLine();
    newLine();

    literal("     RAID Controller ");
    literal(printableText(info + info::kProductName, info::kProductNameSize));
    literal(" Information \n");
    literal("     =======================================================\n\n");
    printControllerLines();
    literal("Controller Properties\n");
    literal("---------------------\n");
    printPropertyLines();
    newLine();
    newLine();
    printBatteryLines();

    // From here on each section returns a status and the first nonzero one is handed back at once,
    // without the closing time line. The terminal log returns nothing and so cannot stop the
    // report.
    uint32_t result = printDevices(cpController, adapterNumber);
    if (result != 0) return result;
    newLine();
    result = printLogicalDrives(cpController, adapterNumber);
    if (result != 0) return result;
    newLine();
    result = printEventHistory(cpController);
    if (result != 0) return result;
    printTerminalLog(cpController, adapterNumber);
    newLine();
    newLine();
    // The same line as near the top, so the two times bracket the period in which the data was
    // collected.
    printDateTime();
    newLine();
    newLine();
    return 0;
}

void AdpAlIInLogCp::printControllerLines() {
    const uint16_t subVendor = getLe16(info + info::kPciSubVendorId);
    std::string model = printableText(info + info::kProductName, info::kProductNameSize);
    // The product name stands unless the subsystem vendor id has a row in the table: 0x3501 turns
    // it into "CLD-C".
    for (const OemModel& m : kOemModels)
        if (m.subVendorId == subVendor) model = m.name;
    padded(msg::kPadded20, "RAID Type:");
    literal(valueText("%-25s", model.c_str()));
    // After a failed driver read pciInfo may be all zeros, and 0/0 would look like a real slot
    // address.
    if (driverFailed == 0)
        literal(valueText("%-20s%ld/%d", "Slot/Address:", static_cast<long>(getLe32(pciInfo + kBusNumber)),
                          pciInfo[kDeviceNumber]));
    newLine();
    padded(msg::kPadded20, "Host Intr:");
    padded(msg::kPadded25, firstBitName(kHostInterfaces, info[info::kHostInterface]));
    literal("Link Speed \t     : ");
    number(info[info::kHostLinkSpeed]);
    newLine();
    padded(msg::kPadded20, "Device Intr:");
    literal(firstBitName(kDeviceInterfaces, info[info::kDeviceInterface]));
    newLine();
    const std::string ports = valueText("%-25d", info[info::kDevicePortCount]);
    padded(msg::kPadded20, "Port Count:");
    padded(msg::kPadded25, ports);
    padded(msg::kPadded20, "Serial #");
    padded(msg::kLeftText, printableText(info + info::kSerialNumber, info::kSerialNumberSize));

    // The flash images, two to a line.
    const uint32_t images = info::imageCount(info);
    // i goes from pair to pair, and the minimum keeps the second half of an odd pair from reading
    // past the last image: with 3 images the second line holds k = 2 alone.
    for (uint32_t i = 0; i < images; i += 2) {
        newLine();
        for (uint32_t k = i; k < std::min(i + 2, images); ++k) {
            const uint8_t* entry = info::imageEntry(info, k);
            // The offset of the version doubles as the size of the name, which holds as long as
            // the name stands first in the entry.
            const std::string name = printableText(entry + info::kImageName, info::kImageVersion);
            const std::string version =
                printableText(entry + info::kImageVersion, info::kImageEntrySize - info::kImageVersion);
            // The left image of a pair pads its version to 25 columns so that the right one starts
            // in a fixed place; the right one ends the line and needs no padding.
            padded(msg::kPadded25, valueText(k == i ? "%-4s %-15s%-25s" : "%-4s %-15s%s", name.c_str(),
                                             "Version:", version.c_str()));
        }
    }
    newLine();
    const std::string nvram = valueText("%d", getLe16(info + kNvramSize)) + " KB";
    padded(msg::kPadded20, "NVRAM Size:");
    padded(msg::kPadded25, nvram);

    const uint32_t levels = getLe32(info + info::kRaidLevels);
    std::string levelText;
    for (const LevelItem& item : kLevelItems) {
        if (bitOf(levels, item.bit) != item.whenSet) continue;
        if (!levelText.empty()) levelText += ' ';
        levelText += item.name;
    }
    padded(msg::kPadded20, "RAID Level:");
    // Because RAID 00 is listed when bit 9 is clear, a word of 0 gives "00". "NONE" appears when
    // bit 9 is set and none of the other listed bits is.
    literal(levelText.empty() ? "NONE" : levelText);
    newLine();
    const std::string cache = valueText("%d", getLe16(info + info::kMemorySizeMb)) + " MB";
    padded(msg::kPadded20, "Cache Size:");
    padded(msg::kPadded25, cache);
    const std::string flash = valueText("%d", getLe16(info + kFlashSizeMb)) + " MB";
    padded(msg::kPadded20, "Flash Size:");
    padded(msg::kPadded20, flash);
    newLine();
    padded(msg::kPadded25,
           valueText("%-20s%-25d", "RCV Error:", getLe16(info + info::kMemoryCorrectableErrors)));
    // The line break is part of this text, so the cluster fields below start a new line without a
    // call to newLine.
    padded(msg::kPadded20,
           valueText("%-20s%d\n", "Un-RCV Error:", getLe16(info + info::kMemoryUncorrectableErrors)));
    padded(msg::kPadded20, "Support Cluster:");
    padded(msg::kPadded25, info[info::kClusterPermitted] != 0 ? "Yes" : "No");
    padded(msg::kPadded20, "Cluster Mode:");
    padded(msg::kPadded20, info[info::kClusterActive] != 0 ? "Active" : "Inactive");
    newLine();
    newLine();
}

void AdpAlIInLogCp::printPropertyLines() {
    const uint8_t* p = info + info::kProperties;
    for (const PropertyLine& line : kPropertyLines) {
        literal(line.label);
        const uint8_t value = p[line.offset];
        switch (line.value) {
            case PropertyValue::Number: number(value); break;
            case PropertyValue::TrueFalse: literal(value != 0 ? "TRUE" : "FALSE"); break;
            case PropertyValue::YesNo: literal(value != 0 ? "YES" : "NO"); break;
            // Any value other than 0 and 2 reads as 128MB, not just 1.
            case PropertyValue::Coercion: literal(value == 0 ? "None" : value == 2 ? "1GB" : "128MB"); break;
        }
    }
}

void AdpAlIInLogCp::printBatteryLines() {
    literal("BBU Properties\n");
    literal("--------------");
    literal("\nBBU Battery Type:                             ");
    const uint8_t type = bbuStatus[kBatteryType];
    // Types 0 to 4 take their name from the table, and type 5 does so when its detail byte is 0.
    // Type 5 with another detail, or any type above 5, takes the name from the design information.
    // The test also keeps the index inside the table.
    if (type < kBatteryTypeRows || (type == kBatteryTypeRows && bbuStatus[kTypeDetail] == 0))
        literal(kBatteryTypeNames[type]);
    else literal(printableText(bbuDesignInfo + kDeviceName, kBatteryRecordLength - kDeviceName));
    // Zeros from a failed status read arrive here as type 0, so the section ends after "No
    // Battery" and shows no measurements.
    if (type != 0) {
        literal("\nBBU Voltage:                                  ");
        literal(valueText("%d mV", getLe16(bbuStatus + kVoltage)));
        literal("\nBBU Current:                                  ");
        // The cast brings back the sign of a current: 0xFF38 prints as -200 mA, where the unsigned
        // value would print as 65336.
        literal(valueText("%d mA", static_cast<int16_t>(getLe16(bbuStatus + kCurrent))));
        literal("\nBBU Temperature:                              ");
        literal(valueText("%d C", getLe16(bbuStatus + kTemperature)));
        literal("\nRAVEL Relative State Of Charge:                ");
        literal(valueText("%d ", getLe16(bbuStatus + kRelativeCharge)));
        literal("\nRAVEL Charging Current:                        ");
        literal(valueText("%d mA", getLe16(bbuStatus + kChargingCurrent)));
        literal("\nRAVEL Absolute State Of Charge:                ");
        literal(valueText("%d", getLe16(bbuStatus + kAbsoluteCharge)));
        newLine();
        newLine();
        literal("BBU Firmware Status\n");
        literal("-------------------");
        const uint32_t bits = getLe32(bbuStatus + kFwStatus);
        for (const StatusLine& line : kBatteryStatusLines) {
            literal(line.label);
            padded(msg::kPadded10, bitOf(bits, line.bit) ? line.set : line.clear);
        }
    }
    newLine();
    newLine();
}

// ---- Host lines ----

void AdpAlIInLogCp::printDateTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Taken from the 24-hour value, before the hour is folded below. Hour 0 becomes 12 AM, 12
    // stays 12 PM and 15 becomes 3 PM.
    const bool pm = now.wHour >= 12;
    int hour = now.wHour;
    if (hour > 12) hour -= 12;
    if (hour == 0) hour = 12;
    // SYSTEMTIME counts months from 1, so January gives (1 + 11) % 12 = 0. The remainders also
    // keep both indexes inside their tables whatever the values are.
    const std::string date =
        formatted<64>("%.3s %.3s%3d %.2d:%.2d:%.2d", kWeekdays[now.wDayOfWeek % 7],
                      kMonths[(now.wMonth + 11) % 12], now.wDay, hour, now.wMinute, now.wSecond);
    // The date text is 19 characters long: 3 for the day name, a blank, 3 for the month, 3 for the
    // day, a blank and 8 for the time. The precision of 19 therefore cuts nothing off, but would
    // if the format above grew.
    literal(formatted<128>("%-20s%.19s %s\n", "Date/Time:", date.c_str(), pm ? "PM" : "AM"));
}

void AdpAlIInLogCp::printOsVersion() {
    OSVERSIONINFOA version{};
    // GetVersionExA fails unless the structure states its own size beforehand.
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) == FALSE) {
        // After a failure the line is still printed, with zeros for the numbers and no service
        // pack text.
        version = OSVERSIONINFOA{};
        version.dwOSVersionInfoSize = sizeof version;
    }
    // The ".0" is fixed text and the minor version follows "Rev": major 6, minor 1 and build 7601
    // print as "6.0 Rev 1 Bld 7601".
    literal(formatted<256>(
        "%-20s%s %d.0 Rev %d Bld %d %s\n",
        "Operating system:", "Microsoft Windows Ver:", static_cast<int>(version.dwMajorVersion),
        static_cast<int>(version.dwMinorVersion), static_cast<int>(version.dwBuildNumber),
        printableText(reinterpret_cast<const uint8_t*>(version.szCSDVersion), sizeof version.szCSDVersion)
            .c_str()));
}

void AdpAlIInLogCp::printPhysicalMemory() {
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    // Dividing before the cast keeps the number within int: 3 GB is 3221225472 bytes, too many for
    // an int, but 3072 MB.
    literal(
        formatted<128>("%-20s%d MB\n", "Physical Memory:", static_cast<int>(memory.dwTotalPhys / 1048576)));
}

// The number after "Model" is the processor's model, the high byte of its
// revision.
void AdpAlIInLogCp::printProcessor() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    // A revision of 0x9E0A shifts down to 0x9E and prints as Model 158; the low byte is dropped.
    literal(formatted<128>("%-20sx86 Family %d Model %d\n",
                           "Processor:", static_cast<int>(system.wProcessorLevel),
                           static_cast<int>(system.wProcessorRevision >> 8)));
}
