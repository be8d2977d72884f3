// The rows of the virtual-drive information and of the virtual-drive and
// drive listing.
#include "core/messages/LdInfoMessages.h"

#include "core/MessageTable.h"

namespace {

// Provides the headings and counts for listing a virtual drive from the outside in: the drive, its
// spans, the disks of a span, then dedicated hot spares.
const MessageRow kRows[] = {
    {msg::kNumberOfVds, 0, "Number of Virtual Disks: %d\n"},
    {msg::kLdInfoNoVd, 0, "Adapter %d: No Virtual Drive Configured.\n"},
    {msg::kVdInfoHeading, 0, "\nAdapter %d -- Virtual Drive Information:\n"},
    {msg::kNumberOfSpans, 0, "Number of Spans: %d\n"},
    {msg::kSpanPdCount, 0, "Span: %d - Number of PDs: %d\n"},
    {msg::kLdPdHeading, 0, "PD: %d Information\n"},
    {msg::kDedicatedSpareCount, 0, "Number of Dedicated Hot Spares: %d\n"},
    {msg::kDedicatedSpareAt, 0, "EnclId - %s SlotId - %d \n"},
};

}  // namespace

// The spare's location row takes the enclosure as a string and the slot as an integer, so the two
// arguments cannot be swapped.
VX_DEFINE_MESSAGE_FAMILY(LdInfoMessages, kRows)
