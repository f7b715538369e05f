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
#include <sqlite3.h>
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
#include "script/interpreter.h"
#include "script/table_cursor_tables.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scoped_setting.h"

namespace {

namespace fs = std::filesystem;

struct Expectations {
    std::vector<std::string> lines;
    std::string error;
    std::string userScript;
    std::string line;
    bool checksLine = false;
    std::string clipboard;
    bool checksClipboard = false;
};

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
        else if (take("; line:", text)) e.line += unescaped(text), e.checksLine = true;
        else if (take("; clipboard:", text)) e.clipboard += unescaped(text), e.checksClipboard = true;
    }
    return e;
}

std::vector<fs::path> programs()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(PELLAM_SOURCE_DIR) / "tests/host"))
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

std::string withoutPath(const std::string& what, const std::string& path)
{
    return what.rfind(path + ":", 0) == 0 ? what.substr(path.size() + 1) : what;
}

// The program's folder: demo.sqlite from tables.sql, DATA with a table, a text and two forms.
std::string makeFolder(std::string& error)
{
    std::string pattern = testing::TempDir() + "pellam_host_XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error = "mkdtemp failed";
        return "";
    }
    std::ifstream sqlFile(fs::path(PELLAM_SOURCE_DIR) / "tests/host/tables.sql");
    std::stringstream sql;
    sql << sqlFile.rdbuf();
    sqlite3* db = nullptr;
    int rc = sqlite3_open((pattern + "/demo.sqlite").c_str(), &db);
    char* message = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    fs::create_directories(pattern + "/DATA");
    for (const char* name : {"Orders.DB", "notes.txt", "main.fsl", "tools.lsl"})
        std::ofstream(pattern + "/DATA/" + name);
    std::ofstream(pattern + "/old.dbf") << "not read\n";
    return error.empty() ? pattern : "";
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
    Expectations expected = readExpectations(GetParam());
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
        pellam::forms::closeAllForms();  // the forms a program leaves open close before the interpreter goes
    }
    pellam::platform::ScriptResult user = session.finish();
    const std::string line = modem.stop();
    EXPECT_EQ(splitLines(out.str()), expected.lines);
    EXPECT_EQ(error, expected.error);
    EXPECT_FALSE(user.failed) << (user.messages.empty() ? "" : user.messages.front());
    if (expected.checksLine) {
        EXPECT_EQ(line, expected.line);
    }
    if (expected.checksClipboard) {
        EXPECT_EQ(pellam::platform::clipboardText(), expected.clipboard);
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Programs, HostLibrary, testing::ValuesIn(programs()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
