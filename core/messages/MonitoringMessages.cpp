// The rows of the advanced event capture's settings.
#include "core/messages/MonitoringMessages.h"

#include "core/MessageTable.h"

namespace {

// Lists the settings and state of the advanced event capture, one value per row and without an
// adapter number; counts and masks are integers, the last three rows take words.
const MessageRow kRows[] = {
    {msg::kAecEventsToCapture, 0, "Number of events to capture : %d \n"},
    {msg::kAecEventsCaptured, 0, "Number of events captured in buffer : %d \n"},
    {msg::kAecSegments, 0, "Number of segments in buffer : %d \n"},
    {msg::kAecHostMask, 0, "Host filter mask : %d \n"},
    {msg::kAecFirmwareMask, 0, "Firmware filter mask : %d \n"},
    {msg::kAecEnabled, 0, "AEC enabled : %s \n"},
    {msg::kAecState, 0, "Advanced Event Capture : %s \n"},
    {msg::kAecMode, 0, "Capture Mode : %s \n"},
};

}  // namespace

// Both masks print in decimal, so a mask of 0x10 appears as 16.
VX_DEFINE_MESSAGE_FAMILY(MonitoringMessages, kRows)
