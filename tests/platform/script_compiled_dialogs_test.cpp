// User scripts answering the test dialogs compiled from test_dialogs.rc by the resource
// compiler: templates found by name, sorted lists, radio groups and multi-line edits.
#include <gtest/gtest.h>

#include "resources/test_dialogs.h"
#include "window_test_support.h"

#include "platform/headless/script_api.h"

namespace {

using pellam::platform::ScriptResult;

BOOL fillingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        for (const char* item : {"pear", "Apple", "banana"})
            SendDlgItemMessage(dialog, IDC_LIST_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        for (const char* item : {"Zeta", "alpha"})
            SendDlgItemMessage(dialog, IDC_LIST_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, wParam);
        return TRUE;
    default: return FALSE;
    }
}

TEST(ScriptCompiledDialogsTest, ScriptsAnswerTheCompiledDialogs)
{
    struct Case {
        const char* dialog;
        const char* script;
        int result;
    };
    const Case cases[] = {
        {"EDITDLG",
         "expect template editdlg\nexpect dialog \"Edit Test\"\ntype \"Bob\"\nexpect text 101 \"Bob\"\n"
         "expect text 100 \"&Name:\"\nkey Enter\n", IDOK},
        {"listdlg",
         "expect template LISTDLG\nexpect items 201 \"Apple\" \"banana\" \"pear\"\nselect 201 \"banana\"\n"
         "expect selected 201 \"banana\"\nexpect items 202 \"alpha\" \"Zeta\"\nselect 202 \"Zeta\"\n"
         "expect text 202 \"Zeta\"\nkey Enter\n", IDOK},
        {"OptionsDlg",
         "check 302 on\nexpect unchecked 301\nkey Down\nexpect checked 303\nexpect unchecked 302\n"
         "check 321 on\nexpect checked 321\nexpect unchecked 322\nkey Escape\n", IDCANCEL},
        {"NOTEDLG",
         "type \"first\"\nkey Enter\nexpect dialog \"Note Test\"\ntype \"second\"\nclick 1\n", IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        window_test::drainQueue();
        int result = 0;
        testing::internal::CaptureStderr();
        const ScriptResult run = pellam::platform::runScript(c.script, [&] {
            result = DialogBoxParam(0, c.dialog, 0, fillingProcedure, 0);
        });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front()) << err;
        EXPECT_EQ(result, c.result);
    }
}

// The dump names the template as the resource script wrote it.
TEST(ScriptCompiledDialogsTest, TheDumpNamesTheTemplateAsWritten)
{
    testing::internal::CaptureStderr();
    const ScriptResult run = pellam::platform::runScript("dump\nkey Escape\n", [] {
        DialogBoxParam(0, "editdlg", 0, fillingProcedure, 0);
    });
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0].rfind("dialog EDITDLG \"Edit Test\" at ", 0), 0u) << run.dumps[0];
    EXPECT_NE(run.dumps[0].find("  id 101 EDIT "), std::string::npos);
}

}  // namespace
