// Ids of the message rows that CfgAutoMessages.cpp defines and the program prints by
// name: the commands that configure all free drives or every drive on its own.
#pragma once

#include <cstdint>

namespace msg {

// "\nNo Configurable Disk Available for Configuraiton on Adapter %d.\n"
inline constexpr uint32_t kNoConfigurableDisk = 0x35079;
// "\n Device at Enclosure - %s, Slot - %d is being Spin Up for Configuration"
inline constexpr uint32_t kPdSpinningUp = 0x36075;
// "\n Device at Enclosure - %s, Slot - %d Failed to Spun Up \n"
inline constexpr uint32_t kPdSpinUpFailed = 0x36076;
// "\n Device at Enclosure - %s, Slot - %d Spun Up for Configuration Creation\n"
inline constexpr uint32_t kPdSpunUp = 0x36077;

}  // namespace msg
