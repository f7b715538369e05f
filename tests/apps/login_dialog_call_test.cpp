// pellam call PLLOGIN shows the login dialog headless; the PELLAM_SCRIPT script answers it and
// the accepted user name (or the empty text) is printed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

TEST(LoginDialogCall, ScriptAnswersTheDialogAndTheUserIsPrinted)
{
    const char* const wrong = "expect dialog \"Incorrect Password.\"\n"
                              "expect text 101 \"Enter the valid password for Ada.\"\nkey Enter\n";
    struct Case {
        const char* name;
        std::string script;
        const char* out;
    };
    const Case cases[] = {
        {"accepted, in other letter case",
         "expect template \"LOGIN\"\nexpect dialog \"Members\"\ntype \"Ada\"\nkey Tab\ntype \"SECRET\"\nclick 1\n",
         "Ada\n"},
        {"two wrong then right",
         std::string("type \"Ada\"\nkey Tab\ntype \"x\"\nclick 1\n") + wrong + "type \"y\"\nclick 1\n" + wrong +
             "type \"secret\"\nclick 1\n",
         "Ada\n"},
        {"Cancel", "type \"Ada\"\nclick 2\n", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("login_dialog_script.txt", c.script);
        ProgramRun run = runPellam({"call", "PLLOGIN", "0", "Members", "bob\thunter2\n\nada\tsecret\n"}, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The passwords never reach the output.
        EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("SECRET"), std::string::npos) << run.err;
    }
}

}  // namespace
