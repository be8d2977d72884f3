// Growable array list: grows by exactly 4 slots when full and never beyond 255
// elements (a 256th element is refused; the count never wraps). The list owns
// its element array only, never what pointer elements point to.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "core/List.h"
#include "core/VxAlloc.h"

template <class T>
class ArrayList : public List<T> {
public:
    static constexpr uint8_t kMaxElements = 255;
    static constexpr uint8_t kGrowth = 4;

    explicit ArrayList(uint8_t capacity = 0)
        : List<T>(capacity), items_(capacity ? vxNewArray<T>(capacity) : nullptr) {
        if (!items_) this->capacity_ = 0;
    }
    ~ArrayList() override { vxDeleteArray(items_); }

    ArrayList(const ArrayList&) = delete;
    ArrayList& operator=(const ArrayList&) = delete;

    // The caller keeps the index below the count.
    T get(uint8_t index) const override { return items_[index]; }

    bool add(T value) override {
        if (this->count_ >= this->capacity_) {
            if (this->capacity_ >= kMaxElements) return false;
            unsigned grown = this->capacity_ + kGrowth;
            uint8_t newCapacity = static_cast<uint8_t>(grown > kMaxElements ? kMaxElements : grown);
            T* fresh = vxNewArray<T>(newCapacity);  // new delegate slots start empty
            if (!fresh) return false;
            for (uint8_t i = 0; i < this->count_; ++i) fresh[i] = items_[i];
            vxDeleteArray(items_);
            items_ = fresh;
            this->setCapacity(newCapacity);
        }
        items_[this->count_] = value;
        ++this->count_;
        return true;
    }

    void sort(typename List<T>::CompareFn compare) override {
        static_assert(std::is_trivially_copyable_v<T>, "quick sort moves elements as bytes");
        if (this->count_ > 1) std::qsort(items_, this->count_, sizeof(T), compare);
    }

    uint8_t removeAt(uint8_t index) override {
        if (index >= this->count_) return this->count_;
        for (unsigned i = index; i + 1 < this->count_; ++i) items_[i] = items_[i + 1];
        --this->count_;
        return this->count_;
    }

    // Element array (null while the capacity is 0); for tests and sorting callers.
    const T* items() const { return items_; }

private:
    T* items_;
};

// The capacity to make a list with for `count` elements: at most what a
// list can hold.
constexpr uint8_t listCapacityFor(uint32_t count) {
    return static_cast<uint8_t>(count > ArrayList<int>::kMaxElements ? ArrayList<int>::kMaxElements : count);
}

// Deletes a list of owned pointers: every element, then the list (null is
// ignored).
template <class T>
void deleteListAndMembers(ArrayList<T*>* list) {
    if (list == nullptr) return;
    for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
    delete list;
}
