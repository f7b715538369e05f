// ListText: the items a list text splits into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/list_text.h"

namespace {

std::vector<std::string> items(const char* text)
{
    std::vector<std::string> out;
    for (const pellam::Str& item : pellam::splitListText(text)) out.emplace_back(item.text());
    return out;
}

TEST(ListTextTest, SplitsAtLineFeedsByTheTokenizerRules)
{
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}},
        {"a\nb\n\n\n", {"a", "b", ""}},
        {"\n\na\nb", {"a", "b"}},
        {"\n", {""}},
        {"Ohio\tOH\nUtah\tUT", {"Ohio\tOH", "Utah\tUT"}},
        {" a \r\n b", {" a \r", " b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(items(c.text), c.expected);
    }
}

TEST(ListTextTest, NullTextHasNoItems) { EXPECT_TRUE(items(nullptr).empty()); }

TEST(ListTextTest, ReaderGivesTheItemsOneAtATime)
{
    pellam::ListTextReader reader("x\ny\n");
    pellam::Str item("unchanged");
    ASSERT_TRUE(reader.next(item));
    EXPECT_STREQ(item.text(), "x");
    ASSERT_TRUE(reader.next(item));
    EXPECT_STREQ(item.text(), "y");
    ASSERT_TRUE(reader.next(item));
    EXPECT_STREQ(item.text(), "");
    item = "last";
    EXPECT_FALSE(reader.next(item));
    EXPECT_STREQ(item.text(), "last");
}

TEST(ListTextTest, ItemsDoNotShareStorage)
{
    const std::vector<pellam::Str> split = pellam::splitListText("first\nsecond");
    ASSERT_EQ(split.size(), 2u);
    EXPECT_FALSE(split[0].sharesWith(split[1]));
    EXPECT_STREQ(split[0].text(), "first");
    EXPECT_STREQ(split[1].text(), "second");
}

}  // namespace
