// pellam run: exit 0 when the script ends, 1 for an uncaught run-time error (position, message
// and call chain on standard error), 2 for usage, syntax and load errors; a named method with
// command-line arguments; dialogs answered by PELLAM_SCRIPT; table cursors through aliases.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "program_runner.h"

namespace {

const char* const kScript =
    "method twice(n SmallInt) SmallInt\n"
    "  return n * smallInt(2)\n"
    "endMethod\n"
    "method greet(who String, loud Logical) String\n"
    "  return iif(loud, upper(\"hello \" + who), \"hello \" + who)\n"
    "endMethod\n"
    "method quiet(who String)\n"
    "  message(who)\n"
    "endMethod\n"
    "method run(var eventInfo Event)\n"
    "  message(\"started\")\n"
    "  message(twice(20000))\n"
    "endMethod\n";

TEST(RunCommand, ExitStatusAndOutput)
{
    const std::string script = writeScript("run_script.ssl", kScript);
    const std::string bad = writeScript("run_bad.ssl", "method run(var eventInfo Event)\n  if x message(1) endIf\nendMethod\n");
    const std::string noRun = writeScript("run_norun.ssl", "method other()\nendMethod\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;  // the whole of standard error
    };
    const Case cases[] = {
        {"uncaught run-time error", {"run", script}, 1, "started\n",
         script + ":2:12: SmallInt overflow: 20000 * 2 is 40000\n  in method twice, called at " + script +
             ":12:11\n  in method run, called at " + script + ":10:1\n"},
        {"a method with arguments", {"run", script, "greet", "Ada", "yes"}, 0, "HELLO ADA\n", ""},
        {"a method without a result", {"run", script, "Quiet", "-x"}, 0, "-x\n", ""},
        {"a number argument", {"run", script, "twice", "21"}, 0, "42\n", ""},
        {"an argument that does not fit", {"run", script, "twice", "abc"}, 2, "",
         script + ":1:14: the argument \"abc\" does not fit the parameter n SmallInt\n"},
        {"too many arguments", {"run", script, "twice", "1", "2"}, 2, "",
         script + ":1:1: twice takes 1 arguments, the command line gives 2\n"},
        {"no such method", {"run", script, "nothing"}, 2, "", script + ":1:1: expected a method nothing\n"},
        {"no run method", {"run", noRun}, 2, "", noRun + ":1:1: expected a method run(var eventInfo Event)\n"},
        {"syntax error", {"run", bad}, 2, "", bad + ":2:8: expected 'then' after the condition, found 'message'\n"},
        {"missing file", {"run", script + ".missing"}, 2, "", script + ".missing:0:0: cannot read the file\n"},
        {"no file", {"run"}, 2, "", "pellam: run needs a FILE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = runPellam(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// A library's method runs as if a script had opened the library: its open event method first,
// its close event method after (also when the method fails); ".ldl" reads the ".lsl" beside it.
TEST(RunCommand, ALibraryMethodRunsBetweenTheLibrarysOpenAndClose)
{
    const std::string library = writeScript(
        "run_library.lsl",
        "Var\n  state String\nendVar\n"
        "method open(var eventInfo Event)\n  state = \"ready\"\n  message(\"open\")\nendMethod\n"
        "method close(var eventInfo Event)\n  message(\"close\")\nendMethod\n"
        "method status(suffix String) String\n  return state + suffix\nendMethod\n"
        "method broken()\n  fail(\"broken\")\nendMethod\n");
    const std::string delivered = library.substr(0, library.size() - 4) + ".ldl";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    };
    const Case cases[] = {
        {"the source", {"run", library, "status", "!"}, 0, "open\nclose\nready!\n"},
        {"the delivered name", {"run", delivered, "status", "?"}, 0, "open\nclose\nready?\n"},
        {"a failing method", {"run", library, "broken"}, 1, "open\nclose\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = runPellam(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(RunCommand, DialogsAreAnsweredByTheUserScript)
{
    const std::string script = writeScript(
        "run_dialogs.ssl",
        "method run(var eventInfo Event)\n  message(msgQuestion(\"Proceed\", \"Go on?\"))\nendMethod\n");
    ProgramOptions options;
    options.environment["PELLAM_SCRIPT"] = writeScript("run_dialogs.txt", "expect dialog \"Proceed\"\nkey Enter\n");
    ProgramRun answered = runPellam({"run", script}, options);
    EXPECT_EQ(answered.exitCode, 0) << answered.err;
    EXPECT_EQ(answered.out, "Yes\n");

    // Steps that never ran fail the run, although the script itself ended.
    options.environment["PELLAM_SCRIPT"] =
        writeScript("run_dialogs_left.txt", "expect dialog \"Proceed\"\nkey Enter\nexpect dialog \"Other\"\n");
    ProgramRun left = runPellam({"run", script}, options);
    EXPECT_EQ(left.exitCode, 1);
    EXPECT_EQ(left.out, "Yes\n");
}

// pellam run installs the table layer's opener: a script opens an SQLite table through an alias
// of PELLAM_ALIASES and edits it; the change is in the file when the run ends.
TEST(RunCommand, ScriptsOpenTablesThroughAliases)
{
    const std::string database = writeScript("run_tables.sqlite", "");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE run_tables (name TEXT, qty INTEGER);"
                               "INSERT INTO run_tables VALUES ('bolt', 5), ('nut', 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string folder = database.substr(0, database.rfind('/'));
    const std::string file = database.substr(folder.size() + 1);
    const std::string script = writeScript(
        "run_tables.ssl",
        "method run(var eventInfo Event)\n"
        "  var tc TCursor total LongInt endVar\n"
        "  if not tc.open(\":data:" + file + ":run_tables\") then fail(\"not opened\") endIf\n"
        "  total = 0\n  scan tc:\n    total = total + tc.qty\n  endScan\n"
        "  tc.edit()\n  tc.insertRecord()\n  tc.name = \"gear\"\n  tc.qty = total\n  tc.endEdit()\n"
        "  message(tc.tableType(), \" \", tc.nRecords(), \" \", tc.open(\":data:missing.sqlite\"))\n"
        "endMethod\n");
    ProgramOptions options;
    options.environment["PELLAM_ALIASES"] = "other=/nonexistent;DATA=" + folder;
    ProgramRun run = runPellam({"run", script}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "SQLite 3 False\n");
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT qty FROM run_tables WHERE name = 'gear'", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 7);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}  // namespace
