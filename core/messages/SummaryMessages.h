// Ids of the message rows that SummaryMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "                 ProductName       : %s(Bus %d, Dev %d)\n"
inline constexpr uint32_t kSummaryProductName = 0x37200;
inline constexpr uint32_t kSummarySasAddress = 0x37201;      // "                 SAS Address       : %I64x\n"
inline constexpr uint32_t kSummaryPackageVersion = 0x37202;  // "                 FW Package Version: %.96s\n"

}  // namespace msg
