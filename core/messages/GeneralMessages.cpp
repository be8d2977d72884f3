// General texts and the rows printed by the foundation, the command framework
// and the controller access layer.
#include "core/MessageIds.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x0, 0, "Application Completed Successfully.\n"},
    {0x1, 0, "%s"},
    {0x2, 0, "\n"},
    {0x3, 0, "%d "},
    {msg::kStatusWord, 0, "%.4x "},
    {0x5, 0, "%.8lx "},
    {msg::kHexAddress, 0, "%.16I64x "},
    {0x7, 0, "%.16I64d "},
    {0xA, 0, "================\n"},
    {msg::kWideRule, 0, "==============================================================================\n"},
    {0x11, 0, "Adapter #%d: Dynamic cast failed on %s.\n"},
    {0x12, 0, "Adapter #%d\n\n"},
    {0x13, 0, "Invalid option specified.\n"},
    {msg::kNoMemoryFor, 0, "Could not allocate memory for %s.\n"},
    {0x15, 0, "  Press a key to continue...\n"},
    {0x16, 0, "\n\r    Press <ESC> key to quit...\n\r"},
    {msg::kVendorDeviceIds, 0, "Vendor ID: 0x%0.4X, Device ID: 0x%0.4X\n\n"},
    {msg::kAdapterText, 0, "Adapter %d: %s\n"},
    {msg::kNoVdConfigured, 0, "Adapter %d: No virtual drive is configured.\n"},
    {msg::kPadded10, 0, "%-10s"},
    {0x33, 0, "%-15s"},
    {msg::kPadded20, 0, "%-20s"},
    {msg::kPadded25, 0, "%-25s"},
    {msg::kLeftText, 0, "%-s"},
    {0x10001, 0, "\rInvalid input at or near token %s                                           \n"},
    {0x20002, 0, "Unexpected parameter %d given in the command line.\n"},
    {0x20003, 0, "Unexpected parameter %s given in the command line.\n"},
    {0x20004, 0, "Invalid tokenId %d - max allowed is %d\n"},
    {0x30001, 0, "Application error: Failed Creating Controller Management Object.\n"},
    {0x30002, 0, "Failed to get ControllerId List.\n"},
    {0x30003, 0, "User specified controller is not present.\n"},
    {0x30004, 0, "Failed to create Cpcontroller Object.\n"},
    {0x30005, 0, "Failed to get CpController object.\n"},
    {0x30021, 0, "\nAdapter #%d: Failed to get RM instance\n"},
    {0x30023, 0, "Adapter #%d: Failed communicating to adapter..."},
    {0x31001, 0, "\nController Count: %d.\n"},
    {0x33005, 0, "Adapter %d: Device at Enclosure - %s, Slot - %d is not found.\n"},
    {msg::kEnclosureAmbiguous, 0, "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n"},
    {msg::kEnclosureDirectDevice, 0,
     "Enclosure ID could not be resolved. \nEnclosure with direct connected device detected.\n"},
    {0x36018, 0,
     "Adapter #%d: Please Update Adapter Firmware.\nFirmware Backward Compatibility Version:%d\nApplication Backward Compatibility Version:%d\n"},
    {0x36019, 0,
     "Adapter #%d: Please Update Application.\nFirmware Forward Compatibility Version:%d\nApplication Forward Compatibility Version:%d\n"},
    {0x36078, 0, "\n File write failed \n"},
    {msg::kCharacter, 0, "%c"},
    {0x3721A, 0, "\n Internal Error. \n"},
    {0x80001, 0, "Failed to parse command. Use -h option for usage.\n"},
    {0x80002, 0, "\nExit Code: 0x%.2x\n"},
    // Shared by the controller-settings commands.
    {0x30009, 0, "ERROR: Failed to open file %s.\n"},
    {0x3611E, 0, "Please reboot the system for the changes to take effect\n"},
    {0x30007, 0, "Failed to get data on Adapter %d\n"},
    {0x30008, 0, "Failed to Set data on Adapter %d\n"},
    {0x32005, 0, "Adapter %d: Virtual Drive %d Does not Exist.\n"},
    // Shared by the reports.
    {0x30024, 0, "Failed to get Disk Group list\n"},
    {0x35017, 0, "Failed to get %s\n"},
    {0x36008, 0, "Failed to get Enclosure List...\n"},
    {0x36016, 0, "Adapter #%d: Failed to Get CBX instance\n"},
    // Shared by the commands that make hot spares.
    {0x33405, 0, "Adapter: %d: %s Physical Drive at EnclId-%s SlotId-%d as Hot Spare %s.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(GeneralMessages, kRows)
