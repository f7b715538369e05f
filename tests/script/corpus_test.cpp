// Runs every program of tests/script/corpus/*.ssl and compares what it does with its comment
// lines: "; expect: TEXT" for each message() line in order, "; error: LINE:COLUMN: MESSAGE" for
// the load or run-time error that ends it, "; user: STEP" for the user-script steps that answer
// its dialogs. Programs that use PELLAM get the freshly built library; each program gets a fresh
// copy of the tables of corpus/tables.sql in stock.sqlite under the alias ":work:", a file
// garbage.sqlite that is no database, and Paradox tables written by pxlib: stock.db (the same
// rows as the SQLite stock table, keyed on id), log.db (no key), empty.db (keyed, no records) and
// garbage.db (a damaged header).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script_api.h"
#include "script/table_cursor_tables.h"
#include "tables/paradox_file.h"
#include "tests/support/program_corpus.h"

namespace {

namespace fs = std::filesystem;

using program_corpus::Expectations;

std::string makeParadoxTables(const std::string& folder)
{
    namespace px = pellam::tables::paradox;
    pellam::tables::Status s = px::createTable(
        folder + "/stock.db",
        {{"id", px::kLong, 0}, {"name", px::kAlpha, 20}, {"qty", px::kShort, 0}, {"price", px::kNumber, 0},
         {"In Stock", px::kLogical, 0}, {"since", px::kDate, 0}},
        1,
        {{"1", "bolt", "5", "0.25", "True", "2024-01-31"}, {"2", "nut", "1", "0.1", "True", ""},
         {"3", "Gear", "3", "12.5", "False", "1999-12-31"}, {"4", "washer", "0", "0.05", "", ""},
         {"5", "axle", "2", "40", "True", ""}, {"6", "pin", "1", "0.02", "True", ""}});
    if (s.ok()) s = px::createTable(folder + "/log.db", {{"line", px::kAlpha, 30}}, 0, {{"started"}, {"stopped"}});
    if (s.ok()) s = px::createTable(folder + "/empty.db", {{"code", px::kAlpha, 4}, {"n", px::kLong, 0}}, 1,
                                    std::vector<std::vector<std::string>>{});
    if (!s.ok()) return s.error;
    std::ifstream in(folder + "/stock.db", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes[0x06] = '\x7f';  // a record count that the blocks do not hold
    std::ofstream(folder + "/garbage.db", std::ios::binary) << bytes;
    return "";
}

// A new folder holding the corpus's tables; "" after a failure, which the test reports.
std::string makeTables(std::string& error)
{
    const std::string folder = program_corpus::makeFolderWithDatabase(
        "pellam_corpus", fs::path(PELLAM_SOURCE_DIR) / "tests/script/corpus/tables.sql", "stock.sqlite", error);
    if (folder.empty()) return "";
    std::ofstream(folder + "/garbage.sqlite") << "this is not a database\n";
    error = makeParadoxTables(folder);
    return error.empty() ? folder : "";
}

class Corpus : public testing::TestWithParam<fs::path> {};

TEST_P(Corpus, DoesWhatItsCommentsSay)
{
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    const std::string path = GetParam().string();
    Expectations expected = program_corpus::readExpectations(GetParam());
    std::string tablesError;
    const std::string tables = makeTables(tablesError);
    ASSERT_FALSE(tables.empty()) << tablesError;
    setenv("PELLAM_ALIASES", ("work=" + tables).c_str(), 1);
    pellam::script::installTablesCursorOpener();
    auto session = pellam::platform::installScript(expected.userScript);
    std::ostringstream out;
    const std::string error =
        program_corpus::runProgram(path, out, [&](const std::string& what) { return program_corpus::withoutPath(what, path); });
    pellam::platform::ScriptResult user = session.finish();
    EXPECT_EQ(program_corpus::splitLines(out.str()), expected.lines);
    EXPECT_EQ(error, expected.error);
    EXPECT_FALSE(user.failed) << (user.messages.empty() ? "" : user.messages.front());
    fs::remove_all(tables);
}

INSTANTIATE_TEST_SUITE_P(Programs, Corpus,
                         testing::ValuesIn(program_corpus::programsIn(fs::path(PELLAM_SOURCE_DIR) / "tests/script/corpus")),
                         program_corpus::testName);

}  // namespace
