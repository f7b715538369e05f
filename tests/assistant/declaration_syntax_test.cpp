// Tests of the identifier and declaration finders, against fixed cases and against the pattern
// engine running the same patterns.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "assistant/declaration_syntax.h"
#include "strings/pattern.h"

namespace pellam {
namespace {

struct FindCase {
    const char* text;
    int from;
    int position;
    int length;
};

TEST(DeclarationSyntax, FindsDeclarations)
{
    const FindCase cases[] = {
        {"\ttkA(x String) Logical\n", 0, 0, 14},
        {"Uses ObjectPAL\n\ttkA(x)\nendUses", 0, 15, 7},
        {"  tkA  (x)", 0, 0, 10},        // blanks before and after the name
        {"tkA\n(x)", 0, -1, 0},          // a line feed is no blank
        {"tkA(x,\n y)", 0, 0, 10},       // the body runs over line feeds
        {"foo(a, tkA(b)) c", 0, 0, 13},  // up to the first ")"
        {"foo(a, tkA(b)) c", 1, 1, 12},  // a match can start inside a word
        {"foo(a, tkA(b)) c", 4, 6, 7},
        {"x = (a)", 0, -1, 0},  // "=" stands between name and "("
        {"tkA(x", 0, -1, 0},    // no ")"
        {"(x) tkB(y)", 0, 3, 7},
        {"tkA(x\xA9) tkB(y)", 0, 7, 7},  // 0xA9 ends the body like ")" but is no ")"
        {"\xA0tk\xC1(y)", 0, 0, 7},      // bytes from 128 up are class members by their low bits
        {"tkA(x)", 6, -1, 0},
        {"tkA(x)", 7, -1, 0},
        {"", 0, -1, 0},
        {"a b(c)", 0, 1, 5},  // "a" and "b" are split by a blank, so the match starts at the blank
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" from " << c.from);
        int length = 0;
        EXPECT_EQ(findDeclaration(c.text, static_cast<int>(std::strlen(c.text)), c.from, length), c.position);
        if (c.position >= 0) {
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST(DeclarationSyntax, FindsIdentifiers)
{
    const FindCase cases[] = {
        {"  Logical\n", 0, 2, 7}, {"(x) String", 3, 4, 6}, {"a_1", 0, 0, 3}, {"a_1", 1, 1, 2},
        {"; \n\t", 0, -1, 0},     {"tk\xE1z!", 0, 0, 4},   {"", 0, -1, 0},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" from " << c.from);
        int length = 0;
        EXPECT_EQ(findIdentifier(c.text, static_cast<int>(std::strlen(c.text)), c.from, length), c.position);
        if (c.position >= 0) {
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST(DeclarationSyntax, WordComparisonFoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(equalsWordIgnoringCase("sMALLiNT", 8, "Smallint"));
    EXPECT_TRUE(equalsWordIgnoringCase("Logicalx", 7, "Logical"));
    EXPECT_FALSE(equalsWordIgnoringCase("Logica", 6, "Logical"));
    EXPECT_FALSE(equalsWordIgnoringCase("Logical_", 8, "Logical"));
    EXPECT_FALSE(equalsWordIgnoringCase("Strin\xC7", 6, "String"));
}

// Random texts over the characters that matter to the patterns.
std::string randomText(std::mt19937& random, int maxLength)
{
    static const char* const pieces[] = {"tkA", "x", "_9",   "(",    ")",    " ",    "\t",  "\n",
                                         ",",   "=", "\xA9", "\xE1", "\xA0", "\x89", "\xA8"};
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> piece(0, sizeof pieces / sizeof pieces[0] - 1);
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    return text;
}

TEST(DeclarationSyntax, AgreesWithThePatternEngine)
{
    Pattern declaration(DeclarationPattern);
    Pattern identifier(IdentifierPattern);
    ASSERT_FALSE(declaration.isInvalid());
    ASSERT_FALSE(identifier.isInvalid());
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random, 24);
        Str subject(text.c_str());
        subject.setCaseSensitive(round % 2);
        for (int from = 0; from <= static_cast<int>(text.size()); ++from) {
            SCOPED_TRACE(testing::Message() << "text \"" << text << "\" from " << from);
            int16_t expectedLength = 0;
            int length = 0;
            const int16_t expected = subject.findPattern(declaration, from, expectedLength);
            ASSERT_EQ(findDeclaration(text.c_str(), static_cast<int>(text.size()), from, length), expected);
            if (expected >= 0) {
                ASSERT_EQ(length, expectedLength);
            }
            const int16_t expectedIdentifier = subject.findPattern(identifier, from, expectedLength);
            ASSERT_EQ(findIdentifier(text.c_str(), static_cast<int>(text.size()), from, length), expectedIdentifier);
            if (expectedIdentifier >= 0) {
                ASSERT_EQ(length, expectedLength);
            }
        }
    }
}

}  // namespace
}  // namespace pellam
