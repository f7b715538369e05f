// pellam lookup over small SQLite and Paradox tables made here, answered by PELLAM_SCRIPT: the chosen record
// on standard output, Cancel, user buttons, the host's messages and View Current, values with
// tabs and line feeds, hostile names and values, and the argument and database errors that show
// no dialog.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_runner.h"
#include "tables/paradox_file.h"

namespace {

// A database file unique to this test process, made from SQL.
std::string makeDatabase(const std::string& name, const std::string& sql)
{
    const std::string path = ::testing::TempDir() + "lookup_" + std::to_string(getpid()) + "_" + name + ".sqlite";
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return path;
}

constexpr const char* kParts =
    "CREATE TABLE parts (id INTEGER PRIMARY KEY, name TEXT, price REAL, maker TEXT);"
    "CREATE INDEX ByName ON parts (name COLLATE NOCASE);"
    "CREATE INDEX ByMaker ON parts (maker);"
    "INSERT INTO parts VALUES (1, 'bolt', 0.25, 'Acme');"
    "INSERT INTO parts VALUES (2, 'Anchor', 12.5, 'Zenith');"
    "INSERT INTO parts VALUES (3, 'apple crate', 3, 'Baker');"
    "INSERT INTO parts VALUES (4, 'cable', 7.75, 'Acme');"
    "INSERT INTO parts VALUES (5, 'clamp', 1.5, 'Baker');";

class LookupCommandTest : public ::testing::Test {
protected:
    ProgramRun lookup(const std::string& db, const std::string& table, const std::vector<std::string>& more,
                      const std::string& script)
    {
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("lookup_script.txt", script);
        std::vector<std::string> args = {"lookup", db, table};
        args.insert(args.end(), more.begin(), more.end());
        return runPellam(args, options);
    }

    const std::vector<std::string> partFields = {"--field", "name | 50 | ByName | No | Part", "--field", "price|20||",
                                                 "--field", "maker|30|ByMaker||Maker"};
};

TEST_F(LookupCommandTest, ChosenRecordIsPrintedInFieldOrder)
{
    const std::string db = makeDatabase("choose", kParts);
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        const char* script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"first field with an index sorts; the search ignores case", {},
         "expect dialog \"Table Lookup\"\nexpect items 105 \"Anchor\t12.5\tZenith\" \"apple crate\t3.0\tBaker\" "
         "\"bolt\t0.25\tAcme\" \"cable\t7.75\tAcme\" \"clamp\t1.5\tBaker\"\n"
         "type \"CL\"\nexpect selected 105 \"clamp\t1.5\tBaker\"\nexpect text 113 \"Record 5 of 5\"\nkey Enter\n",
         "name\tclamp\nprice\t1.5\nmaker\tBaker\n", 0},
        {"sorted by maker, binary order, ties in rowid order", {"--sort", "MAKER", "--title", "Parts"},
         "expect dialog \"Parts\"\nexpect selected 105 \"Acme\tbolt\t0.25\"\nkey Down\nkey Enter\n",
         "name\tcable\nprice\t7.75\nmaker\tAcme\n", 0},
        {"changing the sort field in the dialog", {},
         "key Tab\nkey Down\nkey Up\nkey Enter\nexpect selected 105 \"Acme\tbolt\t0.25\"\nkey Ctrl+End\n"
         "expect selected 105 \"Acme\tbolt\t0.25\"\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n",
         "name\tAnchor\nprice\t12.5\nmaker\tZenith\n", 0},
        {"a row brought in above a short page", {},
         "type \"c\"\nexpect items 105 \"cable\t7.75\tAcme\" \"clamp\t1.5\tBaker\"\nkey Up\n"
         "expect items 105 \"bolt\t0.25\tAcme\" \"cable\t7.75\tAcme\" \"clamp\t1.5\tBaker\"\nkey Down\nkey Down\n"
         "expect text 113 \"Record 5 of 5\"\nkey Enter\n",
         "name\tclamp\nprice\t1.5\nmaker\tBaker\n", 0},
        {"Cancel", {}, "key Down\nclick 2\n", "", 1},
        {"double click", {}, "dblclick 105 #2\n", "name\tbolt\nprice\t0.25\nmaker\tAcme\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = partFields;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ProgramRun run = lookup(db, "parts", args, c.script);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
    std::remove(db.c_str());
}

TEST_F(LookupCommandTest, HostMessagesViewCurrentAndFindNext)
{
    const std::string db = makeDatabase("messages", kParts);
    const std::string script =
        "type \"c\"\nexpect selected 105 \"cable\t7.75\tAcme\"\nclick 112\nexpect selected 105 \"clamp\t1.5\tBaker\"\n"
        "click 112\nexpect dialog \"No more matches found\"\nkey Enter\n"
        "click 111\nexpect selected 105 \"cable\t7.75\tAcme\"\n"
        "type \"x\"\nexpect dialog \"No matches found\"\nkey Enter\n"
        "click 114\nexpect dialog \"Current Record\"\nexpect items 105 \"id\t4\" \"maker\tAcme\" \"name\tcable\" "
        "\"price\t7.75\"\nkey Enter\nkey Enter\n";
    ProgramRun run = lookup(db, "parts", partFields, script);
    EXPECT_EQ(run.out, "name\tcable\nprice\t7.75\nmaker\tAcme\n") << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::remove(db.c_str());
}

TEST_F(LookupCommandTest, UserButtonPrintsTheCurrentRecordAndTheDialogStaysOpen)
{
    const std::string db = makeDatabase("buttons", kParts);
    std::vector<std::string> args = partFields;
    args.insert(args.end(), {"--button", "2=Mark", "--button", "1=Print", "--no-detail"});
    ProgramRun run = lookup(db, "parts", args,
                            "expect template \"TABLELOOKUPUSER\"\nexpect text 116 \"Mark\"\nkey Down\nclick 116\n"
                            "expect selected 105 \"Anchor\t12.5\tZenith\"\nkey Down\nkey Down\nclick 115\nclick 2\n");
    EXPECT_EQ(run.out,
              "UserButton2\nname\tapple crate\nprice\t3.0\nmaker\tBaker\n"
              "UserButton1\nname\tbolt\nprice\t0.25\nmaker\tAcme\n")
        << run.err;
    EXPECT_EQ(run.exitCode, 1) << run.err;
    std::remove(db.c_str());
}

TEST_F(LookupCommandTest, DisplayFormatsShowInRowsAndViewCurrentNotInTheChosenRecord)
{
    const std::string db =
        makeDatabase("formats", kParts + std::string("INSERT INTO parts VALUES (6, 'crank', NULL, 'n/a');"));
    struct Case {
        const char* name;
        const char* priceFormat;
        const char* makerFormat;
        const char* rows;  // the rows of the page, after "expect items 105 "
        const char* viewed;  // View Current of clamp, after "expect items 105 "
    };
    const Case cases[] = {
        {"whole units, as wide as needed", "W0.0,ENW", "",
         "\"Anchor\t12\tZenith\" \"apple crate\t3\tBaker\" \"bolt\t0\tAcme\" \"cable\t8\tAcme\" \"clamp\t2\tBaker\" "
         "\"crank\t\tn/a\"",
         "\"id\t5\" \"maker\tBaker\" \"name\tclamp\" \"price\t2\""},
        {"two decimals with a dollar; a text in capitals", "w0.2,e$", "CU",
         "\"Anchor\t$12.50\tZENITH\" \"apple crate\t$3.00\tBAKER\" \"bolt\t$0.25\tACME\" \"cable\t$7.75\tACME\" "
         "\"clamp\t$1.50\tBAKER\" \"crank\t\tN/A\"",
         "\"id\t5\" \"maker\tBAKER\" \"name\tclamp\" \"price\t$1.50\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = std::string("expect items 105 ") + c.rows + "\ntype \"cl\"\nclick 114\n" +
                                   "expect dialog \"Current Record\"\nexpect items 105 " + c.viewed + "\nkey Enter\nkey Enter\n";
        const std::vector<std::string> fields = {"--field", "name | 50 | ByName | No | Part",
                                                 "--field", std::string("price|20|||| ") + c.priceFormat,
                                                 "--field", std::string("maker|30|ByMaker||Maker|") + c.makerFormat};
        ProgramRun run = lookup(db, "parts", fields, script);
        // The chosen record holds the table's values.
        EXPECT_EQ(run.out, "name\tclamp\nprice\t1.5\nmaker\tBaker\n") << run.err;
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    std::remove(db.c_str());
}

TEST_F(LookupCommandTest, TabsAndLineFeedsInValuesKeepRowsAndLinesWhole)
{
    const std::string db = makeDatabase("tabs", "CREATE TABLE notes (k TEXT PRIMARY KEY, body TEXT);"
                                                "INSERT INTO notes VALUES ('a', 'one\ttwo\nthree\\four\r');"
                                                "INSERT INTO notes VALUES ('b', 'plain');");
    ProgramRun run = lookup(db, "notes", {"--field", "k|20|PrimaryKey", "--field", "body|80"},
                            // The page is split only at tabs before its pieces are trimmed: the space
                            // before a row's line feed stays.
                            "expect items 105 \"a\tone two three\\\\four \" \"b\tplain\"\nkey Enter\n");
    EXPECT_EQ(run.out, "k\ta\nbody\tone\\ttwo\\nthree\\\\four\\r\n") << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::remove(db.c_str());
}

TEST_F(LookupCommandTest, EmptyTableShowsAnEmptyPage)
{
    const std::string db = makeDatabase("empty", "CREATE TABLE t (k TEXT PRIMARY KEY);");
    ProgramRun run = lookup(db, "t", {"--field", "k||PrimaryKey"},
                            "expect items 105\nexpect text 113 \"Record 0 of 0\"\nkey Enter\nkey PageDown\nkey Down\n"
                            "type \"a\"\nexpect dialog \"No matches found\"\nkey Enter\nkey Escape\n");
    EXPECT_EQ(run.out, "") << run.err;
    EXPECT_EQ(run.exitCode, 1) << run.err;
    std::remove(db.c_str());
}

TEST_F(LookupCommandTest, HostileNamesAndValuesAreOnlyNamesAndValues)
{
    const std::string hostile = "'; DROP TABLE victims; --";
    const std::string db = makeDatabase(
        "hostile", "CREATE TABLE victims (x);"
                   "CREATE TABLE \"odd'; DROP TABLE victims; --\" (\"we\"\"ird\" TEXT PRIMARY KEY, \"v|x\" TEXT);"
                   "INSERT INTO \"odd'; DROP TABLE victims; --\" VALUES ('" + std::string("''; DROP TABLE victims; --") +
                       "', '\x01\x7f\xc3\xa9\"');");
    ProgramRun run = lookup(db, "odd'; DROP TABLE victims; --", {"--field", "we\"ird|50|PrimaryKey"},
                            "type \"'; DROP\"\nexpect selected 105 \"" + std::string("'; DROP TABLE victims; --") +
                                "\"\nkey Enter\n");
    EXPECT_EQ(run.out, "we\"ird\t" + hostile + "\n") << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;

    // The other table is still there.
    run = lookup(db, "victims", {"--field", "x"}, "");
    EXPECT_EQ(run.err, "pellam lookup: Default Index not found for victims\n");
    std::remove(db.c_str());
}

TEST_F(LookupCommandTest, BadArgumentsAndMissingThingsShowNoDialog)
{
    const std::string db = makeDatabase("errors", kParts);
    const std::string missing = ::testing::TempDir() + "lookup_no_such_file.sqlite";
    struct Case {
        const char* name;
        std::vector<std::string> args;  // after "lookup"
        const char* err;                // the start of the one line on standard error
    };
    const Case cases[] = {
        {"no field", {db, "parts"}, "pellam lookup: lookup needs at least one --field\n"},
        {"no table", {db, "--field", "name"}, "pellam lookup: lookup needs a DATABASE and a TABLE\n"},
        {"unknown option", {db, "parts", "--colour"}, "pellam lookup: unknown option '--colour'\n"},
        {"field without a value", {db, "parts", "--field"}, "pellam lookup: --field needs a value\n"},
        {"missing database", {missing, "parts", "--field", "name"}, "pellam lookup: Unable to access table parts: "},
        {"missing table", {db, "stock", "--field", "name"}, "pellam lookup: Unable to access table stock\n"},
        {"missing field", {db, "parts", "--field", "name||ByName", "--field", "Price|10", "--field", "colour"},
         "pellam lookup: Table Field not Found: Field : colour\n"},
        {"missing index", {db, "parts", "--field", "name||ByColour"},
         "pellam lookup: Index not found: Unable to find index ByColour in table parts\n"},
        {"sort field not among the fields", {db, "parts", "--field", "name||ByName", "--sort", "maker"},
         "pellam lookup: Default Field not found for maker\n"},
        {"sort field without an index", {db, "parts", "--field", "name||ByName", "--field", "price", "--sort", "price"},
         "pellam lookup: Default Index not found for price\n"},
        {"button 5", {db, "parts", "--field", "name||ByName", "--button", "5=Five"},
         "pellam lookup: Unknown button Name: 5=Five\n"},
        {"a display format the host cannot read",
         {db, "parts", "--field", "name||ByName", "--field", "price|||||W0.0,EQ"},
         "pellam lookup: unknown display format \"EQ\" for price\n"},
        {"a width that is no number", {db, "parts", "--field", "name|wide|ByName"},
         "pellam lookup: the width of name is not a whole number: wide\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"lookup"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // An empty script: any dialog would fail the run for want of input.
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("lookup_errors.txt", "");
        ProgramRun run = runPellam(args, options);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    std::remove(db.c_str());
}

// A Paradox table keyed on the name, written by pxlib.
std::string makeParadoxParts()
{
    namespace px = pellam::tables::paradox;
    const std::string folder = ::testing::TempDir() + "lookup_paradox_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/parts.db";
    const pellam::tables::Status s = px::createTable(
        path, {{"name", px::kAlpha, 20}, {"price", px::kNumber, 0}, {"maker", px::kAlpha, 10}}, 1,
        {{"bolt", "0.25", "Acme"}, {"Anchor", "12.5", "Zenith"}, {"apple crate", "3", "Baker"},
         {"cable", "7.75", "Acme"}, {"clamp", "1.5", "Baker"}});
    EXPECT_TRUE(s.ok()) << s.error;
    return path;
}

TEST_F(LookupCommandTest, ParadoxTablesAreLookedUpByTheirKey)
{
    const std::string db = makeParadoxParts();
    const ProgramRun run = lookup(db, "PARTS", {"--field", "name|50|PrimaryKey|No|Part", "--field", "price|20||", "--field", "maker"},
                                  "expect items 105 \"Anchor\t12.5\tZenith\" \"apple crate\t3.0\tBaker\" "
                                  "\"bolt\t0.25\tAcme\" \"cable\t7.75\tAcme\" \"clamp\t1.5\tBaker\"\n"
                                  "type \"AP\"\nexpect selected 105 \"apple crate\t3.0\tBaker\"\nkey Enter\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "name\tapple crate\nprice\t3.0\nmaker\tBaker\n");
    struct Case {
        std::string database;
        std::string table;
        const char* err;
    };
    const std::string garbage = ::testing::TempDir() + "lookup_" + std::to_string(getpid()) + "_garbage.db";
    FILE* f = std::fopen(garbage.c_str(), "w");
    std::fputs("not a table\n", f);
    std::fclose(f);
    const Case cases[] = {
        {db, "stock", "holds table parts\n"},
        {garbage, "garbage", "not a readable Paradox table"},
        {db.substr(0, db.size() - 3) + ".dbf", "parts", "dBASE tables (.dbf) are not supported"},
    };
    for (const Case& c : cases) {
        const ProgramRun refused = lookup(c.database, c.table, {"--field", "name|50|PrimaryKey"}, "");
        EXPECT_EQ(refused.exitCode, 2) << c.table;
        EXPECT_NE(refused.err.find(c.err), std::string::npos) << refused.err;
    }
    std::remove(db.c_str());
    std::remove((db.substr(0, db.size() - 3) + ".px").c_str());
    std::remove(garbage.c_str());
    rmdir(db.substr(0, db.rfind('/')).c_str());
}

}  // namespace
