// The rows of the snapshot command: snapshots of virtual drives, their
// views and repositories.
#include "core/messages/SnapshotMessages.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"

namespace {

// Snapshot reports are assembled line by line from these rows, with separate groups for free
// holes, a drive's snapshot settings, single snapshots and their views. The same text can appear
// under several ids: kSnapName, kSnapViewName and kViewName all print an indented "Name:", yet
// changing one leaves the others as they are. Similar rows may still differ in type, as
// kSnapViewStatus takes a string and kViewStatus an integer. kSnapHoleSize needs a 64-bit integer
// because of I64d, while the other sizes are plain int.
const MessageRow kRows[] = {
    {msg::kSnapMappedName, 0, "Name: %s\n"},
    {msg::kSnapHoleCount, 0, "Number of fragmented spaces (holes) available: %d\n"},
    {msg::kSnapHole, 0, "Hole %d \n"},
    {msg::kSnapHoleRecoverable, 0, "  Recoverable: %s  \n"},
    {msg::kSnapHoleSource, 0, "  Source Target Id: %d  \n"},
    {msg::kSnapHoleSize, 0, "  Size: %I64dMB \n"},
    {msg::kSnapInfoFailed, 0, "Failed to get snapshot info for LD %d\n"},
    {msg::kSnapInfoHeading, 0, "Snapshot Info for LD %d:\n"},
    {msg::kSnapOsDrive, 0, "      OS Drive Name: %s \n"},
    {msg::kSnapSize, 0, "      Size : %d MB\n"},
    {msg::kSnapSourceTarget, 0, "      Source Target ID: %d\n"},
    {msg::kSnapRepositoryTarget, 0, "      Repository Target ID: %d\n"},
    {msg::kSnapCapacityLeft, 0, "      Capacity Left: %d%%\n"},
    {msg::kSnapMappingState, 0, "      State: %s\n"},
    {msg::kSnapAuto, 0, "      Auto Snapshot: %s\n"},
    {msg::kSnapAutoDeleteOldest, 0, "      Auto Delete Oldest Snapshot: %s\n"},
    {msg::kSnapNumberHeading, 0, "\nSnapshot %d Information\n"},
    {msg::kSnapName, 0, "      Name: %s\n"},
    {msg::kSnapCreationTime, 0, "      CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"},
    {msg::kSnapStatus, 0, "      Status: %s\n"},
    {msg::kSnapState, 0, "      State: %s\n"},
    {msg::kSnapRollback, 0, "      Rollback: %d%%\n"},
    {msg::kSnapUsed, 0, "      Used: %d%%\n"},
    {msg::kSnapViewTarget, 0, "      View TargetId: %d\n"},
    {msg::kSnapViewOsDrive, 0, "      OS Drive Name: %s\n"},
    {msg::kSnapViewName, 0, "      Name: %s\n"},
    {msg::kSnapViewSnapshotName, 0, "      Snapshot Name: %s\n"},
    {msg::kSnapViewSnapshotTime, 0, "      Snapshot CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"},
    {msg::kSnapViewCapacity, 0, "      Capacity: %d MB\n"},
    {msg::kSnapViewUsed, 0, "      Used: %d%%\n"},
    {msg::kSnapViewStatus, 0, "      Status: %s\n"},
    {msg::kSnapViewAccess, 0, "      AccessPolicy: %s\n"},
    {msg::kSnapViewCreationTime, 0, "      CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"},
    {msg::kSnapNeitherSourceNorRepository, 0, "The LD %d is neither Source VD nor Repository VD\n"},
    {msg::kViewInfoFailed, 0, "Failed to get View Information for the targetID %d\n"},
    {msg::kViewInfoHeading, 0, "View Information\n"},
    {msg::kViewTarget, 0, "      TargetId: %d\n"},
    {msg::kViewOsDrive, 0, "      OS Drive Name: %s \n"},
    {msg::kViewName, 0, "      Name: %s\n"},
    {msg::kViewCreationTime, 0, "      CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"},
    {msg::kViewSnapshotTime, 0, "      Snapshot CreationTime: %02d/%02d/%04d %02d:%02d:%02d\n"},
    {msg::kViewCapacity, 0, "      Capacity: %d MB\n"},
    {msg::kViewUsed, 0, "      Used: %d%%\n"},
    {msg::kViewStatus, 0, "      Status: %d\n"},
    {msg::kViewAccess, 0, "      AccessPolicy: %s\n"},
    {msg::kSnapTimeNotFound, 0, "Failed to get Snapshot timestamp for LD %d\n"},
    {msg::kViewNumberHeading, 0, "View Information for View %d\n"},
    {msg::kSnapNoSnapshots, 0, "There are no snapshots on the VD %d\n"},
    {msg::kSnapViewCreated, 0, "   View with name %s Timestamp %04d%02d%02d %02d:%02d:%02d TargetID %d"},
    {msg::kSnapTaken, 0,
     "Created Snapshot with name %s Timestamp %04d%02d%02d %02d:%02d:%02d on source LD %d"},
    {msg::kSnapTakeFailed, 0, "Failed to take snapshot on VD %d"},
    {msg::kSnapVdFailed, 0, "Failed to get VD %d\n"},
};

}  // namespace

// Dates come in two argument orders. The CreationTime rows take two two-digit parts and then the
// year, so 3, 7, 2024 prints 03/07/2024. kSnapViewCreated and kSnapTaken take the year first, so
// 2024, 3, 7, 9, 5, 0 prints 20240307 09:05:00. Those two rows and kSnapTakeFailed have no final
// newline, so whatever is printed next continues on the same line.
VX_DEFINE_MESSAGE_FAMILY(SnapshotMessages, kRows)
