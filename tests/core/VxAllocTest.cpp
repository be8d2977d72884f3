/*
 * Forces allocations to fail and captures stdout to check that each failed request prints one
 * message and returns null, then checks null releases and a zero-byte request.
 */
#include "core/VxAlloc.h"

#include <gtest/gtest.h>

TEST(VxAlloc, OutOfMemoryPrintsToStdoutAndYieldsNull) {
    testing::internal::CaptureStdout();
    // One allocation succeeds, the next three fail; -1 ends the forced failures.
    vxAllocFailAfter(1);
    int* first = vxNew<int>(7);
    int* second = vxNew<int>(8);
    char* array = vxNewArray<char>(16);
    void* raw = vxAlloc(16);
    vxAllocFailAfter(-1);
    std::string out = testing::internal::GetCapturedStdout();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, 7);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(out,
              "!!! SYSTEM IS OUT OF MEMORY !!!\n!!! SYSTEM IS OUT OF MEMORY !!!\n"
              "!!! SYSTEM IS OUT OF MEMORY !!!\n");
    vxDelete(first);
    vxDelete<int>(nullptr);  // null is ignored
    vxFree(nullptr);

    void* ok = vxAlloc(0);
    EXPECT_NE(ok, nullptr);
    vxFree(ok);
}
