// Resource compiler: each dialog and control statement form and the template fields it gives.
#include <gtest/gtest.h>

#include <string>

#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "tests/platform/rc_test_support.h"

namespace {

using rc_test::onlyControl;
using rc_test::onlyDialog;
using rc_test::parse;

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

struct ControlCase {
    const char* statement;
    const char* text;
    int16_t id;
    const char* className;
    uint32_t style;
    int16_t x, y, cx, cy;
};

void expectControl(const ControlCase& c)
{
    SCOPED_TRACE(c.statement);
    pellam::rc::ControlSpec control = onlyControl(c.statement);
    EXPECT_EQ(control.text, c.text);
    EXPECT_EQ(control.id, c.id);
    EXPECT_EQ(control.className, c.className);
    EXPECT_EQ(control.style, c.style) << std::hex << control.style << " != " << c.style;
    EXPECT_EQ(control.x, c.x);
    EXPECT_EQ(control.y, c.y);
    EXPECT_EQ(control.cx, c.cx);
    EXPECT_EQ(control.cy, c.cy);
}

TEST(RcControlStatement, ShortFormsHaveTheSystemDefaults)
{
    const ControlCase cases[] = {
        {"LTEXT \"Name:\", 10, 1, 2, 30, 8", "Name:", 10, "STATIC", kChild | SS_LEFT | WS_GROUP, 1, 2, 30, 8},
        {"CTEXT \"Mid\", 11, 1, 2, 30, 8", "Mid", 11, "STATIC", kChild | SS_CENTER | WS_GROUP, 1, 2, 30, 8},
        {"RTEXT \"Right\", 12, 1, 2, 30, 8", "Right", 12, "STATIC", kChild | SS_RIGHT | WS_GROUP, 1, 2, 30, 8},
        {"PUSHBUTTON \"Go\", 13, 5, 6, 50, 14", "Go", 13, "BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP, 5, 6, 50, 14},
        {"DEFPUSHBUTTON \"OK\", IDOK, 5, 6, 50, 14", "OK", 1, "BUTTON", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 6, 50, 14},
        {"GROUPBOX \"Box\", 14, 0, 0, 90, 60", "Box", 14, "BUTTON", kChild | BS_GROUPBOX, 0, 0, 90, 60},
        {"CHECKBOX \"Check\", 15, 1, 1, 40, 10", "Check", 15, "BUTTON", kChild | BS_CHECKBOX | WS_TABSTOP, 1, 1, 40, 10},
        {"AUTOCHECKBOX \"Auto\", 16, 1, 1, 40, 10", "Auto", 16, "BUTTON", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 1, 1, 40, 10},
        {"RADIOBUTTON \"Radio\", 17, 1, 1, 40, 10", "Radio", 17, "BUTTON", kChild | BS_RADIOBUTTON | WS_TABSTOP, 1, 1, 40, 10},
        {"AUTORADIOBUTTON \"AR\", 18, 1, 1, 40, 10", "AR", 18, "BUTTON", kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 1, 1, 40, 10},
        {"EDITTEXT 19, 1, 2, 80, 12", "", 19, "EDIT", kChild | ES_LEFT | WS_BORDER | WS_TABSTOP, 1, 2, 80, 12},
        {"LISTBOX 20, 1, 2, 80, 40", "", 20, "LISTBOX", kChild | LBS_NOTIFY | WS_BORDER, 1, 2, 80, 40},
        {"COMBOBOX 21, 1, 2, 80, 40", "", 21, "COMBOBOX", kChild | CBS_SIMPLE | WS_TABSTOP, 1, 2, 80, 40},
        {"SCROLLBAR 22, 1, 2, 80, 8", "", 22, "SCROLLBAR", kChild | SBS_HORZ, 1, 2, 80, 8},
        {"ICON \"AppIcon\", 23, 4, 5", "AppIcon", 23, "STATIC", kChild | SS_ICON, 4, 5, 0, 0},
        {"ICON AppIcon, 23, 4, 5, 16, 16", "AppIcon", 23, "STATIC", kChild | SS_ICON, 4, 5, 16, 16},
        {"ICON 7, 23, 4, 5", "#7", 23, "STATIC", kChild | SS_ICON, 4, 5, 0, 0},
        // Keywords in any case.
        {"pushbutton \"lower\", 24, 1, 1, 1, 1", "lower", 24, "BUTTON", kChild | WS_TABSTOP, 1, 1, 1, 1},
        {"EditText 25, 1, 1, 1, 1", "", 25, "EDIT", kChild | WS_BORDER | WS_TABSTOP, 1, 1, 1, 1},
    };
    for (const ControlCase& c : cases) expectControl(c);
}

TEST(RcControlStatement, TrailingStyleIsAddedAndNotClears)
{
    const ControlCase cases[] = {
        {"EDITTEXT 1, 0, 0, 9, 9, ES_PASSWORD | ES_AUTOHSCROLL", "", 1, "EDIT",
         kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, 0, 9, 9},
        {"EDITTEXT 1, 0, 0, 9, 9, ES_MULTILINE | ES_WANTRETURN | NOT WS_BORDER", "", 1, "EDIT",
         kChild | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 0, 0, 9, 9},
        {"PUSHBUTTON \"x\", 1, 0, 0, 9, 9, NOT WS_TABSTOP | WS_DISABLED", "x", 1, "BUTTON", kChild | WS_DISABLED, 0, 0, 9, 9},
        {"LTEXT \"x\", -1, 0, 0, 9, 9, NOT WS_GROUP | SS_NOPREFIX", "x", -1, "STATIC", kChild | SS_NOPREFIX, 0, 0, 9, 9},
        {"LTEXT \"x\", -1, 0, 0, 9, 9, NOT WS_VISIBLE", "x", -1, "STATIC", WS_CHILD | WS_GROUP, 0, 0, 9, 9},
        {"LISTBOX 2, 0, 0, 9, 9, LBS_SORT | LBS_MULTIPLESEL | WS_VSCROLL", "", 2, "LISTBOX",
         kChild | LBS_NOTIFY | WS_BORDER | LBS_SORT | LBS_MULTIPLESEL | WS_VSCROLL, 0, 0, 9, 9},
        {"COMBOBOX 3, 0, 0, 9, 9, CBS_DROPDOWNLIST | CBS_SORT", "", 3, "COMBOBOX",
         kChild | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 9, 9},
        {"SCROLLBAR 4, 0, 0, 9, 9, SBS_VERT", "", 4, "SCROLLBAR", kChild | SBS_VERT, 0, 0, 9, 9},
        {"AUTORADIOBUTTON \"r\", 5, 0, 0, 9, 9, WS_GROUP", "r", 5, "BUTTON",
         kChild | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 0, 9, 9},
    };
    for (const ControlCase& c : cases) expectControl(c);
}

TEST(RcControlStatement, ControlStatement)
{
    const ControlCase cases[] = {
        {"CONTROL \"Pic\", 7, \"BorBtn\", BBS_BITMAP | WS_TABSTOP, 1, 2, 30, 20", "Pic", 7, "BorBtn",
         kChild | BBS_BITMAP | WS_TABSTOP, 1, 2, 30, 20},
        {"CONTROL \"\", 8, \"BorShade\", BSS_HDIP, 0, 40, 200, 2", "", 8, "BorShade", kChild | BSS_HDIP, 0, 40, 200, 2},
        {"CONTROL \"Check\", 9, BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 1, 1, 40, 10", "Check", 9, "BUTTON",
         kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 1, 1, 40, 10},
        {"CONTROL \"e\", 10, edit, ES_LEFT, 1, 1, 40, 10", "e", 10, "EDIT", kChild, 1, 1, 40, 10},
        {"CONTROL \"s\", 11, Static, SS_CENTER | NOT WS_VISIBLE, 1, 1, 40, 10", "s", 11, "STATIC", WS_CHILD | SS_CENTER, 1, 1, 40, 10},
        {"CONTROL 12, 12, STATIC, SS_ICON, 1, 1, 0, 0", "#12", 12, "STATIC", kChild | SS_ICON, 1, 1, 0, 0},
        {"CONTROL \"l\", 13, LISTBOX, LBS_STANDARD, 1, 1, 40, 10", "l", 13, "LISTBOX", kChild | LBS_STANDARD, 1, 1, 40, 10},
        {"CONTROL \"c\", 14, COMBOBOX, 0, 1, 1, 40, 10", "c", 14, "COMBOBOX", kChild, 1, 1, 40, 10},
        {"CONTROL \"b\", 15, SCROLLBAR, SBS_VERT, 1, 1, 40, 10", "b", 15, "SCROLLBAR", kChild | SBS_VERT, 1, 1, 40, 10},
    };
    for (const ControlCase& c : cases) expectControl(c);
}

TEST(RcControlStatement, IdsAndCoordinates)
{
    const ControlCase cases[] = {
        {"LTEXT \"\", -1, 0, 0, 1, 1", "", -1, "STATIC", kChild | WS_GROUP, 0, 0, 1, 1},
        {"LTEXT \"\", 65535, 0, 0, 1, 1", "", -1, "STATIC", kChild | WS_GROUP, 0, 0, 1, 1},
        {"LTEXT \"\", 0xFFFF, 0, 0, 1, 1", "", -1, "STATIC", kChild | WS_GROUP, 0, 0, 1, 1},
        {"LTEXT \"\", 32767, 0, 0, 1, 1", "", 32767, "STATIC", kChild | WS_GROUP, 0, 0, 1, 1},
        {"LTEXT \"\", 40000, 0, 0, 1, 1", "", -25536, "STATIC", kChild | WS_GROUP, 0, 0, 1, 1},
        {"LTEXT \"\", IDCANCEL, 10 + 5, 20 - 4, 2 + 2 + 2, (3), 0", "", 2, "STATIC", kChild | WS_GROUP, 15, 16, 6, 3},
        {"LTEXT \"\", 100L, -5, 0x10, 1, 1", "", 100, "STATIC", kChild | WS_GROUP, -5, 16, 1, 1},
        {"LTEXT \"\", 1, 32767, -32768, 1, 1", "", 1, "STATIC", kChild | WS_GROUP, 32767, -32768, 1, 1},
    };
    for (const ControlCase& c : cases) expectControl(c);
}

TEST(RcControlStatement, Texts)
{
    struct Case {
        const char* literal;
        const char* text;
    };
    const Case cases[] = {
        {"\"plain\"", "plain"},
        {"\"\"", ""},
        {"\"tab\\there\"", "tab\there"},
        {"\"two\\nlines\"", "two\nlines"},
        {"\"back\\\\slash\"", "back\\slash"},
        {"\"say \\\"hi\\\"\"", "say \"hi\""},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"\\101\\102\"", "AB"},
        {"\"\\x41\\x7a!\"", "Az!"},
        {"\"\\xe9t\\351\"", "\xe9t\xe9"},
        {"\"C:\\DATA\\A.DB\"", "C:\\DATA\\A.DB"},
        {"\"&Save && exit\"", "&Save && exit"},
        {"\"// not a comment /* nor this */\"", "// not a comment /* nor this */"},
        {"\"caf\xc3\xa9\"", "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(onlyControl(std::string("LTEXT ") + c.literal + ", 1, 0, 0, 1, 1").text, c.text);
    }
}

TEST(RcDialogStatement, HeaderFields)
{
    struct Case {
        const char* script;
        const char* name;
        uint32_t style;
        int16_t x, y, cx, cy;
        const char* caption;
        const char* fontName;
        int16_t fontSize;
    };
    const Case cases[] = {
        {"A DIALOG 1, 2, 3, 4 BEGIN END", "A", WS_POPUP | WS_BORDER | WS_SYSMENU, 1, 2, 3, 4, "", "", 0},
        {"\"Quoted Name\" DIALOG 1, 2, 3, 4 BEGIN END", "Quoted Name", WS_POPUP | WS_BORDER | WS_SYSMENU, 1, 2, 3, 4, "", "", 0},
        {"123 DIALOG 1, 2, 3, 4 BEGIN END", "#123", WS_POPUP | WS_BORDER | WS_SYSMENU, 1, 2, 3, 4, "", "", 0},
        {"#define IDD_ABOUT 200\nIDD_ABOUT DIALOG 1, 2, 3, 4 BEGIN END", "#200", WS_POPUP | WS_BORDER | WS_SYSMENU, 1, 2, 3, 4, "", "", 0},
        {"B DIALOG DISCARDABLE LOADONCALL MOVEABLE 1, 2, 3, 4 { }", "B", WS_POPUP | WS_BORDER | WS_SYSMENU, 1, 2, 3, 4, "", "", 0},
        {"b dialog preload fixed pure 5, 6, 7, 8\nbegin\nend", "b", WS_POPUP | WS_BORDER | WS_SYSMENU, 5, 6, 7, 8, "", "", 0},
        {"C DIALOG 0, 0, 9, 9\nSTYLE WS_POPUP | WS_DLGFRAME\nBEGIN END", "C", WS_POPUP | WS_DLGFRAME, 0, 0, 9, 9, "", "", 0},
        {"C DIALOG 0, 0, 9, 9\nCAPTION \"Hello\"\nBEGIN END", "C", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION, 0, 0, 9, 9, "Hello", "", 0},
        {"C DIALOG 0, 0, 9, 9\nCAPTION \"Hi\"\nSTYLE WS_POPUP\nBEGIN END", "C", WS_POPUP | WS_CAPTION, 0, 0, 9, 9, "Hi", "", 0},
        {"C DIALOG 0, 0, 9, 9\nSTYLE WS_POPUP | NOT WS_CAPTION\nCAPTION \"Hi\"\nBEGIN END", "C", WS_POPUP, 0, 0, 9, 9, "Hi", "", 0},
        {"C DIALOG 0, 0, 9, 9\nSTYLE DS_MODALFRAME | WS_POPUP\nFONT 8, \"MS Sans Serif\"\nBEGIN END", "C",
         DS_MODALFRAME | WS_POPUP | DS_SETFONT, 0, 0, 9, 9, "", "MS Sans Serif", 8},
        {"C DIALOG 0, 0, 9, 9\nSTYLE 0\nCLASS \"MyClass\"\nMENU MainMenu\nBEGIN END", "C", 0, 0, 0, 9, 9, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        pellam::rc::DialogSpec dialog = onlyDialog(c.script);
        EXPECT_EQ(dialog.name, c.name);
        EXPECT_EQ(dialog.style, c.style) << std::hex << dialog.style << " != " << c.style;
        EXPECT_EQ(dialog.x, c.x);
        EXPECT_EQ(dialog.y, c.y);
        EXPECT_EQ(dialog.cx, c.cx);
        EXPECT_EQ(dialog.cy, c.cy);
        EXPECT_EQ(dialog.caption, c.caption);
        EXPECT_EQ(dialog.fontName, c.fontName);
        EXPECT_EQ(dialog.fontSize, c.fontSize);
        EXPECT_TRUE(dialog.controls.empty());
    }
}

TEST(RcDialogStatement, SeveralDialogsKeepOrderControlsAndLines)
{
    pellam::rc::ParseResult result = parse(
        "// two dialogs\n"
        "FIRST DIALOG 0, 0, 10, 10\n"      // line 2
        "BEGIN\n"
        "  LTEXT \"a\", 1, 0, 0, 1, 1\n"  // line 4
        "  EDITTEXT 2, 0, 0, 1, 1\n"
        "  DEFPUSHBUTTON \"OK\", IDOK, 0, 0, 1, 1\n"
        "END\n"
        "\n"
        "SECOND DIALOG 0, 0, 20, 20\n"     // line 9
        "{\n"
        "  PUSHBUTTON \"Cancel\", IDCANCEL, 0, 0, 1, 1\n"
        "}\n");
    ASSERT_TRUE(result.ok) << result.diagnostic.format();
    ASSERT_EQ(result.script.dialogs.size(), 2u);
    const auto& first = result.script.dialogs[0];
    const auto& second = result.script.dialogs[1];
    EXPECT_EQ(first.name, "FIRST");
    EXPECT_EQ(first.file, "test.rc");
    EXPECT_EQ(first.line, 2);
    ASSERT_EQ(first.controls.size(), 3u);
    EXPECT_EQ(first.controls[0].className, "STATIC");
    EXPECT_EQ(first.controls[0].line, 4);
    EXPECT_EQ(first.controls[1].className, "EDIT");
    EXPECT_EQ(first.controls[2].id, IDOK);
    EXPECT_EQ(second.name, "SECOND");
    EXPECT_EQ(second.line, 9);
    ASSERT_EQ(second.controls.size(), 1u);
    EXPECT_EQ(second.controls[0].id, IDCANCEL);
    EXPECT_EQ(result.script.dependencies, std::vector<std::string>{"test.rc"});
}

TEST(RcDialogStatement, EmptyScriptHasNoDialogs)
{
    for (const char* script : {"", "   \n\n", "// only a comment\n", "/* block */", "#define X 1\n"}) {
        SCOPED_TRACE(script);
        pellam::rc::ParseResult result = parse(script);
        ASSERT_TRUE(result.ok) << result.diagnostic.format();
        EXPECT_TRUE(result.script.dialogs.empty());
    }
}

}  // namespace
