// Str out-of-memory handling: the fatal report and exit code 3.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "strings/str.h"
#include "strings/str_alloc.h"

using namespace pellam;

namespace {

void* failingAllocator(std::size_t) { return nullptr; }

std::size_t lastRequest = 0;
void* recordingAllocator(std::size_t bytes)
{
    lastRequest = bytes;
    return std::malloc(bytes);
}

// Standard output goes to standard error, so that the death test sees both lines in order.
void exhaustMemory(void (*allocate)())
{
    std::fflush(stdout);
    std::fputs("\n", stderr);  // the report must start a line of its own
    dup2(STDERR_FILENO, STDOUT_FILENO);
    setStrAllocator(&failingAllocator);
    allocate();
}

}  // namespace

TEST(StrAllocDeathTest, OutOfMemoryReportsAndExitsWithCode3)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exhaustMemory([] { Str s("abc"); }), testing::ExitedWithCode(3),
                "\nFailed to allocate memory \\(3\\)\nAssertion failed: adata, file str, line 144\n$");
    EXPECT_EXIT(exhaustMemory([] { Str s; s.append('x'); s.append('y'); }), testing::ExitedWithCode(3),
                "Failed to allocate memory \\(1\\)");
    EXPECT_EXIT(exhaustMemory([] { Str s; s << int16_t{5}; }), testing::ExitedWithCode(3),
                "Failed to allocate memory \\(256\\)\nAssertion failed: adata, file str, line 144");
}

TEST(StrAlloc, EveryRepresentationIsOneBlock)
{
    StrAllocFn previous = setStrAllocator(&recordingAllocator);
    Str s("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(lastRequest, offsetof(StrRep, chars) + 26 + 1);
    s << int16_t{42};
    s.ensureCapacity(1000);  // with a hooked allocator the block is copied, not resized
    EXPECT_EQ(lastRequest, offsetof(StrRep, chars) + 1000 + 1);
    s << int16_t{7};
    EXPECT_STREQ(s.text(), "abcdefghijklmnopqrstuvwxyz427");
    Str t;
    t << int16_t{1};
    EXPECT_EQ(lastRequest, offsetof(StrRep, chars) + 256 + 1);
    setStrAllocator(previous);
    s.ensureCapacity(2000);  // resized in place by the default allocator
    s << int16_t{8};
    EXPECT_STREQ(s.text(), "abcdefghijklmnopqrstuvwxyz4278");
    EXPECT_EQ(s.capacity(), 2000);
}
