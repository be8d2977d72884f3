// Ids of the message rows that VdOperationMessages.cpp defines and the program
// prints by name: the background operations of virtual drives and their
// progress, the bad-block table clear and the power-saving policy. A row's id
// is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// Background operations.
inline constexpr uint32_t kVdOpSuccess = 0x32300;  // " Success.\n"
inline constexpr uint32_t kVdOpFailed = 0x32301;   // " Failed.\n"
// "Start Check Consistency on Virtual Drive %d (target id: %d)"
inline constexpr uint32_t kCcStart = 0x32302;
// "Start Initialization on Virtual Drive %d (target id: %d)"
inline constexpr uint32_t kInitStart = 0x32303;
// "Abort Check Consistency on Virtual Drive %d (target id: %d)"
inline constexpr uint32_t kCcAbort = 0x32304;
// "Abort Initialization on Virtual Drive %d (target id: %d)"
inline constexpr uint32_t kInitAbort = 0x32305;
// "Abort Background Initialization on Virtual Drive %d (target id: %d)"
inline constexpr uint32_t kBgiAbort = 0x3231a;
// "Check Consistency on VD #%d (target id #%d) Completed %d%% in %d Minutes.\n"
inline constexpr uint32_t kCcProgress = 0x32306;
// "Initialization on VD #%d (target id #%d) Complete %d%% in %d Minutes.\n"
inline constexpr uint32_t kInitProgress = 0x32308;
// "Background Initialization on VD #%d (target id #%d) Complete %d%% in %d Minutes.\n"
inline constexpr uint32_t kBgiProgress = 0x3230a;
inline constexpr uint32_t kCcNotRunning = 0x32307;    // "Check Consistency on VD #%d is not in progress.\n"
inline constexpr uint32_t kInitNotRunning = 0x32309;  // "Initialization on VD #%d is not in progress.\n"
// "Background Initialization on VD #%d is not in Progress.\n"
inline constexpr uint32_t kBgiNotRunning = 0x3230b;
inline constexpr uint32_t kNoProgressData = 0x32317;  // " Failed to get progress data for VD %d."
// "Failed to %s Background Initialization on VD %d on Adapter %d\n"
inline constexpr uint32_t kBgiSetFailed = 0x32310;
// "Background Initialization is %s on VD %d (target id: %d) on Adapter %d\n", after a change
inline constexpr uint32_t kBgiSet = 0x32311;
// The same text, for the setting as it is
inline constexpr uint32_t kBgiSetting = 0x32319;
inline constexpr uint32_t kVdDataFailed = 0x32105;  // "Failed to get VD data on Adapter %d, VD %d\n"
// "The virtual disk has not been initialized.  Running a consistency check may ..."
inline constexpr uint32_t kCcOnUninitialized = 0x36041;
// "Adapter %d: Check Consistency is not possible on Virtual drive %d at this time.\n"
inline constexpr uint32_t kCcNotPossible = 0x36042;

// Bad-block table clear.
inline constexpr uint32_t kBbmClearFailed = 0x36300;   // "\nFailed to Clear BBM log.\n"
inline constexpr uint32_t kBbmCleared = 0x36301;       // "\nSuccessfully cleared BBM Log.\n"
inline constexpr uint32_t kNoBadBlocks = 0x36302;      // "\nThere is no Bad Block to clear.\n"
inline constexpr uint32_t kBbmNotSupported = 0x36303;  // "\nLDBBM Clear is not supported.\n"

}  // namespace msg
