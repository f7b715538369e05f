// Resource compiler: #include, #define, conditionals and comments.
#include <gtest/gtest.h>

#include <string>

#include "platform/win_styles.h"
#include "tests/platform/rc_test_support.h"

namespace {

using rc_test::onlyDialog;
using rc_test::parse;

// The id of the single control of a dialog that follows `prelude`.
int16_t idAfter(const std::string& prelude, const std::string& id, std::map<std::string, std::string> files = {})
{
    pellam::rc::DialogSpec dialog =
        onlyDialog(prelude + "\nD DIALOG 0, 0, 1, 1\nBEGIN\nEDITTEXT " + id + ", 0, 0, 1, 1\nEND\n", std::move(files));
    return dialog.controls.empty() ? int16_t(-999) : dialog.controls[0].id;
}

TEST(RcPreprocessor, DefinesAndConditionals)
{
    struct Case {
        const char* prelude;
        const char* id;
        int16_t expected;
    };
    const Case cases[] = {
        {"#define IDC_NAME 101", "IDC_NAME", 101},
        {"#define IDC_BASE 100\n#define IDC_NEXT (IDC_BASE + 1)", "IDC_NEXT", 101},
        {"#define A B\n#define B 7", "A", 7},  // expanded where used, not where defined
        {"#define IDC_X 5\n#undef IDC_X\n#define IDC_X 6", "IDC_X", 6},
        {"#define IDC_X 5\n#define IDC_X 9", "IDC_X", 9},
        {"#define IDC_X \\\n  42", "IDC_X", 42},
        {"#define IDC_X 3 // trailing comment", "IDC_X", 3},
        {"#define IDC_X /* inside */ 4", "IDC_X", 4},
        {"#if 0\nthis is not ' read \" at all ;\nD DIALOG\n#endif\n#define V 1", "V", 1},
        {"#if 1\n#define V 1\n#else\n#define V 2\n#endif", "V", 1},
        {"#if 0\n#define V 1\n#elif 2 > 1\n#define V 2\n#else\n#define V 3\n#endif", "V", 2},
        {"#if 0\n#define V 1\n#elif 0\n#define V 2\n#else\n#define V 3\n#endif", "V", 3},
        {"#ifdef NOPE\n#define V 1\n#else\n#define V 2\n#endif", "V", 2},
        {"#ifndef NOPE\n#define V 1\n#endif", "V", 1},
        {"#define X\n#ifdef X\n#define V 8\n#endif", "V", 8},
        {"#if defined(RC_INVOKED) && !defined NOPE\n#define V 4\n#endif", "V", 4},
        {"#define LEVEL 3\n#if LEVEL >= 3 && (LEVEL * 2 == 6) || 0\n#define V 5\n#endif", "V", 5},
        {"#if WS_TABSTOP == 0x10000\n#define V 6\n#endif", "V", 6},
        {"#if UNDEFINED_NAME\n#define V 1\n#else\n#define V 2\n#endif", "V", 2},
        {"#if 0\n#if 1\n#define V 1\n#else\n#define V 2\n#endif\n#else\n#define V 3\n#endif", "V", 3},
        {"#if 1 ? 0 : 1\n#define V 1\n#else\n#define V 2\n#endif", "V", 2},
        {"#define SELF SELF\n#define V 1", "V", 1},
        {"#pragma code_page(1252)\n#\n#define V 10", "V", 10},
        {"  #  define V 11", "V", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prelude);
        EXPECT_EQ(idAfter(c.prelude, c.id), c.expected);
    }
}

TEST(RcPreprocessor, SelfReferenceIsNotExpandedAgain)
{
    pellam::rc::ParseResult result = parse("#define SELF SELF\nD DIALOG 0, 0, 1, SELF BEGIN END\n");
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.diagnostic.format(), "test.rc:2: unknown name 'SELF'");
}

TEST(RcPreprocessor, IncludedFiles)
{
    const std::map<std::string, std::string> files = {
        // A header: only its directives count; C declarations and stray characters are skipped.
        {"ids.h",
         "#ifndef IDS_H\n#define IDS_H\n"
         "struct Foo { int a; char c = '#'; };  /* #define NOT_THIS 1 */\n"
         "const char* s = \"#define NOR_THIS 2\";\n"
         "#define IDC_FROM_HEADER 300\n"
         "#endif\n"},
        {"sub/nested.h", "#include \"../ids.h\"\n#define IDC_NESTED (IDC_FROM_HEADER + 1)\n"},
        {"once.h", "#pragma once\n#define IDC_ONCE 12\n"},
        {"WINDOWS.H", "#define IDC_OWN_WINDOWS_H 77\n"},
        {"dos/path.h", "#define IDC_DOS 13\n"},
    };
    struct Case {
        const char* prelude;
        const char* id;
        int16_t expected;
    };
    const Case cases[] = {
        {"#include \"ids.h\"", "IDC_FROM_HEADER", 300},
        {"#include <ids.h>", "IDC_FROM_HEADER", 300},
        {"#include \"ids.h\"\n#include \"ids.h\"", "IDC_FROM_HEADER", 300},
        {"#include \"sub/nested.h\"", "IDC_NESTED", 301},
        {"#include \"once.h\"\n#include \"once.h\"", "IDC_ONCE", 12},
        {"#include \"dos\\path.h\"", "IDC_DOS", 13},
        {"#include <windows.h>\n#include \"bwcc.h\"\n#define V 1", "V", 1},  // known headers need no file
        {"#include <WINDOWS.H>", "IDC_OWN_WINDOWS_H", 77},             // unless there is one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prelude);
        EXPECT_EQ(idAfter(c.prelude, c.id, files), c.expected);
    }
    // Macros never defined by a header's skipped text.
    EXPECT_FALSE(parse("#include \"ids.h\"\nD DIALOG 0, 0, 1, NOT_THIS BEGIN END", files).ok);
    EXPECT_FALSE(parse("#include \"ids.h\"\nD DIALOG 0, 0, 1, NOR_THIS BEGIN END", files).ok);
}

TEST(RcPreprocessor, IncludedScriptsContributeDialogsAndDependencies)
{
    const std::map<std::string, std::string> files = {
        {"ids.h", "#define IDC_A 1\n"},
        {"part.dlg", "#include \"ids.h\"\nPART DIALOG 0, 0, 1, 1\nBEGIN\n  EDITTEXT IDC_A, 0, 0, 1, 1\nEND\n"},
    };
    pellam::rc::ParseResult result =
        parse("#include \"part.dlg\"\nMAIN DIALOG 0, 0, 1, 1\nBEGIN\n  EDITTEXT IDC_A, 0, 0, 1, 1\nEND\n", files);
    ASSERT_TRUE(result.ok) << result.diagnostic.format();
    ASSERT_EQ(result.script.dialogs.size(), 2u);
    EXPECT_EQ(result.script.dialogs[0].name, "PART");
    EXPECT_EQ(result.script.dialogs[0].file, "part.dlg");
    EXPECT_EQ(result.script.dialogs[0].line, 2);
    EXPECT_EQ(result.script.dialogs[1].name, "MAIN");
    EXPECT_EQ(result.script.dialogs[1].file, "test.rc");
    const std::vector<std::string> expected{"test.rc", "part.dlg", "ids.h"};
    EXPECT_EQ(result.script.dependencies, expected);
}

TEST(RcPreprocessor, CommentsAnywhere)
{
    pellam::rc::DialogSpec dialog = onlyDialog(
        "/* header\n   comment */ D /* name */ DIALOG 0, // x\n 0, 1, 1\n"
        "STYLE WS_POPUP /* | WS_CAPTION */ | WS_BORDER // | WS_SYSMENU\n"
        "BEGIN\n"
        "  LTEXT \"a\", /* id */ 3, 0, 0, 1, 1 // done\n"
        "END // end\n");
    EXPECT_EQ(dialog.style, WS_POPUP | WS_BORDER);
    ASSERT_EQ(dialog.controls.size(), 1u);
    EXPECT_EQ(dialog.controls[0].id, 3);
    EXPECT_EQ(dialog.controls[0].line, 6);
}

TEST(RcPreprocessor, CarriageReturnLineEnds)
{
    pellam::rc::DialogSpec dialog = onlyDialog(
        "#define IDC_A 4\r\nD DIALOG 0, 0, 1, 1\r\nCAPTION \"Win\"\r\nBEGIN\r\n  EDITTEXT IDC_A, 0, 0, 1, 1\r\nEND\r\n");
    EXPECT_EQ(dialog.caption, "Win");
    ASSERT_EQ(dialog.controls.size(), 1u);
    EXPECT_EQ(dialog.controls[0].id, 4);
    EXPECT_EQ(dialog.controls[0].line, 5);
}

}  // namespace
