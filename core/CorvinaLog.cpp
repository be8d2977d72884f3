/*
 * Builds both name tables once, on the first getInstance call, and returns references into that
 * single object.
 */
#include "core/CorvinaLog.h"

CorvinaLog* CorvinaLog::getInstance() {
    static CorvinaLog instance;
    return &instance;
}

CorvinaLog::CorvinaLog()
    : modules_{"Corvina Monitor", "Controller Mgmt", "Vazuzizu Wrapper", "Command Tool",
               "Corvina Log",     "Popup Log",       "Email Log",        "Unknown Module"},
      levels_{"Debug", "Info", "Warning", "Error", "Fatal"} {}

const string& CorvinaLog::getModuleName(uint8_t module) const {
    // Clamped to the last row: module 200 reads row 7, so no byte value indexes past the table.
    return modules_[module < kModules ? module : kModules - 1];
}

const string& CorvinaLog::getLevelName(uint8_t level) const {
    return levels_[level < kLevels ? level : kLevels - 1];
}
