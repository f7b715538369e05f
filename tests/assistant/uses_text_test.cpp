// Tests of the passes over the Uses text: removal of known declarations, empty lines, line ends.
// Each one-pass result is also checked against the step-by-step in-place procedure.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "assistant/declaration_syntax.h"
#include "assistant/uses_text.h"
#include "strings/pattern.h"

namespace pellam {
namespace {

MethodTable knownMethods()
{
    MethodTable known;
    known.insert("tkA", Str("tkA(x String) SmallInt"));
    known.insert("tkB", Str("tkB(y String) Number"));
    known.insert("tkEmpty", Str(""));
    return known;
}

// The removal pass done literally: search, delete in place, search again from the same position.
void removeStepByStep(Str& uses, const MethodTable& known)
{
    Pattern declaration(DeclarationPattern);
    Pattern identifier(IdentifierPattern);
    int16_t position = 0;
    Str match;
    while (uses.findPattern(declaration, &match, position)) {
        int16_t namePosition = 0;
        Str name;
        match.findPattern(identifier, &name, namePosition);
        if (known.lookup(name.text()).isEmpty()) {
            position = static_cast<int16_t>(position + match.length());
            continue;
        }
        uses.remove(position, match.length());
        int16_t wordPosition = position;
        Str word;
        if (uses.findPattern(identifier, &word, wordPosition)) {
            for (const char* type : {"logical", "smallint", "longint", "string"})
                if (equalsWordIgnoringCase(word.text(), word.length(), type)) {
                    uses.remove(position, wordPosition + word.length() + 1 - position);
                    break;
                }
        }
    }
}

Str caseless(const std::string& text)
{
    Str s(text.c_str());
    s.setCaseSensitive(0);
    return s;
}

TEST(RemoveKnownDeclarations, Cases)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {"known with its return type and line feed", "Uses ObjectPAL\n\ttkA(x String) Logical\nendUses\n",
         "Uses ObjectPAL\nendUses\n"},
        {"SmallInt in any case", "\ttkA(x) sMaLLiNt\n\tfoo(y)\n", "\tfoo(y)\n"},
        {"the four removable types", "tkA() LONGINT\ntkB() string\ntkA() logical\nrest", "rest"},
        {"other return type left on its own line", "\ttkB(z String) Number\nendUses", " Number\nendUses"},
        {"unknown method stays", "\tfoo(x) Logical\n", "\tfoo(x) Logical\n"},
        {"empty declaration is unknown", "\ttkEmpty(x) Logical\n", "\ttkEmpty(x) Logical\n"},
        {"name in any case", "\tTKA(x) Logical\nz", "z"},
        {"declaration over several lines", "\ttkA(x String,\n\t\ty Number) String\nendUses", "endUses"},
        {"known call inside an unknown declaration", "\tfoo(a, tkA(b)) Logical\n", "\tfoo(a, tkA(b)) Logical\n"},
        {"deletion joins no text before the position", "tkA \ttkB(1)(2) Logical\n", "tkA(2) Logical\n"},
        {"type word at the very end", "\ttkA(x) Logical", ""},
        {"type word found far behind", "\ttkA(x)\n\n  ; String\nz", "z"},
        {"first word behind is no type", "\ttkA(x)\n; note\nString y", "\n; note\nString y"},
        {"blanks around the name", "  tkA  (x) Logical\nnext", "next"},
        {"0xA9 ends the body without closing it", "\ttkA(x\xA9) Logical\n", "\ttkA(x\xA9) Logical\n"},
        {"identifier runs on over high bytes", "\ttkA\xE1(x)\n", "\ttkA\xE1(x)\n"},
        {"several in a row", "Uses ObjectPAL\n\ttkA(a) Smallint\n\tfoo(b)\n\ttkB(c)\n\ttkA(d)\nendUses",
         "Uses ObjectPAL\n\tfoo(b)\n\n\nendUses"},
        {"empty text", "", ""},
    };
    const MethodTable known = knownMethods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Str uses = caseless(c.before);
        removeKnownDeclarations(uses, known);
        EXPECT_STREQ(uses.text(), c.after);
        EXPECT_FALSE(uses.isCaseSensitive());
        Str literal = caseless(c.before);
        removeStepByStep(literal, known);
        EXPECT_STREQ(literal.text(), c.after);
    }
}

TEST(RemoveKnownDeclarations, EmptyTableRemovesNothing)
{
    Str uses = caseless("\ttkA(x) Logical\n");
    removeKnownDeclarations(uses, MethodTable());
    EXPECT_STREQ(uses.text(), "\ttkA(x) Logical\n");
}

TEST(RemoveKnownDeclarations, AgreesWithTheStepByStepProcedure)
{
    static const char* const pieces[] = {"tkA", "tkb",     "foo",    "(",   ")",    "(x)",  " ", "\t",
                                         "\n",  "Logical", "STRING", "Num", "\xA9", "\xE1", ",", "endUses"};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<int> piece(0, sizeof pieces / sizeof pieces[0] - 1);
    const MethodTable known = knownMethods();
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (int n = count(random); n > 0; --n) text += pieces[piece(random)];
        SCOPED_TRACE(text);
        Str fast = caseless(text);
        Str literal = caseless(text);
        removeKnownDeclarations(fast, known);
        removeStepByStep(literal, known);
        ASSERT_STREQ(fast.text(), literal.text());
    }
}

// The scanner cleans the whole Uses text after each block it appends; starting each pass where
// the previous one settled must give the same text every time.
TEST(RemoveKnownDeclarations, PassOverAGrowingTextMayStartWhereThePreviousSettled)
{
    static const char* const pieces[] = {"tkA", "tkB", "foo", "(", ")", "(x)", " ", "\t", "\n", "Logical", "\xA9", ","};
    std::mt19937 random(5);
    std::uniform_int_distribution<int> blocks(1, 6);
    std::uniform_int_distribution<int> count(0, 12);
    std::uniform_int_distribution<int> piece(0, sizeof pieces / sizeof pieces[0] - 1);
    const MethodTable known = knownMethods();
    for (int round = 0; round < 4000; ++round) {
        Str whole = caseless("");
        Str resumed = caseless("");
        int settled = 0;
        std::string appended;
        for (int n = blocks(random); n > 0; --n) {
            std::string block;
            for (int k = count(random); k > 0; --k) block += pieces[piece(random)];
            appended += "|" + block;
            SCOPED_TRACE(appended);
            whole.append(block.c_str());
            resumed.append(block.c_str());
            removeKnownDeclarations(whole, known);
            settled = removeKnownDeclarations(resumed, known, settled);
            ASSERT_STREQ(resumed.text(), whole.text());
            ASSERT_GE(settled, 0);
            ASSERT_LE(settled, resumed.length());
        }
    }
}

TEST(RemoveEmptyLines, CollapsesRunsOfLineFeeds)
{
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"a\n\n\nb\n\n", "a\nb\n"},   {"\n\na", "\na"},       {"", ""}, {"\n", "\n"},
        {"a\r\n\r\nb", "a\r\n\r\nb"}, {"a\n \nb", "a\n \nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Str text(c.before);
        removeEmptyLines(text);
        EXPECT_STREQ(text.text(), c.after);
        Str literal(c.before);  // replace the first "\n\n" until none is left
        while (literal.replace("\n\n", "\n", 0, 1) > 0) {
        }
        EXPECT_STREQ(literal.text(), c.after);
    }
}

TEST(ConvertToCrLf, ReplacesEachLineFeed)
{
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"a\nb", "a\r\nb"}, {"\n\n", "\r\n\r\n"}, {"a\r\nb", "a\r\r\nb"}, {"", ""}, {"abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Str text(c.before);
        convertToCrLf(text);
        EXPECT_STREQ(text.text(), c.after);
    }
}

TEST(ConvertToCrLf, CutsAtTheMaximumLengthLikeTheInPlaceReplacement)
{
    const std::string lines = [] {
        std::string s;
        while (s.size() < static_cast<std::size_t>(Str::MaxLength)) s += "ab\n";
        return s.substr(0, Str::MaxLength);
    }();
    for (const std::string& text : {std::string(Str::MaxLength - 1, 'x') + "\n", std::string(Str::MaxLength, '\n'),
                                    lines, std::string(100, 'x') + "\n" + std::string(Str::MaxLength - 200, 'y'),
                                    "\n" + std::string(Str::MaxLength - 1, 'y')}) {
        Str fast(text.c_str());
        convertToCrLf(fast);
        Str literal(text.c_str());
        literal.replace("\n", "\r\n", 0, Str::MaxLength);
        ASSERT_EQ(fast.length(), literal.length());
        ASSERT_STREQ(fast.text(), literal.text());
    }
    Str full((std::string(Str::MaxLength - 1, 'x') + "\n").c_str());
    convertToCrLf(full);
    EXPECT_EQ(full.length(), Str::MaxLength);
    EXPECT_EQ(full.text()[Str::MaxLength - 1], '\r');
}

}  // namespace
}  // namespace pellam
