// The base of every data object behind a RAID element: the controller it
// talks to, that controller's identifier, and the element's own id (owned).
// The data interfaces of the adapter, the drives, the virtual drives and the
// configuration elements derive from it.
#pragma once

#include "core/apstring.h"

class Controller;
class ControllerId;
class RaidElementId;

class RaidElementData {
public:
    // Takes ownership of `id` (which may be null).
    RaidElementData(Controller* controller, RaidElementId* id);
    virtual ~RaidElementData();
    RaidElementData(const RaidElementData&) = delete;
    RaidElementData& operator=(const RaidElementData&) = delete;

    virtual string toString() = 0;

    RaidElementId* getId() const { return id_; }
    Controller* getController() const { return controller_; }
    ControllerId* getControllerId() const { return controllerId_; }

private:
    Controller* controller_;
    ControllerId* controllerId_;
    RaidElementId* id_;
};
