// Ids of the message rows that AdapterMaintenanceMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {}  // namespace msg
