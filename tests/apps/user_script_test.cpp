// A user script named by PELLAM_SCRIPT decides the exit status: a failed or unfinished script
// turns a successful call into exit 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// Only a regular file of at most 16 MB is read as a script; anything else fails the run at once
// with a clear error, never waiting on a FIFO or reading a device without end.
TEST(UserScript, ScriptsThatAreNoRegularFileOrTooLargeAreRefused)
{
    const std::string base = testing::TempDir() + "pellam-" + std::to_string(getpid());
    const std::string fifo = base + "-script.fifo";
    const std::string directory = base + "-script.dir";
    const std::string large = base + "-large.script";
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    mkdir(directory.c_str(), 0700);
    std::ofstream(large) << std::string(16 * 1024 * 1024, '#') << "\nkey Enter\n";
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {directory, "it is a directory"},
        {large, "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = c.path;
        options.timeoutSeconds = 20;
        ProgramRun run = runPellam({"call", "PLSTRINGCOUNT", "banana", "an"}, options);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("cannot read the script file"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    }
    // At the limit a script is still read.
    std::ofstream(large, std::ios::trunc) << std::string(16 * 1024 * 1024 - 1, '#') << "\n";
    ProgramOptions options;
    options.environment["PELLAM_SCRIPT"] = large;
    ProgramRun run = runPellam({"call", "PLSTRINGCOUNT", "banana", "an"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    unlink(fifo.c_str());
    rmdir(directory.c_str());
    unlink(large.c_str());
}

}  // namespace
