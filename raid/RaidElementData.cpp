/*
 * Takes the controller's identifier once, at construction, accepting a null controller, and frees
 * only the id at the end.
 */
#include "raid/RaidElementData.h"

#include "ctrl/Controller.h"
#include "raid/RaidElementId.h"

RaidElementData::RaidElementData(Controller* controller, RaidElementId* id)
    : controller_(controller),
      controllerId_(controller != nullptr ? controller->getControllerId() : nullptr),
      id_(id) {}

RaidElementData::~RaidElementData() { delete id_; }
