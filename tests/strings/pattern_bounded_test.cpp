// Bounded work: patterns that make a plain backtracker cubic or exponential, or recurse once per
// item, finish on the longest texts with exact results and without exhausting the stack.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "strings/pattern.h"

namespace pellam {
namespace {

// Joins pieces (GCC 12 warns falsely on chains of literal + std::string).
std::string cat(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += p;
    return out;
}

std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += s;
    return out;
}

struct LongCase {
    const char* name;
    std::string pattern;
    std::string text;
    int position;  // forward search from 0
    int length;
    int count;
};

TEST(PatternBounded, PathologicalPatternsOnLongTexts) {
    const std::string as = std::string(32765, 'a');
    const LongCase cases[] = {
        {"cubic a.*b.*c, c before", "a.*b.*c", cat({"c", "a", std::string(32765, 'b')}), -1, 0, 0},
        {"many stars, no final b", cat({"x", repeat("a*", 20), "b"}), cat({"bx", as}), -1, 0, 0},
        {"many stars, final b", cat({"x", repeat("a*", 20), "b"}), cat({"x", std::string(32765, 'a'), "b"}), 0, 32767, 1},
        {"many dot-stars", cat({"y", repeat(".*", 40), "x"}), cat({"xy", as}), -1, 0, 0},
        {"class stars", cat({repeat("[ab]*", 30), "c"}), cat({"c", std::string(32766, 'a')}), 0, 1, 1},
        {"marks inside", "@a*@a*@a*@b", cat({"b", as, "a"}), 0, 0, 1},
        {"one long line", "a.*\n", cat({repeat(cat({"a", std::string(99, 'b')}), 327), "\n"}), 0, 32701, 1},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern p(c.pattern.c_str());
        ASSERT_FALSE(p.isInvalid());
        Str text(c.text.c_str());
        int16_t len = 0;
        EXPECT_EQ(text.findPattern(p, 0, len), c.position);
        if (c.position >= 0) {
            EXPECT_EQ(len, c.length);
        }
        EXPECT_EQ(text.countPattern(p, 0), c.count);
        int16_t rpos = -1;
        EXPECT_EQ(text.rfindPattern(p, rpos), c.count > 0);
        Str copy(text);
        int16_t pos = 0;
        EXPECT_EQ(copy.replacePattern(p, "-", pos, 32767), c.count);
    }
}

TEST(PatternBounded, EveryStartMatchesAndEachReportIsShort) {
    // 32767 searches, each of which could look ahead to the end of the text.
    Str text(std::string(32767, 'a').c_str());
    Pattern p("a.*@b?@");
    EXPECT_EQ(text.countPattern(p, 0), 1);
    Pattern q("a@a*b*@");
    EXPECT_EQ(text.countPattern(q, 0), 1);
    Pattern r("a@@");
    EXPECT_EQ(text.countPattern(r, 0), 32767);
    int16_t pos = 0;
    Str copy(text);
    EXPECT_EQ(copy.replacePattern(r, "", pos, 32767), 32767);
    EXPECT_EQ(copy.length(), 32767);
}

struct PassingCase {
    const char* name;
    std::string pattern;
    std::string text;
    int position, length;        // forward search from 0
    int count;                   // from 0
    int rposition, rlength;      // reverse search from the end
    int replaced, lengthAfter;   // replace all by "-"
    const char* expectedStart;   // the first two characters after it
};

TEST(PatternBounded, LongRunsOfItemsThatConsumeNothing) {
    // Every search passes thousands of items without consuming: optional and starred items whose
    // operand is absent, marks, anchors that hold. Each search succeeds near its start, so count
    // and replace make one search per character.
    const std::string ys(32767, 'y');
    const std::string lines = cat({repeat(cat({std::string(99, 'y'), "\n"}), 327), std::string(67, 'y')});
    const PassingCase cases[] = {
        {"x? x16383", repeat("x?", 16383), ys, 0, 1, 32767, 0, 1, 32767, 32767, "--"},
        {"32767 marks", std::string(32767, '\xC0'), std::string(32767, '\xC0'), 0, 0, 32767, 0, 0, 16384, 32767, "-\xC0"},
        {"5656 begin anchors", std::string(5656, '\xDE'), std::string(20144, '\xDE'), 0, 1, 20144, 0, 1, 20144, 20144, "--"},
        {"x*z* x8000", repeat("x*z*", 8000), ys, 0, 1, 32767, 0, 1, 32767, 32767, "--"},
        {"x?@z*@ x5000", repeat("x?@z*@", 5000), ys, 0, 0, 32767, 0, 0, 16384, 32767, "-y"},
        {"x? and begin anchors", repeat("x?\xDE", 10000), ys, 0, 1, 32767, 0, 1, 32767, 32767, "--"},
        {"x* and end anchors", repeat("x*\xA4", 10000), lines, 99, 0, 654, 32699, 1, 648, 32767, "yy"},
        // Each search runs y* to the end; the growing text is cut after every replacement.
        {"empty section, y*, then x? x10000", cat({"@@y*", repeat("x?", 10000)}), ys, 0, 0, 32767, 0, 0, 16384, 32767, "-y"},
        {"marks, x* and anchors, then y*", cat({repeat("\xC0\xC0x*\xDE", 6000), "y*"}), ys, 0, 0, 32767, 0, 0, 16384, 32767, "-y"},
    };
    for (const PassingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern p(c.pattern.c_str());
        ASSERT_FALSE(p.isInvalid());
        Str text(c.text.c_str());
        int16_t len = -1;
        EXPECT_EQ(text.findPattern(p, 0, len), c.position);
        EXPECT_EQ(len, c.length);
        EXPECT_EQ(text.countPattern(p, 0), c.count);
        int16_t rpos = -1;
        Str match;
        EXPECT_TRUE(text.rfindPattern(p, &match, rpos));
        EXPECT_EQ(rpos, c.rposition);
        EXPECT_EQ(match.length(), c.rlength);
        Str copy(text);
        int16_t pos = 0;
        EXPECT_EQ(copy.replacePattern(p, "-", pos, 32767), c.replaced);
        EXPECT_EQ(copy.length(), c.lengthAfter);
        EXPECT_EQ(std::string(copy.text(), 2), c.expectedStart);
    }
}

TEST(PatternBounded, LongRunsOfItemsThatConsumeAtEverySearch) {
    // Each search's path runs through thousands of items that take a character each, and count and
    // replace search once per character or per match: runs of equal optional items after a marked
    // section, runs alternating between classes, thousands of stars before the literal that ends
    // each match, and a chain of "*" and "+" of one operand.
    const std::string ys(32767, 'y');
    const std::string xys = repeat("xy", 16383);
    struct Case {
        const char* name;
        std::string pattern, text;
        int position, length, count, rposition, rlength, replaced, lengthAfter;
    } cases[] = {
        {"@y@ then y? x16383", cat({"@y@", repeat("y?", 16383)}), ys, 0, 1, 32767, 0, 1, 32767, 32767},
        {"@y@ then [xy]?[yz]? x4000", cat({"@y@", repeat("[xy]?[yz]?", 4000)}), ys, 0, 1, 32767, 0, 1, 32767, 32767},
        {"x* x16000 then xy", cat({repeat("x*", 16000), "xy"}), xys, 0, 2, 16383, 32764, 2, 16383, 16383},
        {"y*y+ x8000", repeat("y*y+", 8000), ys, 0, 32767, 1, 0, 32767, 1, 1},
        // The compiled form ends within the class runs (a Str holds it), so the final mark is
        // lost: each search reports the empty section at its start and walks 1800 classes.
        {"@@ then [xy]?[yz]? x8000, then @", cat({"@@", repeat("[xy]?[yz]?", 8000), "@"}), ys, 0, 0, 32767, 0, 0, 16384,
         32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern p(c.pattern.c_str());
        ASSERT_FALSE(p.isInvalid());
        Str text(c.text.c_str());
        int16_t len = -1;
        EXPECT_EQ(text.findPattern(p, 0, len), c.position);
        EXPECT_EQ(len, c.length);
        EXPECT_EQ(text.countPattern(p, 0), c.count);
        int16_t rpos = -1;
        Str match;
        EXPECT_TRUE(text.rfindPattern(p, &match, rpos));
        EXPECT_EQ(rpos, c.rposition);
        EXPECT_EQ(match.length(), c.rlength);
        Str copy(text);
        int16_t pos = 0;
        EXPECT_EQ(copy.replacePattern(p, "-", pos, 32767), c.replaced);
        EXPECT_EQ(copy.length(), c.lengthAfter);
    }
}

TEST(PatternBounded, GrowingReplaceOnAnAnchoredPattern) {
    // Found by fuzzing: a begin anchor reached through a literal byte, each replacement growing
    // the text past the limit, so the text is cut under the search after every replacement.
    Pattern p("a*\xDE\xCE*a");
    ASSERT_FALSE(p.isInvalid());
    Str text(std::string(30000, 'a').c_str());
    text.setCaseSensitive(0);
    int16_t pos = 0;
    EXPECT_EQ(text.replacePattern(p, "<<>>", pos, 32767), 8192);
    EXPECT_EQ(text.length(), 32767);
    EXPECT_EQ(std::string(text.text(), 8), "<<>><<>>");
}

TEST(PatternBounded, HugePatternsDoNotRecurse) {
    // A pattern of 16383 repetition items, as long as a string may be.
    std::string big = repeat("a*", 16383);
    Pattern p(big.c_str());
    ASSERT_FALSE(p.isInvalid());
    Str text(cat({std::string(32766, 'a'), "b"}).c_str());
    int16_t len = 0;
    EXPECT_EQ(text.findPattern(p, 0, len), 0);
    EXPECT_EQ(len, 32766);
    Pattern q(cat({big.substr(0, 32764), "c"}).c_str());  // 16382 stars, then a 'c' that never comes
    Str withC(cat({"c", std::string(32766, 'a')}).c_str());
    EXPECT_EQ(withC.findPattern(q, 1, len), -1);
    EXPECT_EQ(withC.countPattern(q, 0), 1);
    int16_t rpos = -1;
    EXPECT_TRUE(withC.rfindPattern(q, rpos));
    EXPECT_EQ(rpos, 0);
}

}  // namespace
}  // namespace pellam
