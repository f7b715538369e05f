// Runs every program of tests/forms/corpus/*.ssl, which opens the forms beside it, and compares
// what it does with its comment lines, as the script corpus does: "; expect: TEXT" for each
// message() line in order, "; error: FILE:LINE:COLUMN: MESSAGE" for the error that ends it (the
// file named relative to the corpus), "; user: STEP" for the user-script steps that answer its
// forms and dialogs. Each program gets a fresh copy of corpus/tables.sql in stock.sqlite under
// the alias ":work:". After each program no window of the platform is left.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "forms/form_registry.h"
#include "forms/forms.h"
#include "platform/headless/script_api.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"
#include "script/dispatch_boundary.h"
#include "script/table_cursor_tables.h"
#include "tests/support/program_corpus.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(PELLAM_SOURCE_DIR) / "tests/forms/corpus";

using program_corpus::Expectations;

// Paths inside the corpus written relative to it.
std::string relative(std::string text)
{
    const std::string prefix = kCorpus.string() + "/";
    for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    return text;
}

std::string makeTables(std::string& error)
{
    return program_corpus::makeFolderWithDatabase("pellam_forms", kCorpus / "tables.sql", "stock.sqlite", error);
}

class FormsCorpus : public testing::TestWithParam<fs::path> {};

TEST_P(FormsCorpus, DoesWhatItsCommentsSay)
{
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    const std::string path = GetParam().string();
    Expectations expected = program_corpus::readExpectations(GetParam());
    std::string tablesError;
    const std::string tables = makeTables(tablesError);
    ASSERT_FALSE(tables.empty()) << tablesError;
    setenv("PELLAM_ALIASES", ("work=" + tables + ";corpus=" + kCorpus.string()).c_str(), 1);
    pellam::script::installTablesCursorOpener();
    pellam::forms::installForms();
    const size_t windowsBefore = pellam::platform::childWindows(GetDesktopWindow()).size();
    auto session = pellam::platform::installScript(expected.userScript);
    std::ostringstream out;
    const std::string error = program_corpus::runProgram(path, out, relative, [] { pellam::forms::closeAllForms(); });
    EXPECT_FALSE(pellam::script::dispatchErrorPending());
    pellam::script::discardPendingDispatchError();
    pellam::platform::ScriptResult user = session.finish();
    EXPECT_EQ(program_corpus::splitLines(relative(out.str())), expected.lines);
    EXPECT_EQ(error, expected.error);
    EXPECT_FALSE(user.failed) << (user.messages.empty() ? "" : user.messages.front());
    EXPECT_EQ(pellam::platform::childWindows(GetDesktopWindow()).size(), windowsBefore)
        << "windows left behind";
    EXPECT_EQ(pellam::platform::activeDialog(), 0);
    fs::remove_all(tables);
}

INSTANTIATE_TEST_SUITE_P(Programs, FormsCorpus, testing::ValuesIn(program_corpus::programsIn(kCorpus)),
                         program_corpus::testName);

}  // namespace
