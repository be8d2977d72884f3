// The rows of the controller firmware flash: the image checks, the version
// lines, the transfer and the flash itself.
#include "core/messages/FwFlashMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x31800, 0, "ERROR: Failed to Validate The Image File %s. Stop!!!\n"},
    {0x31802, 0, "ERROR: The image file is invalid and could not be flashed to the controller!!!\n"},
    {0x31803, 0, "ERROR: Failed to get controller information! Stop!!!\n"},
    {0x31804, 0, "FW version on the controller: %s \n"},
    {0x31805, 0, "FW version of the image file: %s \n"},
    {0x31806, 0, "Package version on the controller: %s \n"},
    {0x31807, 0, "Package version of the image file: %s \n"},
    {0x31808, 0,
     "ERROR: The image file has older version than or same as that on the \n"
     "       controller. The controller is not flashed.\n\n"},
    {0x31809, 0, "Firmware Failed to Allocate Memory for Flash. Stop!!!\n"},
    {0x3180A, 0, "Flash download is already in progress. Stop!!!\n"},
    {0x3180B, 0, "Failed to open flash. Stop!!!\n"},
    {0x3180C, 0, "ERROR: Failed to Download Flash. Stop!!!\n"},
    {0x3180D, 0, "Flashing image to adapter...\n"},
    {0x3180E, 0, "Firmware Failed to FLASH flash. Stop!!!\n"},
    {0x3180F, 0, "Adapter %d: Flash Completed.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(FwFlashMessages, kRows)
