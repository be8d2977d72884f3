// The rows of the consistency-check schedule command: what each setting
// reports, and the schedule information.
#include "core/messages/CcScheduleMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x31B20, 0, "Adapter %d: Failed to get scheduled CC information.\n"},
    {0x31B21, 0, "Operation Mode: %s\n"},
    {0x31B22, 0, "Execution Delay: %s\n"},
    {0x31B23, 0, "Next start time: %0.2d/%0.2d/%0.4d, %0.2d:00:00\n"},
    {0x31B24, 0, "Current State: %s\n"},
    {0x31B25, 0, "Number of iterations: %lu\n"},
    {0x31B26, 0, "Number of VD completed: %d\n"},
    {0x31B27, 0, "Excluded VDs          : "},
    {0x31B28, 0, "Input mode is invalid.\n"},
    {0x31B29, 0, "Adapter %d: Failed to set scheduled CC mode.\n"},
    {0x31B2A, 0, "Adapter %d: Scheduled CC mode is set to %s.\n"},
    {0x31B2B, 0, "Adapter %d: Failed to set scheduled CC start time.\n"},
    {0x31B2C, 0, "Adapter %d: Scheduled CC start time is set.\n"},
    {0x31B2D, 0, "Adapter %d: Failed to set scheduled CC execution delay.\n"},
    {0x31B2E, 0, "Adapter %d: Scheduled CC execution delay is set to %s.\n"},
    {0x31B2F, 0, "Adapter %d: Scheduled Chceck Consistency is not supported.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(CcScheduleMessages, kRows)
