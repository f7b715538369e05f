// Runs every program of tests/script/corpus/*.ssl and compares what it does with its comment
// lines: "; expect: TEXT" for each message() line in order, "; error: LINE:COLUMN: MESSAGE" for
// the load or run-time error that ends it, "; user: STEP" for the user-script steps that answer
// its dialogs. Programs that use PELLAM get the freshly built library; each program gets a fresh
// copy of the tables of corpus/tables.sql in stock.sqlite under the alias ":work:", a file
// garbage.sqlite that is no database, and Paradox tables written by pxlib: stock.db (the same
// rows as the SQLite stock table, keyed on id), log.db (no key), empty.db (keyed, no records) and
// garbage.db (a damaged header).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script_api.h"
#include "script/interpreter.h"
#include "script/table_cursor_tables.h"
#include "tables/paradox_file.h"

namespace {

namespace fs = std::filesystem;

struct Expectations {
    std::vector<std::string> lines;
    std::string error;
    std::string userScript;
};

Expectations readExpectations(const fs::path& file)
{
    Expectations e;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto take = [&](const std::string& tag, std::string& out) {
            size_t at = line.find(tag);
            if (at == std::string::npos) return false;
            out = line.substr(at + tag.size());
            if (!out.empty() && out[0] == ' ') out.erase(0, 1);
            return true;
        };
        std::string text;
        if (take("; expect:", text)) e.lines.push_back(text);
        else if (take("; error:", text)) e.error = text;
        else if (take("; user:", text)) e.userScript += text + "\n";
    }
    return e;
}

std::vector<fs::path> corpus()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(PELLAM_SOURCE_DIR) / "tests/script/corpus"))
        if (entry.path().extension() == ".ssl") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "LINE:COLUMN: MESSAGE" of an error whose text starts with the file's path.
std::string withoutPath(const std::string& what, const std::string& path)
{
    return what.rfind(path + ":", 0) == 0 ? what.substr(path.size() + 1) : what;
}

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
    std::string pattern = testing::TempDir() + "pellam_corpus_XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error = "mkdtemp failed";
        return "";
    }
    std::ifstream sqlFile(fs::path(PELLAM_SOURCE_DIR) / "tests/script/corpus/tables.sql");
    std::stringstream sql;
    sql << sqlFile.rdbuf();
    sqlite3* db = nullptr;
    const std::string database = pattern + "/stock.sqlite";
    int rc = sqlite3_open(database.c_str(), &db);
    char* message = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    std::ofstream(pattern + "/garbage.sqlite") << "this is not a database\n";
    if (error.empty()) error = makeParadoxTables(pattern);
    return error.empty() ? pattern : "";
}

class Corpus : public testing::TestWithParam<fs::path> {};

TEST_P(Corpus, DoesWhatItsCommentsSay)
{
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    const std::string path = GetParam().string();
    Expectations expected = readExpectations(GetParam());
    std::string tablesError;
    const std::string tables = makeTables(tablesError);
    ASSERT_FALSE(tables.empty()) << tablesError;
    setenv("PELLAM_ALIASES", ("work=" + tables).c_str(), 1);
    pellam::script::installTablesCursorOpener();
    auto session = pellam::platform::installScript(expected.userScript);
    std::ostringstream out;
    std::string error;
    {
        pellam::script::Interpreter interp(out);
        try {
            auto module = interp.load(path);
            interp.call(*module, "run", {pellam::script::Value::event()});
        } catch (const pellam::script::LoadError& e) {
            error = withoutPath(e.what(), path);
        } catch (const pellam::script::RuntimeError& e) {
            error = withoutPath(e.what(), path);
        }
    }
    pellam::platform::ScriptResult user = session.finish();
    EXPECT_EQ(splitLines(out.str()), expected.lines);
    EXPECT_EQ(error, expected.error);
    EXPECT_FALSE(user.failed) << (user.messages.empty() ? "" : user.messages.front());
    fs::remove_all(tables);
}

INSTANTIATE_TEST_SUITE_P(Programs, Corpus, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
