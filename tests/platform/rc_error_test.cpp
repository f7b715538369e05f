// Resource compiler: errors, each reported once as "file:line: message".
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/rc_test_support.h"

namespace {

using rc_test::errorOf;

struct ErrorCase {
    const char* script;
    const char* message;
};

void expectErrors(const ErrorCase* begin, const ErrorCase* end)
{
    for (const ErrorCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->script);
        EXPECT_EQ(errorOf(c->script), c->message);
    }
}

#define HEAD "D DIALOG 0, 0, 10, 10\nBEGIN\n"

TEST(RcErrors, Lexical)
{
    const ErrorCase cases[] = {
        {HEAD "LTEXT \"open, 1, 0, 0, 1, 1\nEND\n", "test.rc:3: unterminated string"},
        {HEAD "LTEXT \"open\\", "test.rc:3: unterminated string"},
        {HEAD "/* never closed\nEND\n", "test.rc:3: unterminated comment"},
        {HEAD "LTEXT \"a\", 1; 0, 0, 1, 1\nEND\n", "test.rc:3: unexpected character ';'"},
        {HEAD "LTEXT \"a\", 1, 0, 0, 1, 1 @\nEND\n", "test.rc:3: unexpected character '@'"},
        {HEAD "LTEXT \"a\", 12ab, 0, 0, 1, 1\nEND\n", "test.rc:3: bad number '12ab'"},
        {HEAD "LTEXT \"a\", 0x, 0, 0, 1, 1\nEND\n", "test.rc:3: bad number '0x'"},
        {HEAD "LTEXT \"a\", 0x100000000, 0, 0, 1, 1\nEND\n", "test.rc:3: number '0x100000000' is too large"},
        {HEAD "LTEXT \"a\\0b\", 1, 0, 0, 1, 1\nEND\n", "test.rc:3: a string cannot hold a zero character"},
        {HEAD "LTEXT \"a\\x\", 1, 0, 0, 1, 1\nEND\n", "test.rc:3: bad escape '\\x' in a string: hex digits expected"},
        {HEAD "LTEXT \"a\", 1, 0, 0, 1, 1 # 2\nEND\n", "test.rc:3: unexpected '#'"},
        {"D DIALOG 0, 0, 1, 1 BEGIN \x01 END", "test.rc:1: unexpected character '\\x01'"},
    };
    expectErrors(std::begin(cases), std::end(cases));
}

TEST(RcErrors, Statements)
{
    const ErrorCase cases[] = {
        // Unknown statements and keywords.
        {"D DIALOG 0, 0, 1, 1\nWIBBLE 3\nBEGIN END", "test.rc:2: unknown statement 'WIBBLE' in dialog 'D'"},
        {HEAD "  LTEXT \"a\", 1, 0, 0, 1, 1\n  BUTTONX \"b\", 2, 0, 0, 1, 1\nEND\n", "test.rc:4: unknown control keyword 'BUTTONX'"},
        {HEAD "  , 1\nEND\n", "test.rc:3: expected a control statement, found ','"},
        {"D MENU BEGIN END", "test.rc:1: unknown resource type 'MENU' (only DIALOG is read)"},
        {"STRINGTABLE BEGIN 1, \"a\" END", "test.rc:1: unknown statement 'STRINGTABLE' (expected NAME DIALOG)"},
        {", DIALOG 0, 0, 1, 1", "test.rc:1: unknown statement ','"},
        // Missing commas, named after the field before them.
        {HEAD "LTEXT \"a\" 1, 0, 0, 1, 1\nEND\n", "test.rc:3: missing ',' after the text (found '1')"},
        {HEAD "LTEXT \"a\", 1 0, 0, 1, 1\nEND\n", "test.rc:3: missing ',' after the id (found '0')"},
        {HEAD "LTEXT \"a\", 1, 0, 0 1, 1\nEND\n", "test.rc:3: missing ',' after y (found '1')"},
        {HEAD "EDITTEXT 5, 0, 0, 1 1\nEND\n", "test.rc:3: missing ',' after the width (found '1')"},
        {HEAD "CONTROL \"a\", 1, \"BorBtn\" 0, 0, 0, 1, 1\nEND\n", "test.rc:3: missing ',' after the class (found '0')"},
        {HEAD "CONTROL \"a\", 1, BUTTON, BS_PUSHBUTTON 0, 0, 1, 1\nEND\n", "test.rc:3: missing ',' after the style (found '0')"},
        {"D DIALOG 0 0, 1, 1 BEGIN END", "test.rc:1: missing ',' after x (found '0')"},
        {"D DIALOG 0, 0, 1, 1\nFONT 8 \"Helv\"\nBEGIN END", "test.rc:2: missing ',' after the font size (found \"Helv\")"},
        {HEAD "LTEXT \"a\", 1, 0, 0, 1, 1, WS_GROUP, 0\nEND\n", "test.rc:3: unexpected ',' after the control's last field"},
        // Fields of the wrong kind or out of range.
        {HEAD "LTEXT 5, 1, 0, 0, 1, 1\nEND\n", "test.rc:3: expected the text in quotes, found '5'"},
        {"D DIALOG 0, 0, 1, 1\nCAPTION Hello\nBEGIN END", "test.rc:2: expected the caption in quotes, found 'Hello'"},
        {HEAD "CONTROL \"a\", 1, WIDGET, 0, 0, 0, 1, 1\nEND\n",
         "test.rc:3: expected a class name (\"name\" or BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX, SCROLLBAR), found 'WIDGET'"},
        {HEAD "LTEXT \"a\", 65536, 0, 0, 1, 1\nEND\n", "test.rc:3: the control id 65536 is out of range (-32768 to 65535)"},
        {HEAD "LTEXT \"a\", 1, 40000, 0, 1, 1\nEND\n", "test.rc:3: x 40000 is out of range (-32768 to 32767)"},
        {"0 DIALOG 0, 0, 1, 1 BEGIN END", "test.rc:1: dialog number 0 is out of range (1 to 65535)"},
        {"\"\" DIALOG 0, 0, 1, 1 BEGIN END", "test.rc:1: empty dialog name"},
        // Duplicate names, ignoring case.
        {"About DIALOG 0, 0, 1, 1 BEGIN END\nABOUT DIALOG 0, 0, 1, 1 BEGIN END",
         "test.rc:2: duplicate dialog name 'ABOUT' (first defined at test.rc:1)"},
        {"\"about\" DIALOG 0, 0, 1, 1 BEGIN END\n\n\nAbout DIALOG 0, 0, 1, 1 BEGIN END",
         "test.rc:4: duplicate dialog name 'About' (first defined at test.rc:1)"},
        {"7 DIALOG 0, 0, 1, 1 BEGIN END\n#define SEVEN 7\nSEVEN DIALOG 0, 0, 1, 1 BEGIN END",
         "test.rc:3: duplicate dialog name '#7' (first defined at test.rc:1)"},
    };
    expectErrors(std::begin(cases), std::end(cases));
}

TEST(RcErrors, Styles)
{
    const ErrorCase cases[] = {
        {"D DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP | WS_CAPTON\nBEGIN END", "test.rc:2: unknown style name 'WS_CAPTON'"},
        {"D DIALOG 0, 0, 1, 1\nSTYLE ws_popup\nBEGIN END", "test.rc:2: unknown style name 'ws_popup'"},
        {HEAD "EDITTEXT 5, 0, 0, 1, 1, ES_PASWORD\nEND\n", "test.rc:3: unknown style name 'ES_PASWORD'"},
        {HEAD "EDITTEXT IDC_MISSING, 0, 0, 1, 1\nEND\n", "test.rc:3: unknown name 'IDC_MISSING'"},
        {"D DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP |\nBEGIN END", "test.rc:3: expected a style, found 'BEGIN'"},
        {"D DIALOG 0, 0, 1, 1\nSTYLE (WS_POPUP\nBEGIN END", "test.rc:3: missing ')' before 'BEGIN'"},
        {"D DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP WS_CAPTION\nBEGIN END", "test.rc:2: unknown statement 'WS_CAPTION' in dialog 'D'"},
        {"D DIALOG 0, 0, 1, 1\nSTYLE NOT WS_BORDER + 1\nBEGIN END", "test.rc:2: NOT can only be joined with '|'"},
        {HEAD "LTEXT \"a\", NOT 1, 0, 0, 1, 1\nEND\n", "test.rc:3: NOT is allowed only in a style, not in the control id"},
    };
    expectErrors(std::begin(cases), std::end(cases));
    const std::string deep = "D DIALOG 0, 0, 1, 1\nSTYLE " + std::string(200, '(') + "0" + std::string(200, ')') + "\nBEGIN END";
    EXPECT_EQ(errorOf(deep), "test.rc:2: expression nested too deeply");
    const std::string nots = "D DIALOG 0, 0, 1, 1\nSTYLE " + std::string(5000, '~') + "0\nBEGIN END";
    EXPECT_EQ(errorOf(nots), "test.rc:2: expression nested too deeply");
}

TEST(RcErrors, BeginEndBalance)
{
    const ErrorCase cases[] = {
        {"END", "test.rc:1: END without BEGIN"},
        {"}", "test.rc:1: END without BEGIN"},
        {"BEGIN END", "test.rc:1: BEGIN without a DIALOG statement"},
        {"D DIALOG 0, 0, 1, 1\nEND", "test.rc:2: END without BEGIN in dialog 'D'"},
        {"D DIALOG 0, 0, 1, 1\nCAPTION \"x\"\n  LTEXT \"a\", 1, 0, 0, 1, 1\nEND",
         "test.rc:3: unbalanced BEGIN/END: missing BEGIN before 'LTEXT' in dialog 'D'"},
        {HEAD "BEGIN\nEND\nEND\n", "test.rc:3: unbalanced BEGIN/END: BEGIN inside the controls of dialog 'D'"},
        {HEAD "LTEXT \"a\", 1, 0, 0, 1, 1\nEND\nEND\n", "test.rc:5: END without BEGIN"},
        {HEAD "LTEXT \"a\", 1, 0, 0, 1, 1\n\nE DIALOG 0, 0, 1, 1\nBEGIN\nEND\n",
         "test.rc:5: unbalanced BEGIN/END: dialog 'D' (line 1) has no END"},
        // Unexpected ends of file.
        {HEAD "LTEXT \"a\", 1, 0, 0, 1, 1\n", "test.rc:4: unexpected end of file: dialog 'D' has no END"},
        {"D DIALOG 0, 0, 1, 1\nCAPTION \"x\"\n", "test.rc:3: unexpected end of file: dialog 'D' has no BEGIN"},
        {"D DIALOG 0, 0, 1", "test.rc:1: missing ',' after the width (found end of file)"},
        {"D", "test.rc:1: unknown statement 'D' (expected NAME DIALOG)"},
        {HEAD "LTEXT \"a\", 1, 0, 0, 1,", "test.rc:3: expected a number, found end of file"},
    };
    expectErrors(std::begin(cases), std::end(cases));
}

TEST(RcErrors, Preprocessor)
{
    const ErrorCase cases[] = {
        {"#include \"missing.h\"\n", "test.rc:1: cannot open include file 'missing.h'"},
        {"#include <missing.h>\n", "test.rc:1: cannot open include file 'missing.h'"},
        {"#include missing.h\n", "test.rc:1: bad #include: expected \"file\" or <file>"},
        {"#include \"a.h\" extra\n", "test.rc:1: unexpected text after #include"},
        {"#if 0\nD DIALOG\n", "test.rc:1: unterminated #if (no #endif)"},
        {"\n#ifdef X\n#else\n#else\n#endif\n", "test.rc:4: #else after #else"},
        {"#endif\n", "test.rc:1: #endif without #if"},
        {"#else\n", "test.rc:1: #else without #if"},
        {"#if\n#endif\n", "test.rc:1: #if without a condition"},
        {"#if 1 +\n#endif\n", "test.rc:1: incomplete #if expression"},
        {"#if 1 / 0\n#endif\n", "test.rc:1: division by zero in #if"},
        {"#if (1\n#endif\n", "test.rc:1: missing ')' in #if"},
        {"#ifdef\n#endif\n", "test.rc:1: #ifdef needs a name"},
        {"#define\n", "test.rc:1: #define needs a name"},
        {"#define 12 3\n", "test.rc:1: #define needs a name"},
        {"#error stop here\n", "test.rc:1: #error stop here"},
        {"#frobnicate\n", "test.rc:1: unknown directive '#frobnicate'"},
        {"#define F(x) x\nD DIALOG F(1), 0, 1, 1 BEGIN END\n", "test.rc:2: function-like macro 'F' is not supported"},
        {"#define A B B\n#define B C C\n#define C D D\n#define D E E\n#define E F F\n#define F G G\n"
         "#define G H H\n#define H I I\n#define I J J\n#define J K K\n#define K L L\n#define L M M\n"
         "#define M N N\n#define N O O\n#define O P P\n#define P Q Q\n#define Q R R\n#define R |1 |1\n"
         "X DIALOG 0, 0, 1, 0 A\n",
         "test.rc:19: macro expansion too large"},
    };
    expectErrors(std::begin(cases), std::end(cases));
}

TEST(RcErrors, InIncludedFilesNameThatFileAndLine)
{
    const std::map<std::string, std::string> files = {
        {"ids.h", "#define A 1\n\n#if\n#endif\n"},
        {"part.rc", "// a part\nD DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"x\" 1, 0, 0, 1, 1\nEND\n"},
        {"loop.h", "#include \"loop.h\"\n"},
        {"guarded.h", "#pragma once\n#define G 5\n#include \"guarded.h\"\n"},
    };
    const ErrorCase cases[] = {
        {"#include \"ids.h\"\n", "ids.h:3: #if without a condition"},
        {"\n#include \"part.rc\"\n", "part.rc:4: missing ',' after the text (found '1')"},
        {"#include \"loop.h\"\n", "loop.h:1: #include nested too deeply (does a file include itself?)"},
        {"#include \"guarded.h\"\nD DIALOG 0, 0, 1, G BEGIN EDITTEXT G, 0 END\n",
         "test.rc:2: missing ',' after x (found 'END')"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(errorOf(c.script, files), c.message);
    }
}

}  // namespace
