// The rows of the commands that configure all free drives or every drive on
// its own.
#include "core/messages/CfgAutoMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {msg::kNoConfigurableDisk, 0, "\nNo Configurable Disk Available for Configuraiton on Adapter %d.\n"},
    {msg::kPdSpinningUp, 0, "\n Device at Enclosure - %s, Slot - %d is being Spin Up for Configuration"},
    {msg::kPdSpinUpFailed, 0, "\n Device at Enclosure - %s, Slot - %d Failed to Spun Up \n"},
    {msg::kPdSpunUp, 0, "\n Device at Enclosure - %s, Slot - %d Spun Up for Configuration Creation\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(CfgAutoMessages, kRows)
