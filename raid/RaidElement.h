// The base of every element of a controller's RAID model (the adapter, the
// drives, the virtual drives, the configuration's arrays, disk groups, spans
// and spares): a thin object that holds, and owns, the data object that
// talks to the firmware for it.
#pragma once

#include "core/apstring.h"

class Controller;
class RaidElementData;
class RaidElementId;

class RaidElement {
public:
    // Takes ownership of `data`.
    RaidElement(RaidElementData* data, Controller* controller) : controller_(controller), data_(data) {}
    virtual ~RaidElement();
    RaidElement(const RaidElement&) = delete;
    RaidElement& operator=(const RaidElement&) = delete;

    virtual string toString() = 0;

    // The id the data object holds, or null.
    RaidElementId* getId() const;
    Controller* getController() const { return controller_; }

protected:
    RaidElementData* data() const { return data_; }

private:
    Controller* controller_;
    RaidElementData* data_;
};
