// The rows of the controller-wide actions: the self-diagnostic, the factory
// defaults and the cache flush.
#include "core/messages/AdapterMaintenanceMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the outcome texts for cache flush, self-diagnostic and factory defaults, each with the
// controller number as its first value. kDiagPerforming alone takes a second one, the expected
// seconds, and reads it with %ld, so the caller must pass a long rather than an int. The 180
// seconds in kDiagTooLong are plain text and follow no variable.
const MessageRow kRows[] = {
    {msg::kCacheFlushed, 0, "Cache Flush is successfully done on adapter %d.\n"},
    {msg::kCacheFlushFailed, 0, "Cache Flush failed on adapter %d.\n"},
    {msg::kDiagPerforming, 0,
     "Performing Diagnostic on Controller %d.\n It will take %ld seconds to complete. Please wait...\n"},
    {msg::kDiagCompleted, 0, "Diagnostic Completed on Controller %d.\n"},
    {msg::kDiagError, 0,
     "Error Occured when Performing Diagnostic on Controller %d.\nPlease view event log for details.\n"},
    {msg::kDiagNotStarted, 0, "\nFailed to Start Diagnostic on Controller %d\n"},
    {msg::kDiagTooLong, 0,
     "Running Diagnostics on Controller %d for more than 180 Seconds\ncan result in driver disconnect.\n"},
    {msg::kFactoryDefaultsSet, 0, "Adapter %d: Factory Default Set Successfully. \n"},
    {msg::kFactoryDefaultsFailed, 0, "Adapter %d: Factory Default Set FAILED. \n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdapterMaintenanceMessages, kRows)
