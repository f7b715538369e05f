// pellam login through real processes: the pairs come from the --accounts file, the accepted user
// is printed, and no password of the file ever shows in output or messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

const char* const kAccounts = "ada:secret\n\nbob:hunter2:with colon\n";
const char* const kWrong = "expect dialog \"Incorrect Password.\"\nkey Enter\n";

void expectNoPassword(const ProgramRun& run)
{
    for (const char* password : {"secret", "hunter2"}) {
        EXPECT_EQ(run.out.find(password), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find(password), std::string::npos) << run.err;
    }
}

TEST(LoginCommand, PrintsTheAcceptedUser)
{
    const std::string accounts = writeScript("login_accounts.txt", kAccounts);
    struct Case {
        const char* name;
        std::string script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"right pair", "expect template \"LOGIN\"\nexpect dialog \"Members\"\ntype \"Ada\"\nkey Tab\ntype \"SECRET\"\nclick 1\n",
         "Ada\n", 0},
        {"password with a colon", "type \"bob\"\nkey Tab\ntype \"hunter2:with colon\"\nkey Enter\n", "bob\n", 0},
        {"two wrong tries, then right",
         std::string("type \"ada\"\nkey Tab\ntype \"x\"\nclick 1\n") + kWrong + "type \"y\"\nclick 1\n" + kWrong +
             "type \"secret\"\nclick 1\n",
         "ada\n", 0},
        {"another user's password", std::string("type \"ada\"\nkey Tab\ntype \"hunter2:with colon\"\nclick 1\n") +
                                        kWrong + "click 2\n",
         "", 1},
        {"three wrong tries", std::string("type \"ada\"\nkey Tab\ntype \"x\"\nclick 1\n") + kWrong + "click 1\n" +
                                  kWrong + "click 1\nexpect dialog \"Incorrect Password.\"\nkey Enter\n",
         "", 1},
        {"Escape", "type \"ada\"\nkey Escape\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("login_script.txt", c.script);
        const ProgramRun run = runPellam({"login", "--title", "Members", "--accounts", accounts}, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        expectNoPassword(run);
    }
}

TEST(LoginCommand, AccountsFilesThatCannotBeUsedAreRefusedWithoutShowingTheirText)
{
    struct Case {
        const char* name;
        std::string accounts;  // the file's text; empty: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing file", "", "cannot open"},
        {"line without a colon", "ada:secret\nhunter2\n", "line 2 of "},
        {"line without a user", ":secret\n", "line 1 of "},
        {"line with a tab", "ada:sec\tret\n", "holds a tab or a carriage return"},
        {"line ending in a carriage return", "ada:secret\r\n", "holds a tab or a carriage return"},
        {"file longer than the library's text", std::string(40000, 'a') + ":secret\n", "more than 32767 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.accounts.empty() ? std::string("/nonexistent/accounts.txt")
                                                    : writeScript("refused_accounts.txt", c.accounts);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("refused_script.txt", "click 1\n");
        const ProgramRun run = runPellam({"login", "--accounts", path}, options);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        expectNoPassword(run);
    }
}

}  // namespace
