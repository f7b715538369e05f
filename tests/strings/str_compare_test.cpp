// Str and SubStr comparisons: unsigned byte order, case folding by the deciding string's flag.
#include <gtest/gtest.h>

#include "strings/str.h"

using pellam::Str;

namespace {

// -1, 0 or 1 as the six operators between a and b say; fails when they disagree.
template <typename A, typename B>
int orderOf(const A& a, const B& b)
{
    const bool eq = a == b, ne = a != b, lt = a < b, le = a <= b, gt = a > b, ge = a >= b;
    EXPECT_NE(eq, ne);
    EXPECT_EQ(le, lt || eq);
    EXPECT_EQ(ge, gt || eq);
    EXPECT_EQ(static_cast<int>(eq) + lt + gt, 1);
    return eq ? 0 : (lt ? -1 : 1);
}

}  // namespace

TEST(StrCompare, StrAgainstStrAndText)
{
    const struct {
        const char* a;
        bool aCaseless;
        const char* b;
        int order;
    } cases[] = {
        {"abc", false, "abc", 0},   {"abc", false, "abd", -1},  {"abd", false, "abc", 1},
        {"ab", false, "abc", -1},   {"abc", false, "ab", 1},    {"", false, "", 0},
        {"", false, "a", -1},       {"abc", false, "ABC", 1},   {"abc", true, "ABC", 0},
        {"ABC", true, "abd", -1},   {"a", false, "\xe9", -1},   {"\xe9", false, "a", 1},
        {"[", true, "a", 1},        // 'a' folds to 'A' (0x41), below '[' (0x5b)
        {"[", false, "a", -1},      // unfolded, 'a' (0x61) is above '['
        {"_", true, "a", 1},        {"_", false, "a", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + (c.aCaseless ? " (caseless) " : " ") + c.b);
        Str a(c.a);
        if (c.aCaseless) a.setCaseSensitive(0);
        Str b(c.b);
        EXPECT_EQ(orderOf(a, b), c.order);
        EXPECT_EQ(orderOf(a, c.b), c.order);
        EXPECT_EQ(orderOf(c.b, a), -c.order);
        EXPECT_EQ(a.compare(c.b) == 0, c.order == 0);
    }
}

TEST(StrCompare, TheLeftStringsFlagDecides)
{
    Str lower("abc");
    Str upper("ABC");
    upper.setCaseSensitive(0);
    EXPECT_TRUE(upper == lower);
    EXPECT_FALSE(lower == upper);
    EXPECT_TRUE(upper == "abc");
    EXPECT_TRUE("abc" == upper);
    Str nothing;
    EXPECT_TRUE(nothing == static_cast<const char*>(nullptr));
    EXPECT_TRUE(nothing == "");
}

TEST(StrCompare, SubStrComparesItsStoredLength)
{
    Str s("abcdef");
    EXPECT_EQ(orderOf(s.sub(0, 3), "abc"), 0);
    EXPECT_EQ(orderOf(s.sub(0, 3), "abcx"), 0);
    EXPECT_EQ(orderOf(s.sub(0, 3), "ab"), 1);
    EXPECT_EQ(orderOf(s.sub(0, 3), "abd"), -1);
    EXPECT_EQ(orderOf(s.sub(2, 2), "cd"), 0);
    EXPECT_EQ(orderOf(s.sub(4, 10), "ef"), 0);   // the string ends where the text ends
    EXPECT_EQ(orderOf(s.sub(4, 10), "efg"), -1);
    EXPECT_EQ(orderOf(s.sub(0, 0), "zzz"), 0);
    EXPECT_EQ(orderOf(s.sub(-2, 3), ""), 0);
    EXPECT_EQ(orderOf(s.sub(0, 3), static_cast<const char*>(nullptr)), 1);

    Str t("ABCxyz");
    EXPECT_EQ(orderOf(s.sub(0, 3), t.sub(0, 3)), 1);
    t.setCaseSensitive(0);
    EXPECT_EQ(orderOf(t.sub(0, 3), s.sub(0, 5)), 0);  // over the shorter stored length
    EXPECT_EQ(orderOf(s.sub(0, 3), t.sub(0, 3)), 1);  // the left one's flag decides
    Str u("abcdeX");
    EXPECT_EQ(orderOf(s.sub(0, 5), u.sub(0, 6)), 0);
    EXPECT_EQ(orderOf(s.sub(0, 6), u.sub(0, 6)), 1);  // 'f' against 'X'
}
