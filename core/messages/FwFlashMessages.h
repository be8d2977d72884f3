// Ids of the message rows that FwFlashMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "ERROR: Failed to Validate The Image File %s. Stop!!!\n"
inline constexpr uint32_t kFlashValidateFailed = 0x31800;
// "ERROR: The image file is invalid and could not be flashed to the controller!!!\n"
inline constexpr uint32_t kFlashImageInvalid = 0x31802;
// "ERROR: Failed to get controller information! Stop!!!\n"
inline constexpr uint32_t kFlashNoControllerInfo = 0x31803;
// "FW version on the controller: %s \n"
inline constexpr uint32_t kFlashFwVersionController = 0x31804;
// "FW version of the image file: %s \n"
inline constexpr uint32_t kFlashFwVersionImage = 0x31805;
// "Package version on the controller: %s \n"
inline constexpr uint32_t kFlashPackageController = 0x31806;
// "Package version of the image file: %s \n"
inline constexpr uint32_t kFlashPackageImage = 0x31807;
// "ERROR: The image file has older version than or same as that on the \n       controller. The contro..."
inline constexpr uint32_t kFlashNotNewer = 0x31808;
// "Firmware Failed to Allocate Memory for Flash. Stop!!!\n"
inline constexpr uint32_t kFlashNoMemory = 0x31809;
// "Flash download is already in progress. Stop!!!\n"
inline constexpr uint32_t kFlashInProgress = 0x3180A;
// "Failed to open flash. Stop!!!\n"
inline constexpr uint32_t kFlashOpenFailed = 0x3180B;
// "ERROR: Failed to Download Flash. Stop!!!\n"
inline constexpr uint32_t kFlashDownloadFailed = 0x3180C;
// "Flashing image to adapter...\n"
inline constexpr uint32_t kFlashing = 0x3180D;
// "Firmware Failed to FLASH flash. Stop!!!\n"
inline constexpr uint32_t kFlashWriteFailed = 0x3180E;
// "Adapter %d: Flash Completed.\n"
inline constexpr uint32_t kFlashCompleted = 0x3180F;

}  // namespace msg
