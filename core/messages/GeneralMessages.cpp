// General texts and the rows printed by the foundation, the command framework
// and the controller access layer.
#include "core/MessageIds.h"

#include "core/MessageTable.h"

namespace {

// Gathers the texts that belong to no single command: bare building blocks such as a string, a
// number or a padded column, then errors of parsing and controller access, then rows shared by
// several commands. A caller can build one output line from several building blocks, since most of
// them carry no newline. The padded rows set a minimum width and never cut: under "%-10s" the text
// "abc" gets seven trailing spaces, while a twelve-character text prints whole and pushes the next
// column along. The numeric rows use precision for leading zeros, so 0x1F under "%.4x " prints as
// "001f ".
const MessageRow kRows[] = {
    {0x0, 0, "Application Completed Successfully.\n"},
    {msg::kLiteral, 0, "%s"},
    {msg::kNewLine, 0, "\n"},
    {msg::kNumber, 0, "%d "},
    {msg::kStatusWord, 0, "%.4x "},
    {0x5, 0, "%.8lx "},
    {msg::kHexAddress, 0, "%.16I64x "},
    {msg::kSigned64, 0, "%.16I64d "},
    {msg::kUnderline, 0, "================\n"},
    {msg::kWideRule, 0, "==============================================================================\n"},
    {msg::kCastFailed, 0, "Adapter #%d: Dynamic cast failed on %s.\n"},
    {msg::kAdapterHeader, 0, "Adapter #%d\n\n"},
    {msg::kInvalidOption, 0, "Invalid option specified.\n"},
    {msg::kNoMemoryFor, 0, "Could not allocate memory for %s.\n"},
    {msg::kPressAKey, 0, "  Press a key to continue...\n"},
    {msg::kPressEscToQuit, 0, "\n\r    Press <ESC> key to quit...\n\r"},
    {msg::kVendorDeviceIds, 0, "Vendor ID: 0x%0.4X, Device ID: 0x%0.4X\n\n"},
    {msg::kAdapterText, 0, "Adapter %d: %s\n"},
    {msg::kNoVdConfigured, 0, "Adapter %d: No virtual drive is configured.\n"},
    {msg::kPadded10, 0, "%-10s"},
    {0x33, 0, "%-15s"},
    {msg::kPadded20, 0, "%-20s"},
    {msg::kPadded25, 0, "%-25s"},
    {msg::kLeftText, 0, "%-s"},
    {msg::kInvalidInputAtToken, 0,
     "\rInvalid input at or near token %s                                           \n"},
    {msg::kInvalidOptionWord, 0, "\nInvalid option specified.\n"},
    {msg::kUnexpectedNumberParameter, 0, "Unexpected parameter %d given in the command line.\n"},
    {msg::kUnexpectedTextParameter, 0, "Unexpected parameter %s given in the command line.\n"},
    {msg::kInvalidTokenId, 0, "Invalid tokenId %d - max allowed is %d\n"},
    {msg::kNoControllerManager, 0, "Application error: Failed Creating Controller Management Object.\n"},
    {msg::kNoControllerIdList, 0, "Failed to get ControllerId List.\n"},
    {msg::kControllerNotPresent, 0, "User specified controller is not present.\n"},
    {msg::kCpControllerCreateFailed, 0, "Failed to create Cpcontroller Object.\n"},
    {msg::kCpControllerGetFailed, 0, "Failed to get CpController object.\n"},
    {msg::kNoRaidManager, 0, "\nAdapter #%d: Failed to get RM instance\n"},
    {msg::kAdapterUnreachable, 0, "Adapter #%d: Failed communicating to adapter..."},
    {msg::kControllerCount, 0, "\nController Count: %d.\n"},
    {msg::kPdNotFound, 0, "Adapter %d: Device at Enclosure - %s, Slot - %d is not found.\n"},
    {msg::kEnclosureAmbiguous, 0, "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n"},
    {msg::kEnclosureDirectDevice, 0,
     "Enclosure ID could not be resolved. \nEnclosure with direct connected device detected.\n"},
    {msg::kFirmwareTooOld, 0,
     "Adapter #%d: Please Update Adapter Firmware.\nFirmware Backward Compatibility Version:%d\nApplication Backward Compatibility Version:%d\n"},
    {msg::kApplicationTooOld, 0,
     "Adapter #%d: Please Update Application.\nFirmware Forward Compatibility Version:%d\nApplication Forward Compatibility Version:%d\n"},
    {msg::kFileWriteFailed, 0, "\n File write failed \n"},
    {msg::kCharacter, 0, "%c"},
    {msg::kInternalError, 0, "\n Internal Error. \n"},
    {msg::kParseFailed, 0, "Failed to parse command. Use -h option for usage.\n"},
    {msg::kExitCode, 0, "\nExit Code: 0x%.2x\n"},
    // Shared by the controller-settings commands.
    {msg::kOpenFileFailed, 0, "ERROR: Failed to open file %s.\n"},
    {msg::kRebootNeeded, 0, "Please reboot the system for the changes to take effect\n"},
    {msg::kGetDataFailed, 0, "Failed to get data on Adapter %d\n"},
    {msg::kSetDataFailed, 0, "Failed to Set data on Adapter %d\n"},
    {msg::kNoSuchVd, 0, "Adapter %d: Virtual Drive %d Does not Exist.\n"},
    // Shared by the reports.
    {msg::kNoDiskGroupList, 0, "Failed to get Disk Group list\n"},
    {msg::kFailedToGet, 0, "Failed to get %s\n"},
    {msg::kEnclosureListFailed, 0, "Failed to get Enclosure List...\n"},
    {msg::kNoCbxInstance, 0, "Adapter #%d: Failed to Get CBX instance\n"},
    // Shared by the commands that make hot spares.
    {msg::kHotSpareResult, 0, "Adapter: %d: %s Physical Drive at EnclId-%s SlotId-%d as Hot Spare %s.\n"},
};

}  // namespace

// Unlike the other families, this one takes its ids from core/MessageIds.h, and the rows 0x0, 0x5
// and 0x33 are keyed by plain numbers, so a search for a msg:: name will not find them. Argument
// widths matter: the I64 rows use the Microsoft runtime's length modifier and need a 64-bit value,
// while "%.8lx " needs a long. In the device rows the enclosure is a string but the slot is an
// integer. The invalid-token row starts with a carriage return and ends in a run of spaces, so
// that it overwrites what already stands on the console line.
VX_DEFINE_MESSAGE_FAMILY(GeneralMessages, kRows)
