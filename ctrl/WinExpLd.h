// Pairs the device identifier the firmware keeps for each virtual drive (or
// view) with the identification page that each operating-system disk
// answers, trying disks "\\.\PhysicalDrive0" to 255.
#pragma once

#include <cstdint>

#include "ctrl/ExpLd.h"

class WinExpLd : public ExpLd {
public:
    // The one instance; the adapter number is not used.
    static WinExpLd* getInstance(uint8_t adapter);

    // Tests stand in for the operating system's answer to exposeLds (null:
    // none); resetProgramState takes the stand-in away.
    using ExposeAnswer = uint32_t (*)(uint32_t targetId, uint32_t mode);
    static void setExposeAnswer(ExposeAnswer answer);

    // Nothing to do on this system: 0, or the stand-in's answer while one
    // is set.
    uint32_t exposeLds(Controller* controller, uint32_t targetId, uint32_t mode) override;
    uint32_t getLdOsDriveName(uint32_t targetId, char* name, Controller* controller) override;
    uint32_t getViewOsDriveName(uint32_t targetId, char* name, Controller* controller) override;
};
