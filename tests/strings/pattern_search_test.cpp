// Forward search: anchors, repetition, classes and case, marks, and the reported position and length.
#include <gtest/gtest.h>

#include <string>

#include "strings/pattern.h"

namespace pellam {
namespace {

struct SearchCase {
    const char* pattern;
    std::string text;
    int from;
    bool caseSensitive;
    int position;  // -1: nothing found
    int length;
};

void expectSearch(const SearchCase& c) {
    SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "' from " + std::to_string(c.from));
    Pattern p(c.pattern);
    ASSERT_FALSE(p.isInvalid());
    Str text(c.text.c_str());
    text.setCaseSensitive(c.caseSensitive ? 1 : 0);
    int16_t length = 99;
    EXPECT_EQ(text.findPattern(p, c.from, length), c.position);
    EXPECT_EQ(length, c.position < 0 ? 0 : c.length);
    EXPECT_EQ(p.isCaseSensitive(), c.caseSensitive);
}

TEST(PatternSearch, Anchors) {
    const SearchCase cases[] = {
        {"^abc", "xxabc", 2, true, 2, 3},
        {"^abc", "xxabc", 0, true, -1, 0},
        {"^", "abc", 1, true, 1, 1},
        {"$", "abc", 0, true, -1, 0},  // no attempt at the end of a non-empty text
        {"c$", "abc", 0, true, 2, 1},
        {"c$", "abcc\nx", 0, true, 3, 1},
        {"$", "", 0, true, 0, 1},
        {"^", "", 0, true, 0, 1},
        {"^$", "", 0, true, 0, 1},
        {"^a", "", 0, true, -1, 0},
        {"@$", "", 0, true, -1, 0},
        {"$", "abc", 3, true, 3, 1},  // from equal to the length searches the empty rest
        {"$", "abc", 4, true, -1, 0},
        {"$", "ab\ncd", 0, true, 2, 0},  // before a line feed found after the start: length 0
        {"$", "ab\ncd", 2, true, 2, 1},
        {"a*\\xDE", "ax", 0, true, 0, 1},  // a begin anchor reached through a literal byte
        {"a\\xDE", "aa", 0, true, -1, 0},
    };
    for (const SearchCase& c : cases) expectSearch(c);
}

TEST(PatternSearch, Repetition) {
    const SearchCase cases[] = {
        {"b*", "ab", 0, true, 0, 1},  // the empty match at the start covers 'a'
        {"b*", "ab", 1, true, 1, 1},
        {"x*", "abc", 3, true, -1, 0},
        {"ab.", "ab", 0, true, -1, 0},
        {"ab.?", "ab", 0, true, 0, 2},
        {"a?ab", "ab", 0, true, -1, 0},  // no backtracking into "?"
        {"a?ab", "aab", 0, true, 0, 3},
        {"a*ab", "aab", 0, true, 0, 3},
        {"a*ab", "ab", 0, true, 0, 2},
        {"a+ab", "ab", 0, true, -1, 0},  // "+" matches its operand at least once
        {"a+ab", "aab", 0, true, 0, 3},
        {"a.*b", "axbxb", 0, true, 0, 5},
        {"a.*b", "axb\nxb", 0, true, 0, 3},
        {"[0-9]+", "The year is 1994.", 0, true, 12, 4},
        {"-?[0-9].*", "x -12.5", 0, true, 2, 5},
        {"[A-Za-z0-9_]+", "  id_42 x", 0, true, 2, 5},
        {"[^\\\\:]+$", "c:\\dir\\file.txt", 0, true, 7, 8},
        {"x*b", "aab", 0, true, 2, 1},
        {"a*", "bbb", 1, true, 1, 1},
        {"a*", "bba", 1, true, 1, 1},
        {"b*a", "bba", 1, true, 1, 2},
    };
    for (const SearchCase& c : cases) expectSearch(c);
}

TEST(PatternSearch, ClassesAndCase) {
    const SearchCase cases[] = {
        {"[a-z]", "A", 0, false, -1, 0},  // classes ignore the case setting
        {"a", "A", 0, false, 0, 1},
        {"a", "A", 0, true, -1, 0},
        {"AB", "xab", 0, false, 1, 2},
        {"\\[", "{", 0, false, -1, 0},  // only letters fold
        {"[z-a]+", "09azAZ", 0, true, 2, 2},
        {"[-a]+", "x-a-", 0, true, 1, 3},
        {"[^a]", "\n", 0, true, 0, 1},
        {"[a]", "\xE1", 0, true, 0, 1},
        {"[a-c-e]+", "dabce", 0, true, 1, 4},
        {".", "\n", 0, true, -1, 0},
        {".", "\nb", 0, true, 1, 1},
        {"[^x]+", "ab\ncx", 0, true, 0, 4},
        {"\\xAE", "z", 0, true, 0, 1},  // a literal byte equal to a token code acts as the token
    };
    for (const SearchCase& c : cases) expectSearch(c);
}

TEST(PatternSearch, Marks) {
    const SearchCase cases[] = {
        {"\\.@.*@", "file.txt", 0, true, 5, 3},
        {"\\.@.*", "file.txt", 0, true, 4, 4},  // one mark: the whole match
        {"a@@", "xa", 0, true, 2, 0},
        {"@a@b@c@", "abc", 0, true, 2, 1},  // the last pair on the successful path
        {"@a*@ab", "aaab", 0, true, 0, 2},
        {"@*", "abc", 0, true, 0, 1},      // the mark is flipped, nothing recorded
        {"@*x@", "yx", 0, true, 1, 1},     // closing mark with no opening one: from the attempt
        {"a@?b", "a\xC0" "b", 0, true, 0, 3},  // a mark under "?" is a literal byte
        {"\\xC0x\\xC0", "yxz", 0, true, 1, 1},  // mark bytes written as escapes
        {"@x*@b", "ab", 0, true, 1, 0},
    };
    for (const SearchCase& c : cases) expectSearch(c);
}

TEST(PatternSearch, ZeroBytesAndOperandsThatCannotMatch) {
    const SearchCase cases[] = {
        {"a\\xZb", "xab", 0, true, 1, 1},  // the zero ends the compiled form: behaves as 'a'
        {"a\\x0+", "aa", 0, true, -1, 0},  // "+" whose operand the form no longer has
        {"a\\xAB", "aa", 0, true, -1, 0},
        {"a\\xAA", "ba", 0, true, 1, 1},
        {"\\xAA$", "abc", 0, true, 0, 1},  // a repetition of an anchor matches at most once
        {"\\xAB$", "ab\n", 0, true, 2, 0},
        {"\\x", "abc", 1, true, 1, 1},     // nothing but a zero: every attempt succeeds
    };
    for (const SearchCase& c : cases) expectSearch(c);
}

TEST(PatternSearch, TextReturningForms) {
    Pattern p("[0-9]+");
    Str text("ab 123 cd 45");
    Str match("old");
    int16_t pos = 0;
    ASSERT_TRUE(text.findPattern(p, &match, pos));
    EXPECT_EQ(pos, 3);
    EXPECT_STREQ(match.text(), "123");
    pos = 7;
    ASSERT_TRUE(text.findPattern(p, &match, pos));
    EXPECT_EQ(pos, 10);
    EXPECT_STREQ(match.text(), "45");
    pos = 12;
    EXPECT_FALSE(text.findPattern(p, &match, pos));
    EXPECT_EQ(pos, -1);
    EXPECT_STREQ(match.text(), "");

    Pattern end("$");
    pos = 12;
    ASSERT_TRUE(text.findPattern(end, &match, pos));  // length 1 at the end, clamped to nothing
    EXPECT_EQ(pos, 12);
    EXPECT_STREQ(match.text(), "");

    // The match text may be the searched string itself.
    Str self("key=value");
    Pattern v("=@.*@");
    pos = 0;
    ASSERT_TRUE(self.findPattern(v, &self, pos));
    EXPECT_STREQ(self.text(), "value");
}

TEST(PatternSearch, InvalidPatternFindsNothing) {
    Pattern p("a**");
    Str text("aaa");
    int16_t length = 42;
    EXPECT_EQ(text.findPattern(p, 0, length), -1);
    EXPECT_EQ(length, 42);  // left untouched
    Str match("x");
    int16_t pos = 0;
    EXPECT_FALSE(text.findPattern(p, &match, pos));
    EXPECT_EQ(pos, -1);
    EXPECT_STREQ(match.text(), "");
    EXPECT_EQ(text.countPattern(p, 0), 0);
    int16_t rpos = 0;
    EXPECT_EQ(text.replacePattern(p, "x", rpos, 10), 0);
    EXPECT_STREQ(text.text(), "aaa");
}

TEST(PatternSearch, RawBufferSearchReportsOffsets) {
    Pattern p("=@[a-z]*@;");
    const char text[] = "k=abc;";
    ASSERT_TRUE(p.search(text, 6, true));
    EXPECT_EQ(p.sectionStart(), 2);
    EXPECT_EQ(p.sectionEnd(), 4);
    EXPECT_EQ(p.matchEnd(), 5);
    EXPECT_FALSE(p.search(text, 5, true));  // the ';' lies outside
    EXPECT_EQ(p.sectionStart(), -1);
    Pattern a("A");
    EXPECT_TRUE(a.search("xa", 2, false));
    EXPECT_FALSE(a.isCaseSensitive());
    EXPECT_FALSE(a.search(nullptr, 0, true));
}

}  // namespace
}  // namespace pellam
