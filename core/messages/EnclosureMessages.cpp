// The rows of the enclosure information and enclosure status commands.
#include "core/messages/EnclosureMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts that describe enclosures, their voltage sensors and their partner device.
// kEnclosureDetails is one format with twelve arguments, nine integers and then three strings, so
// a line added in the middle shifts the arguments after it. Its connector name is cut at 16
// characters. A negative voltage has its own row with the minus sign in the text: -5000 mV is
// passed as 5000, since %u would show a negative value as a huge number.
const MessageRow kRows[] = {
    {msg::kEnclosureCount, 0, "    Number of enclosures on adapter %d -- %d\n\n"},
    {msg::kEnclosureDetails, 0,
     "    Enclosure %d:\n"
     "    Device ID                     : %d\n"
     "    Number of Slots               : %d\n"
     "    Number of Power Supplies      : %d\n"
     "    Number of Fans                : %d\n"
     "    Number of Temperature Sensors : %d\n"
     "    Number of Alarms              : %d\n"
     "    Number of SIM Modules         : %d\n"
     "    Number of Physical Drives     : %d\n"
     "    Status                        : %s\n"
     "    Position                      : %s\n"
     "    Connector Name                : %.16s\n"},
    {msg::kEnclDiagnosticFailed, 0,
     "Receive Diagnostic for page code %d failed!!! Encl Dev Id %d, rval 0x%X\n"},
    {msg::kEnclVoltageSensorCount, 0, "Number of Voltage Sensors         :%d\n\n"},
    {msg::kEnclVoltage, 0, "Voltage Value                     :%u milli volts\n\n"},
    {msg::kEnclNegativeVoltage, 0, "Voltage Value                     :-%u milli volts\n\n"},
    {msg::kEnclVoltageSensor, 0, "Voltage Sensor                    :%d\n"},
    {msg::kEnclPartnerId, 0, "    Partner Device Id             : %d\n\n"},
    {msg::kEnclPartnerText, 0, "    Partner Device Id             : %s\n\n"},
};

}  // namespace

// The partner device has two rows with the same label, one for a numeric id and one for text, so
// the argument type decides which id to use.
VX_DEFINE_MESSAGE_FAMILY(EnclosureMessages, kRows)
