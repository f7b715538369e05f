// Replace and count: continuing after each report, empty reports, and content cut at the capacity.
#include <gtest/gtest.h>

#include <string>

#include "strings/pattern.h"

namespace pellam {
namespace {

struct ReplaceCase {
    const char* pattern;
    const char* text;
    const char* replacement;
    int position;
    int count;
    const char* result;
    int replaced;
    int positionAfter;
};

TEST(PatternReplace, Cases) {
    const ReplaceCase cases[] = {
        {"x*", "abc", "-", 0, 32767, "---", 3, 3},
        {"[ \t]+", "a \t b", " ", 0, 32767, "a b", 1, 2},
        {"a", "banana", "aa", 0, 32767, "baanaanaa", 3, 9},  // the replacement is not searched again
        {"X", "aXbXc", "-", 2, 1, "aXb-c", 1, 4},
        {"X", "aXbXc", "-", 0, 0, "aXbXc", 0, 0},
        {"\\.@.*@", "file.txt", "doc", 0, 32767, "file.doc", 1, 8},
        {"$", "a\nb", "X", 0, 32767, "aXXb", 2, 3},  // length 0 before the line feed, then the line feed
        {"@@a", "aaa", "", 0, 32767, "aaa", 3, 2},    // empty reports at the start move on one
        {"@@a", "aaa", "X", 0, 32767, "XaXaXa", 3, 5},
        {"@a*@", "bb", "-", 0, 32767, "-b-b", 2, 3},
        {"b", "abc", "", 0, 32767, "ac", 1, 1},
        {"z", "abc", "-", 0, 32767, "abc", 0, 0},
        {"a", "aaa", "b", 5, 32767, "aaa", 0, 5},  // a start beyond the end finds nothing
        {"$", "ab", "!", 2, 32767, "ab!", 1, 3},   // the empty rest at the end
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
        Pattern p(c.pattern);
        ASSERT_FALSE(p.isInvalid());
        Str text(c.text);
        int16_t pos = int16_t(c.position);
        EXPECT_EQ(text.replacePattern(p, c.replacement, pos, int16_t(c.count)), c.replaced);
        EXPECT_STREQ(text.text(), c.result);
        EXPECT_EQ(pos, c.positionAfter);
    }
}

TEST(PatternReplace, CaseFlagOfTheStringDecidesAndStays) {
    Pattern p("ab");
    Str text("xABxab");
    text.setCaseSensitive(0);
    int16_t pos = 0;
    EXPECT_EQ(text.replacePattern(p, "-", pos, 32767), 2);
    EXPECT_STREQ(text.text(), "x-x-");
    EXPECT_FALSE(text.isCaseSensitive());
}

TEST(PatternReplace, GrowthIsCutAtTheLimitAsIfReplacedInPlace) {
    // In place, each doubling pushes the last original character out: half of them are replaced.
    Str text(std::string(32767, 'a').c_str());
    Pattern p("a");
    int16_t pos = 0;
    EXPECT_EQ(text.replacePattern(p, "bb", pos, 32767), 16384);
    EXPECT_EQ(text.length(), 32767);
    EXPECT_EQ(std::string(text.text()), std::string(32767, 'b'));

    // A replacement cut at the limit leaves the position at the limit.
    Str full(std::string(32767, 'a').c_str());
    Pattern last("a$");
    pos = 0;
    EXPECT_EQ(full.replacePattern(last, std::string(100, 'z').c_str(), pos, 32767), 1);
    EXPECT_EQ(pos, 32767);
    EXPECT_EQ(std::string(full.text()), std::string(32766, 'a') + "z");
}

TEST(PatternReplace, FixedStringCutsAtItsCapacity) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* replacement;
        const char* result;
        int replaced;
    };
    const Case cases[] = {
        {"a", "aaaaa", "bb", "bbbbb", 3},
        {"a", "ab", "xyz", "xyzb", 1},
        {"e", "abcde", "xyz", "abcdx", 1},  // the replacement itself is cut
        {"x*", "abcd", "--", "-----", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Str text(5, 0);
        text = c.text;
        Pattern p(c.pattern);
        int16_t pos = 0;
        EXPECT_EQ(text.replacePattern(p, c.replacement, pos, 32767), c.replaced);
        EXPECT_STREQ(text.text(), c.result);
        EXPECT_EQ(text.capacity(), 5);
    }
}

struct CountCase {
    const char* pattern;
    const char* text;
    int from;
    int count;
};

TEST(PatternCount, Cases) {
    const CountCase cases[] = {
        {"a", "banana", 0, 3},
        {"an", "banana", 0, 2},
        {"an", "banana", 2, 1},
        {"an", "banana", 4, 0},
        {"x*", "abc", 0, 3},
        {"$", "a\nb", 0, 2},
        {"$", "", 0, 1},
        {"@@a", "aaa", 0, 3},   // each empty report at its own start counts once
        {"@a*@", "bbb", 0, 3},
        {"a@@", "xaxa", 0, 2},
        {"[0-9]+", "1 22 333", 0, 3},
        {"z", "abc", 9, 0},
        {"^a", "aaa", 0, 3},  // each search starts anew, so the anchor holds each time
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
        Pattern p(c.pattern);
        Str text(c.text);
        EXPECT_EQ(text.countPattern(p, c.from), c.count);
    }
}

TEST(PatternCount, StopsAtTheLargestCount) {
    Str text(std::string(32767, '\n').c_str());
    Pattern p("$");
    // 32767 line feeds and the empty rest at the end would make 32768.
    EXPECT_EQ(text.countPattern(p, 0), 32767);
}

}  // namespace
}  // namespace pellam
