// The name tables of the log lines: module names and level names.
#pragma once

#include <cstdint>

#include "core/apstring.h"

class CorvinaLog {
public:
    static constexpr uint8_t kModules = 8;
    static constexpr uint8_t kLevels = 5;

    static CorvinaLog* getInstance();
    virtual ~CorvinaLog() = default;

    // Row 7 ("Unknown Module") for every module from 8 on.
    const string& getModuleName(uint8_t module) const;
    // "Fatal" for every level from 5 on.
    const string& getLevelName(uint8_t level) const;

private:
    CorvinaLog();
    string modules_[kModules];
    string levels_[kLevels];
};
