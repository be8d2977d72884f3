// The handles one kind of simulated object hands out: each table counts up
// from its own base, so handles of different kinds never collide.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace sim {

template <class T>
class SimHandleTable {
public:
    explicit SimHandleTable(uintptr_t base) : next_(base) {}

    void* add(T value) {
        const uintptr_t handle = next_;
        next_ += 4;
        items_[handle] = std::move(value);
        return reinterpret_cast<void*>(handle);
    }
    // Null when the handle is not open.
    T* find(const void* handle) {
        auto it = items_.find(reinterpret_cast<uintptr_t>(handle));
        return it == items_.end() ? nullptr : &it->second;
    }
    bool erase(const void* handle) { return items_.erase(reinterpret_cast<uintptr_t>(handle)) != 0; }
    void clear() { items_.clear(); }

private:
    std::map<uintptr_t, T> items_;
    uintptr_t next_;
};

}  // namespace sim
