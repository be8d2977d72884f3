// The rows of the BIOS options and boot drive commands.
#include "core/messages/BootOptionsMessages.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"

namespace {

// Supplies the printf-style texts that report BIOS state, the boot drive and the auto-select
// setting, each tied to the id a caller names. Callers pass arguments by position, so an edit to a
// format's conversions has to be matched at the call. The order differs between similar rows:
// kBiosChanged takes the state word and then the adapter, kBiosState the adapter and then the
// word, and a number passed where %s stands would be read as a pointer. The enclosure also varies,
// as text in kBootPdNotJbod and as a number in kBootPdShown.
const MessageRow kRows[] = {
    {msg::kRmInitFailed, 0, "\nAdapter #%d: Failed to initialize RM\n"},
    {msg::kBiosChanged, 0, "BIOS is %s on Adapter %d.\n"},
    {msg::kBiosAlready, 0, "BIOS is Already %s on Adapter %d.\n"},
    {msg::kBiosChangeFailed, 0, "Failed to %s BIOS on Adapter %d.\n"},
    {msg::kBiosState, 0, "BIOS on Adapter %d is %s.\n"},
    {msg::kBiosOnError, 0, "    BIOS will %s error.\n"},
    {msg::kBiosErrorModeSet, 0, "BIOS is set to %s on Adapter %d.\n"},
    {msg::kBiosErrorModeFailed, 0, "Failed to set BIOS to %s on Adapter %d.\n"},
    {msg::kBootVdShown, 0, "Adapter %d: Boot Virtual Drive - #%d (target id - %d).\n"},
    {msg::kBootVdGetFailed, 0, "Adapter %d: Failed to get Boot Virtual Drive.\n"},
    {msg::kBootVdSet, 0, "Boot Virtual Drive is set to #%d (target id #%d) on Adapter %d\n"},
    {msg::kBootVdSetFailed, 0, "Failed to set Boot Virtual Drive on Adapter %d\n"},
    {msg::kNoBootDrive, 0, "Adapter %d: No Virtual drive or Physical Drive is configured as boot drive.\n"},
    {msg::kBootPdGetFailed, 0, "Adapter %d: Failed to get Boot Physical Drive.\n"},
    {msg::kBootPdNotJbod, 0,
     "Adapter %d: Physical Device at Enclosure - %s, Slot - %d is not a JBOD disk .\n"},
    {msg::kBootVdUnset, 0, "Boot Virtual Drive is unset to #%d (target id #%d) on Adapter %d\n"},
    {msg::kBootVdUnsetFailed, 0, "Failed to unset Boot Virtual Drive on Adapter %d\n"},
    {msg::kBootPdSetFailed, 0, "Failed to set Boot Physical Drive on Adapter %d\n"},
    {msg::kBootPdSet, 0, "Boot Physical drive is successfully set on Adapter %d\n"},
    {msg::kBootPdShown, 0, "Adapter %d: Boot Physical Drive -- EnclId- %d Slotid - %d.\n"},
    {msg::kBootPdUnsetFailed, 0, "Failed to unset Boot Physical Drive on Adapter %d\n"},
    {msg::kBootPdUnset, 0, "Boot Physical drive is successfully unset on Adapter %d\n"},
    {msg::kAutoSelectBootChanged, 0, "Auto Select Boot is %s on Adapter %d.\n"},
    {msg::kAutoSelectBootAlready, 0, "Auto select Boot is already %s on Adapter %d.\n"},
    {msg::kAutoSelectBootState, 0, "Auto select Boot on Adapter %d is %s.\n"},
    {msg::kAutoSelectBootFailed, 0, "Failed to %s Auto select Boot on Adapter %d.\n"},
};

}  // namespace

// Stands outside the unnamed namespace but in the same source file, because kRows has internal
// linkage and can't be reached from elsewhere.
VX_DEFINE_MESSAGE_FAMILY(BootOptionsMessages, kRows)
