// The rows of the patrol-read command: what each option reports, and the
// patrol-read information.
#include "core/messages/PatrolReadMessages.h"

#include "core/MessageTable.h"

namespace {

// Holds the texts for the patrol-read command: an outcome pair for each action, and the rows that
// make up the information report. Outcome rows start with the adapter number, whereas most report
// rows leave it out because the report's title has already given it. The execution delay has two
// report rows, one for a number of hours and one for a word in its place.
const MessageRow kRows[] = {
    {msg::kPrModeSet, 0, "Adapter %d: Patrol Read Mode is set to %s.\n"},
    {msg::kPrModeFailed, 0, "Adapter %d: Failed to set Patrol Read Mode\n"},
    {msg::kPrStarted, 0, "Adapter %d: Patrol Read is started.\n"},
    {msg::kPrStartFailed, 0, "Adapter %d: Failed to start Patrol Read.\n"},
    {msg::kPrStopped, 0, "Adapter %d: Patrol Read is stopped.\n"},
    {msg::kPrStopFailed, 0, "Adapter %d: Failed to stop Patrol Read.\n"},
    {msg::kPrInfoTitle, 0, "Adapter %d: Patrol Read Information:\n\n"},
    {msg::kPrInfoMode, 0, "Patrol Read Mode: %s\n"},
    {msg::kPrInfoDelayText, 0, "Patrol Read Execution Delay: %s\n"},
    {msg::kPrInfoDelayHours, 0, "Patrol Read Execution Delay: %d hours\n"},
    {msg::kPrInfoIterations, 0, "Number of iterations completed: %lu \n"},
    {msg::kPrInfoState, 0, "Current State: %s\n"},
    {msg::kPrInfoPdsCompleted, 0, "Adapter %d: Number of PDs completed: %d\n"},
    {msg::kPrDelaySet, 0, "Adapter %d: Patrol Read Execution Delay is set to %s.\n"},
    {msg::kPrDelayFailed, 0, "Adapter %d: Failed to set Patrol Read Execution Delay Value.\n"},
    {msg::kPrInfoSsd, 0, "Patrol Read on SSD Devices: %s\n"},
    {msg::kPrSsdSet, 0, "Adapter %d: Patrol Read on SSD devices is set to %s.\n"},
    {msg::kPrSsdFailed, 0, "Adapter %d: Failed to set Patrol Read on SSD devices\n"},
    {msg::kPrNothingToPatrol, 0,
     "Adapter %d: Patrol Read can't be started, as PDs are either not ONLINE, or are in a VD with an active "
     "process, or are in an excluded VD \n"},
    {msg::kPrStartTimeFailed, 0, "Adapter %d: Failed to set Patrol Read start time.\n"},
    {msg::kPrStartTimeSet, 0, "Adapter %d: Patrol Read start time is set.\n"},
    {msg::kPrMaxPdsFailed, 0, "Adapter %d: Failed to set  max concurrent PD value for Patrol Read.\n"},
    {msg::kPrMaxPdsSet, 0, "Adapter %d: max concurrent PD value for Patrol Read is set.\n"},
};

}  // namespace

// A failure id cannot be derived from its success id: the mode pair is 0x31B00 and 0x31B01, the
// delay pair is 0x31B0D and 0x31B0F, and for the start time the failure comes first. The
// iterations row uses "%lu" and so needs an unsigned long, not an int.
VX_DEFINE_MESSAGE_FAMILY(PatrolReadMessages, kRows)
