// The parser's edge cases: "=" as assignment or comparison, the same-line rules for return
// values and result types, precedence, nesting limits, and syntax errors that name position,
// what was expected and what was found.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/interpreter.h"
#include "script/parser.h"

namespace {

using namespace pellam::script;

// Splits the text into blocks and parses them in one step, with no interpreter involved. The name
// p.ssl given here is what the expected error messages begin with.
Unit parse(const std::string& text) { return parseSource(splitSource("p.ssl", text)); }

// Returns the text of the LoadError that parsing throws, or an empty string when the text parses.
// A case that expects an error therefore fails if its text is accepted. Exceptions of other types
// are not caught here and fail the test that called it.
std::string loadError(const std::string& text)
{
    try {
        parse(text);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

// Runs `body` as the body of a method run and returns its message lines, or the error.
std::string runBody(const std::string& declarations, const std::string& body)
{
    // Declared outside the try so that the handler can still return what the script printed before
    // it failed.
    std::ostringstream out;
    Interpreter interp(out);
    try {
        auto module = interp.loadText("p.ssl", declarations + "\nmethod run(var e Event)\n" + body + "\nendMethod\n");
        // The event fills the parameter e that the method header above declares.
        interp.call(*module, "run", {Value::event()});
    } catch (const std::exception& e) {
        return out.str() + "error: " + e.what();
    }
    return out.str();
}

TEST(Parser, EqualsAssignsAtStatementStartAndComparesInside)
{
    // In "a = x = 2" the first sign assigns and the second compares, so a becomes True and x stays
    // 2. The parentheses in the next statement make the comparison with 3 explicit, and b becomes
    // False. message joins its arguments without a separator.
    EXPECT_EQ(runBody("", "var a, b Logical x LongInt endVar\nx = 2\na = x = 2\nb = (x = 3)\nmessage(a, b)"),
              "TrueFalse\n");
}

TEST(Parser, PrecedenceAndAssociativity)
{
    // The groupings are 2 + 12 - 2 = 12, then (100 - 10) - 1 = 89, where grouping from the right
    // would give 91. In the last argument, not applies to the comparison 1 = 2, and both sides of
    // the and are True.
    EXPECT_EQ(runBody("", "message(2 + 3 * 4 - 10 / 5, \" \", 100 - 10 - 1, \" \", -2 * 3, \" \", not 1 = 2 and 2 < 3)"),
              "12 89 -6 True\n");
}

TEST(Parser, ReturnValueAndResultTypeStandOnTheSameLine)
{
    // f and k have a type after the parentheses on the header line. In g and h the same place
    // holds the first statement, an assignment and a call, which must not be taken for a result
    // type.
    Unit unit = parse("method f() Logical\nreturn\nx = 1\nendMethod\nmethod g() x = 1 endMethod\n"
                      "method h() message(1) endMethod\nmethod k() Array[] String endMethod\n");
    // An ASSERT, because the lines below index into the vector and must not run if it is shorter.
    ASSERT_EQ(unit.methods.size(), 4u);
    ASSERT_TRUE(unit.methods[0].result.has_value());
    // Type names are stored in lower case, however the source spells them.
    EXPECT_EQ(unit.methods[0].result->name, "logical");
    // The bare return and "x = 1" count as two statements; had the return taken x as its value,
    // this would not hold.
    ASSERT_EQ(unit.methods[0].body.size(), 2u);
    EXPECT_EQ(unit.methods[0].body[0]->value, nullptr);  // "return" alone on its line
    EXPECT_FALSE(unit.methods[1].result.has_value());
    EXPECT_EQ(unit.methods[1].body.size(), 1u);
    EXPECT_FALSE(unit.methods[2].result.has_value());
    ASSERT_TRUE(unit.methods[3].result.has_value());
    EXPECT_TRUE(unit.methods[3].result->array);
    // A value on the line after "return" is a statement of its own, and True is none.
    EXPECT_EQ(loadError("method f() Logical\nreturn\nTrue\nendMethod"), "p.ssl:3:1: expected a statement, found 'True'");
}

TEST(Parser, VarBlocksShareATypeAcrossNames)
{
    // The type String closes the list of three names, and n starts a new group with no separator
    // but spaces.
    Unit unit = parse("var a, b, c String  n SmallInt endVar");
    // The groups are flattened to one entry per name, so n is at index 3, after a, b and c.
    ASSERT_EQ(unit.vars.size(), 4u);
    EXPECT_EQ(unit.vars[2].key, "c");
    EXPECT_EQ(unit.vars[2].type.name, "string");
    EXPECT_EQ(unit.vars[3].type.name, "smallint");
}

TEST(Parser, TypesAndPrototypes)
{
    Unit unit = parse("Type\n T1 = Array[] String\n T2 = Array[4] LongInt\n T3 = DynArray[] Logical\nendType\n"
                      "Uses ObjectPAL\n tkDlg_List(myTitle String, var myList T1, var curSel String) Logical\n"
                      " tkCom_Close()\nendUses\n"
                      "Uses PELLAM\n PLCOMREAD() CPTR\n GETINT(p CHANDLE, c CPTR, var v CWORD) CWORD\nendUses");
    ASSERT_EQ(unit.types.size(), 3u);
    EXPECT_EQ(unit.types[1].type.size, 4);
    EXPECT_TRUE(unit.types[2].type.dyn);
    ASSERT_EQ(unit.uses.size(), 2u);
    ASSERT_EQ(unit.uses[0].prototypes.size(), 2u);
    // The second parameter of tkDlg_List is declared with var, which makes it by reference.
    EXPECT_TRUE(unit.uses[0].prototypes[0].params[1].byRef);
    // tkCom_Close has nothing after its parentheses on that line, and endUses on the next line is
    // not read as its result type.
    EXPECT_FALSE(unit.uses[0].prototypes[1].result.has_value());
    EXPECT_EQ(unit.uses[1].prototypes[1].params[2].type.name, "cword");
}

TEST(Parser, SyntaxErrorsNamePositionExpectationAndToken)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The position is usually that of the token found, or just past the text when it ends too
    // early: the first case ends with a line break, hence 2:1. The iif case is different, as
    // column 18 is where iif itself starts.
    const Case cases[] = {
        {"method run(\n", "p.ssl:2:1: expected a parameter name, found the end of the file"},
        {"method run() x = endMethod", "p.ssl:1:18: expected a value, found 'endMethod'"},
        {"method run() x = (1 + 2 endMethod", "p.ssl:1:25: expected ')', found 'endMethod'"},
        {"method run() if x then endMethod", "p.ssl:1:24: expected 'else' or 'endIf', found 'endMethod'"},
        {"method run() for i 1 to 2 endFor endMethod", "p.ssl:1:20: expected 'from' after the loop variable, found the number 1"},
        {"method run() switch case x message(1) endSwitch endMethod", "p.ssl:1:28: expected ':' after the case condition, found 'message'"},
        {"method run() f(1) 2 endMethod", "p.ssl:1:19: expected a statement, found the number 2"},
        {"method run() x.y endMethod", "p.ssl:1:18: expected '=' or a call, found 'endMethod'"},
        {"x = 1", "p.ssl:1:1: expected 'method', 'proc', 'var', 'const', 'type' or 'uses', found 'x'"},
        {"var if String endVar", "p.ssl:1:5: expected a variable name or 'endVar', found 'if'"},
        {"type T = Array[ String endType", "p.ssl:1:17: expected ']', found 'String'"},
        {"type T = Array[2000000] String endType",
         "p.ssl:1:16: expected a fixed Array of at most 1048576 items, found the number 2000000"},
        {"uses ObjectPAL f(x String)", "p.ssl:1:27: expected 'endUses', found the end of the file"},
        {"method run() try x = 1 endTry endMethod", "p.ssl:1:24: expected 'onFail', found 'endTry'"},
        {"method run() x = iif(True, 1) endMethod", "p.ssl:1:18: expected iif(condition, value, value), found 2 arguments"},
    };
    for (const Case& c : cases) {
        // The cases share one EXPECT line, so a failure needs the text to show which case it came
        // from.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(loadError(c.text), c.error);
    }
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(Parser, NestingIsLimitedSoNothingRunsOutOfStack)
{
    // This follows kMaxNesting, while the message looked for below spells out 100.
    const int deep = kMaxNesting + 50;
    struct Case {
        const char* name;
        std::string text;
    };
    // Closing brackets and end words are supplied in full, so depth is the only thing wrong with
    // these texts. The long sum and the chain of members open no bracket, yet they count as
    // nesting too.
    const Case cases[] = {
        {"parentheses", "method run() x = " + repeat("(", deep) + "1" + repeat(")", deep) + " endMethod"},
        {"unary minus", "method run() x = " + repeat("- ", deep) + "1 endMethod"},
        {"not", "method run() x = " + repeat("not ", deep) + "True endMethod"},
        {"a long sum", "method run() x = 1" + repeat(" + 1", deep) + " endMethod"},
        {"nested ifs", "method run() " + repeat("if True then ", deep) + repeat(" endIf", deep) + " endMethod"},
        {"nested calls", "method run() x = " + repeat("f(", deep) + "1" + repeat(")", deep) + " endMethod"},
        {"array types", "var a " + repeat("Array[] ", deep) + "String endVar"},
        {"a chain of members", "method run() x = a" + repeat(".b", deep) + " endMethod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only part of the message is compared, as the position differs from case to case. A text
        // that parses gives an empty string, which fails here too.
        EXPECT_NE(loadError(c.text).find("nested more than 100 levels deep"), std::string::npos) << loadError(c.text);
    }
    // Just inside the limit still parses and runs.
    EXPECT_EQ(runBody("", "message(" + repeat("(", 40) + "1" + repeat(")", 40) + " + 1" + repeat(" + 1", 40) + ")"),
              "42\n");
}

TEST(Parser, DeepExpressionsInsideDeepRecursionStopCleanly)
{
    // Each call level evaluates a tall expression; together they would run far below the stack.
    std::string tall = "1" + repeat(" + 0", 90);
    // The sum built above is 1 and has 90 additions; the recursive call adds one more, which keeps
    // the expression under the nesting limit. Each level thus adds 1 to the result, so f(100) is
    // 100.
    std::string decl = "method f(n LongInt) LongInt\nif n = 0 then return 0 endIf\nreturn " + tall +
                       " + f(n - 1)\nendMethod\n";
    std::string result = runBody(decl, "message(f(100))\nmessage(f(1000))");
    // The shallow call must have printed its result before the deep one fails; runBody keeps that
    // output ahead of the error.
    EXPECT_EQ(result.substr(0, 4), "100\n") << result;
    // f(1000) has to end in an error the interpreter reports. The wording is left open.
    EXPECT_NE(result.find("error: "), std::string::npos) << result;
}

TEST(Parser, PlainAndMarkerFormsLoadTheSame)
{
    std::string plain = "var n LongInt endVar\nmethod run(var e Event)\nn = 7\nmessage(n)\nendMethod\n";
    // The same code as the plain form, with the variable and the method each in a block of their
    // own. The method uses n from the other block, so the blocks have to load as one module.
    std::string marker = ";|BeginMethod|#Form1|Var|\nvar n LongInt endVar\n;|EndMethod|#Form1|Var|\n"
                         ";|BeginMethod|#Form1|run|\nmethod run(var e Event)\nn = 7\nmessage(n)\nendMethod\n"
                         ";|EndMethod|#Form1|run|\n";
    for (const std::string& text : {plain, marker}) {
        std::ostringstream out;
        Interpreter interp(out);
        auto module = interp.loadText("p.ssl", text);
        interp.call(*module, "run", {Value::event()});
        EXPECT_EQ(out.str(), "7\n");
    }
    SourceFile split = splitSource("p.ssl", marker);
    ASSERT_EQ(split.blocks.size(), 2u);
    EXPECT_EQ(split.blocks[1].object, "#Form1");
    EXPECT_EQ(split.blocks[1].firstLine, 5);
}

TEST(Parser, MarkerFormErrors)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {";|BeginMethod|#F|a|\n;|BeginMethod|#F|b|\n", "p.ssl:2:1: expected \";|EndMethod|\" for the block a opened at line 1"},
        {";|EndMethod|#F|a|\n", "p.ssl:1:1: \";|EndMethod|\" without a \";|BeginMethod|\""},
        {";|BeginMethod|#F|m|\nmethod m(\n;|EndMethod|#F|m|\n", "p.ssl:3:1: expected a parameter name, found the end of the block"},
        {";|BeginMethod|#F|Var|\n;|EndMethod|#F|Type|\n", "p.ssl:2:1: expected \";|EndMethod|#F|Var|\", found the end of #F|Type"},
        {";|BeginMethod|#F|Var|\n;|EndMethod|#F|Var|\nmethod x() endMethod\n", "p.ssl:3:1: expected \";|BeginMethod|\": code outside every block"},
        {";|BeginMethod|\n", "p.ssl:1:1: expected \"#Object|Name|\" after \";|BeginMethod|\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(loadError(c.text), c.error);
    }
}

}  // namespace
