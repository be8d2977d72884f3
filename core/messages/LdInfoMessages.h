// Ids of the message rows that LdInfoMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kNumberOfVds = 0x32002;          // "Number of Virtual Disks: %d\n"
inline constexpr uint32_t kLdInfoNoVd = 0x32004;           // "Adapter %d: No Virtual Drive Configured.\n"
inline constexpr uint32_t kVdInfoHeading = 0x32101;        // "\nAdapter %d -- Virtual Drive Information:\n"
inline constexpr uint32_t kNumberOfSpans = 0x32102;        // "Number of Spans: %d\n"
inline constexpr uint32_t kSpanPdCount = 0x32103;          // "Span: %d - Number of PDs: %d\n"
inline constexpr uint32_t kLdPdHeading = 0x32104;          // "PD: %d Information\n"
inline constexpr uint32_t kDedicatedSpareCount = 0x32106;  // "Number of Dedicated Hot Spares: %d\n"
inline constexpr uint32_t kDedicatedSpareAt = 0x33007;     // "EnclId - %s SlotId - %d \n"

}  // namespace msg
