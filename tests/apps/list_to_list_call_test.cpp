// pellam call GETMULTSELECTIONLIST shows the list-to-list dialog headless; the PELLAM_SCRIPT script
// moves items and closes it, and the chosen list and the cancelled flag are printed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

TEST(ListToListCall, ScriptMovesItemsAndTheChosenListIsPrinted)
{
    struct Case {
        const char* name;
        const char* script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"OK", "expect dialog \"Columns\"\nexpect items 101 \"a\" \"c\"\nselect 101 \"c\"\nclick 105\nclick 1\n",
         "b\nc\n0\n", 0},
        {"Cancel", "dblclick 101 \"a\"\nclick 2\n", "\n1\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("list_to_list_script.txt", c.script);
        ProgramRun run = runPellam({"call", "GETMULTSELECTIONLIST", "0", "Columns", "a\nb\nc", "b", "5"}, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

}  // namespace
