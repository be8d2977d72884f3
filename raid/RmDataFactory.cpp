/*
 * Keeps the registered creators in one shared object and offers a controller to them in turn until
 * one answers.
 */
#include "raid/RmDataFactory.h"

namespace {
constexpr uint8_t kInitialCapacity = 4;
}

RmDataFactory::RmDataFactory() : creators_(kInitialCapacity) {}

RmDataFactory* RmDataFactory::getInstance() {
    static RmDataFactory factory;
    return &factory;
}

bool RmDataFactory::registerCreator(const RmDataCreator& creator) { return creators_.add(creator); }

RmData* RmDataFactory::create(Controller* controller) {
    for (uint8_t i = 0; i < creators_.getCount(); ++i) {
        // Null passes the controller on to the next creator; after a success the later ones are
        // not called.
        if (RmData* data = creators_.get(i)(controller)) return data;
    }
    return nullptr;
}

void RmDataFactory::clear() {
    while (creators_.getCount() > 0) creators_.removeAt(static_cast<uint8_t>(creators_.getCount() - 1));
}
