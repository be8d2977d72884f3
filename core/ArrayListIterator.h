// Forward cursor over a List<T>. Usual walk: construct at 0, then while not
// isDone(): use current(), next().
#pragma once

#include <cstdint>

#include "core/List.h"

template <class T>
class ArrayListIterator {
public:
    ArrayListIterator(List<T>* list, uint8_t start) : list_(list), index_(start) {}
    virtual ~ArrayListIterator() = default;

    void reset() { index_ = 0; }
    void next() { ++index_; }
    // Not tested against the count: call only while not done.
    T current() const { return list_->get(index_); }
    bool isDone() const { return index_ >= list_->getCount(); }
    uint8_t getIndex() const { return index_; }

private:
    List<T>* list_;
    uint8_t index_;
};
