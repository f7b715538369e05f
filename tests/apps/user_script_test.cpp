// A user script named by PELLAM_SCRIPT decides the exit status: a failed or unfinished script
// turns a successful call into exit 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

TEST(UserScript, DecidesTheExitStatus)
{
    struct Case {
        const char* name;
        const char* script;  // null: no PELLAM_SCRIPT
        int exitCode;
        const char* errorContains;
    };
    const Case cases[] = {
        {"no script", nullptr, 0, ""},
        {"empty script", "# nothing to do\n", 0, ""},
        {"steps that never run", "expect dialog \"Please Select\"\n", 1, "never ran"},
        {"unparsable script", "frobnicate 3\n", 1, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        if (c.script) options.environment["PELLAM_SCRIPT"] = writeScript("script.txt", c.script);
        else options.environment["PELLAM_SCRIPT"] = std::nullopt;
        ProgramRun run = runPellam({"call", "PLSTRINGCOUNT", "banana", "an"}, options);
        EXPECT_EQ(run.out, "2\n");  // the call itself is made either way
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.errorContains), std::string::npos) << run.err;
    }
}

TEST(UserScript, MissingScriptFileFailsTheRun)
{
    ProgramOptions options;
    options.environment["PELLAM_SCRIPT"] = testing::TempDir() + "no-such-script.txt";
    ProgramRun run = runPellam({"call", "PLSTRINGCOUNT", "banana", "an"}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot read the script file"), std::string::npos) << run.err;
}

}  // namespace
