// The clipboard: a text round trip through global memory, who may open it, ownership of the
// blocks it holds, terminators, bad handles and formats, and the test API.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "window_test_support.h"

#include "platform/user/clipboard.h"
#include "platform/kernel/global_memory.h"

namespace {

using pellam::platform::clipboardText;
using pellam::platform::globalBlockCount;
using pellam::platform::resetClipboard;
using pellam::platform::setClipboardText;

// A block holding `bytes` exactly (no terminator added).
HGLOBAL blockWith(const std::string& bytes)
{
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size()));
    if (block == 0) return 0;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_test::registerTestClasses();
        resetClipboard();
        blocksBefore_ = globalBlockCount();
        first_ = CreateWindow(window_test::kRecorder, "first", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        second_ = CreateWindow(window_test::kRecorder, "second", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        ASSERT_NE(first_, 0);
        ASSERT_NE(second_, 0);
    }
    void TearDown() override
    {
        resetClipboard();
        DestroyWindow(first_);
        DestroyWindow(second_);
        EXPECT_EQ(globalBlockCount(), blocksBefore_) << "blocks leaked";
    }

    // Opens for `window`, empties, sets `text` (with its zero) as CF_TEXT, closes; the block.
    HGLOBAL copyText(HWND window, const std::string& text)
    {
        EXPECT_TRUE(OpenClipboard(window));
        EXPECT_TRUE(EmptyClipboard());
        const HGLOBAL block = blockWith(text + '\0');
        EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
        EXPECT_TRUE(CloseClipboard());
        return block;
    }

    HWND first_ = 0, second_ = 0;
    int blocksBefore_ = 0;
};

TEST_F(ClipboardTest, TextGoesRoundThroughGlobalMemory)
{
    const HGLOBAL block = copyText(first_, "Hello, clipboard");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_EQ(GetClipboardOwner(), first_);
    EXPECT_EQ(GetOpenClipboardWindow(), 0);

    ASSERT_TRUE(OpenClipboard(second_));
    EXPECT_EQ(GetOpenClipboardWindow(), second_);
    const HGLOBAL got = GetClipboardData(CF_TEXT);
    EXPECT_EQ(got, block);
    EXPECT_EQ(GetClipboardData(CF_OEMTEXT), 0);
    const auto* text = static_cast<const char*>(GlobalLock(got));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Hello, clipboard");
    GlobalUnlock(got);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(clipboardText(), "Hello, clipboard");
}

TEST_F(ClipboardTest, OnlyOneWindowHasItOpen)
{
    EXPECT_TRUE(OpenClipboard(first_));
    EXPECT_FALSE(OpenClipboard(second_));
    EXPECT_FALSE(OpenClipboard(0));
    EXPECT_TRUE(OpenClipboard(first_));  // the opener may open it again
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(second_));
    EXPECT_TRUE(CloseClipboard());

    EXPECT_FALSE(OpenClipboard(0x7ABC));  // not a window
    EXPECT_TRUE(OpenClipboard(0));        // the task itself
    EXPECT_TRUE(CloseClipboard());

    // A window destroyed while it has the clipboard open holds it no longer.
    const HWND gone = CreateWindow(window_test::kRecorder, "gone", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(OpenClipboard(gone));
    DestroyWindow(gone);
    EXPECT_TRUE(OpenClipboard(first_));
    EXPECT_TRUE(CloseClipboard());
}

// Without opening it first, nothing changes the clipboard, and a block offered stays the caller's.
TEST_F(ClipboardTest, ClosedClipboardRefusesChanges)
{
    copyText(first_, "kept");
    const HGLOBAL block = blockWith("new");
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), 0);
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    EXPECT_EQ(clipboardText(), "kept");
    EXPECT_EQ(GlobalFree(block), 0);
}

// After SetClipboardData the block is the clipboard's: its old owner can neither free nor resize
// it; EmptyClipboard and a later block of the same format free it.
TEST_F(ClipboardTest, TheClipboardOwnsTheBlocksItHolds)
{
    const HGLOBAL block = copyText(first_, "owned");
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalReAlloc(block, 100, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(block), 6u);
    EXPECT_EQ(clipboardText(), "owned");

    const HGLOBAL replacement = copyText(second_, "replacement");
    EXPECT_EQ(GlobalSize(block), 0u) << "the replaced block was not freed";
    EXPECT_EQ(GetClipboardOwner(), second_);

    // The same block again in the same format is kept, not freed.
    ASSERT_TRUE(OpenClipboard(second_));
    EXPECT_EQ(SetClipboardData(CF_TEXT, replacement), replacement);
    EXPECT_EQ(GlobalSize(replacement), 12u);
    EXPECT_EQ(globalBlockCount(), blocksBefore_ + 1);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(replacement), 0u);
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(GetClipboardOwner(), second_);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(clipboardText(), "");
}

// A block locked by a reader when the clipboard lets go of it lives until the reader unlocks it.
TEST_F(ClipboardTest, ALockedBlockOutlivesEmptyClipboard)
{
    copyText(first_, "being read");
    ASSERT_TRUE(OpenClipboard(second_));
    const HGLOBAL block = GetClipboardData(CF_TEXT);
    const auto* text = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_STREQ(text, "being read");
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(globalBlockCount(), blocksBefore_ + 1);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(globalBlockCount(), blocksBefore_);
    EXPECT_TRUE(CloseClipboard());
}

// Text without a zero inside its block still ends inside it for readers.
TEST_F(ClipboardTest, TextWithoutTerminatorStopsAtTheBlockEnd)
{
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    const HGLOBAL block = blockWith("abcde");
    ASSERT_EQ(GlobalSize(block), 5u);
    ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
    const auto* text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text), 5u);
    GlobalUnlock(block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(clipboardText(), "abcde");
}

TEST_F(ClipboardTest, BadBlocksAndFormatsAreRefused)
{
    const HGLOBAL block = blockWith("x");
    const HGLOBAL freed = blockWith("y");
    ASSERT_EQ(GlobalFree(freed), 0);
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0);        // delayed rendering: not supported
    EXPECT_EQ(SetClipboardData(CF_TEXT, freed), 0);
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0x7777), 0);
    for (UINT format : {CF_BITMAP, CF_PALETTE, CF_OWNERDISPLAY, CF_PRIVATEFIRST, CF_GDIOBJFIRST, UINT{0}})
        EXPECT_EQ(SetClipboardData(format, block), 0) << "format " << format;
    EXPECT_EQ(CountClipboardFormats(), 0);

    ASSERT_EQ(SetClipboardData(CF_OEMTEXT, block), block);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), 0) << "one block under two formats";
    const HGLOBAL registered = blockWith("r");
    EXPECT_EQ(SetClipboardData(0xC123, registered), registered);
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, TheTestApiReadsAndSetsTheText)
{
    EXPECT_EQ(clipboardText(), "");
    ASSERT_TRUE(setClipboardText("first text"));
    EXPECT_EQ(clipboardText(), "first text");
    ASSERT_TRUE(setClipboardText("second"));
    EXPECT_EQ(globalBlockCount(), blocksBefore_ + 1) << "the first text's block was not freed";
    EXPECT_EQ(GetClipboardOwner(), 0);

    ASSERT_TRUE(OpenClipboard(first_));
    const HGLOBAL block = GetClipboardData(CF_TEXT);
    EXPECT_EQ(GlobalSize(block), 7u);  // the text and its zero
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "second");
    GlobalUnlock(block);

    // Setting the text leaves the clipboard open for the window that opened it.
    ASSERT_TRUE(setClipboardText(std::string("a\0b", 3)));
    EXPECT_EQ(clipboardText(), "a");
    EXPECT_FALSE(OpenClipboard(second_));
    EXPECT_EQ(GetOpenClipboardWindow(), first_);
    EXPECT_TRUE(CloseClipboard());

    EXPECT_FALSE(setClipboardText(std::string(pellam::platform::kGlobalMaxBlockBytes, 'x')));
    EXPECT_EQ(clipboardText(), "a");
    ASSERT_TRUE(setClipboardText(""));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(clipboardText(), "");
}

}  // namespace
