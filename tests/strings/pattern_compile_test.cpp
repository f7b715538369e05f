// Compilation: the token bytes of the compiled form, escapes, classes and invalid patterns.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "strings/pattern.h"

namespace pellam {
namespace {

std::string formOf(const Pattern& p) {
    const Str& f = p.compiledForm();
    return std::string(f.text(), size_t(f.length()));
}

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += char(b);
    return s;
}

// 0xDB and the 16-byte set holding the given codes.
std::string classOf(const std::string& members, bool negated = false) {
    unsigned char bits[16] = {};
    for (unsigned char c : members) bits[(c & 0x7F) >> 3] |= uint8_t(1u << (c & 7));
    std::string s(1, char(0xDB));
    for (unsigned char b : bits) s += char(negated ? uint8_t(~b) : b);
    return s;
}

std::string range(char from, char to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += char(c);
    return s;
}

struct FormCase {
    const char* pattern;
    std::string form;
};

TEST(PatternCompile, TokenCodes) {
    const FormCase cases[] = {
        {"abc", "abc"},
        {".", bytes({0xAE})},
        {"a@b@", bytes({'a', 0xC0, 'b', 0xC0})},
        {"^ab", bytes({0xDE, 'a', 'b'})},
        {"a^b", "a^b"},
        {"^^", bytes({0xDE, '^'})},
        {"ab$", bytes({'a', 'b', 0xA4})},
        {"a$b", "a$b"},
        {"a$\nb", bytes({'a', 0xA4, '\n', 'b'})},
        {"$", bytes({0xA4})},
        {"$*", bytes({0xAA, '$'})},
        {"a$+", bytes({'a', 0xAB, '$'})},
        {"a*", bytes({0xAA, 'a'})},
        {"a+b?", bytes({0xAB, 'a', 0xBF, 'b'})},
        {"x.*", bytes({'x', 0xAA, 0xAE})},
        {"@*", bytes({0xAA, 0xC0})},
        {"(a|b){1}", "(a|b){1}"},
        {"a]-", "a]-"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Pattern p(c.pattern);
        EXPECT_FALSE(p.isInvalid());
        EXPECT_EQ(formOf(p), c.form);
    }
}

TEST(PatternCompile, RepetitionGoesBeforeAClassOperand) {
    Pattern p("x[ab]+");
    ASSERT_FALSE(p.isInvalid());
    std::string expected = "x";
    expected += char(0xAB);
    expected += classOf("ab");
    EXPECT_EQ(formOf(p), expected);
}

TEST(PatternCompile, InvalidPatterns) {
    const char* cases[] = {"", "*", "+a", "?", "a**", "a*?", "a?*", "a+*", "^*", "^+", "^?",
                           "\\xA4*", "\\xDE?", "\\xAA+"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(Pattern(c).isInvalid());
    }
    EXPECT_TRUE(Pattern(nullptr).isInvalid());
    EXPECT_TRUE(Pattern().isInvalid());
}

TEST(PatternCompile, Escapes) {
    const FormCase cases[] = {
        {"\\b\\e\\f\\n\\r\\s\\t", bytes({8, 27, 12, 10, 13, 32, 9})},
        {"\\B\\E\\F\\N\\R\\S\\T", bytes({8, 27, 12, 10, 13, 32, 9})},
        {"\\x41", "A"},
        {"\\X4a", "J"},
        {"\\x414", bytes({0x14})},  // at most three digits: 0x414 keeps its low byte
        {"\\x4142", bytes({0x14, '2'})},
        {"\\x7", bytes({7})},
        {"a\\xZb", bytes({'a', 0, 'Z', 'b'})},  // no digit: 0, and Z is read normally
        {"\\^A", bytes({1})},
        {"\\^a", bytes({1})},
        {"\\^[", bytes({27})},
        {"\\101", "A"},
        {"\\7", bytes({7})},
        {"\\0", bytes({0})},
        {"\\08", bytes({0, '8'})},
        {"\\777", bytes({0xFF})},
        {"\\.", "."},
        {"\\\\", "\\"},
        {"\\[", "["},
        {"\\@", "@"},
        {"\\*", "*"},
        {"\\$", "$"},
        {"\\9", "9"},
        {"ab\\", "ab\\"},  // a trailing backslash is itself
        {"a\\^", "a^"},    // backslash-^ with nothing after it: a literal ^
        {"a\\x", bytes({'a', 0})},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Pattern p(c.pattern);
        EXPECT_FALSE(p.isInvalid());
        EXPECT_EQ(formOf(p), c.form);
    }
}

TEST(PatternCompile, Classes) {
    const FormCase cases[] = {
        {"[abc]", classOf("abc")},
        {"[a-c]", classOf("abc")},
        {"[z-a]", classOf(range('a', 'z'))},
        {"[a-c-e]", classOf("abce")},
        {"[-a]", classOf("-a")},
        {"[^-a]", classOf("-a", true)},
        {"[^a]", classOf("a", true)},
        {"[a-]", classOf("]^_`a")},  // "-" before "]" takes "]" as the other end
        {"[a-]b]", classOf("]^_`ab")},
        {"[]", classOf("")},
        {"[^]", classOf("", true)},
        {"[ab", classOf("ab")},  // runs to the end of the pattern
        {"[\\]]", classOf("]")},
        {"[\\n\\t]", classOf("\n\t")},
        {"[\\x41-\\x43]", classOf("ABC")},
        {"[\xE1]", classOf("a")},  // codes from 128 share the bit of the code 128 below
        {"[.*+?$^@]", classOf(".*+?$^@")},
        {"[a-", classOf("a-")},  // "-" at the very end is itself
        {"[--a]", classOf(range('-', 'a'))},
        {"[\\x", classOf(std::string(1, '\0'))},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Pattern p(c.pattern);
        EXPECT_FALSE(p.isInvalid());
        EXPECT_EQ(formOf(p), c.form);
    }
}

TEST(PatternCompile, RecompilingReplacesEverything) {
    Pattern p("a@b@");
    Str text("xab");
    int16_t pos = 0;
    ASSERT_TRUE(text.findPattern(p, pos));
    EXPECT_EQ(p.sectionStart(), 2);
    p.compile("**");
    EXPECT_TRUE(p.isInvalid());
    EXPECT_EQ(p.sectionStart(), -1);
    EXPECT_TRUE(p.isCaseSensitive());
    p.compile("b");
    EXPECT_FALSE(p.isInvalid());
    EXPECT_EQ(formOf(p), "b");
}

TEST(PatternCompile, CopiesAreIndependent) {
    Pattern a("x+");
    Pattern b(a);
    a.compile("y");
    Str text("axxb");
    int16_t pos = 0;
    Str match;
    ASSERT_TRUE(text.findPattern(b, &match, pos));
    EXPECT_EQ(std::string(match.text()), "xx");
    b = a;
    pos = 0;
    EXPECT_FALSE(text.findPattern(b, pos));
}

TEST(PatternCompile, NeverReadsPastThePatternText) {
    // Each text sits at the very end of its own allocation, so ASan reports any read beyond it.
    const char* cases[] = {"\\", "a\\", "\\^", "\\x", "\\x4", "[", "[^", "[a-", "[\\", "[\\^", "[a-\\",
                           "a$", "\\0", "\\07", "[\\x1"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        std::string owned(c);
        char* exact = new char[owned.size() + 1];
        std::copy(owned.c_str(), owned.c_str() + owned.size() + 1, exact);
        Pattern p(exact);
        EXPECT_FALSE(p.isInvalid());
        delete[] exact;
    }
}

TEST(PatternCompile, FormIsCutAtTheStringLimit) {
    std::string big;
    for (int k = 0; k < 3000; ++k) big += "[]";  // 17 bytes per class
    Pattern p(big.c_str());
    EXPECT_FALSE(p.isInvalid());
    EXPECT_EQ(p.compiledForm().length(), Str::MaxLength);
    Str text("abc");
    int16_t pos = 0;
    EXPECT_FALSE(text.findPattern(p, pos));
}

TEST(PatternCompile, DumpListsItems) {
    Pattern p("^a*[x-z]@.?\\x");
    std::string d = p.dump();
    EXPECT_NE(d.find("begin-anchor"), std::string::npos);
    EXPECT_NE(d.find("zero or more: literal 'a'"), std::string::npos);
    EXPECT_NE(d.find("class ['x'-'z']"), std::string::npos);
    EXPECT_NE(d.find("mark (opens)"), std::string::npos);
    EXPECT_NE(d.find("optional: any"), std::string::npos);
    EXPECT_NE(d.find("a zero byte ends the form"), std::string::npos);
}

}  // namespace
}  // namespace pellam
