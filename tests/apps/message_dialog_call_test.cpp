// pellam call SHOWMSGINFO shows the message dialog headless; the PELLAM_SCRIPT script answers it
// and the result is printed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

TEST(MessageDialogCall, ScriptAnswersTheDialogAndTheResultIsPrinted)
{
    struct Case {
        const char* name;
        const char* script;
        const char* out;  // null: either outcome
        int exitCode;
    };
    const Case cases[] = {
        {"OK", "expect template \"MSGOKCANCEL\"\nexpect dialog \"Title\"\nexpect text 101 \"Text\"\nclick 1\n", "1\n",
         0},
        {"Escape", "expect dialog \"Title\"\nkey Escape\n", "0\n", 0},
        // A wrong expectation fails the run; the platform ends the dialog itself (not through its
        // buttons), and the call's result is still printed.
        {"failed expectation", "expect dialog \"Other\"\n", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("message_dialog_script.txt", c.script);
        ProgramRun run = runPellam({"call", "SHOWMSGINFO", "0", "Title", "Text", "MSGOKCANCEL"}, options);
        if (c.out) EXPECT_EQ(run.out, c.out) << run.err;
        else EXPECT_TRUE(run.out == "0\n" || run.out == "1\n") << run.out << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

}  // namespace
