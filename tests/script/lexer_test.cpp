// The lexer's edge cases: numbers, names and keywords without regard to case, symbols, strings
// and their escapes, comments, positions, and the errors for bad input.
#include <gtest/gtest.h>

#include "script/lexer.h"

namespace {

using pellam::script::LoadError;
using pellam::script::Token;
using pellam::script::TokenKind;
using pellam::script::tokenize;

// Feeds short texts to tokenize and compares the tokens or the error that comes back. A token
// carries its kind, its spelling in text, a form for comparison in key, its position, and a value
// for numbers; the list closes with an End token whose key is empty. Bad input gives no tokens but
// a thrown LoadError, whose message begins with the source name, line and column.
TEST(Lexer, NumbersIntegersAndReals)
{
    struct Case {
        const char* text;
        TokenKind kind;
        double value;
    };
    // Digits alone make an Integer up to 2147483647, the largest signed 32-bit value; one more,
    // 2147483648, becomes a Number instead of overflowing. A point or an exponent makes a Number
    // even when the value is whole, as 1e3 does.
    const Case cases[] = {
        {"42", TokenKind::Integer, 42},          {".5", TokenKind::Number, 0.5},
        {"1.5e3", TokenKind::Number, 1500},      {"1e3", TokenKind::Number, 1000},
        {"2E-2", TokenKind::Number, 0.02},       {"2147483647", TokenKind::Integer, 2147483647},
        {"2147483648", TokenKind::Number, 2147483648.0}, {"99999999999999", TokenKind::Number, 99999999999999.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto tokens = tokenize("t", c.text);
        // One token plus End; the assertion also guards the access to tokens[0].
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].kind, c.kind);
        // The value sits in a different field for each kind, so the kind picks which one is
        // compared.
        EXPECT_DOUBLE_EQ(c.kind == TokenKind::Integer ? double(tokens[0].integer) : tokens[0].number, c.value);
    }
}

TEST(Lexer, DotAfterAnOperandIsAMemberAccess)
{
    auto tokens = tokenize("t", "a.size() x[1].b");
    std::vector<std::string> keys;
    for (const Token& t : tokens) keys.push_back(t.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", ".", "size", "(", ")", "x", "[", "1", "]", ".", "b", ""}));
}

TEST(Lexer, NamesAndKeywordsIgnoreCaseButKeepTheirSpelling)
{
    auto tokens = tokenize("t", "EndIf tkDlg_List $x");
    EXPECT_EQ(tokens[0].key, "endif");
    EXPECT_EQ(tokens[1].key, "tkdlg_list");
    EXPECT_EQ(tokens[1].text, "tkDlg_List");
    EXPECT_EQ(tokens[2].key, "$x");
}

TEST(Lexer, SymbolsTakeTheLongestForm)
{
    auto tokens = tokenize("t", "a<>b<=c>=d<e>f=g");
    std::string joined;
    for (const Token& t : tokens)
        if (t.kind == TokenKind::Symbol) joined += t.key + " ";
    EXPECT_EQ(joined, "<> <= >= < > = ");
}

TEST(Lexer, StringsResolveTheirEscapes)
{
    // In a raw string the backslashes reach the lexer unresolved, so it is the lexer that must
    // turn them into characters.
    auto tokens = tokenize("t", R"("a\tb\nc\"d\\e\r")");
    EXPECT_EQ(tokens[0].kind, TokenKind::String);
    EXPECT_EQ(tokens[0].text, "a\tb\nc\"d\\e\r");
}

TEST(Lexer, CommentsAndPositions)
{
    auto tokens = tokenize("f.ssl", "; line comment\n  { block\n comment } x\n\ty", 10);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].pos.text(), "f.ssl:12:12");
    EXPECT_EQ(tokens[1].pos.text(), "f.ssl:13:2");
    EXPECT_EQ(tokens[2].kind, TokenKind::End);
}

TEST(Lexer, BadInputIsAnErrorAtItsPosition)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // An unclosed string or comment is reported where it opens, not where the input ends. A bad
    // escape is reported at its backslash: column 3 in "a\qb" with its quotes.
    const Case cases[] = {
        {"x = #", "t:1:5: unexpected character '#'"},
        {"x = \"abc", "t:1:5: expected '\"' to end the string that starts here"},
        {"x = \"ab\ncd\"", "t:1:5: expected '\"' to end the string that starts here"},
        {"\"a\\qb\"", "t:1:3: expected one of \\n \\t \\r \\\" \\\\ after the backslash (write \\\\ for a backslash)"},
        {"a\n  { open", "t:2:3: expected '}' to end the comment that starts here"},
        {"12abc", "t:1:3: expected an operator or a blank after the number"},
        {"a \x01", "t:1:3: unexpected character 0x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            tokenize("t", c.text);
            // Reached only when tokenize returns without throwing, which would otherwise let the
            // case pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
