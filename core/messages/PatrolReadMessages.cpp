// The rows of the patrol-read command: what each option reports, and the
// patrol-read information.
#include "core/messages/PatrolReadMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x31B00, 0, "Adapter %d: Patrol Read Mode is set to %s.\n"},
    {0x31B01, 0, "Adapter %d: Failed to set Patrol Read Mode\n"},
    {0x31B02, 0, "Adapter %d: Patrol Read is started.\n"},
    {0x31B03, 0, "Adapter %d: Failed to start Patrol Read.\n"},
    {0x31B04, 0, "Adapter %d: Patrol Read is stopped.\n"},
    {0x31B05, 0, "Adapter %d: Failed to stop Patrol Read.\n"},
    {0x31B06, 0, "Adapter %d: Patrol Read Information:\n\n"},
    {0x31B07, 0, "Patrol Read Mode: %s\n"},
    {0x31B08, 0, "Patrol Read Execution Delay: %s\n"},
    {0x31B09, 0, "Patrol Read Execution Delay: %d hours\n"},
    {0x31B0A, 0, "Number of iterations completed: %lu \n"},
    {0x31B0B, 0, "Current State: %s\n"},
    {0x31B0C, 0, "Adapter %d: Number of PDs completed: %d\n"},
    {0x31B0D, 0, "Adapter %d: Patrol Read Execution Delay is set to %s.\n"},
    {0x31B0F, 0, "Adapter %d: Failed to set Patrol Read Execution Delay Value.\n"},
    {0x31B10, 0, "Patrol Read on SSD Devices: %s\n"},
    {0x31B11, 0, "Adapter %d: Patrol Read on SSD devices is set to %s.\n"},
    {0x31B12, 0, "Adapter %d: Failed to set Patrol Read on SSD devices\n"},
    {0x31B13, 0,
     "Adapter %d: Patrol Read can't be started, as PDs are either not ONLINE, or are in a VD with an active "
     "process, or are in an excluded VD \n"},
    {0x31B14, 0, "Adapter %d: Failed to set Patrol Read start time.\n"},
    {0x31B15, 0, "Adapter %d: Patrol Read start time is set.\n"},
    {0x31B16, 0, "Adapter %d: Failed to set  max concurrent PD value for Patrol Read.\n"},
    {0x31B17, 0, "Adapter %d: max concurrent PD value for Patrol Read is set.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(PatrolReadMessages, kRows)
