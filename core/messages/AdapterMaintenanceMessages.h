// Ids of the message rows that AdapterMaintenanceMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Cache Flush is successfully done on adapter %d.\n"
inline constexpr uint32_t kCacheFlushed = 0x31200;
// "Cache Flush failed on adapter %d.\n"
inline constexpr uint32_t kCacheFlushFailed = 0x31201;
// "Performing Diagnostic on Controller %d.\n It will take %ld seconds to complete. Please wait...\n"
inline constexpr uint32_t kDiagPerforming = 0x31601;
// "Diagnostic Completed on Controller %d.\n"
inline constexpr uint32_t kDiagCompleted = 0x31602;
// "Error Occured when Performing Diagnostic on Controller %d.\nPlease view event log for details.\n"
inline constexpr uint32_t kDiagError = 0x31603;
// "\nFailed to Start Diagnostic on Controller %d\n"
inline constexpr uint32_t kDiagNotStarted = 0x31604;
// "Running Diagnostics on Controller %d for more than 180 Seconds\ncan result in driver disconnect.\n"
inline constexpr uint32_t kDiagTooLong = 0x31605;
// "Adapter %d: Factory Default Set Successfully. \n"
inline constexpr uint32_t kFactoryDefaultsSet = 0x31701;
// "Adapter %d: Factory Default Set FAILED. \n"
inline constexpr uint32_t kFactoryDefaultsFailed = 0x31702;

}  // namespace msg
