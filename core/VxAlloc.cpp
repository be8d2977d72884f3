/*
 * Wraps malloc and free, and holds the process-wide countdown by which tests force allocations to
 * fail.
 */
#include "core/VxAlloc.h"

#include <cstdio>
#include <cstdlib>

namespace {
int g_failAfter = -1;  // -1: never force a failure
}

namespace vxalloc_detail {

bool forcedFailure() {
    if (g_failAfter < 0) return false;
    // The count stays at 0, so failures go on until the hook is set again.
    if (g_failAfter == 0) return true;
    --g_failAfter;
    return false;
}

void reportOutOfMemory() {
    std::fputs("!!! SYSTEM IS OUT OF MEMORY !!!\n", stdout);
    std::fflush(stdout);
}

}  // namespace vxalloc_detail

void vxAllocFailAfter(int successes) { g_failAfter = successes < 0 ? -1 : successes; }

void* vxAlloc(size_t size) {
    // Zero bytes become one, since malloc(0) may return null and would be reported as out of
    // memory.
    void* p = vxalloc_detail::forcedFailure() ? nullptr : std::malloc(size ? size : 1);
    if (!p) vxalloc_detail::reportOutOfMemory();
    return p;
}

void vxFree(void* block) { std::free(block); }
