// Global memory: allocation limits, locking, freeing, resizing, bad handles and handle cycling.
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/global_memory.h"

namespace {

using pellam::platform::globalBlockCount;
using pellam::platform::globalLockCount;
using pellam::platform::kGlobalMaxBlockBytes;
using pellam::platform::kGlobalMaxTotalBytes;

bool allZero(const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// Every accepted flag combination and size gives a zero-filled block of that size, with a zero
// after its end, that frees cleanly.
TEST(GlobalMemory, BlocksAreZeroFilledAndFreeCleanly)
{
    struct Case {
        UINT flags;
        DWORD bytes;
    };
    const Case cases[] = {
        {GMEM_FIXED, 1},           {GMEM_MOVEABLE, 100},
        {GHND, 65536},             {GMEM_MOVEABLE | GMEM_DDESHARE, 4000},
        {GPTR, kGlobalMaxBlockBytes}, {GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_NOCOMPACT, 17},
    };
    const int before = globalBlockCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const HGLOBAL block = GlobalAlloc(c.flags, c.bytes);
        ASSERT_NE(block, 0);
        EXPECT_EQ(GlobalSize(block), c.bytes);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_TRUE(allZero(bytes, size_t{c.bytes} + 1));
        std::memset(bytes, 'x', c.bytes);
        EXPECT_EQ(bytes[c.bytes], 0);
        EXPECT_FALSE(GlobalUnlock(block));
        EXPECT_EQ(GlobalFree(block), 0);
        EXPECT_EQ(GlobalSize(block), 0u);
    }
    EXPECT_EQ(globalBlockCount(), before);
}

TEST(GlobalMemory, SizesOutsideTheLimitsFail)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBlockBytes + 1), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0xFFFFFFFFu), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);

    // Zero bytes with GMEM_MOVEABLE: a discarded block, which exists but cannot be locked.
    const HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(discarded, 0);
    EXPECT_EQ(GlobalLock(discarded), nullptr);
    EXPECT_EQ(GlobalSize(discarded), 0u);
    EXPECT_EQ(GlobalFree(discarded), 0);
}

// All blocks together stay within the total: 1 MB blocks run out at the total, and freeing
// one makes room again.
TEST(GlobalMemory, TheTotalIsLimited)
{
    const int before = globalBlockCount();
    std::vector<HGLOBAL> held;
    for (;;) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBlockBytes);
        if (block == 0) break;
        held.push_back(block);
        ASSERT_LE(held.size(), kGlobalMaxTotalBytes / kGlobalMaxBlockBytes);
    }
    EXPECT_EQ(held.size(), kGlobalMaxTotalBytes / kGlobalMaxBlockBytes);
    EXPECT_EQ(GlobalFree(held.back()), 0);
    held.pop_back();
    const HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBlockBytes);
    EXPECT_NE(again, 0);
    held.push_back(again);
    for (HGLOBAL block : held) EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(globalBlockCount(), before);
}

// Locks count up and down; GlobalUnlock says whether the block is still locked; a locked block
// cannot be freed (as on the 16-bit system) and its pointer stays good.
TEST(GlobalMemory, LocksCountAndProtectFromFreeing)
{
    const HGLOBAL block = GlobalAlloc(GHND, 8);
    ASSERT_NE(block, 0);
    EXPECT_EQ(globalLockCount(block), 0);
    auto* first = static_cast<char*>(GlobalLock(block));
    auto* second = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(first, second);
    EXPECT_EQ(globalLockCount(block), 2);

    EXPECT_EQ(GlobalFree(block), block);
    std::strcpy(first, "still");
    EXPECT_STREQ(second, "still");

    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(globalLockCount(block), 0);
    EXPECT_FALSE(GlobalUnlock(block));  // not locked: nothing to undo
    EXPECT_EQ(globalLockCount(block), 0);
    EXPECT_EQ(GlobalFree(block), 0);
}

TEST(GlobalMemory, BadHandlesGetTheErrorValues)
{
    const HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_EQ(GlobalFree(freed), 0);
    for (HGLOBAL bad : {HGLOBAL{0}, freed, HGLOBAL{0xFFFF}, HGLOBAL{0x0001}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalReAlloc(bad, 10, GMEM_MOVEABLE), 0);
        EXPECT_EQ(globalLockCount(bad), -1);
    }
}

// A freed handle is not given out again while other values remain, so a stale copy finds no
// block; once every value is in use, allocation fails, and the one freed comes back.
TEST(GlobalMemory, HandlesCycleThroughTheWholeRange)
{
    const int before = globalBlockCount();
    std::set<HGLOBAL> seen;
    for (int i = 0; i < 1000; ++i) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
        ASSERT_NE(block, 0);
        EXPECT_TRUE(seen.insert(block).second) << "handle " << block << " given out twice";
        ASSERT_EQ(GlobalFree(block), 0);
        EXPECT_EQ(GlobalLock(block), nullptr);
    }

    std::vector<HGLOBAL> held;
    for (;;) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
        if (block == 0) break;
        held.push_back(block);
        ASSERT_LE(held.size(), 0xFFFFu);
    }
    EXPECT_EQ(static_cast<int>(held.size()) + before, 0xFFFF);
    const HGLOBAL middle = held[held.size() / 2];
    ASSERT_EQ(GlobalFree(middle), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), middle);
    for (HGLOBAL block : held) EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(globalBlockCount(), before);
}

// Resizing keeps the handle and the contents, fills what grows with zeros, never moves a
// locked block, and discards with zero bytes.
TEST(GlobalMemory, ReAllocResizesUnderTheSameHandle)
{
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(block, 0);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);

    ASSERT_EQ(GlobalReAlloc(block, 100, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 100u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "abcd", 4), 0);
    EXPECT_TRUE(allZero(bytes + 4, 97));

    // Locked: it may shrink in place, not grow.
    EXPECT_EQ(GlobalReAlloc(block, 200, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalReAlloc(block, 2, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 2u);
    EXPECT_EQ(bytes[2], 0);  // the end is terminated again
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalLock(block), bytes);
    GlobalUnlock(block);
    GlobalUnlock(block);

    // Growing again after a shrink reads zeros, not the old bytes.
    ASSERT_EQ(GlobalReAlloc(block, 4, GMEM_MOVEABLE), block);
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "ab\0\0", 4), 0);
    GlobalUnlock(block);

    EXPECT_EQ(GlobalReAlloc(block, kGlobalMaxBlockBytes + 1, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MODIFY | GMEM_DISCARDABLE), block);
    EXPECT_EQ(GlobalSize(block), 4u);

    ASSERT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    ASSERT_EQ(GlobalReAlloc(block, 3, GMEM_MOVEABLE), block);
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(allZero(bytes, 4));
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0);
}

}  // namespace
