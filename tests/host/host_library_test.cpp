// Runs every program of tests/host/*.ssl against the host method library (host/pellam.lsl) and
// compares what it does with its comment lines:
//   "; expect: TEXT"     each message() line, in order;
//   "; error: L:C: TEXT" the load or run-time error that ends it;
//   "; user: STEP"       the user-script steps that answer its dialogs;
//   "; line: TEXT"       what the serial line on COM2 received, all of it (\r and \n escaped);
//   "; clipboard: TEXT"  the clipboard's text afterwards.
// Each program gets a fresh folder, ":work:", holding demo.sqlite made from tests/host/tables.sql
// and a few files under DATA; the folder is also drive T:. COM2 is a pseudo-terminal whose far end
// answers "OK\r\n" to every command ended by "\r", as a modem does.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "forms/form_registry.h"
#include "forms/forms.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/drive_table.h"
#include "platform/user/clipboard.h"
#include "script/table_cursor_tables.h"
#include "tests/support/program_corpus.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scoped_setting.h"

namespace {

namespace fs = std::filesystem;

using program_corpus::Expectations;

// "\r" and "\n" in an expectation stand for the characters.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            out += text[++i] == 'r' ? '\r' : '\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The program's folder: demo.sqlite from tables.sql, DATA with a table, a text and two forms.
std::string makeFolder(std::string& error)
{
    const std::string pattern = program_corpus::makeFolderWithDatabase(
        "pellam_host", fs::path(PELLAM_SOURCE_DIR) / "tests/host/tables.sql", "demo.sqlite", error);
    if (pattern.empty()) return "";
    fs::create_directories(pattern + "/DATA");
    for (const char* name : {"Orders.DB", "notes.txt", "main.fsl", "tools.lsl"})
        std::ofstream(pattern + "/DATA/" + name);
    std::ofstream(pattern + "/old.dbf") << "not read\n";
    return pattern;
}

// The far end of COM2: keeps what arrives and answers each command ended by "\r" with "OK\r\n".
class Modem {
public:
    explicit Modem(PtyPair& pty) : pty_(pty), thread_([this] { run(); }) {}
    ~Modem() { stop(); }
    std::string stop()
    {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    void run()
    {
        char buffer[256];
        while (!stopping_) {
            pollfd p{pty_.lineFd(), POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = read(pty_.lineFd(), buffer, sizeof buffer);
            if (n <= 0) continue;
            const std::string part(buffer, static_cast<size_t>(n));
            received_ += part;
            for (char c : part)
                if (c == '\r') (void)!write(pty_.lineFd(), "OK\r\n", 4);
        }
    }

    PtyPair& pty_;
    std::atomic<bool> stopping_{false};
    std::string received_;
    std::thread thread_;
};

class HostLibrary : public testing::TestWithParam<fs::path> {};

TEST_P(HostLibrary, DoesWhatItsCommentsSay)
{
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    const std::string path = GetParam().string();
    Expectations expected = program_corpus::readExpectations(GetParam(), {"line", "clipboard"});
    std::string folderError;
    const std::string folder = makeFolder(folderError);
    ASSERT_FALSE(folder.empty()) << folderError;
    ScopedSetting aliases("PELLAM_ALIASES", ("work=" + folder + ";priv=" + folder + "/DATA").c_str());
    ScopedSetting drives("PELLAM_DRIVES", ("C=/;T=" + folder).c_str());
    ScopedSetting winIni("PELLAM_WININI", (folder + "/win.ini").c_str());
    pellam::platform::reloadDriveSettings();
    pellam::platform::resetClipboard();
    MappedPort com2(2);
    Modem modem(com2.pty());
    pellam::script::installTablesCursorOpener();
    pellam::forms::installForms();
    auto session = pellam::platform::installScript(expected.userScript);
    std::ostringstream out;
    const std::string error = program_corpus::runProgram(
        path, out, [&](const std::string& what) { return program_corpus::withoutPath(what, path); },
        [] { pellam::forms::closeAllForms(); });  // the forms a program leaves open close before the interpreter goes
    pellam::platform::ScriptResult user = session.finish();
    const std::string line = modem.stop();
    EXPECT_EQ(program_corpus::splitLines(out.str()), expected.lines);
    EXPECT_EQ(error, expected.error);
    EXPECT_FALSE(user.failed) << (user.messages.empty() ? "" : user.messages.front());
    if (const auto wanted = expected.tagged.find("line"); wanted != expected.tagged.end()) {
        EXPECT_EQ(line, unescaped(wanted->second));
    }
    if (const auto wanted = expected.tagged.find("clipboard"); wanted != expected.tagged.end()) {
        EXPECT_EQ(pellam::platform::clipboardText(), unescaped(wanted->second));
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Programs, HostLibrary,
                         testing::ValuesIn(program_corpus::programsIn(fs::path(PELLAM_SOURCE_DIR) / "tests/host")),
                         program_corpus::testName);

}  // namespace
