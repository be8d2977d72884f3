// The operating-system side of virtual drives and snapshot views: the disk
// each one appears as, by name ("Disk N"), and the hook the configuration
// changes call around adding and deleting virtual drives.
#pragma once

#include <cstdint>

class Controller;

class ExpLd {
public:
    // The callers' name buffers hold this many characters, NUL included.
    static constexpr uint32_t kNameSize = 100;

    virtual ~ExpLd() = default;
    // Mode 0 after virtual drives were added, mode 1 before `targetId` is
    // deleted; nonzero is a failure.
    virtual uint32_t exposeLds(Controller* controller, uint32_t targetId, uint32_t mode) = 0;
    // The disk name of a virtual drive or view in `name`, or "NULL" when it
    // appears as no disk; the status of the search (0, a firmware status or
    // kFailed).
    virtual uint32_t getLdOsDriveName(uint32_t targetId, char* name, Controller* controller) = 0;
    virtual uint32_t getViewOsDriveName(uint32_t targetId, char* name, Controller* controller) = 0;
};
