// pellam call PLSEARCHFOR shows the "Locate Value" dialog headless; the PELLAM_SCRIPT script
// answers it and the choices are printed as one text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

TEST(SearchDialogCall, ScriptAnswersTheDialogAndTheChoicesArePrinted)
{
    struct Case {
        const char* name;
        const char* options;
        const char* script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"OK with options Y and the preselection Ci", "Y",
         "expect dialog \"Locate Value\"\nexpect template \"SEARCHSORT\"\nexpect selected 513 \"City\"\n"
         "expect checked 516\nexpect checked 518\ntype \"Bonn\"\nclick 1\n",
         "YNY\nCity\nBonn\n", 0},
        {"exact match chosen by the user", "", "check 517 on\nclick 1\n", "NYN\nCity\nold\n", 0},
        {"Cancel after typing", "NY", "type \"Bonn\"\nclick 2\n", "\n", 0},
        // The platform ends the dialog itself: no choices come back.
        {"failed expectation", "", "expect dialog \"Other\"\n", "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("search_dialog_script.txt", c.script);
        ProgramRun run = runPellam({"call", "PLSEARCHFOR", "0", "Name\nCity\nPhone", c.options, "old", "Ci"}, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

}  // namespace
