// The controller class types a controller belongs to, in construction order.
#pragma once

#include <cstdint>

class ControllerTypeList {
public:
    static constexpr uint16_t kNoType = 255;

    explicit ControllerTypeList(uint16_t capacity);
    virtual ~ControllerTypeList();
    ControllerTypeList(const ControllerTypeList&) = delete;
    ControllerTypeList& operator=(const ControllerTypeList&) = delete;

    // Appends while there is room; a full list ignores the type.
    void add(uint16_t type);
    uint16_t getCount() const { return count_; }
    // The type at `index`, or 255 past the end.
    uint16_t get(uint16_t index) const;
    bool contains(uint16_t type) const;

private:
    uint16_t capacity_;
    uint16_t count_ = 0;
    uint16_t* types_;
};
