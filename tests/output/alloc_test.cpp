#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "tests/output/OutputTestSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool kSanitizerAllocator = true;
#else
const bool kSanitizerAllocator = false;
#endif

TEST(AllocationHooks, FailureYieldsNullAfterTheMessage) {
    if (kSanitizerAllocator)
        GTEST_SKIP() << "the sanitizer build keeps the sanitizer's allocator";
    volatile size_t huge = SIZE_MAX - 4096;
    outtest::StdoutCapture capture;
    void* single = ::operator new(huge);
    void* array = ::operator new[](huge);
    void* nothrow = ::operator new(huge, std::nothrow);
    EXPECT_EQ(nullptr, single);
    EXPECT_EQ(nullptr, array);
    EXPECT_EQ(nullptr, nothrow);
    EXPECT_EQ(
        "!!! SYSTEM IS OUT OF MEMORY !!!\n!!! SYSTEM IS OUT OF MEMORY !!!\n!!! SYSTEM IS OUT OF MEMORY !!!\n",
        capture.text());
}

TEST(AllocationHooks, DeleteOfNullDoesNothing) {
    ::operator delete(nullptr);
    ::operator delete[](nullptr);
    int* value = new int(5);
    EXPECT_EQ(5, *value);
    delete value;
    char* text = new char[16];
    delete[] text;
}

} // namespace
