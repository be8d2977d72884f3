/*
 * Keeps one creator per controller type in a fixed table indexed by the type itself, so
 * registering a type again replaces its creator.
 */
#include "ctrl/ControllerFactory.h"

ControllerFactory* ControllerFactory::getInstance() {
    static ControllerFactory factory;
    return &factory;
}

void ControllerFactory::registerCreator(uint16_t type, const ControllerCreator& creator) {
    if (type < kSlots) creators_[type] = creator;
}

void ControllerFactory::clear() {
    for (ControllerCreator& creator : creators_) creator = ControllerCreator();
}

Controller* ControllerFactory::create(uint16_t type, ControllerId* id) {
    // The range test must come first, as it guards the index; an undetected type, 255, ends here
    // too.
    if (type >= kSlots || creators_[type].isEmpty()) return nullptr;
    return creators_[type](id);
}
