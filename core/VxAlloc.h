// The allocation wrapper the program uses for its own heap objects. When the
// heap cannot supply a block it writes "!!! SYSTEM IS OUT OF MEMORY !!!\n"
// straight to standard output (no paging, no log copy) and yields null, so
// callers test the result instead of catching an exception.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Raw block of `size` bytes, or null after the out-of-memory message.
void* vxAlloc(size_t size);
// Releases a block from vxAlloc; null is ignored.
void vxFree(void* block);

// Test hook: the next `successes` allocations succeed, the one after fails
// (and every one after that while the hook stays armed). -1 disarms it.
void vxAllocFailAfter(int successes);

namespace vxalloc_detail {
// True when the hook says this allocation must fail (and counts it).
bool forcedFailure();
void reportOutOfMemory();
}  // namespace vxalloc_detail

// A new T built with `args`, or null after the out-of-memory message.
template <class T, class... Args>
T* vxNew(Args&&... args) {
    if (vxalloc_detail::forcedFailure()) {
        vxalloc_detail::reportOutOfMemory();
        return nullptr;
    }
    T* p = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!p) vxalloc_detail::reportOutOfMemory();
    return p;
}

// An array of `count` value-initialised T, or null after the message.
template <class T>
T* vxNewArray(size_t count) {
    if (vxalloc_detail::forcedFailure()) {
        vxalloc_detail::reportOutOfMemory();
        return nullptr;
    }
    T* p = new (std::nothrow) T[count]();
    if (!p) vxalloc_detail::reportOutOfMemory();
    return p;
}

template <class T>
void vxDelete(T* p) {
    delete p;
}

template <class T>
void vxDeleteArray(T* p) {
    delete[] p;
}
