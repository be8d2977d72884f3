// Makes a controller of a detected type through the creator registered for
// that type.
#pragma once

#include <cstdint>

#include "core/CBFunctor.h"

class Controller;
class ControllerId;

using ControllerCreator = CBFunctor1wRet<ControllerId*, Controller*>;

class ControllerFactory {
public:
    static constexpr uint16_t kSlots = 32;

    static ControllerFactory* getInstance();
    virtual ~ControllerFactory() = default;

    // Types 0 to 31; others are ignored.
    void registerCreator(uint16_t type, const ControllerCreator& creator);
    // Null when no creator serves the type.
    Controller* create(uint16_t type, ControllerId* id);
    void clear();

private:
    ControllerFactory() = default;
    ControllerCreator creators_[kSlots];
};
