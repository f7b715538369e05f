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

namespace {

// With a thousands "." and a decimal ",", the shown initial value is accepted as it stands.
TEST(InputDialogsCall, InitialNumberIsAcceptedWithEuropeanSeparators)
{
    const std::string winIni = writeScript("european_win.ini", "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n");
    ProgramOptions options;
    options.environment["PELLAM_WININI"] = winIni;
    options.environment["PELLAM_SCRIPT"] = writeScript("european_script.txt", "key Enter\n");
    ProgramRun run = runPellam({"call", "GETNUMBER", "0", "c", "1234.5", "0", "100000", "1"}, options);
    EXPECT_EQ(run.out, "1234.50000000000\n") << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // What the user types in those separators reads the same way.
    options.environment["PELLAM_SCRIPT"] = writeScript("european_typed.txt", "type \"1.234,5\"\nkey Enter\n");
    run = runPellam({"call", "GETNUMBER", "0", "c", "0", "0", "100000", "0"}, options);
    EXPECT_EQ(run.out, "1.234,5\n") << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
