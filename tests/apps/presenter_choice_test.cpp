// PELLAM_PRESENTER: a value that names no presenter, or one this build cannot start, is an
// error before anything runs; headless runs the script as before.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.h"

namespace {

TEST(PresenterChoice, BadValuesAreErrorsBeforeAnythingRuns)
{
    struct Case {
        const char* value;
        const char* message;
    } cases[] = {
        {"curses", "unknown PELLAM_PRESENTER \"curses\" (use headless, x11 or tty)"},
        {"HEADLESS", "unknown PELLAM_PRESENTER \"HEADLESS\" (use headless, x11 or tty)"},
        {"x11", "PELLAM_PRESENTER=x11: cannot open the display \":97\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ProgramOptions options;
        options.environment["PELLAM_PRESENTER"] = std::string(c.value);
        options.environment["DISPLAY"] = std::string(":97");  // no server there
        options.environment["PELLAM_SCRIPT"] = writeScript("never_runs.txt", "key Enter\n");
        const ProgramRun run = runPellam({"call", "GETSTRING", "0", "Name", "", "0"}, options);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(PresenterChoice, HeadlessRunsTheScript)
{
    ProgramOptions options;
    options.environment["PELLAM_PRESENTER"] = std::string("headless");
    options.environment["PELLAM_SCRIPT"] = writeScript("headless.txt", "type \"Bo\"\nkey Enter\n");
    const ProgramRun run = runPellam({"call", "GETSTRING", "0", "Name", "", "0"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Bo\n0\n");
}

}  // namespace
