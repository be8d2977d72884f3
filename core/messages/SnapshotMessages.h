// Ids of the message rows that SnapshotMessages.cpp defines and the program
// prints by name: snapshots of virtual drives, their views and repositories.
// A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kSnapMappedName = 0x37100;  // "Name: %s\n"
inline constexpr uint32_t kSnapHoleCount = 0x37101;   // "Number of fragmented spaces (holes) available: %d\n"
inline constexpr uint32_t kSnapHole = 0x37102;        // "Hole %d \n"
inline constexpr uint32_t kSnapHoleRecoverable = 0x37103;   // "  Recoverable: %s  \n"
inline constexpr uint32_t kSnapHoleSource = 0x37104;        // "  Source Target Id: %d  \n"
inline constexpr uint32_t kSnapHoleSize = 0x37105;          // "  Size: %I64dMB \n"
inline constexpr uint32_t kSnapInfoFailed = 0x37106;        // "Failed to get snapshot info for LD %d\n"
inline constexpr uint32_t kSnapInfoHeading = 0x37107;       // "Snapshot Info for LD %d:\n"
inline constexpr uint32_t kSnapOsDrive = 0x37108;           // "      OS Drive Name: %s \n"
inline constexpr uint32_t kSnapSize = 0x37109;              // "      Size : %d MB\n"
inline constexpr uint32_t kSnapSourceTarget = 0x3710a;      // "      Source Target ID: %d\n"
inline constexpr uint32_t kSnapRepositoryTarget = 0x3710b;  // "      Repository Target ID: %d\n"
inline constexpr uint32_t kSnapCapacityLeft = 0x3710c;      // "      Capacity Left: %d%%\n"
inline constexpr uint32_t kSnapMappingState = 0x3710d;      // "      State: %s\n"
inline constexpr uint32_t kSnapAuto = 0x3710e;              // "      Auto Snapshot: %s\n"
inline constexpr uint32_t kSnapAutoDeleteOldest = 0x3710f;  // "      Auto Delete Oldest Snapshot: %s\n"
inline constexpr uint32_t kSnapNumberHeading = 0x37110;     // "\nSnapshot %d Information\n"
inline constexpr uint32_t kSnapName = 0x37111;              // "      Name: %s\n"
inline constexpr uint32_t kSnapCreationTime =
    0x37112;                                          // "      CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"
inline constexpr uint32_t kSnapStatus = 0x37113;      // "      Status: %s\n"
inline constexpr uint32_t kSnapState = 0x37114;       // "      State: %s\n"
inline constexpr uint32_t kSnapRollback = 0x37115;    // "      Rollback: %d%%\n"
inline constexpr uint32_t kSnapUsed = 0x37116;        // "      Used: %d%%\n"
inline constexpr uint32_t kSnapViewTarget = 0x37117;  // "      View TargetId: %d\n"
inline constexpr uint32_t kSnapViewOsDrive = 0x37118;       // "      OS Drive Name: %s\n"
inline constexpr uint32_t kSnapViewName = 0x37119;          // "      Name: %s\n"
inline constexpr uint32_t kSnapViewSnapshotName = 0x3711a;  // "      Snapshot Name: %s\n"
// "      Snapshot CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"
inline constexpr uint32_t kSnapViewSnapshotTime = 0x3711b;
inline constexpr uint32_t kSnapViewCapacity = 0x3711c;  // "      Capacity: %d MB\n"
inline constexpr uint32_t kSnapViewUsed = 0x3711d;      // "      Used: %d%%\n"
inline constexpr uint32_t kSnapViewStatus = 0x3711e;    // "      Status: %s\n"
inline constexpr uint32_t kSnapViewAccess = 0x3711f;    // "      AccessPolicy: %s\n"
inline constexpr uint32_t kSnapViewCreationTime =
    0x37120;  // "      CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"
// "The LD %d is neither Source VD nor Repository VD\n"
inline constexpr uint32_t kSnapNeitherSourceNorRepository = 0x37121;
inline constexpr uint32_t kViewInfoFailed =
    0x37122;  // "Failed to get View Information for the targetID %d\n"
inline constexpr uint32_t kViewInfoHeading = 0x37123;  // "View Information\n"
inline constexpr uint32_t kViewTarget = 0x37124;       // "      TargetId: %d\n"
inline constexpr uint32_t kViewOsDrive = 0x37125;      // "      OS Drive Name: %s \n"
inline constexpr uint32_t kViewName = 0x37126;         // "      Name: %s\n"
inline constexpr uint32_t kViewCreationTime =
    0x37127;  // "      CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"
// "      Snapshot CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"
inline constexpr uint32_t kViewSnapshotTime = 0x37128;
inline constexpr uint32_t kViewCapacity = 0x37129;       // "      Capacity: %d MB\n"
inline constexpr uint32_t kViewUsed = 0x3712a;           // "      Used: %d%%\n"
inline constexpr uint32_t kViewStatus = 0x3712b;         // "      Status: %d\n"
inline constexpr uint32_t kViewAccess = 0x3712c;         // "      AccessPolicy: %s\n"
inline constexpr uint32_t kSnapTimeNotFound = 0x3712d;   // "Failed to get Snapshot timestamp for LD %d\n"
inline constexpr uint32_t kViewNumberHeading = 0x3712e;  // "View Information for View %d\n"
inline constexpr uint32_t kSnapNoSnapshots = 0x3712f;    // "There are no snapshots on the VD %d\n"
// "   View with name %s Timestamp %04d%02d%02d %02d:%02d:%02d TargetID %d"
inline constexpr uint32_t kSnapViewCreated = 0x37132;
// "Created Snapshot with name %s Timestamp %04d%02d%02d %02d:%02d:%02d on source LD %d"
inline constexpr uint32_t kSnapTaken = 0x37133;
inline constexpr uint32_t kSnapTakeFailed = 0x37134;  // "Failed to take snapshot on VD %d"
inline constexpr uint32_t kSnapVdFailed = 0x37135;    // "Failed to get VD %d\n"

}  // namespace msg
