/*
 * Stores type ids in a fixed array in the order they are added, which lets callers read the last
 * entries as the most specific.
 */
#include "ctrl/ControllerTypeList.h"

#include "core/VxAlloc.h"

ControllerTypeList::ControllerTypeList(uint16_t capacity)
    : capacity_(capacity), types_(capacity ? vxNewArray<uint16_t>(capacity) : nullptr) {
    // With capacity 0 after a failed allocation, add never writes and the list simply stays empty.
    if (types_ == nullptr) capacity_ = 0;
}

ControllerTypeList::~ControllerTypeList() { vxDeleteArray(types_); }

void ControllerTypeList::add(uint16_t type) {
    if (count_ < capacity_) types_[count_++] = type;
}

uint16_t ControllerTypeList::get(uint16_t index) const { return index < count_ ? types_[index] : kNoType; }

bool ControllerTypeList::contains(uint16_t type) const {
    for (uint16_t i = 0; i < count_; ++i)
        if (types_[i] == type) return true;
    return false;
}
