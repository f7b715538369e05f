// pellam call GETINT and GETNUMBER show the input dialog headless; the PELLAM_SCRIPT script
// answers it, through the range message, and the results are printed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

TEST(InputDialogsCall, ScriptAnswersTheDialogAndTheResultIsPrinted)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"integer after a range message",
         {"call", "GETINT", "0", "Count", "5", "1", "10", "1"},
         "expect template \"GETSTR\"\nexpect dialog \"Count\"\nexpect text 102 \"5\"\ntype \"12\"\nkey Enter\n"
         "expect dialog \"Number is not in range.\"\n"
         "expect text 101 \"Please select a number between 1 and 10\"\nkey Enter\n"
         "type \"7\"\nkey Enter\n",
         "1\n7\n", 0},
        {"integer cancelled before any success", {"call", "GETINT", "0", "Count", "5", "1", "10", "1"},
         "key Escape\n", "0\n0\n", 0},
        {"number from its first digit on", {"call", "GETNUMBER", "0", "Amount", "0", "0", "100", "0"},
         "type \"$ 12.5\"\nkey Enter\n", "12.5\n", 0},
        {"string cancelled", {"call", "GETSTRING", "0", "Name", "Ann", "0"}, "type \"Bo\"\nclick 2\n", "\n1\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("input_dialogs_script.txt", c.script);
        ProgramRun run = runPellam(c.arguments, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

}  // namespace
