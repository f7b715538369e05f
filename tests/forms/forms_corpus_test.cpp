// Runs every program of tests/forms/corpus/*.ssl, which opens the forms beside it, and compares
// what it does with its comment lines, as the script corpus does: "; expect: TEXT" for each
// message() line in order, "; error: FILE:LINE:COLUMN: MESSAGE" for the error that ends it (the
// file named relative to the corpus), "; user: STEP" for the user-script steps that answer its
// forms and dialogs. Each program gets a fresh copy of corpus/tables.sql in stock.sqlite under
// the alias ":work:". After each program no window of the platform is left.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/form_registry.h"
#include "forms/forms.h"
#include "platform/headless/script_api.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"
#include "script/dispatch_boundary.h"
#include "script/interpreter.h"
#include "script/table_cursor_tables.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(PELLAM_SOURCE_DIR) / "tests/forms/corpus";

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
    for (const auto& entry : fs::directory_iterator(kCorpus))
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

// Paths inside the corpus written relative to it.
std::string relative(std::string text)
{
    const std::string prefix = kCorpus.string() + "/";
    for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    return text;
}

std::string makeTables(std::string& error)
{
    std::string pattern = testing::TempDir() + "pellam_forms_XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error = "mkdtemp failed";
        return "";
    }
    std::ifstream sqlFile(kCorpus / "tables.sql");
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
    return error.empty() ? pattern : "";
}

class FormsCorpus : public testing::TestWithParam<fs::path> {};

TEST_P(FormsCorpus, DoesWhatItsCommentsSay)
{
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    const std::string path = GetParam().string();
    Expectations expected = readExpectations(GetParam());
    std::string tablesError;
    const std::string tables = makeTables(tablesError);
    ASSERT_FALSE(tables.empty()) << tablesError;
    setenv("PELLAM_ALIASES", ("work=" + tables + ";corpus=" + kCorpus.string()).c_str(), 1);
    pellam::script::installTablesCursorOpener();
    pellam::forms::installForms();
    const size_t windowsBefore = pellam::platform::childWindows(GetDesktopWindow()).size();
    auto session = pellam::platform::installScript(expected.userScript);
    std::ostringstream out;
    std::string error;
    {
        pellam::script::Interpreter interp(out);
        try {
            auto module = interp.load(path);
            interp.call(*module, "run", {pellam::script::Value::event()});
        } catch (const pellam::script::LoadError& e) {
            error = relative(e.what());
        } catch (const pellam::script::RuntimeError& e) {
            error = relative(e.what());
        }
        pellam::forms::closeAllForms();
    }
    EXPECT_FALSE(pellam::script::dispatchErrorPending());
    pellam::script::discardPendingDispatchError();
    pellam::platform::ScriptResult user = session.finish();
    EXPECT_EQ(splitLines(relative(out.str())), expected.lines);
    EXPECT_EQ(error, expected.error);
    EXPECT_FALSE(user.failed) << (user.messages.empty() ? "" : user.messages.front());
    EXPECT_EQ(pellam::platform::childWindows(GetDesktopWindow()).size(), windowsBefore)
        << "windows left behind";
    EXPECT_EQ(pellam::platform::activeDialog(), 0);
    fs::remove_all(tables);
}

INSTANTIATE_TEST_SUITE_P(Programs, FormsCorpus, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
