// Reverse search: the rightmost match within the first n + 1 characters, extended leftwards.
#include <gtest/gtest.h>

#include <string>

#include "strings/pattern.h"

namespace pellam {
namespace {

struct ReverseCase {
    const char* pattern;
    std::string text;
    int start;  // in: the last character the search may use (-1: the last one)
    bool caseSensitive;
    int position;  // -1: nothing found
    const char* match;
};

TEST(PatternReverse, Cases) {
    const ReverseCase cases[] = {
        {"[0-9]+", "abc123", -1, true, 3, "123"},
        {"a", "aaa", -1, true, 0, "a"},  // the run of adjacent starts ending at the rightmost match
        {"c", "abcabc", -1, true, 5, "c"},
        {"c", "abcabc", 4, true, 2, "c"},
        {"c", "abcabc", 99, true, 5, "c"},  // beyond the last character: the last character
        {"[0-9]+", "12ab345", 3, true, 0, "12"},
        {"[0-9]+", "12ab345", 5, true, 4, "34"},  // the match never reaches beyond position n
        {"\\.@.*@", "a.b.c", -1, true, 4, "c"},
        {"\\.@.*@", "name.txt", -1, true, 5, "txt"},
        {"x*", "abc", -1, true, 0, "a"},
        {"$", "ab", -1, true, 2, ""},
        {"$", "ab", 0, true, 1, ""},   // clamped to the first n + 1 characters
        {"$", "", -1, true, 0, ""},
        {"z", "", -1, true, -1, ""},
        {"z", "abc", -1, true, -1, ""},
        {"B", "abab", -1, false, 3, "b"},
        {"[a-z]", "ABC", -1, false, -1, ""},
        {"^ab", "xxab", -1, true, 2, "ab"},  // the anchor holds at each trial start
        {"a@b*@c", "abbcabc", -1, true, 5, "b"},
        {"@b*@", "abb", -1, true, 0, ""},  // each start further left reports there, the last one empty
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "' start " + std::to_string(c.start));
        Pattern p(c.pattern);
        ASSERT_FALSE(p.isInvalid());
        Str text(c.text.c_str());
        text.setCaseSensitive(c.caseSensitive ? 1 : 0);
        Str match("old");
        int16_t pos = int16_t(c.start);
        EXPECT_EQ(text.rfindPattern(p, &match, pos), c.position >= 0);
        EXPECT_EQ(pos, c.position);
        EXPECT_STREQ(match.text(), c.match);
    }
}

TEST(PatternReverse, LongTextsFinishAndStayExact) {
    // One match near the start of a long text: each trial start is tried once from the right.
    std::string s = "q" + std::string(32760, 'a') + "zzzzzz";
    Str text(s.c_str());
    Pattern p("q.*z");
    int16_t pos = -1;
    Str match;
    ASSERT_TRUE(text.rfindPattern(p, &match, pos));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(match.length(), 32767);

    // ".*" matches at every start: the extension walks all the way left.
    Pattern any(".*");
    pos = -1;
    ASSERT_TRUE(text.rfindPattern(any, &match, pos));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(match.length(), 32767);

    Pattern marked("@a*@z");
    pos = -1;
    ASSERT_TRUE(text.rfindPattern(marked, &match, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(match.length(), 32760);
}

}  // namespace
}  // namespace pellam
