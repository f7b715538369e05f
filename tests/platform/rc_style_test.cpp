// Resource compiler: style expressions and the table of the system's style names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/rc/rc_names.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "tests/platform/rc_test_support.h"

namespace {

using rc_test::onlyDialog;

// The style a STYLE statement gives (no CAPTION or FONT, so nothing is added to it).
uint32_t dialogStyle(const std::string& expression, const std::string& defines = "")
{
    return onlyDialog(defines + "D DIALOG 0, 0, 1, 1\nSTYLE " + expression + "\nBEGIN END\n").style;
}

TEST(RcStyleExpression, Values)
{
    struct Case {
        const char* expression;
        uint32_t style;
    };
    const Case cases[] = {
        // Numbers.
        {"0", 0},
        {"42", 42},
        {"0x80000000", 0x80000000u},
        {"0X1f", 0x1F},
        {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"123L", 123},
        {"0x10L", 0x10},
        {"7UL", 7},
        {"007", 7},  // decimal: the resource compiler has no octal numbers
        // Names and "|".
        {"WS_POPUP", WS_POPUP},
        {"WS_POPUP | WS_CAPTION | WS_SYSMENU", WS_POPUP | WS_CAPTION | WS_SYSMENU},
        {"DS_MODALFRAME|WS_POPUP|0x0004L", DS_MODALFRAME | WS_POPUP | 4},
        {"LBS_STANDARD", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER},
        // NOT clears what is to its left, left to right.
        {"WS_POPUP | WS_CAPTION | NOT WS_BORDER", WS_POPUP | WS_DLGFRAME},
        {"WS_CHILD | NOT WS_CHILD", 0},
        {"NOT WS_CHILD | WS_CHILD", WS_CHILD},
        {"not WS_CHILD | WS_POPUP", WS_POPUP},
        {"WS_POPUP | NOT NOT WS_VISIBLE", WS_POPUP},
        // Parentheses, and arithmetic as in C.
        {"(WS_POPUP | WS_CAPTION)", WS_POPUP | WS_CAPTION},
        {"((WS_POPUP))", WS_POPUP},
        {"WS_POPUP | (WS_CAPTION | NOT WS_BORDER)", WS_POPUP | WS_DLGFRAME},
        {"WS_CAPTION & ~WS_BORDER", WS_DLGFRAME},
        {"WS_CAPTION & 0 | 1", 1},
        {"0x10 + 0x20", 0x30},
        {"0x30 - 0x10 | 1", 0x21},
        {"1 | 2 & 3", 3},  // & binds tighter than |
        {"-1", 0xFFFFFFFFu},
        {"~0", 0xFFFFFFFFu},
        {"+5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(dialogStyle(c.expression), c.style);
    }
}

TEST(RcStyleExpression, DefinedNames)
{
    const std::string defines =
        "#define MYSTYLE (WS_POPUP | WS_CAPTION)\n"
        "#define NOFRAME NOT WS_BORDER\n"
        "#define BASE MYSTYLE\n"
        "#define FLAGS 0x0004L\n";
    struct Case {
        const char* expression;
        uint32_t style;
    };
    const Case cases[] = {
        {"MYSTYLE", WS_POPUP | WS_CAPTION},
        {"MYSTYLE | NOFRAME", WS_POPUP | WS_DLGFRAME},
        {"BASE | FLAGS", WS_POPUP | WS_CAPTION | 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(dialogStyle(c.expression, defines), c.style);
    }
}

// Every constant that platform/win_styles.h declares is a name the compiler knows, with its value.
TEST(RcStyleNames, EveryNameOfTheStyleHeaderIsKnown)
{
    std::filesystem::path header = std::filesystem::path(__FILE__).parent_path() / "../../platform/win_styles.h";
    std::ifstream in(header);
    ASSERT_TRUE(in) << "cannot read " << header;
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::regex declaration(R"(constexpr\s+\w+\s+([A-Z][A-Z0-9_]*)\s*=)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(pellam::rc::lookupBuiltinName(name).has_value());
        EXPECT_EQ(dialogStyle(name), pellam::rc::lookupBuiltinName(name).value_or(0xDEADBEEF));
    }
}

TEST(RcStyleNames, ValuesAreTheSystemsConstants)
{
    struct Case {
        const char* name;
        uint32_t value;
    };
    const Case cases[] = {
        {"WS_POPUP", 0x80000000u}, {"WS_CHILD", 0x40000000u},  {"WS_VISIBLE", 0x10000000u},
        {"WS_DISABLED", 0x08000000u}, {"WS_CAPTION", 0x00C00000u}, {"WS_BORDER", 0x00800000u},
        {"WS_TABSTOP", 0x00010000u}, {"WS_GROUP", 0x00020000u},  {"DS_MODALFRAME", 0x80},
        {"DS_SETFONT", 0x40},         {"LBS_SORT", 2},              {"LBS_EXTENDEDSEL", 0x800},
        {"CBS_DROPDOWNLIST", 3},      {"ES_WANTRETURN", 0x1000},    {"ES_PASSWORD", 0x20},
        {"BS_AUTORADIOBUTTON", 9},    {"SS_CENTER", 1},             {"SBS_VERT", 1},
        {"BBS_BITMAP", 0x8000},       {"DDL_DRIVES", 0x4000},       {"IDOK", 1},
        {"IDCANCEL", 2},              {"IDNO", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pellam::rc::lookupBuiltinName(c.name), c.value);
    }
    // Names are case-sensitive, as in the system's header.
    EXPECT_FALSE(pellam::rc::lookupBuiltinName("ws_popup").has_value());
    EXPECT_FALSE(pellam::rc::lookupBuiltinName("WS_NOSUCHSTYLE").has_value());
}

}  // namespace
