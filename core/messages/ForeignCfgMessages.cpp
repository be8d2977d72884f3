// The rows of the foreign-configuration command: counts, headings, results
// of import and clear, the warnings before an import and the key hints.
#include "core/messages/ForeignCfgMessages.h"

#include "core/MessageTable.h"

namespace {

// Binds the id of each foreign-configuration message to its printf-style text, so that callers
// print by id and the wording stays in one place. Most rows come in two forms: one names a single
// configuration and takes its number first and the controller second, the other speaks for the
// whole controller and takes only the controller number. The import warnings that follow explain
// why an import was refused or is risky, and take no arguments. The closing macro hands the
// finished array over under the family's name. Because the texts are format strings, their
// conversions are a contract with every caller.
const MessageRow kRows[] = {
    {msg::kNoVdList, 0, "Failed to get Virtual Drive list\n"},
    {msg::kCfgPdMissing, 0, "This Physical Disk is Missing.\n"},
    {msg::kNoForeignConfig, 0, "There is no foreign configuration on controller %d.\n"},
    {msg::kForeignConfigCount, 0, "There are %d foreign configuration(s) on controller %d.\n"},
    {msg::kForeignConfigAbsent, 0, "Foreign configuration %d does not exist on controller %d.\n"},
    {msg::kForeignConfigUnread, 0, "Failed to get foreign configuration %d on controller %d.\n"},
    {msg::kForeignConfigHeading, 0, "Foreign configuration %d on controller %d:\n"},
    {msg::kForeignPreviewHeading, 0, "Foreign configuration %d on controller %d(after import):\n"},
    {msg::kForeignImportFailed, 0, "Failed to import foreign configuration %d on controller %d.\n"},
    {msg::kForeignImported, 0, "Foreign configuration %d is imported on controller %d.\n"},
    {msg::kForeignClearFailed, 0, "Failed to clear Foreign configuration %d on controller %d.\n"},
    {msg::kForeignCleared, 0, "Foreign configuration %d is cleared on controller %d.\n"},
    {msg::kForeignAllImportFailed, 0, "Failed to import foreign configuration on controller %d.\n"},
    {msg::kForeignAllImported, 0, "Foreign configuration is imported on controller %d.\n"},
    {msg::kForeignAllUnread, 0, "Failed to get Foreign configuration on controller %d.\n"},
    {msg::kForeignAllPreviewHeading, 0, "Foreign configuration on controller %d(After import):\n"},
    {msg::kImportTooManyVds, 0,
     "Virtual disks could not be imported: Exceeded number of virtual disks allowed. \nRemove some of the "
     "existing virtual disks and re-scan.\n"},
    {msg::kImportUnsupportedLevel, 0,
     "Virtual disks could not be imported: Un-supported RAID level. \nClear the configuration or return the "
     "drive(s) to the original controller.\n"},
    {msg::kImportOutdatedData, 0,
     "Virtual disks could not be imported: Outdated drive data. \nInsert the missing drive(s) and re-scan.\n"},
    {msg::kImportPossiblyOutdated, 0,
     "Import warning: Possible outdated drive data. \nInsert the missing drive(s) before importing the "
     "configuration.\nImporting the virtual disk without the missing drive may result in data loss.\n"},
    {msg::kImportConflict, 0,
     "Cannot import physical drive: Configuration conflict. \nThe drive's place may have been taken by another "
     "drive, it could be part of\nanother configuration, or the drive's configuration may be incompatible.\n"
     "Import or clear any other configurations that exist and then re-scan or\nreturn the drive to the "
     "original controller.\n"},
    {msg::kImportDrivesMissing, 0,
     "Virtual disks could not be imported: One or more drives are missing. \nInsert the missing drive(s) and "
     "re-scan.\n"},
    {msg::kEscrowKeyRefused, 0, "\nAdapter %d: Could not set escrow key.\n"},
    {msg::kLockKeyFailedAtBoot, 0, "Failed to get lock key on bootup on controller %d.\n"},
    {msg::kNoSecurityKey, 0, "FW does not have Security key, create Security key first. \n"},
};

}  // namespace

// Comes after the array because it refers to it by name, and stays in this file because the
// unnamed namespace gives kRows internal linkage. The argument order needs care when a text is
// edited: for configuration 1 on controller 0 the heading row takes 1, 0, and swapping the two
// would still compile, as both are plain integers, but would name the wrong controller.
VX_DEFINE_MESSAGE_FAMILY(ForeignCfgMessages, kRows)
