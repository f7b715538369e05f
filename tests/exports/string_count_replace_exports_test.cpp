// PLSTRINGCOUNT, PLSTRINGREPLACEALL, PLSTRINGREPLACE and PLSTRINGGETCOUNT, literal and pattern.
#include <string>

#include "tests/exports/string_exports_fixture.h"

namespace {

using StringCountReplaceExports = StringExportsTest;

struct CountCase {
    bool pattern;
    const char* text;
    const char* search;
    int16_t expected;
};

TEST_F(StringCountReplaceExports, CountSetsTheLastCount) {
    const CountCase cases[] = {
        {false, "banana", "an", 2},
        {false, "banana", "a", 3},
        {false, "aaaa", "aa", 2},
        {false, "banana", "x", 0},
        {false, "Banana", "b", 0},
        {false, "", "a", 0},
        {true, "a1b22c333", "[0-9]+", 3},
        {true, "a.c", ".", 3},
        {true, "abc", "x*", 3},
        {true, "x.y.z", "\\.", 2},
        {true, "abc", "a**", 0},  // invalid pattern counts nothing
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern ? "pattern " : "literal ") + c.text + " / " + c.search);
        if (c.pattern)
            setRegx();
        EXPECT_EQ(count(c.text, c.search), c.expected);
        EXPECT_EQ(getCount(), c.expected);
    }
}

TEST_F(StringCountReplaceExports, CountFollowsTheCaseSetting) {
    EXPECT_EQ(count("Banana", "b"), 0);
    setCaseSensitive(0);
    EXPECT_EQ(count("Banana", "b"), 1);
    EXPECT_EQ(count("BANANA", "an"), 2);  // the setting lasts across calls and assignments
    setRegx();
    EXPECT_EQ(count("aAa", "a"), 3);
    setRegx();
    EXPECT_EQ(count("aA", "[a]"), 1);  // classes ignore the case setting
    setCaseSensitive(1);
    EXPECT_EQ(count("Banana", "b"), 0);
}

struct ReplaceAllCase {
    bool pattern;
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
    int16_t replacements;
};

TEST_F(StringCountReplaceExports, ReplaceAllReturnsTextAndSetsTheLastCount) {
    const ReplaceAllCase cases[] = {
        {false, "banana", "a", "aa", "baanaanaa", 3},
        {false, "banana", "an", "", "ba", 2},
        {false, "banana", "x", "y", "banana", 0},
        {false, "aaaa", "aa", "a", "aa", 2},
        {false, "", "a", "b", "", 0},
        {true, "a \t b", "[ \t]+", " ", "a b", 1},
        {true, "abc", "x*", "-", "---", 3},
        {true, "file.txt", "\\.&..&", "doc", "file.doc", 1},
        {true, "a1b22c", "[0-9]+", "#", "a#b#c", 2},
        {true, "abc", "?b", "x", "abc", 0},  // invalid pattern replaces nothing
    };
    for (const ReplaceAllCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern ? "pattern " : "literal ") + c.text + " / " + c.search);
        if (c.pattern)
            setRegx();
        EXPECT_STREQ(replaceAll(c.text, c.search, c.replacement), c.expected);
        EXPECT_EQ(getCount(), c.replacements);
        EXPECT_FALSE(patternFlagIsSet());
    }
}

TEST_F(StringCountReplaceExports, ReplaceAllIsCaseInsensitiveWhenSetSo) {
    setCaseSensitive(0);
    EXPECT_STREQ(replaceAll("aAa", "a", "b"), "bbb");
    EXPECT_EQ(getCount(), 3);
}

struct ReplaceCase {
    bool pattern;
    const char* text;
    const char* search;
    int16_t position;
    const char* replacement;
    const char* expected;
};

TEST_F(StringCountReplaceExports, ReplaceChangesTheFirstOccurrenceAtOrAfterPosition) {
    const ReplaceCase cases[] = {
        {false, "aXbXc", "X", 3, "-", "aXb-c"},
        {false, "aXbXc", "X", 1, "-", "a-bXc"},
        {false, "aXbXc", "X", 2, "-", "a-bXc"},
        {false, "aXbXc", "X", 5, "-", "aXbXc"},
        {false, "aXbXc", "X", 6, "-", "aXbXc"},
        {false, "aXbXc", "X", 0, "-", "aXbXc"},
        {false, "aXbXc", "X", -32768, "-", "aXbXc"},
        {false, "aXbXc", "X", 32767, "-", "aXbXc"},
        {false, "aXbXc", "X", 1, "", "abXc"},
        {true, "a1b22c", "[0-9]+", 3, "#", "a1b#c"},
        {true, "a1b22c", "[0-9]+", 0, "#", "a1b22c"},
        {true, "abc", "x*", 2, "-", "a-c"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern ? "pattern " : "literal ") + c.text + " from " +
                     std::to_string(c.position));
        if (c.pattern)
            setRegx();
        EXPECT_STREQ(replace(c.text, c.search, c.position, c.replacement), c.expected);
        EXPECT_FALSE(patternFlagIsSet());
    }
}

// The last count changes only through PLSTRINGCOUNT and PLSTRINGREPLACEALL, and not on their early
// returns.
TEST_F(StringCountReplaceExports, LastCountChangesOnlyThroughCountAndReplaceAll) {
    EXPECT_EQ(getCount(), 0);
    ASSERT_EQ(count("banana", "a"), 3);
    int16_t position = 1;
    replace("banana", "a", 1, "o");
    insert("banana", "x", 1);
    remove("banana", 1, 1);
    strip("banana", "b", 0);
    search("banana", "n", &position);
    position = 0;
    searchR("banana", "n", &position);
    setRegx();
    setCaseSensitive(1);
    EXPECT_EQ(getCount(), 3);
    EXPECT_EQ(count("banana", ""), 0);
    EXPECT_STREQ(replaceAll("banana", "", "x"), "");
    EXPECT_STREQ(replaceAll("banana", nullptr, "x"), "");
    EXPECT_EQ(getCount(), 3);
    EXPECT_STREQ(replaceAll("banana", "n", "m"), "bamama");
    EXPECT_EQ(getCount(), 2);
}

TEST_F(StringCountReplaceExports, NullTextsAreEmpty) {
    EXPECT_EQ(count(nullptr, "a"), 0);
    EXPECT_EQ(count("a", nullptr), 0);
    EXPECT_STREQ(replaceAll(nullptr, "a", "b"), "");
    EXPECT_STREQ(replaceAll("banana", "a", nullptr), "bnn");
    EXPECT_STREQ(replace(nullptr, "a", 1, "b"), "");
    EXPECT_STREQ(replace("banana", "a", 1, nullptr), "bnana");
    EXPECT_STREQ(replace("banana", nullptr, 1, "x"), "");
}

// An early return (empty search text) leaves the pattern flag for the next call.
TEST_F(StringCountReplaceExports, EarlyReturnKeepsThePatternFlag) {
    setRegx();
    EXPECT_EQ(count("abc", ""), 0);
    EXPECT_STREQ(replaceAll("abc", "", "x"), "");
    EXPECT_STREQ(replace("abc", "", 1, "x"), "");
    int16_t position = 1;
    EXPECT_STREQ(search("a1", "[0-9]", &position), "1");
    EXPECT_EQ(position, 2);
}

// Replacing that would pass 32767 characters is cut there, never overrunning memory.
TEST_F(StringCountReplaceExports, GrowthBeyondTheLengthLimitIsCut) {
    std::string text(20000, 'a');
    std::string result = replaceAll(text.c_str(), "a", "aa");
    EXPECT_LE(result.size(), 32767u);
    EXPECT_EQ(result.find_first_not_of('a'), std::string::npos);
    setRegx();
    result = replaceAll(text.c_str(), "a", "bb");
    EXPECT_LE(result.size(), 32767u);
}

}  // namespace
