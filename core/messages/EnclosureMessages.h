// Ids of the message rows that EnclosureMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kEnclosureCount = 0x36009;    // "    Number of enclosures on adapter %d -- %d\n\n"
inline constexpr uint32_t kEnclosureDetails = 0x3600A;  // "    Enclosure %d:\n    Device ID ..."
// "Receive Diagnostic for page code %d failed!!! Encl Dev Id %d, rval 0x%X\n"
inline constexpr uint32_t kEnclDiagnosticFailed = 0x36025;
inline constexpr uint32_t kEnclVoltageSensorCount = 0x36026;  // "Number of Voltage Sensors         :%d\n\n"
inline constexpr uint32_t kEnclVoltage = 0x36027;  // "Voltage Value                     :%u milli volts\n\n"
inline constexpr uint32_t kEnclNegativeVoltage =
    0x36028;  // "Voltage Value                     :-%u milli volts\n\n"
inline constexpr uint32_t kEnclVoltageSensor = 0x36029;  // "Voltage Sensor                    :%d\n"
inline constexpr uint32_t kEnclPartnerId = 0x36052;      // "    Partner Device Id             : %d\n\n"
inline constexpr uint32_t kEnclPartnerText = 0x36053;    // "    Partner Device Id             : %s\n\n"

}  // namespace msg
