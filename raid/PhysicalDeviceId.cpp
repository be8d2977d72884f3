/*
 * Builds the text from the device id alone, such as "PD device 12".
 */
#include "raid/PhysicalDeviceId.h"

#include <cstdio>

string PdIdCbx::toString() const {
    char text[32];
    std::snprintf(text, sizeof text, "PD device %u", deviceId_);
    return string(text);
}
