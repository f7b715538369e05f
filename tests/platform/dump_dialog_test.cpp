// The dump step's picture of a dialog: the dialog line, each control with its id, class, place,
// styles, text and state, list items with the selection, and a password edit's length only.
#include "script_test_dialogs.h"

#include "platform/headless/dialog_dump.h"

namespace {

using namespace script_test;
using pellam::platform::ScriptResult;

TEST_F(ScriptDialogTest, DumpShowsEveryControlAfterScriptedInput)
{
    const ScriptResult run = play(
        "type \"Ada \\\"the\\\" first\"\nkey Tab\ntype \"secret\"\nselect 103 #1\n"
        "select 104 \"b\"\nselect 104 \"d\" ctrl\nselect 105 \"Green\"\ncheck 106 on\ncheck 109 on\n"
        "dump\nclick 1\n");
    ASSERT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    ASSERT_EQ(run.dumps.size(), 1u);
    std::string expected =
        "dialog ScriptMain \"Script Test\" at 20,20 size 400x280\n"
        "  id 100 STATIC at 8,8 size 60x16 text \"&Name:\"\n"
        "  id 101 EDIT at 80,8 size 160x24 style ES_AUTOHSCROLL|WS_TABSTOP text \"Ada \\\"the\\\" first\"\n"
        "  id 102 EDIT at 80,40 size 160x24 style ES_PASSWORD|WS_TABSTOP text (password, 6 characters)\n"
        "  id 103 LISTBOX at 8,72 size 160x80 style LBS_NOTIFY|WS_VSCROLL|WS_TABSTOP\n";
    for (int i = 0; i < 30; ++i)
        expected += "    item " + std::to_string(i) + " \"Item " + (i < 10 ? "0" : "") + std::to_string(i) + "\"" +
                    (i == 1 ? " selected\n" : "\n");
    expected +=
        "  id 104 LISTBOX at 180,72 size 120x80 style LBS_NOTIFY|LBS_EXTENDEDSEL|WS_TABSTOP\n"
        "    item 0 \"a\"\n"
        "    item 1 \"b\" selected\n"
        "    item 2 \"c\"\n"
        "    item 3 \"d\" selected\n"
        "  id 105 COMBOBOX at 8,160 size 160x22 style CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP text \"Green\"\n"
        "    item 0 \"Red\"\n"
        "    item 1 \"Green\" selected\n"
        "    item 2 \"Blue\"\n"
        "  id 106 BUTTON at 180,160 size 100x20 style BS_AUTOCHECKBOX|WS_TABSTOP text \"&Bold\" checked\n"
        "  id 107 BUTTON at 180,184 size 100x20 style BS_CHECKBOX|WS_TABSTOP text \"&Manual\"\n"
        "  id 108 BUTTON at 8,200 size 80x20 style BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP text \"One\"\n"
        "  id 109 BUTTON at 8,224 size 80x20 style BS_AUTORADIOBUTTON text \"Two\" checked focused\n"
        "  id 110 BUTTON at 100,200 size 60x28 style BS_PUSHBUTTON|WS_GROUP|WS_TABSTOP text \"Hidden\" hidden\n"
        "  id 111 BUTTON at 100,232 size 60x28 style BS_PUSHBUTTON|WS_TABSTOP text \"Disabled\" disabled\n"
        "  id 112 BUTTON at 180,208 size 100x28 style BS_PUSHBUTTON|WS_TABSTOP text \"Nested...\"\n"
        "  id 1 BUTTON at 300,8 size 80x28 style BS_DEFPUSHBUTTON|WS_TABSTOP text \"OK\"\n"
        "  id 2 BUTTON at 300,40 size 80x28 style BS_PUSHBUTTON|WS_TABSTOP text \"Cancel\"\n"
        // The layout in character cells: the hidden button is left out.
        "  +--------------------------------------------------+\n"
        "  |                                                  |\n"
        "  | Name:    [Ada \"the\" first___]       <   OK    >  |\n"
        "  |                                                  |\n"
        "  |          [******____________]       [ Cancel  ]  |\n"
        "  | |                  | |              |            |\n"
        "  | | Item 00          | | a            |            |\n"
        "  | |>Item 01          | |>b            |            |\n"
        "  | | Item 02          | | c            |            |\n"
        "  | | Item 03          | |>d            |            |\n"
        "  | | Item 04          | |              |            |\n"
        "  | [Green            v] [x] Bold                    |\n"
        "  |                                                  |\n"
        "  |                      [ ] Manual                  |\n"
        "  | ( ) One              [ Nested... ]               |\n"
        "  | (*) Two                                          |\n"
        "  |            [Disabl]                              |\n"
        "  |                                                  |\n"
        "  |                                                  |\n"
        "  +--------------------------------------------------+\n";
    EXPECT_EQ(run.dumps[0], expected);
    // Written to standard error as it is, and never with the password.
    EXPECT_NE(stderrText.find(expected), std::string::npos);
    EXPECT_EQ(stderrText.find("secret"), std::string::npos);
}

TEST_F(ScriptDialogTest, EqualDialogsDumpEqually)
{
    const ScriptResult run = pellam::platform::runScript("dump\nclick 2\ndump\nclick 2\n", [] {
        testing::internal::CaptureStderr();
        DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0);
        DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0);
        testing::internal::GetCapturedStderr();
    });
    ASSERT_FALSE(run.failed);
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0], run.dumps[1]);
}

TEST_F(ScriptDialogTest, LongListsAreCutWithTheSelectionKept)
{
    const ScriptResult run = play("select 103 #28\ndump\nclick 1\n");
    ASSERT_FALSE(run.failed);
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_NE(run.dumps[0].find("    item 28 \"Item 28\" selected\n"), std::string::npos);
}

TEST(DumpDialogTest, ABadHandleDumpsNoDialog)
{
    EXPECT_EQ(pellam::platform::dumpDialog(0), "no dialog\n");
    EXPECT_EQ(pellam::platform::dumpDialog(0x7FFF), "no dialog\n");
}

// Items beyond the limit are counted, and those selected among them are still named.
TEST(DumpDialogTest, ListsBeyondTheLimitShowTheirCountAndSelection)
{
    const HWND parent = CreateWindow("STATIC", "Parent", WS_POPUP, 0, 0, 300, 300, 0, 0, 0, nullptr);
    const HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_MULTIPLESEL, 0, 0, 100, 100,
                                   parent, 7, 0, nullptr);
    ASSERT_NE(list, 0);
    for (int i = 0; i < pellam::platform::kDumpItemLimit + 10; ++i) {
        const std::string item = "n" + std::to_string(i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessage(list, LB_SETSEL, TRUE, 3);
    SendMessage(list, LB_SETSEL, TRUE, pellam::platform::kDumpItemLimit + 2);
    SendMessage(list, LB_SETSEL, TRUE, pellam::platform::kDumpItemLimit + 9);
    const std::string dump = pellam::platform::dumpDialog(parent);
    DestroyWindow(parent);
    const std::string limit = std::to_string(pellam::platform::kDumpItemLimit);
    EXPECT_NE(dump.find("    item 3 \"n3\" selected\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    item " + std::to_string(pellam::platform::kDumpItemLimit - 1) + " \"n"), std::string::npos);
    EXPECT_EQ(dump.find("    item " + limit + " "), std::string::npos);
    EXPECT_NE(dump.find("    ... 10 more items, item " + std::to_string(pellam::platform::kDumpItemLimit + 2) +
                        " \"n" + std::to_string(pellam::platform::kDumpItemLimit + 2) + "\" selected, item " +
                        std::to_string(pellam::platform::kDumpItemLimit + 9) + " \"n" +
                        std::to_string(pellam::platform::kDumpItemLimit + 9) + "\" selected\n"),
              std::string::npos) << dump;
}

}  // namespace
