/*
 * Holds detection functions in registration order and answers with the first type one of them
 * recognises. Lists are meant to come from create, which hands each new one to a container built
 * on first use and destroyed at process exit, so callers keep plain pointers and never delete
 * them.
 */
#include "ctrl/ControllerDetectMethodList.h"

#include "core/VxAlloc.h"

void ControllerDetectMethodList::add(const DetectDelegate& method) {
    // A method beyond the 32nd is dropped without notice.
    if (count_ < kCapacity) methods_[count_++] = method;
}

uint16_t ControllerDetectMethodList::detect(CddpData* data) const {
    for (uint8_t i = 0; i < count_; ++i) {
        const uint16_t type = methods_[i](data);
        // Stopping here makes registration order the priority: an earlier function hides later
        // ones.
        if (type != kNoType) return type;
    }
    return kNoType;
}

ControllerDetectMethodList* ControllerDetectMethodList::create() {
    ControllerDetectMethodList* list = vxNew<ControllerDetectMethodList>();
    if (list != nullptr) ControllerDetectMethodListContainer::instance().add(list);
    return list;
}

ControllerDetectMethodListContainer& ControllerDetectMethodListContainer::instance() {
    static ControllerDetectMethodListContainer container;
    return container;
}

ControllerDetectMethodListContainer::ControllerDetectMethodListContainer()
    : lists_(vxNew<ArrayList<ControllerDetectMethodList*>>(4)) {}

ControllerDetectMethodListContainer::~ControllerDetectMethodListContainer() {
    if (lists_ == nullptr) return;
    for (uint8_t i = 0; i < lists_->getCount(); ++i) delete lists_->get(i);
    delete lists_;
}

void ControllerDetectMethodListContainer::add(ControllerDetectMethodList* list) {
    if (lists_ != nullptr) lists_->add(list);
}
