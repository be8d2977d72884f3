// The rows of the controller-wide actions: the self-diagnostic, the factory
// defaults and the cache flush.
#include "core/messages/AdapterMaintenanceMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x31200, 0, "Cache Flush is successfully done on adapter %d.\n"},
    {0x31201, 0, "Cache Flush failed on adapter %d.\n"},
    {0x31601, 0,
     "Performing Diagnostic on Controller %d.\n It will take %ld seconds to complete. Please wait...\n"},
    {0x31602, 0, "Diagnostic Completed on Controller %d.\n"},
    {0x31603, 0,
     "Error Occured when Performing Diagnostic on Controller %d.\nPlease view event log for details.\n"},
    {0x31604, 0, "\nFailed to Start Diagnostic on Controller %d\n"},
    {0x31605, 0,
     "Running Diagnostics on Controller %d for more than 180 Seconds\ncan result in driver disconnect.\n"},
    {0x31701, 0, "Adapter %d: Factory Default Set Successfully. \n"},
    {0x31702, 0, "Adapter %d: Factory Default Set FAILED. \n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdapterMaintenanceMessages, kRows)
