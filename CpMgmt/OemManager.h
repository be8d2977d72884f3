// Maps the OEM name written in a settings file to the OEM id that controllers
// carry, so that a file's OEM entry can be compared with a controller.
#pragma once

#include <cstdint>

class OemManager {
public:
    OemManager() = default;
    virtual ~OemManager() = default;

    // A name starting with a digit is read as a number (10 for 10 and above);
    // any other name is looked up by its weighted character sum. Unknown names
    // give 10.
    uint32_t getOemId(const char* name);
};
