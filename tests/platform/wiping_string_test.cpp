// WipingString: replacement as std::string does it, text taken from itself, and the characters
// a shrink gives up zeroed in place (what is freed is searched by tests/secrets).
#include "platform/user/wiping_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pellam::platform::WipingString;

TEST(WipingStringTest, ReplacesAsStdStringDoes)
{
    struct Case {
        const char* name;
        const char* start;
        size_t position, count;
        const char* text;
    };
    const Case cases[] = {
        {"append to empty", "", 0, 0, "abc"},
        {"insert in the middle", "abcd", 2, 0, "XY"},
        {"replace a section", "abcdef", 1, 3, "Z"},
        {"remove", "abcdef", 2, 2, ""},
        {"count past the end", "abcdef", 4, 100, "!"},
        {"grow past the first block", "0123456789", 5, 0, "a long insertion that needs a larger block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WipingString text(c.start);
        std::string model(c.start);
        text.replace(c.position, c.count, c.text);
        model.replace(c.position, c.count, c.text);
        EXPECT_EQ(text.view(), model);
        EXPECT_EQ(text.size(), model.size());
        EXPECT_EQ(text.c_str()[text.size()], '\0');
    }
    EXPECT_STREQ(WipingString().c_str(), "");
}

TEST(WipingStringTest, TextFromItselfAndCopies)
{
    WipingString text("abcdefghijklmnop");
    text.replace(0, 0, text.view().substr(4));  // the block moves while the text is read
    EXPECT_EQ(text.view(), "efghijklmnopabcdefghijklmnop");
    WipingString copy(text);
    copy = "x";
    EXPECT_EQ(copy.view(), "x");
    EXPECT_EQ(text.view(), "efghijklmnopabcdefghijklmnop");
    text = text;
    EXPECT_EQ(text.view(), "efghijklmnopabcdefghijklmnop");
}

TEST(WipingStringTest, ShrinkingZeroesWhatItGivesUp)
{
    WipingString text("password1");
    const char* storage = text.c_str();
    text = "pw";
    ASSERT_EQ(text.c_str(), storage);  // shrunk in place
    for (size_t i = 2; i < 9; ++i) EXPECT_EQ(storage[i], '\0') << "byte " << i;
    text.replace(0, 1, "");
    EXPECT_EQ(text.view(), "w");
    EXPECT_EQ(storage[1], '\0');
}

}  // namespace
