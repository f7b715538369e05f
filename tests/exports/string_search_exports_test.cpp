// PLSTRINGSEARCH and PLSTRINGSEARCHR: literal and pattern searches, 1-based positions in and out.
#include <string>

#include "tests/exports/string_exports_fixture.h"

namespace {

struct SearchCase {
    bool pattern;
    const char* text;
    const char* search;
    int16_t position;
    const char* result;
    int16_t positionAfter;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << (c.pattern ? "pattern " : "literal ") << "'" << c.text << "' '" << c.search << "' from " << c.position;
}

using StringSearchExports = StringExportsTest;

TEST_F(StringSearchExports, ForwardSearchResultsAndPositions) {
    const SearchCase cases[] = {
        {false, "abcabc", "c", 1, "Y", 3},
        {false, "abcabc", "c", 3, "Y", 3},
        {false, "abcabc", "c", 4, "Y", 6},
        {false, "abcabc", "c", 7, "", 7},
        {false, "abcabc", "c", 0, "", 0},
        {false, "abcabc", "c", -1, "", -1},
        {false, "abcabc", "c", -32768, "", -32768},
        {false, "abcabc", "c", 32767, "", 32767},
        {false, "abcabc", "abcabc", 1, "Y", 1},
        {false, "abcabc", "abcabcx", 1, "", 1},
        {false, "", "a", 1, "", 1},
        {false, "abc", "C", 1, "", 1},
        {true, "The year is 1994.", "[0-9]+", 1, "1994", 13},
        {true, "name.txt", "\\.&..&", 1, "txt", 6},
        {true, "xa", "a&&", 1, "", 3},
        {true, "abc", "x*", 1, "a", 1},
        {true, "abc", "x*", 2, "b", 2},
        {true, "abcabc", "c", 4, "c", 6},
        {true, "abcabc", "x", 1, "", 1},
        {true, "a1b22", "@2", 1, "b2", 3},
        {true, "xaay", "a..y", 1, "aay", 2},
        {true, "abc", "[0-9]+", 0, "", 0},
        {true, "abc", "*a", 1, "", 1},  // invalid pattern: finds nothing
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        if (c.pattern)
            setRegx();
        int16_t position = c.position;
        EXPECT_STREQ(search(c.text, c.search, &position), c.result);
        EXPECT_EQ(position, c.positionAfter);
        EXPECT_FALSE(patternFlagIsSet());
    }
}

TEST_F(StringSearchExports, ReverseSearchResultsAndPositions) {
    const SearchCase cases[] = {
        {false, "abcabc", "c", 0, "Y", 6},
        {false, "abcabc", "c", 5, "Y", 3},
        {false, "abcabc", "c", 6, "Y", 6},
        {false, "abcabc", "c", 3, "Y", 3},
        {false, "abcabc", "c", 2, "", 2},
        {false, "abcabc", "c", 32767, "Y", 6},
        {false, "abcabc", "c", -1, "", -1},
        {false, "abcabc", "c", -32768, "", -32768},
        {false, "abcabc", "bc", 0, "Y", 5},
        {false, "abcabc", "bc", 5, "Y", 5},
        {false, "abcabc", "bc", 4, "Y", 2},
        {false, "ab", "abc", 0, "", 0},
        {true, "abc123", "[0-9]+", 0, "123", 4},
        {true, "aaa", "a", 0, "a", 1},
        {true, "a.b.c", "\\.&@&", 0, "c", 5},
        {true, "12ab34", "[0-9]+", 4, "12", 1},
        {true, "abc", "x", 0, "", 0},
        {true, "abc", "[a-c]", -1, "", -1},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        if (c.pattern)
            setRegx();
        int16_t position = c.position;
        EXPECT_STREQ(searchR(c.text, c.search, &position), c.result);
        EXPECT_EQ(position, c.positionAfter);
        EXPECT_FALSE(patternFlagIsSet());
    }
}

// Every host position on one text: the found position is the next (or previous) occurrence, and a
// position that finds nothing comes back unchanged.
TEST_F(StringSearchExports, EveryPositionFromMinimumToMaximum) {
    for (int p = -32768; p <= 32767; ++p) {
        int16_t forward = static_cast<int16_t>(p);
        std::string result = search("abcabc", "c", &forward);
        int16_t expectedForward = p >= 1 && p <= 3 ? 3 : p >= 4 && p <= 6 ? 6 : static_cast<int16_t>(p);
        bool foundForward = p >= 1 && p <= 6;
        ASSERT_EQ(result, foundForward ? "Y" : "") << "forward from " << p;
        ASSERT_EQ(forward, expectedForward) << "forward from " << p;

        int16_t backward = static_cast<int16_t>(p);
        result = searchR("abcabc", "c", &backward);
        bool foundBackward = p == 0 || p >= 3;
        int16_t expectedBackward = p == 0 || p >= 6 ? 6 : p >= 3 ? 3 : static_cast<int16_t>(p);
        ASSERT_EQ(result, foundBackward ? "Y" : "") << "backward from " << p;
        ASSERT_EQ(backward, expectedBackward) << "backward from " << p;
    }
}

TEST_F(StringSearchExports, CaseInsensitiveLiteralAndPatternSearch) {
    setCaseSensitive(0);
    int16_t position = 1;
    EXPECT_STREQ(search("xxABC", "abc", &position), "Y");
    EXPECT_EQ(position, 3);
    position = 0;
    EXPECT_STREQ(searchR("aBcAbC", "BC", &position), "Y");
    EXPECT_EQ(position, 5);
    setRegx();
    position = 1;
    EXPECT_STREQ(search("xxABC", "b@", &position), "BC");  // the match text keeps the text's case
    EXPECT_EQ(position, 4);
}

// An empty or null search text returns at once: position, work string and pattern flag stay.
TEST_F(StringSearchExports, EmptyOrNullSearchTextReturnsAtOnce) {
    using Search = decltype(&::PLSTRINGSEARCH);
    for (Search f : {search, searchR}) {
        for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(empty ? "empty search" : "null search");
            setRegx();
            int16_t position = 2;
            EXPECT_STREQ(f("abc", empty, &position), "");
            EXPECT_EQ(position, 2);
            EXPECT_TRUE(patternFlagIsSet());
        }
    }
}

TEST_F(StringSearchExports, NullTextIsEmpty) {
    int16_t position = 1;
    EXPECT_STREQ(search(nullptr, "a", &position), "");
    EXPECT_EQ(position, 1);
    position = 0;
    EXPECT_STREQ(searchR(nullptr, "a", &position), "");
    EXPECT_EQ(position, 0);
}

// A null position pointer finds nothing, like a position out of range; the call still consumes
// the pattern flag.
TEST_F(StringSearchExports, NullPositionPointerFindsNothing) {
    using Search = decltype(&::PLSTRINGSEARCH);
    for (Search f : {search, searchR}) {
        EXPECT_STREQ(f("abc", "b", nullptr), "");
        setRegx();
        EXPECT_STREQ(f("abc", "b", nullptr), "");
        EXPECT_FALSE(patternFlagIsSet());
    }
}

}  // namespace
