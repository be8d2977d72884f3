// Ids of the message rows that CfgDisplayMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kDiskGroupCount = 0x35011;    // "Number of DISK GROUPS: %d\n\n"
inline constexpr uint32_t kDiskGroupHeading = 0x35012;  // "%sDISK GROUP: %d\n"
inline constexpr uint32_t kCfgSpanHeading = 0x35018;    // "SPAN: %d\n"
inline constexpr uint32_t kCfgVdInfoHeading = 0x35019;  // "%sVirtual Drive Information:\n"
inline constexpr uint32_t kCfgPdInfoHeading = 0x3501C;  // "Physical Disk Information:\n"
inline constexpr uint32_t kCfgPdHeading = 0x3501D;      // "Physical Disk: %d\n"
// "Adapter: %d\nProduct Name: %.80s\nMemory: %dMB\nBBU: %s\nSerial No: %.32s\n"
inline constexpr uint32_t kCfgAdapterHeader = 0x3501F;

}  // namespace msg
