// Ids of the message rows that VdReshapeMessages.cpp defines and the program
// prints by name: reconstruction of a virtual drive, its growth in place
// and its mirror. A row's id is named here once; the row and every caller
// use the name.
#pragma once

#include <cstdint>

namespace msg {

// Reconstruction.
// "Reconstruction on VD #%d (target id #%d) Completed %d%% in %d Minutes.\n"
inline constexpr uint32_t kReconProgress = 0x3230c;
inline constexpr uint32_t kReconNotRunning = 0x3230d;  // "Reconstruction on VD #%d is not in Progress.\n"
inline constexpr uint32_t kReconStarted = 0x3230e;     // "Start Reconstruction of Virtual Drive Success.\n"
inline constexpr uint32_t kReconFailed = 0x3230f;      // "Failed to Start Reconstruction of Virtual Drive.\n"
inline constexpr uint32_t kReconHeading = 0x32315;     // "  Reconstruction"

// Expansion.
inline constexpr uint32_t kExpansionPossible = 0x37001;
inline constexpr uint32_t kExpansionNotPossible = 0x37002;
// "Size available to grow within Array                           : %s\n"
inline constexpr uint32_t kGrowWithinArray = 0x37003;
// "Size available to grow within Disks that belong to the Array  : %s\n"
inline constexpr uint32_t kGrowWithinDisks = 0x37004;
// "Online Capacity Expansion without adding drives is not supported\n"
inline constexpr uint32_t kOceNotSupported = 0x37005;
inline constexpr uint32_t kExpansionDone =
    0x37006;  // "Expansion of Virtual Drive %d on Adapter %d Success.\n"
inline constexpr uint32_t kExpansionFailed = 0x37007;  // "Failed to Expand Virtual Drive %d on adapter %d.\n"
// "Expansion of Virtual Drive %d on Adapter %d is not Allowed.\n"
inline constexpr uint32_t kExpansionNotAllowed = 0x37008;
// "Expansion of Virtual Drive %d on Adapter %d is not possible due to space limitation.\n"
inline constexpr uint32_t kExpansionNoSpace = 0x37009;

}  // namespace msg
