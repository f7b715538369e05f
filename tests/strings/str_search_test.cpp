// Str literal search: find, rfind, replace, count and countChar, with and without case.
#include <gtest/gtest.h>

#include <string>

#include "strings/str.h"

using pellam::Str;

namespace {

Str caseless(const char* text)
{
    Str s(text);
    s.setCaseSensitive(0);
    return s;
}

}  // namespace

TEST(StrSearch, Find)
{
    const struct {
        const char* text;
        bool caseless;
        const char* search;
        int from;
        int expected;
    } cases[] = {
        {"abcabc", false, "c", 0, 2},
        {"abcabc", false, "c", 3, 5},
        {"abcabc", false, "c", 6, -1},
        {"abcabc", false, "bc", 2, 4},
        {"abcabc", false, "", 4, 4},
        {"abcabc", false, "", 6, 6},
        {"abcabc", false, "", 7, -1},
        {"abcabc", false, nullptr, 1, 1},
        {"abcabc", false, "a", -5, 0},
        {"abcabc", false, "abcabcx", 0, -1},
        {"abcabc", false, "ABC", 0, -1},
        {"xxabc", true, "ABC", 0, 2},
        {"xxABC", true, "abc", 0, 2},
        {"xxABC", true, "aBc", 3, -1},
        {"[@]", true, "{`}", 0, -1},  // only letters fold
        {"", false, "a", 0, -1},
        {"", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + (c.search ? c.search : "(null)") + " from " +
                     std::to_string(c.from));
        Str s(c.text);
        if (c.caseless) s.setCaseSensitive(0);
        EXPECT_EQ(s.find(c.search, c.from), c.expected);
        EXPECT_EQ(s.contains(c.search, c.from), c.expected != -1);
        int16_t position = static_cast<int16_t>(c.from);
        EXPECT_EQ(s.find(c.search, position), c.expected != -1);
        EXPECT_EQ(position, c.expected);
    }
}

TEST(StrSearch, CaselessFindReportsPositionsInTheOriginal)
{
    Str s = caseless("Hello World");
    EXPECT_EQ(s.find("WORLD"), 6);
    EXPECT_STREQ(s.text(), "Hello World");  // the lower-case copy is a copy
}

TEST(StrSearch, ReverseFind)
{
    const struct {
        const char* text;
        bool caseless;
        const char* search;
        int from;
        int expected;
    } cases[] = {
        {"abcabc", false, "c", -1, 5},
        {"abcabc", false, "c", 4, 2},
        {"abcabc", false, "c", 5, 5},
        {"abcabc", false, "c", 100, 5},
        {"abcabc", false, "c", 1, -1},
        {"abcabc", false, "abc", 3, 3},
        {"abcabc", false, "abc", 2, 0},
        {"abcabc", false, "abcabcd", -1, -1},
        {"abcabc", false, "", -1, 6},
        {"abcabc", false, "", 2, 2},
        {"abcabc", false, nullptr, -1, 6},
        {"abcabc", false, "A", -1, -1},
        {"xxabcXX", true, "ABC", -1, 2},
        {"xabcXABC", true, "abc", -1, 5},
        {"xabcXABC", true, "abc", 4, 1},
        {"", false, "a", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + (c.search ? c.search : "(null)") + " from " +
                     std::to_string(c.from));
        Str s(c.text);
        if (c.caseless) s.setCaseSensitive(0);
        EXPECT_EQ(s.rfind(c.search, c.from), c.expected);
        int16_t position = static_cast<int16_t>(c.from);
        EXPECT_EQ(s.rfind(c.search, position), c.expected != -1);
        EXPECT_EQ(position, c.expected);
    }
}

TEST(StrSearch, Replace)
{
    const struct {
        const char* text;
        bool caseless;
        int16_t initialCapacity;
        int16_t growthStep;
        const char* search;
        const char* replacement;
        int16_t position;
        int16_t count;
        const char* expected;
        int replaced;
        int positionAfter;
    } cases[] = {
        {"banana", false, 0, 256, "a", "aa", 0, 32767, "baanaanaa", 3, 9},
        {"banana", false, 0, 256, "a", "", 0, 32767, "bnn", 3, 3},
        {"banana", false, 0, 256, "an", "AN", 0, 1, "bANana", 1, 3},
        {"banana", false, 0, 256, "an", "AN", 2, 1, "banANa", 1, 5},
        {"banana", false, 0, 256, "an", "AN", -4, 1, "bANana", 1, 3},
        {"banana", false, 0, 256, "x", "y", 0, 32767, "banana", 0, 0},
        {"banana", false, 0, 256, "", "y", 0, 32767, "banana", 0, 0},
        {"banana", false, 0, 256, nullptr, "y", 0, 32767, "banana", 0, 0},
        {"banana", false, 0, 256, "a", nullptr, 0, 32767, "bnn", 3, 3},
        {"banana", false, 0, 256, "a", "b", 0, 0, "banana", 0, 0},
        {"banana", false, 0, 256, "a", "b", 0, -3, "banana", 0, 0},
        {"banana", false, 0, 256, "a", "b", 7, 5, "banana", 0, 7},
        {"aaaa", false, 0, 256, "aa", "a", 0, 32767, "aa", 2, 2},
        {"aXbXc", false, 0, 256, "X", "-", 2, 1, "aXb-c", 1, 4},
        {"BaNaNa", true, 0, 256, "nA", "_", 0, 32767, "Ba__", 2, 4},
        // A fixed string cuts, and an occurrence that was cut off is not replaced any more.
        {"a.b.c.d", false, 9, 0, ".", "--", 0, 32767, "a--b--c--", 3, 9},
        // The position after the last replacement may lie beyond the cut text.
        {"a.b.c.d", false, 8, 0, ".", "--", 0, 32767, "a--b--c-", 3, 9},
        {"ab.c", false, 4, 0, ".", "1234", 0, 32767, "ab12", 1, 6},
        {"a.b.", false, 5, 0, ".", "xy", 0, 32767, "axybx", 2, 6},
        {"a..b", false, 4, 0, ".", "xyz", 0, 32767, "axyz", 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + (c.search ? c.search : "(null)") + " -> " +
                     (c.replacement ? c.replacement : "(null)"));
        Str s(c.text, c.initialCapacity, c.growthStep);
        if (c.caseless) s.setCaseSensitive(0);
        int16_t position = c.position;
        EXPECT_EQ(s.replace(c.search, c.replacement, position, c.count), c.replaced);
        EXPECT_STREQ(s.text(), c.expected);
        EXPECT_EQ(position, c.positionAfter);
        Str t(c.text, c.initialCapacity, c.growthStep);
        if (c.caseless) t.setCaseSensitive(0);
        EXPECT_EQ(t.replace(c.search, c.replacement, static_cast<int>(c.position), c.count), c.replaced);
        EXPECT_STREQ(t.text(), c.expected);
    }
}

// Replacing one occurrence at a time, continuing after the inserted text, is what replace-all
// must amount to, cuts included.
TEST(StrSearch, ReplaceAllEqualsOneAtATime)
{
    const struct {
        const char* text;
        const char* search;
        const char* replacement;
        int16_t capacity;
    } cases[] = {
        {"abababab", "ab", "b", 8}, {"abababab", "ab", "xyz", 10}, {"aaaa", "a", "aa", 6},
        {"aaaaa", "aa", "aaa", 7},   {"x.y.z", ".", "", 5},          {"....", "..", ".", 4},
        {"abcabcabc", "bca", "bcabca", 12},
    };
    for (const auto& c : cases) {
        for (int16_t step : {int16_t{0}, int16_t{256}}) {
            SCOPED_TRACE(std::string(c.text) + " " + c.search + " -> " + c.replacement + " step " +
                         std::to_string(step));
            Str all(c.text, c.capacity, step);
            int16_t position = 0;
            int replaced = all.replace(c.search, c.replacement, position, 32767);

            Str single(c.text, c.capacity, step);
            int16_t p = 0;
            int singles = 0;
            while (single.replace(c.search, c.replacement, p, 1) == 1) ++singles;
            EXPECT_EQ(replaced, singles);
            EXPECT_STREQ(all.text(), single.text());
        }
    }
}

TEST(StrSearch, CountAndCountChar)
{
    EXPECT_EQ(Str("banana").count("a", 0), 3);
    EXPECT_EQ(Str("banana").count("an", 0), 2);
    EXPECT_EQ(Str("aaaa").count("aa", 0), 2);
    EXPECT_EQ(Str("aaaa").count("aa", 1), 1);
    EXPECT_EQ(Str("aaaa").count("aa", -3), 2);
    EXPECT_EQ(Str("aaaa").count("aa", 5), 0);
    EXPECT_EQ(Str("aaaa").count("", 0), 0);
    EXPECT_EQ(Str("aaaa").count(nullptr, 0), 0);
    EXPECT_EQ(Str("Banana").count("b", 0), 0);
    EXPECT_EQ(caseless("Banana").count("b", 0), 1);
    EXPECT_EQ(caseless("BANANA").count("an", 0), 2);

    EXPECT_EQ(Str("a\nb\nc").countChar('\n', 0), 2);
    EXPECT_EQ(Str("\na").countChar('\n', 0), 0);
    EXPECT_EQ(Str("\na").countChar('\n', -1), 1);
    EXPECT_EQ(Str("aaa").countChar('a', 1), 1);
    EXPECT_EQ(Str("aaa").countChar('a', 3), 0);
    EXPECT_EQ(Str("aaa").countChar('a', 32767), 0);
    EXPECT_EQ(caseless("aAa").countChar('A', -1), 3);
    EXPECT_EQ(Str("aAa").countChar('A', -1), 1);
}
