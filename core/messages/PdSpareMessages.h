// Ids of the message rows that PdSpareMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Adapter %d: Failed to Get Drive Information on Device(Encl-%s Slot-%d)\n"
inline constexpr uint32_t kPdInfoReadFailed = 0x33006;
// "Adapter: %d: Physical drive in array %d at row %d is not missing.\n"
inline constexpr uint32_t kRowNotMissing = 0x33503;
inline constexpr uint32_t kRowOutOfRange = 0x33504;  // "Adapter: %d: Row number specified is out of range.\n"
inline constexpr uint32_t kArrayOutOfRange = 0x33505;  // "Array number specified is out of range.\n"
// "Adapter: %d: Missing PD at Array %d, Row %d is replaced.\n"
inline constexpr uint32_t kMissingPdReplaced = 0x33506;
// "Adapter: %d: Failed to replace Missing PD at Array %d, Row %d.\n"
inline constexpr uint32_t kReplaceMissingFailed = 0x33507;
inline constexpr uint32_t kPrepareRemovalFailed = 0x33600;  // "\nAdapter: %d: %sPrepare for removal Failed\n"
inline constexpr uint32_t kPrepareRemovalDone = 0x33601;    // "\n%sPrepare for removal Success\n"

}  // namespace msg
