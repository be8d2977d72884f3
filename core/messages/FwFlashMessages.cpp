// The rows of the controller firmware flash: the image checks, the version
// lines, the transfer and the flash itself.
#include "core/messages/FwFlashMessages.h"

#include "core/MessageTable.h"

namespace {

// Holds the texts of a firmware flash, with the rows in the order the operation runs: image check,
// controller information, version comparison, memory, open, download, write, completion. Version
// and package rows take a ready-made string, so the caller formats the version before printing,
// while the completion row takes the adapter number. The rows pass to the macro below as one
// family.
const MessageRow kRows[] = {
    {msg::kFlashValidateFailed, 0, "ERROR: Failed to Validate The Image File %s. Stop!!!\n"},
    {msg::kFlashImageInvalid, 0,
     "ERROR: The image file is invalid and could not be flashed to the controller!!!\n"},
    {msg::kFlashNoControllerInfo, 0, "ERROR: Failed to get controller information! Stop!!!\n"},
    {msg::kFlashFwVersionController, 0, "FW version on the controller: %s \n"},
    {msg::kFlashFwVersionImage, 0, "FW version of the image file: %s \n"},
    {msg::kFlashPackageController, 0, "Package version on the controller: %s \n"},
    {msg::kFlashPackageImage, 0, "Package version of the image file: %s \n"},
    {msg::kFlashNotNewer, 0,
     "ERROR: The image file has older version than or same as that on the \n"
     "       controller. The controller is not flashed.\n\n"},
    {msg::kFlashNoMemory, 0, "Firmware Failed to Allocate Memory for Flash. Stop!!!\n"},
    {msg::kFlashInProgress, 0, "Flash download is already in progress. Stop!!!\n"},
    {msg::kFlashOpenFailed, 0, "Failed to open flash. Stop!!!\n"},
    {msg::kFlashDownloadFailed, 0, "ERROR: Failed to Download Flash. Stop!!!\n"},
    {msg::kFlashing, 0, "Flashing image to adapter...\n"},
    {msg::kFlashWriteFailed, 0, "Firmware Failed to FLASH flash. Stop!!!\n"},
    {msg::kFlashCompleted, 0, "Adapter %d: Flash Completed.\n"},
};

}  // namespace

// The ids run from 0x31800 to 0x3180F without 0x31801, so a row's position in the array cannot be
// worked out by subtracting the first id.
VX_DEFINE_MESSAGE_FAMILY(FwFlashMessages, kRows)
