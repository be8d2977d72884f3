// The rows of the consistency-check schedule command: what each setting
// reports, and the schedule information.
#include "core/messages/CcScheduleMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts for reading and changing the consistency-check schedule, under sixteen
// consecutive ids from 0x31B20 to 0x31B2F. The start time has a precision on each number, which
// pads with zeros: 3, 7, 2030 and 5 print as "03/07/2030, 05:00:00". Minutes and seconds are fixed
// text, so just the hour is passed. kCcSchedInfoExcluded has no newline, which lets the excluded
// drives follow on its line.
const MessageRow kRows[] = {
    {msg::kCcSchedInfoFailed, 0, "Adapter %d: Failed to get scheduled CC information.\n"},
    {msg::kCcSchedInfoMode, 0, "Operation Mode: %s\n"},
    {msg::kCcSchedInfoDelay, 0, "Execution Delay: %s\n"},
    {msg::kCcSchedInfoStart, 0, "Next start time: %0.2d/%0.2d/%0.4d, %0.2d:00:00\n"},
    {msg::kCcSchedInfoState, 0, "Current State: %s\n"},
    {msg::kCcSchedInfoIterations, 0, "Number of iterations: %lu\n"},
    {msg::kCcSchedInfoVdsCompleted, 0, "Number of VD completed: %d\n"},
    {msg::kCcSchedInfoExcluded, 0, "Excluded VDs          : "},
    {msg::kCcSchedModeInvalid, 0, "Input mode is invalid.\n"},
    {msg::kCcSchedModeFailed, 0, "Adapter %d: Failed to set scheduled CC mode.\n"},
    {msg::kCcSchedModeSet, 0, "Adapter %d: Scheduled CC mode is set to %s.\n"},
    {msg::kCcSchedStartFailed, 0, "Adapter %d: Failed to set scheduled CC start time.\n"},
    {msg::kCcSchedStartSet, 0, "Adapter %d: Scheduled CC start time is set.\n"},
    {msg::kCcSchedDelayFailed, 0, "Adapter %d: Failed to set scheduled CC execution delay.\n"},
    {msg::kCcSchedDelaySet, 0, "Adapter %d: Scheduled CC execution delay is set to %s.\n"},
    {msg::kCcSchedNotSupported, 0, "Adapter %d: Scheduled Chceck Consistency is not supported.\n"},
};

}  // namespace

// The array itself is named here, so a new row needs no count changed.
VX_DEFINE_MESSAGE_FAMILY(CcScheduleMessages, kRows)
