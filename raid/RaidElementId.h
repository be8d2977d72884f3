// The identity of a RAID element (a drive, a virtual drive) in the form the
// firmware commands address it by. The kinds of id derive from this base.
#pragma once

#include "core/apstring.h"

class RaidElementId {
public:
    virtual ~RaidElementId() = default;
    virtual string toString() const = 0;

protected:
    RaidElementId() = default;
};
