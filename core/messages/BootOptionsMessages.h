// Ids of the message rows that BootOptionsMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "BIOS is %s on Adapter %d.\n"
inline constexpr uint32_t kBiosChanged = 0x31402;
// "BIOS is Already %s on Adapter %d.\n"
inline constexpr uint32_t kBiosAlready = 0x31403;
// "Failed to %s BIOS on Adapter %d.\n"
inline constexpr uint32_t kBiosChangeFailed = 0x31404;
// "BIOS on Adapter %d is %s.\n"
inline constexpr uint32_t kBiosState = 0x31405;
// "    BIOS will %s error.\n"
inline constexpr uint32_t kBiosOnError = 0x31406;
// "BIOS is set to %s on Adapter %d.\n"
inline constexpr uint32_t kBiosErrorModeSet = 0x31407;
// "Failed to set BIOS to %s on Adapter %d.\n"
inline constexpr uint32_t kBiosErrorModeFailed = 0x31408;
// "Adapter %d: Boot Virtual Drive - #%d (target id - %d).\n"
inline constexpr uint32_t kBootVdShown = 0x31501;
// "Adapter %d: Failed to get Boot Virtual Drive.\n"
inline constexpr uint32_t kBootVdGetFailed = 0x31502;
// "Boot Virtual Drive is set to #%d (target id #%d) on Adapter %d\n"
inline constexpr uint32_t kBootVdSet = 0x31503;
// "Failed to set Boot Virtual Drive on Adapter %d\n"
inline constexpr uint32_t kBootVdSetFailed = 0x31504;
// "Adapter %d: No Virtual drive or Physical Drive is configured as boot drive.\n"
inline constexpr uint32_t kNoBootDrive = 0x31505;
// "Adapter %d: Failed to get Boot Physical Drive.\n"
inline constexpr uint32_t kBootPdGetFailed = 0x31506;
// "Adapter %d: Physical Device at Enclosure - %s, Slot - %d is not a JBOD disk .\n"
inline constexpr uint32_t kBootPdNotJbod = 0x31507;
// "Boot Virtual Drive is unset to #%d (target id #%d) on Adapter %d\n"
inline constexpr uint32_t kBootVdUnset = 0x31508;
// "Failed to unset Boot Virtual Drive on Adapter %d\n"
inline constexpr uint32_t kBootVdUnsetFailed = 0x31509;
// "Failed to set Boot Physical Drive on Adapter %d\n"
inline constexpr uint32_t kBootPdSetFailed = 0x33607;
// "Boot Physical drive is successfully set on Adapter %d\n"
inline constexpr uint32_t kBootPdSet = 0x33608;
// "Adapter %d: Boot Physical Drive -- EnclId- %d Slotid - %d.\n"
inline constexpr uint32_t kBootPdShown = 0x33609;
// "Failed to unset Boot Physical Drive on Adapter %d\n"
inline constexpr uint32_t kBootPdUnsetFailed = 0x33616;
// "Boot Physical drive is successfully unset on Adapter %d\n"
inline constexpr uint32_t kBootPdUnset = 0x33617;
// "Auto Select Boot is %s on Adapter %d.\n"
inline constexpr uint32_t kAutoSelectBootChanged = 0x37136;
// "Auto select Boot is already %s on Adapter %d.\n"
inline constexpr uint32_t kAutoSelectBootAlready = 0x37137;
// "Auto select Boot on Adapter %d is %s.\n"
inline constexpr uint32_t kAutoSelectBootState = 0x37138;
// "Failed to %s Auto select Boot on Adapter %d.\n"
inline constexpr uint32_t kAutoSelectBootFailed = 0x37139;

}  // namespace msg
