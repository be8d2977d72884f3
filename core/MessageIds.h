// Ids of the message rows that core/messages/GeneralMessages.cpp defines and
// of the rows that several command families print. A row that one family
// alone prints is named in the header beside its message file.
#pragma once

#include <cstdint>

namespace msg {

// Building blocks.
inline constexpr uint32_t kLiteral = 0x1;         // "%s", printed unchanged
inline constexpr uint32_t kNewLine = 0x2;         // "\n"
inline constexpr uint32_t kNumber = 0x3;          // "%d "
inline constexpr uint32_t kUnderline = 0xA;       // "================\n"
inline constexpr uint32_t kCastFailed = 0x11;     // "Adapter #%d: Dynamic cast failed on %s.\n"
inline constexpr uint32_t kAdapterHeader = 0x12;  // "Adapter #%d\n\n"

// Shared by the command families.
inline constexpr uint32_t kNoRaidManager = 0x30021;       // "\nAdapter #%d: Failed to get RM instance\n"
inline constexpr uint32_t kOperationFailed = 0x36017;     // "Adapter #%d: Failed to Perform %s Operation.\n"
inline constexpr uint32_t kExitCode = 0x80002;            // "\nExit Code: 0x%.2x\n"
inline constexpr uint32_t kOpenFileFailed = 0x30009;      // "ERROR: Failed to open file %s.\n"
inline constexpr uint32_t kFileWriteFailed = 0x36078;     // "\n File write failed \n"
inline constexpr uint32_t kAdapterUnreachable = 0x30023;  // "Adapter #%d: Failed communicating to adapter..."
// "Adapter %d: Device at Enclosure - %s, Slot - %d is not found.\n"
inline constexpr uint32_t kPdNotFound = 0x33005;
// "Please reboot the system for the changes to take effect\n"
inline constexpr uint32_t kRebootNeeded = 0x3611E;

// Date and time, auto rebuild, shutdown, restart, downgrade, BIOS options, boot drive.
inline constexpr uint32_t kInvalidOption = 0x13;     // "Invalid option specified.\n"
inline constexpr uint32_t kGetDataFailed = 0x30007;  // "Failed to get data on Adapter %d\n"
inline constexpr uint32_t kSetDataFailed = 0x30008;  // "Failed to Set data on Adapter %d\n"
inline constexpr uint32_t kRmInitFailed = 0x30022;   // "\nAdapter #%d: Failed to initialize RM\n"

// Virtual drives: the configuration display, the virtual-drive information,
// the boot drive.
inline constexpr uint32_t kVdCountFailed = 0x32001;        // "Failed to get VD count on adapter %d.\n"
inline constexpr uint32_t kNoSuchVd = 0x32005;             // "Adapter %d: Virtual Drive %d Does not Exist.\n"
inline constexpr uint32_t kFailedToGet = 0x35017;          // "Failed to get %s\n"
inline constexpr uint32_t kNoDiskGroupList = 0x30024;      // "Failed to get Disk Group list\n"
inline constexpr uint32_t kEnclosureListFailed = 0x36008;  // "Failed to get Enclosure List...\n"
// "Adapter: %d: %s Physical Drive at EnclId-%s SlotId-%d as Hot Spare %s.\n"
inline constexpr uint32_t kHotSpareResult = 0x33405;
inline constexpr uint32_t kNoCbxInstance = 0x36016;  // "Adapter #%d: Failed to Get CBX instance\n"
inline constexpr uint32_t kVdHeading = 0x3501a;      // "%sVirtual Drive: %d (Target Id: %d)\n"

// The progress displays of background operations (virtual drives and drives).
inline constexpr uint32_t kPressAKey = 0x15;           // "  Press a key to continue...\n"
inline constexpr uint32_t kPressEscToQuit = 0x16;      // "\n\r    Press <ESC> key to quit...\n\r"
inline constexpr uint32_t kProgressHeading = 0x32316;  // " Progress of Virtual Drives...\n\n\r"
// "  Virtual Drive #              Percent Complete                       Time Elps\n\r"
inline constexpr uint32_t kProgressColumns = 0x32318;

// Firmware flash, controller properties, patrol read, consistency-check schedule.
inline constexpr uint32_t kStatusWord = 0x4;        // "%.4x "
inline constexpr uint32_t kVendorDeviceIds = 0x17;  // "Vendor ID: 0x%0.4X, Device ID: 0x%0.4X\n\n"
inline constexpr uint32_t kAdapterText = 0x18;      // "Adapter %d: %s\n"
inline constexpr uint32_t kNoVdConfigured = 0x19;   // "Adapter %d: No virtual drive is configured.\n"
// The controller reports' building blocks.
inline constexpr uint32_t kHexAddress = 0x6;     // "%.16I64x "
inline constexpr uint32_t kSigned64 = 0x7;       // "%.16I64d "
inline constexpr uint32_t kWideRule = 0xB;       // a rule of "=" across the screen
inline constexpr uint32_t kNoMemoryFor = 0x14;   // "Could not allocate memory for %s.\n"
inline constexpr uint32_t kPadded10 = 0x32;      // "%-10s"
inline constexpr uint32_t kPadded20 = 0x34;      // "%-20s"
inline constexpr uint32_t kPadded25 = 0x35;      // "%-25s"
inline constexpr uint32_t kLeftText = 0x36;      // "%-s"
inline constexpr uint32_t kCharacter = 0x37203;  // "%c"
// Rule lines, memory, and the enclosure given as "?" that cannot be resolved.
// "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n"
inline constexpr uint32_t kEnclosureAmbiguous = 0x33008;
// "Enclosure ID could not be resolved. \nEnclosure with direct connected device detected.\n"
inline constexpr uint32_t kEnclosureDirectDevice = 0x33009;

// The command line.
inline constexpr uint32_t kInvalidInputAtToken = 0x10001;  // "\rInvalid input at or near token %s ..."
inline constexpr uint32_t kInvalidOptionWord = 0x20001;    // "\nInvalid option specified.\n"
inline constexpr uint32_t kUnexpectedNumberParameter =
    0x20002;  // "Unexpected parameter %d given in the command line.\n"
inline constexpr uint32_t kUnexpectedTextParameter =
    0x20003;  // "Unexpected parameter %s given in the command line.\n"
inline constexpr uint32_t kInvalidTokenId = 0x20004;  // "Invalid tokenId %d - max allowed is %d\n"
inline constexpr uint32_t kParseFailed = 0x80001;     // "Failed to parse command. Use -h option for usage.\n"

// The controllers and the command framework.
// "Application error: Failed Creating Controller Management Object.\n"
inline constexpr uint32_t kNoControllerManager = 0x30001;
inline constexpr uint32_t kNoControllerIdList = 0x30002;    // "Failed to get ControllerId List.\n"
inline constexpr uint32_t kControllerNotPresent = 0x30003;  // "User specified controller is not present.\n"
inline constexpr uint32_t kCpControllerCreateFailed = 0x30004;  // "Failed to create Cpcontroller Object.\n"
inline constexpr uint32_t kCpControllerGetFailed = 0x30005;     // "Failed to get CpController object.\n"
inline constexpr uint32_t kControllerCount = 0x31001;           // "\nController Count: %d.\n"
// "Adapter #%d: Please Update Adapter Firmware.\n..." (firmware older than the application accepts)
inline constexpr uint32_t kFirmwareTooOld = 0x36018;
// "Adapter #%d: Please Update Application.\n..." (application older than the firmware accepts)
inline constexpr uint32_t kApplicationTooOld = 0x36019;
inline constexpr uint32_t kInternalError = 0x3721A;  // "\n Internal Error. \n"

}  // namespace msg
