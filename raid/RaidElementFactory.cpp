/*
 * Keeps a list of creators for each element kind, made at the first registration, and asks them in
 * turn until one returns an element.
 */
#include "raid/RaidElementFactory.h"

#include "core/VxAlloc.h"

namespace {
constexpr uint8_t kInitialCapacity = 4;
}

RaidElementFactory* RaidElementFactory::getInstance() {
    static RaidElementFactory factory;
    return &factory;
}

RaidElementFactory::~RaidElementFactory() { clear(); }

void RaidElementFactory::clear() {
    // The reference lets the slot itself be set to null, so a later registration starts a new list
    // and a repeated clear deletes nothing twice.
    for (auto*& list : creators_) {
        delete list;
        list = nullptr;
    }
}

bool RaidElementFactory::registerCreator(uint8_t kind, const RaidElementCreator& creator) {
    if (kind >= kKindCount) return false;
    // Also a reference, so that a new list is stored in the table.
    ArrayList<RaidElementCreator>*& list = creators_[kind];
    if (list == nullptr) list = vxNew<ArrayList<RaidElementCreator>>(kInitialCapacity);
    return list != nullptr && list->add(creator);
}

RaidElement* RaidElementFactory::create(uint8_t kind, RaidElementData* data, Controller* controller) {
    if (kind >= kKindCount || creators_[kind] == nullptr) return nullptr;
    const ArrayList<RaidElementCreator>& list = *creators_[kind];
    for (uint8_t i = 0; i < list.getCount(); ++i) {
        // A creator declines by returning null, and the next one is then offered the same data.
        if (RaidElement* element = list.get(i)(data, controller)) return element;
    }
    return nullptr;
}
