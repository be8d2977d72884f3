// Ids of the message rows that PhyInfoMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kPhyInfoHeader = 0x3600C;       // "    Phy %d Information:\n"
inline constexpr uint32_t kPhyInvalidDwords = 0x36030;    // "Invalid DWord Count           : %d \n"
inline constexpr uint32_t kPhyDisparityErrors = 0x36031;  // "Running Disparity Error Count : %d \n"
inline constexpr uint32_t kPhyDwordSyncLosses = 0x36032;  // "Loss of DWord Synch Count     : %d \n"
inline constexpr uint32_t kPhyResetProblems = 0x36033;    // "Phy Reset problem Count       : %d \n"
inline constexpr uint32_t kPhyErrorsHeading = 0x36034;    // "Phy No: %d \n"
// "Adapter #%d: Failed to perform Display Phy Error Counters operation.\n"
inline constexpr uint32_t kPhyErrorCountersFailed = 0x36035;
inline constexpr uint32_t kPhyIdentifierAndType =
    0x36038;                                         // "    Phy Identifier: %d\n    Device Type   : %s\n"
inline constexpr uint32_t kPhySasAddress = 0x36039;  // "    SAS Address   : 0x%.16I64X\n"
inline constexpr uint32_t kPhyDisabled = 0x36040;    // "Phy No. %d is Disabled.\n"

}  // namespace msg
