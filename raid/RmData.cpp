/*
 * Remembers the controller and its id, null without a controller.
 */
#include "raid/RmData.h"

#include "ctrl/Controller.h"

RmData::RmData(Controller* controller)
    : controller_(controller),
      controllerId_(controller != nullptr ? controller->getControllerId() : nullptr) {}
