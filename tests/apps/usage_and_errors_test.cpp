// pellam usage, help, and every error path of the command line: message, exit status, no output.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/apps/program_runner.h"

namespace {

struct ErrorCase {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // must appear in the first line of standard error
};

void expectError(const ErrorCase& c, const ProgramRun& run) {
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(firstLine.find(c.message), std::string::npos) << "stderr: " << run.err;
}

TEST(CallErrors, OneLineNamingTheProblemAndExit2) {
    const ErrorCase cases[] = {
        {{"call", "PLNOSUCHTHING", "x"}, 2, "unknown export 'PLNOSUCHTHING'"},
        {{"call", "plstringcount", "a", "b"}, 2, "unknown export 'plstringcount'"},
        {{"call"}, 2, "call needs the name of an export"},
        {{"call", "PLSTRINGSEARCH", "abc", "b"}, 2, "PLSTRINGSEARCH takes 3 arguments (text, search, position), got 2"},
        {{"call", "PLSTRINGGETCOUNT", "1"}, 2, "PLSTRINGGETCOUNT takes 0 arguments, got 1"},
        {{"call", "PLSTRINGSETCASESENSITIVE"}, 2, "PLSTRINGSETCASESENSITIVE takes 1 argument (flag), got 0"},
        {{"call", "PLSTRINGSEARCH", "abc", "b", "32768"}, 2,
         "argument 3 (position, int16*) of PLSTRINGSEARCH: '32768' is out of the 16-bit range -32768..32767"},
        {{"call", "PLSTRINGSEARCH", "abc", "b", "-32769"}, 2, "'-32769' is out of the 16-bit range"},
        {{"call", "PLSTRINGSEARCH", "abc", "b", "99999999999999999999999"}, 2, "is out of the 16-bit range"},
        {{"call", "PLSTRINGINSERT", "abc", "x", "two"}, 2,
         "argument 3 (position, int16) of PLSTRINGINSERT: 'two' is not a decimal integer"},
        {{"call", "PLSTRINGINSERT", "abc", "x", "1.5"}, 2, "'1.5' is not a decimal integer"},
        {{"call", "PLSTRINGINSERT", "abc", "x", ""}, 2, "'' is not a decimal integer"},
        {{"call", "PLSTRINGINSERT", "abc", "x", " 1"}, 2, "' 1' is not a decimal integer"},
        {{"call", "PLSTRINGINSERT", "abc", "x", "0x10"}, 2, "'0x10' is not a decimal integer"},
        {{"call", "PLSTRINGINSERT", "abc", "x", "-"}, 2, "'-' is not a decimal integer"},
        {{"call", "PLSTRINGREMOVE", "abc", "1", "1e3"}, 2, "argument 3 (count, int16) of PLSTRINGREMOVE"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        expectError(c, runPellam(c.args));
    }
}

// Argument checks come before the library is loaded: a bad call never needs (or calls) it.
TEST(CallErrors, ArgumentsAreCheckedBeforeLoading) {
    ProgramOptions options;
    options.environment["PELLAM_LIBRARY"] = "/nonexistent/libpellam.so";
    expectError({{}, 2, "unknown export"}, runPellam({"call", "NOPE"}, options));
    expectError({{}, 2, "out of the 16-bit range"}, runPellam({"call", "PLSTRINGINSERT", "a", "b", "70000"}, options));
}

TEST(CallErrors, LibraryThatCannotBeLoaded) {
    ProgramOptions options;
    options.environment["PELLAM_LIBRARY"] = "/nonexistent/libpellam.so";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"call", "PLSTRINGGETCOUNT"}, std::vector<std::string>{"batch"}}) {
        SCOPED_TRACE(args[0]);
        expectError({args, 1, "cannot load the library /nonexistent/libpellam.so"}, runPellam(args, options));
    }
}

// A library that loads but lacks the export: exit 1 for call, an error object for a batch line.
TEST(CallErrors, LibraryWithoutTheExport) {
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&::strlen), &info), 0);
    ProgramOptions options;
    options.environment["PELLAM_LIBRARY"] = info.dli_fname;  // the C library: loadable, no exports of ours
    std::string message = std::string("the library ") + info.dli_fname + " has no export PLSTRINGGETCOUNT";
    expectError({{}, 1, message}, runPellam({"call", "PLSTRINGGETCOUNT"}, options));
    options.input = "[\"PLSTRINGGETCOUNT\"]\n[\"NOPE\"]\n";
    ProgramRun run = runPellam({"batch"}, options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "{\"error\": \"" + message + "\"}\n{\"error\": \"unknown export 'NOPE' (pellam exports lists them)\"}\n");
}

TEST(Usage, ErrorsOfTheCommandLine) {
    const ErrorCase cases[] = {
        {{}, 2, "no subcommand given"},
        {{"--json"}, 2, "no subcommand given"},
        {{"frobnicate"}, 2, "unknown subcommand 'frobnicate'"},
        {{"--verbose", "call", "PLSTRINGGETCOUNT"}, 2, "unknown option '--verbose'"},
        {{"call", "--bogus", "PLSTRINGGETCOUNT"}, 2, "unknown option '--bogus'"},
        {{"exports", "PLSTRINGCOUNT"}, 2, "exports takes no arguments"},
        {{"batch", "file.jsonl"}, 2, "batch takes no arguments"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ProgramRun run = runPellam(c.args);
        expectError(c, run);
        EXPECT_NE(run.err.find("usage: pellam"), std::string::npos);
    }
}

TEST(Usage, HelpGoesToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"call", "--help"}}) {
        SCOPED_TRACE(args[0]);
        ProgramRun run = runPellam(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: pellam", 0), 0u);
        EXPECT_NE(run.out.find("\\u00XX"), std::string::npos);  // the byte-exact JSON rule is stated
        EXPECT_NE(run.out.find("PELLAM_LIBRARY"), std::string::npos);
    }
}

}  // namespace
