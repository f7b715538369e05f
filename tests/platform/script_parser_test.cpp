// The user script's parser: each step's form, key names, strings and comments, and the errors
// it reports with their line numbers.
#include <gtest/gtest.h>

#include "platform/headless/script_parser.h"
#include "platform/win_messages.h"

namespace {

using namespace pellam::platform::script;

struct GoodLine {
    const char* line;
    StepKind kind;
    int control;
    const char* text;
    std::vector<ItemRef> items;
    Hold hold = Hold::None;
    bool on = false;
};

TEST(ScriptParserTest, ReadsEveryStepForm)
{
    const GoodLine cases[] = {
        {"expect dialog \"Please Select\"", StepKind::ExpectDialog, 0, "Please Select", {}},
        {"expect template \"LISTWIDE\"", StepKind::ExpectTemplate, 0, "LISTWIDE", {}},
        {"expect template ListWide", StepKind::ExpectTemplate, 0, "ListWide", {}},
        {"type \"some text\"", StepKind::Type, 0, "some text", {}},
        {"type \"\"", StepKind::Type, 0, "", {}},
        {"click 1", StepKind::Click, 1, "", {}},
        {"click IDCANCEL", StepKind::Click, IDCANCEL, "", {}},
        {"click 0x10", StepKind::Click, 16, "", {}},
        {"click -1", StepKind::Click, -1, "", {}},
        {"select 105 \"Ohio\"", StepKind::Select, 105, "", {{-1, "Ohio"}}},
        {"select 105 #3", StepKind::Select, 105, "", {{3, ""}}},
        {"select 101 \"c\" ctrl", StepKind::Select, 101, "", {{-1, "c"}}, Hold::Control},
        {"select 101 #0 shift", StepKind::Select, 101, "", {{0, ""}}, Hold::Shift},
        {"dblclick 105 \"Ohio\"", StepKind::DoubleClick, 105, "", {{-1, "Ohio"}}},
        {"dblclick 7", StepKind::DoubleClick, 7, "", {}},
        {"rclick 201", StepKind::RightClick, 201, "", {}},
        {"rclick 201 ctrl", StepKind::RightClick, 201, "", {}, Hold::Control},
        {"check 516 on", StepKind::Check, 516, "", {}, Hold::None, true},
        {"check 516 OFF", StepKind::Check, 516, "", {}, Hold::None, false},
        {"expect text 102 \"abc\"", StepKind::ExpectText, 102, "abc", {}},
        {"expect items 105 \"a\" \"b\"", StepKind::ExpectItems, 105, "", {{-1, "a"}, {-1, "b"}}},
        {"expect items 105", StepKind::ExpectItems, 105, "", {}},
        {"expect selected 105 \"a\" #4", StepKind::ExpectSelected, 105, "", {{-1, "a"}, {4, ""}}},
        {"expect selected 105", StepKind::ExpectSelected, 105, "", {}},
        {"expect checked 201", StepKind::ExpectChecked, 201, "", {}},
        {"expect unchecked 201", StepKind::ExpectUnchecked, 201, "", {}},
        {"expect visible 101", StepKind::ExpectVisible, 101, "", {}},
        {"expect hidden 101", StepKind::ExpectHidden, 101, "", {}},
        {"expect enabled 101", StepKind::ExpectEnabled, 101, "", {}},
        {"expect disabled 101", StepKind::ExpectDisabled, 101, "", {}},
        {"dump", StepKind::Dump, 0, "", {}},
        {"  Expect  Text\t102   \"a\"  # trailing comment", StepKind::ExpectText, 102, "a", {}},
        {"type \"say \\\"hi\\\" \\\\ bye\"", StepKind::Type, 0, "say \"hi\" \\ bye", {}},
        {"type \"# not a comment\"", StepKind::Type, 0, "# not a comment", {}},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedScript parsed = parseScript(c.line);
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
        ASSERT_EQ(parsed.steps.size(), 1u);
        const Step& step = parsed.steps.front();
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.line, 1);
        EXPECT_EQ(step.control, c.control);
        EXPECT_EQ(step.text, c.text);
        EXPECT_EQ(step.items, c.items);
        EXPECT_EQ(step.hold, c.hold);
        EXPECT_EQ(step.on, c.on);
    }
}

TEST(ScriptParserTest, ReadsKeyNamesWithModifiers)
{
    struct Case {
        const char* name;
        KeyStroke stroke;
    };
    const Case cases[] = {
        {"Enter", {VK_RETURN}},          {"escape", {VK_ESCAPE}},         {"Tab", {VK_TAB}},
        {"Shift+Tab", {VK_TAB, true}},   {"Up", {VK_UP}},                 {"Down", {VK_DOWN}},
        {"Left", {VK_LEFT}},             {"Right", {VK_RIGHT}},           {"PageUp", {VK_PRIOR}},
        {"PageDown", {VK_NEXT}},         {"Home", {VK_HOME}},             {"End", {VK_END}},
        {"Ctrl+Home", {VK_HOME, false, true}},   {"Ctrl+End", {VK_END, false, true}},
        {"Ctrl+Enter", {VK_RETURN, false, true}}, {"F1", {VK_F1}},        {"F4", {VK_F4}},
        {"F12", {VK_F1 + 11}},           {"Space", {VK_SPACE}},           {"Backspace", {VK_BACK}},
        {"Delete", {VK_DELETE}},         {"a", {'A'}},                    {"Z", {'Z'}},
        {"7", {'7'}},                    {"Shift+A", {'A', true}},        {"Alt+Down", {VK_DOWN, false, false, true}},
        {"Ctrl+Shift+End", {VK_END, true, true}},
        {"Ctrl+Alt+Shift+x", {'X', true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stroke = parseKeyName(c.name);
        ASSERT_TRUE(stroke.has_value());
        EXPECT_EQ(*stroke, c.stroke);
        const ParsedScript parsed = parseScript(std::string("key ") + c.name);
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(parsed.steps.front().key, c.stroke);
    }
    for (const char* bad : {"F0", "F13", "F1x", "Hyper+A", "Ctrl+", "+A", "Enterr", "ab", "!", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseKeyName(bad).has_value());
    }
}

TEST(ScriptParserTest, SkipsCommentsAndBlankLinesAndCountsLines)
{
    const ParsedScript parsed = parseScript(
        "# a comment line\n"
        "\n"
        "   # an indented comment\n"
        "#1 is the OK button, still a comment\n"
        "click 1\r\n"
        "key Enter # press it\n"
        "dump");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    ASSERT_EQ(parsed.steps.size(), 3u);
    EXPECT_EQ(parsed.steps[0].line, 5);
    EXPECT_EQ(parsed.steps[0].control, 1);
    EXPECT_EQ(parsed.steps[1].line, 6);
    EXPECT_EQ(parsed.steps[2].line, 7);
    EXPECT_TRUE(parseScript("").ok());
    EXPECT_TRUE(parseScript("").steps.empty());
}

TEST(ScriptParserTest, ReportsEachBadLineWithItsNumber)
{
    struct Case {
        const char* line;
        const char* error;  // the message after "script line 2: "
    };
    const Case cases[] = {
        {"clik 1", "unknown step \"clik\""},
        {"expect colour 1", "unknown expectation \"colour\""},
        {"expect", "missing what to expect"},
        {"key", "missing a key name"},
        {"key Hyper+A", "unknown key \"Hyper+A\""},
        {"type hello", "expected the text to type as a quoted string, found \"hello\""},
        {"type \"open", "string not closed (a quote is written \\\")"},
        {"type \"C:\\DATA\"", "unknown escape \\D in a string (only \\\" and \\\\ are escapes)"},
        {"type \"a\"\"b\"", "a string must be followed by a blank"},
        {"click", "missing a control id"},
        {"click OK", "bad control id \"OK\""},
        {"click 70000", "bad control id \"70000\""},
        {"click 1 2", "unexpected \"2\" at the end of the step"},
        {"select 105", "missing an item (a quoted string or #index)"},
        {"select 105 Ohio", "expected an item (a quoted string or #index), found \"Ohio\""},
        {"select 105 \"a\" alt", "expected ctrl or shift, found \"alt\""},
        {"select 105 #3x", "bad item index \"#3x\""},
        {"rclick 201 alt", "expected ctrl or shift, found \"alt\""},
        {"rclick", "missing a control id"},
        {"check 516", "missing on or off"},
        {"check 516 maybe", "expected on or off, found \"maybe\""},
        {"expect items 105 \"a\" #2", "expected an item's text as a quoted string, found \"#2\""},
        {"dump now", "unexpected \"now\" at the end of the step"},
        {"\"dump\"", "a step begins with its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedScript parsed = parseScript(std::string("dump\n") + c.line + "\ndump\n");
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_EQ(parsed.errors.front(), std::string("script line 2: ") + c.error);
        EXPECT_EQ(parsed.steps.size(), 2u);  // the good lines around it
    }
}

TEST(ScriptParserTest, ReportsAllErrorsUnderTheScriptsName)
{
    const ParsedScript parsed = parseScript("clik 1\nclick 1\nkey Nope\n", "/tmp/run.script");
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_EQ(parsed.errors[0], "/tmp/run.script line 1: unknown step \"clik\"");
    EXPECT_EQ(parsed.errors[1], "/tmp/run.script line 3: unknown key \"Nope\"");
}

}  // namespace
