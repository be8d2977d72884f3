// Abstract list interface: a byte-sized count and capacity, so a list holds
// at most 255 elements. ArrayList<T> is its one implementation.
#pragma once

#include <cstdint>

template <class T>
class List {
public:
    // The comparison handed to sort: pointers to two elements, negative, 0 or
    // positive as for the standard library quick sort.
    using CompareFn = int (*)(const void*, const void*);

    virtual ~List() = default;
    virtual T get(uint8_t index) const = 0;
    // Appends; false when the list is full (255 elements) or cannot grow.
    virtual bool add(T value) = 0;
    virtual void sort(CompareFn compare) = 0;
    virtual uint8_t removeAt(uint8_t index) = 0;

    uint8_t getCount() const { return count_; }
    uint8_t getCapacity() const { return capacity_; }
    void setCapacity(uint8_t capacity) { capacity_ = capacity; }
    T operator[](uint8_t index) const { return get(index); }

protected:
    explicit List(uint8_t capacity) : count_(0), capacity_(capacity) {}

    uint8_t count_;
    uint8_t capacity_;
};
