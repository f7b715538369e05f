// The conventions every dialog command shares, through real pellam processes: usage errors and
// input limits (exit 2, nothing shown), no presenter (3), a failed user script (4), --timeout (5),
// --separator, --x/--y and --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

// The help test walks this table twice, once for each command's own help and once for the overview
// of `pellam --help`. The timeout test keeps a second list, everyCommand, with the operands each
// command needs to start, so a new command has to be added in both places to be covered.
const char* const kCommands[] = {"list",    "combo",   "choose", "checklist", "entry", "password", "text",
                                 "integer", "number",  "message", "view",     "login", "locate"};

// Writes the script to a file, points PELLAM_SCRIPT at it and runs pellam with the given standard
// input. The result carries the exit code and both output streams, which is all the tests here
// look at. Tests that need PELLAM_SCRIPT absent, or naming a file that does not exist, fill in
// ProgramOptions themselves.
ProgramRun runWithScript(const std::vector<std::string>& args, const std::string& script,
                         const std::string& input = "")
{
    ProgramOptions options;
    options.input = input;
    options.environment["PELLAM_SCRIPT"] = writeScript("conventions_script.txt", script);
    return runPellam(args, options);
}

TEST(DialogConventions, UsageErrorsAndInputBeyondTheLimitsExitTwoBeforeAnyDialog)
{
    // 40000 is above each of the limits named below (255, 1023 and 32767), so one string serves
    // the items, the title and the message text alike.
    const std::string longItem(40000, 'x');
    // Together 20000 + 1 + 13000 = 33001 characters, while neither line alone reaches 32767. Only
    // a limit on the whole text can refuse this file.
    const std::string bigFile = writeScript("conventions_big.txt", std::string(20000, 'a') + "\n" +
                                                                       std::string(13000, 'b'));
    std::string manyItems;
    // The numbers 0 to 32767 make 32768 items, one more than a list holds. The newline after the
    // last one must not count as a further item, or the number in the expected message would be
    // 32769.
    for (int i = 0; i < 32768; ++i) manyItems += std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        const char* message;  // a part of the message on standard error
    };
    // Each row breaks one rule, and its message fragment proves that this rule caused the refusal,
    // since exit code 2 is common to them all. Item numbers in the messages count from 1:
    // "a\n\nb\n" has its empty item at 2, and the long operand after "a" is item 2 as well. The
    // integer 4294967296 is 2 to the power 32, the first value that needs more than 32 bits.
    const Case cases[] = {
        {"unknown option", {"list", "--colour", "a"}, "", "unknown option '--colour'"},
        {"missing value", {"entry", "--text"}, "", "--text needs a value (INITIAL)"},
        {"flag given a value", {"list", "--wide=1", "a"}, "", "--wide takes no value"},
        {"bad position", {"list", "--x", "ten", "a"}, "", "--x takes a whole number from -32768 to 32767"},
        {"position out of range", {"list", "--y", "40000", "a"}, "", "--y takes a whole number"},
        {"negative timeout", {"list", "--timeout", "-1", "a"}, "", "--timeout takes a number of seconds"},
        {"timeout not a number", {"list", "--timeout", "soon", "a"}, "", "--timeout takes a number of seconds"},
        {"two sorts", {"list", "--numeric", "--unsorted", "a"}, "", "--numeric and --unsorted exclude each other"},
        {"one column", {"list", "--column", "A", "a"}, "", "give --column twice"},
        {"no items", {"list"}, "", "there are no items to choose from"},
        {"an empty item", {"list"}, "a\n\nb\n", "item 2 is empty"},
        {"list item of 40000 characters", {"list", longItem}, "", "item 1 has 40000 characters; the dialog takes at most 1023"},
        {"combo item of 40000 characters", {"combo"}, longItem, "item 1 has 40000 characters; the dialog takes at most 1023"},
        {"choose item of 40000 characters", {"choose", "a", longItem}, "", "item 2 has 40000 characters; the dialog takes at most 255"},
        {"checklist item of 40000 characters", {"checklist", longItem}, "", "item 1 has 40000 characters; the dialog takes at most 32767"},
        {"locate field of 40000 characters", {"locate", longItem}, "", "item 1 has 40000 characters"},
        {"32768 items", {"list"}, manyItems, "there are 32768 items; a list holds at most 32767"},
        {"title of 40000 characters", {"message", "--title", longItem, "hi"}, "", "the title has 40000 characters; the dialog takes at most 32767"},
        {"message of 40000 characters", {"message", longItem}, "", "the text has 40000 characters; the dialog takes at most 32767"},
        {"initial text of 2000 characters", {"entry", "--text", std::string(2000, 'e')}, "", "--text has 2000 characters; the dialog takes at most 1023"},
        {"view of more than 32767 characters", {"view", bigFile}, "", "the dialog takes at most 32767"},
        {"view of a missing file", {"view", "/nonexistent/file"}, "", "cannot open /nonexistent/file"},
        {"view of a directory", {"view", "/tmp"}, "", "it is not a regular file"},
        {"--on not among the items", {"checklist", "--on", "z", "a"}, "", "--on 'z' is not one of the items"},
        {"chosen not among the items", {"choose", "--chosen", "z", "a"}, "", "--chosen 'z' is not one of the items"},
        {"message without text", {"message"}, "", "takes one TEXT"},
        {"unknown kind", {"message", "--kind", "error", "hi"}, "", "--kind takes info, attention or question"},
        {"integer range upside down", {"integer", "--min", "5", "--max", "1"}, "", "--min is greater than --max"},
        {"integer out of 32 bits", {"integer", "--value", "4294967296"}, "", "--value takes a whole number"},
        {"number not a number", {"number", "--max", "lots"}, "", "--max takes a number"},
        {"operand to an input", {"entry", "Ann"}, "", "takes no operands"},
        {"login without accounts", {"login"}, "", "needs --accounts FILE"},
        {"login with a missing accounts file", {"login", "--accounts", "/nonexistent/accounts"}, "",
         "cannot open /nonexistent/accounts"},
        {"locate has a fixed caption", {"locate", "--title", "Find", "Name"}, "", "unknown option '--title'"},
    };
    // One process runs for each row. The trace puts the row's name into any failure, because the
    // checks below look the same for all of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script would fail the run if any dialog opened.
        const ProgramRun run = runWithScript(c.args, "expect dialog \"none\"\n", c.input);
        // A script that fails gives 4, so a 2 here also tells that the arguments or the input were
        // refused before the script came into play.
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Runs commands that are valid in themselves, so that the missing presenter is the only thing left
// to fail.
TEST(DialogConventions, WithoutAScriptOrScreenNoPresenterCanShowTheDialog)
{
    // The accounts file has to exist: login with a missing one ends with 2, as the usage test
    // shows, and would never get as far as looking for a presenter.
    const std::string accounts = writeScript("no_presenter_accounts.txt", "ada:secret\n");
    const std::vector<std::vector<std::string>> commands = {
        {"list", "a"}, {"entry"}, {"message", "hi"}, {"login", "--accounts", accounts}, {"locate", "Name"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        ProgramOptions options;
        // An entry holding nullopt stands for no PELLAM_SCRIPT at all, which differs from a
        // variable set to an unreadable path: that one counts as a failed script and exits 4.
        options.environment["PELLAM_SCRIPT"] = std::nullopt;
        const ProgramRun run = runPellam(args, options);
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_EQ(run.out, "");
        // Exit code 3 also covers a library that fails to load, so the message is what tells the
        // two causes apart.
        EXPECT_NE(run.err.find("no presenter could show the dialog"), std::string::npos) << run.err;
    }
    // A library that cannot be loaded shows nothing either.
    ProgramOptions options;
    // Replaces the library by a path that does not exist. The status is the same 3, but the
    // message must name the path.
    options.environment["PELLAM_LIBRARY"] = "/nonexistent/libpellam.so";
    const ProgramRun run = runPellam({"entry"}, options);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("cannot load the library /nonexistent/libpellam.so"), std::string::npos) << run.err;
}

// Four ways for a script to fail while the dialog command itself is correct, then a script file
// that cannot be read.
TEST(DialogConventions, AFailedUserScriptExitsFour)
{
    struct Case {
        const char* name;
        std::string script;
    };
    // The first row expects a dialog that is not the one shown. The second selects an item but has
    // no step that closes the list. In the third the first Enter ends the dialog, so the second
    // has nothing to act on. The last is no known step.
    const Case cases[] = {
        {"failed expectation", "expect dialog \"Other\"\nkey Enter\n"},
        {"input ran out", "select 105 \"b\"\n"},
        {"steps left after the dialog", "key Enter\nkey Enter\n"},
        {"a script error", "press the button\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runWithScript({"list", "--select", "a", "a", "b"}, c.script);
        EXPECT_EQ(run.exitCode, 4) << run.err;
        // Item "a" is preselected and the first Enter of the third row accepts it, yet nothing may
        // be printed: an answer reached by a failed script is not handed to the caller.
        EXPECT_EQ(run.out, "");
    }
    ProgramOptions options;
    // No dialog step is ever read here; an unreadable script file belongs to the same status as a
    // failing one.
    options.environment["PELLAM_SCRIPT"] = "/nonexistent/script.txt";
    const ProgramRun missing = runPellam({"entry"}, options);
    EXPECT_EQ(missing.exitCode, 4) << missing.err;
    EXPECT_NE(missing.err.find("cannot read the script file"), std::string::npos) << missing.err;
}

// A timeout of 0 has run out as soon as the dialog starts, which makes the outcome independent of
// the machine's speed.
TEST(DialogConventions, TimeoutEndsTheDialogWithCancelAndExitsFive)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> script;  // none: no PELLAM_SCRIPT at all
    };
    // In the first row the script would choose "b" and exit 0 if it were played, so 5 and an empty
    // output show that the deadline comes before the script. The third row writes the time as 0.0,
    // since --timeout takes a fraction as well.
    const Case cases[] = {
        {"list with a script that would pick", {"list", "--timeout", "0", "a", "b"}, "select 105 \"b\"\nkey Enter\n"},
        {"entry without any script", {"entry", "--timeout", "0"}, std::nullopt},
        {"question", {"message", "--kind", "question", "--timeout", "0.0", "Go?"}, "click 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        // The optional is spelled out because a std::string and std::nullopt have no common type
        // for the conditional operator.
        options.environment["PELLAM_SCRIPT"] =
            c.script ? std::optional<std::string>(writeScript("timeout_script.txt", *c.script)) : std::nullopt;
        const ProgramRun run = runPellam(c.args, options);
        EXPECT_EQ(run.exitCode, 5) << run.err;
        EXPECT_EQ(run.out, "");
        // The message has to mention the option, so that a user can see why the dialog went away.
        EXPECT_NE(run.err.find("--timeout"), std::string::npos) << run.err;
    }
    // Every family's dialog ends on the Cancel that the deadline sends, without a script.
    const std::string accounts = writeScript("timeout_accounts.txt", "ada:secret\n");
    // view reads its file before it shows anything and refuses a missing one with 2, so the file
    // must be there for the deadline to be reached.
    const std::string file = writeScript("timeout_view.txt", "text\n");
    const std::vector<std::vector<std::string>> everyCommand = {
        {"list", "a"},    {"combo", "a"},   {"choose", "a"},   {"checklist", "a"},    {"entry"},
        {"password"},     {"text"},         {"integer"},       {"number"},            {"message", "hi"},
        {"view", file},   {"login", "--accounts", accounts},   {"locate", "Name"}};
    // Each argument list is taken by value because the timeout is appended to it. It lands behind
    // the operands, as in `list a --timeout 0`, so this also relies on options being accepted
    // there.
    for (std::vector<std::string> args : everyCommand) {
        SCOPED_TRACE(args.front());
        args.insert(args.end(), {"--timeout", "0"});
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = std::nullopt;
        const ProgramRun run = runPellam(args, options);
        // Without --timeout, list, entry, message, login and locate exit 3 in this same
        // environment, as tested above. The 5 therefore comes from the deadline.
        EXPECT_EQ(run.exitCode, 5) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // A dialog answered before its time prints its answer as usual.
    const ProgramRun answered = runWithScript({"list", "--timeout", "600", "a", "b"}, "select 105 \"b\"\nkey Enter\n");
    EXPECT_EQ(answered.exitCode, 0) << answered.err;
    EXPECT_EQ(answered.out, "b\n");
}

TEST(DialogConventions, SeparatorJoinsTheItemsOnOneLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* script;
        const char* out;
    };
    // The separator stands between items and the line still ends in a newline: "a" and "c" give
    // "a|c". The second row uses the --separator=S form and keeps the blank after the comma; click
    // 104 leaves all three items checked, hence 1, 2, 3. In the entry row the "|" belongs to the
    // typed text and passes through unchanged.
    const Case cases[] = {
        {{"choose", "--separator", "|", "--chosen", "a", "--chosen", "c", "a", "b", "c"}, "click 1\n", "a|c\n"},
        {{"checklist", "--separator=, ", "--print-index", "x", "y", "z"}, "click 104\nclick 1\n", "1, 2, 3\n"},
        {{"checklist", "--separator", "|", "x", "y"}, "click 1\n", ""},  // nothing checked: nothing written
        {{"entry", "--separator", "|", "--text", "a|b"}, "key Enter\n", "a|b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProgramRun run = runWithScript(c.args, c.script);
        // Accepting a checklist with nothing checked is a success with empty output, not a cancel.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(DialogConventions, PositionAndLookApplyToTheDialog)
{
    // The dump step writes a description of the dialog to standard error, where the position can
    // be read without a screen.
    const ProgramRun placed = runWithScript({"message", "--x", "10", "--y", "20", "--3d", "hi"}, "dump\nclick 1\n");
    EXPECT_EQ(placed.exitCode, 0) << placed.err;
    // The blank after 10,20 is part of the match; without it a position such as 10,200 would pass
    // too.
    EXPECT_NE(placed.err.find("dialog MSGINFO \"Message\" at 10,20 "), std::string::npos) << placed.err;
    // Giving only --x is allowed, and the other coordinate is then 0.
    const ProgramRun onlyX = runWithScript({"entry", "--x", "30"}, "dump\nkey Enter\n");
    EXPECT_NE(onlyX.err.find("\" at 30,0 "), std::string::npos) << onlyX.err;
}

TEST(DialogConventions, EveryCommandDescribesItselfWithHelp)
{
    for (const char* name : kCommands) {
        SCOPED_TRACE(name);
        // Help needs neither a script nor a presenter, and goes to standard output with nothing on
        // standard error.
        const ProgramRun run = runPellam({name, "--help"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // rfind with start position 0 can only match at the very beginning, so this tests that the
        // help opens with the usage line.
        EXPECT_EQ(run.out.rfind(std::string("usage: pellam ") + name + " [OPTION...]", 0), 0u) << run.out;
        for (const char* shared : {"--x N", "--y N", "--3d", "--timeout SECONDS", "--separator S", "exit status: 0"})
            EXPECT_NE(run.out.find(shared), std::string::npos) << shared;
    }
    const ProgramRun overview = runPellam({"--help"});
    // The newline and two blanks before the name, and the blank after it, tie the match to an
    // entry of its own. A bare "list " would also be found inside "checklist ".
    for (const char* name : kCommands)
        EXPECT_NE(overview.out.find(std::string("\n  ") + name + " "), std::string::npos) << name;
}

}  // namespace
