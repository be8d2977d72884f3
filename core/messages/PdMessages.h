// Ids of the message rows that PdMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kPdOnline = 0x33400;  // "EnclId-%s SlotId-%d state changed to OnLine.\n"
// "Adapter: %d: EnclId-%s SlotId-%d state changed to OffLine.\n"
inline constexpr uint32_t kPdOffline = 0x33401;
// "Adapter: %d: Failed to change PD state at EnclId-%s SlotId-%d.\n"
inline constexpr uint32_t kPdStateChangeFailed = 0x33402;
inline constexpr uint32_t kPdMarkedMissing = 0x33403;  // "EnclId-%s SlotId-%d is marked Missing.\n"
// "Adapter: %d: EnclId-%s SlotId-%d state changed to Unconfigured-Good.\n"
inline constexpr uint32_t kPdUnconfiguredGood = 0x33404;
// "Adapter: %d: Physical Device at EnclId-%s SlotId-%d could not be located\n"
inline constexpr uint32_t kPdLocateFailed = 0x33406;
// "Adapter: %d: Device at EnclId-%s SlotId-%d  -- PD Locate Start Command was successfully ..."
inline constexpr uint32_t kPdLocateStarted = 0x33407;
// "Adapter: %d: Device at EnclId-%s SlotId-%d  -- PD Locate Stop Command was successfully ..."
inline constexpr uint32_t kPdLocateStopped = 0x33408;
// "Adapter %d: Device at Enclosure - %s, Slot - %d is not SAS SATA Bridge .\n"
inline constexpr uint32_t kPdNotSataBridge = 0x33409;
// "Firmware Download on Device at Enclosure - %s, Slot - %d in Adapter %d is not allowed\n"
inline constexpr uint32_t kPdFwDownloadNotAllowed = 0x33602;
// "Firmware Download on Device at Enclosure - %s, Slot - %d in Adapter %d Failed \n"
inline constexpr uint32_t kPdFwDownloadFailed = 0x33605;
inline constexpr uint32_t kNoMissingPd = 0x33500;  // "    Adapter %d - No Missing Drive is Found.\n"
// "    Adapter %d - Missing Physical drives\n\n    No.   Array   Row   Size Expected\n"
inline constexpr uint32_t kMissingPdHeader = 0x33501;
inline constexpr uint32_t kMissingPdRow = 0x33502;  // "    %d     %d       %d     %lu MB\n"
inline constexpr uint32_t kPdJbod = 0x33606;  // "Adapter: %d: EnclId-%s SlotId-%d state changed to JBOD.\n"
// "To prevent data loss ... use -force option if you are sure..."
inline constexpr uint32_t kJbodNeedsForce = 0x3360A;
// "The drive cannot be converted from JBOD to Unconfigured Good because, ..."
inline constexpr uint32_t kNoMoreJbodConversions = 0x37204;

}  // namespace msg
