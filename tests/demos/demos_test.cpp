// The demonstration forms (host/demos/) run as `pellam run FORM.fsl` runs them, headless, each
// answered by a user script. Every run gets a folder of its own: ":pellam:" holds copies of the
// library, its help file and method table and the demonstration forms, ":demo:" copies of the
// build's sample tables (users.db replaced by a fixture with known passwords), ":work:" and
// ":priv:" an empty folder; the folder is drive T:. After each run no window is left.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <list>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "apps/table_from_tsv.h"
#include "forms/forms.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/drive_table.h"
#include "platform/user/clipboard.h"
#include "platform/user/win_help.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"
#include "script/interpreter.h"
#include "script/table_cursor_tables.h"
#include "tables/paradox_table.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scoped_setting.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = PELLAM_SOURCE_DIR;
const fs::path kBuild = PELLAM_BUILD_DIR;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int exit = -1;
    std::string err;
    pellam::platform::ScriptResult user;
};

class DemoRun : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "pellam_demos_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::create_directories(folder_ / "pellam" / "demos");
        fs::create_directories(folder_ / "work");
        for (const char* name : {"pellam.lsl", "pellam.hlp", "plassist.fsl"}) fs::copy_file(kSource / "host" / name, folder_ / "pellam" / name);
        for (const char* name : {"pellam.db", "pellam.mb", "pellam.px"}) fs::copy_file(kBuild / "host" / name, folder_ / "pellam" / name);
        fs::copy(kSource / "host" / "demos", folder_ / "pellam" / "demos");
        fs::copy(kBuild / "demos", folder_ / "demo");
        std::istringstream users("Username:A20*\tPassword:A20\nada\tlovelace\nalan\tturing\n");
        fs::remove(folder_ / "demo" / "users.db");
        fs::remove(folder_ / "demo" / "users.px");
        ASSERT_EQ(pellam::host::writeParadoxFromTsv((folder_ / "demo" / "users.db").string(), users), "");
        const std::string f = folder_.string();
        settings_.emplace_back("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH);
        settings_.emplace_back("PELLAM_ALIASES",
                               ("pellam=" + f + "/pellam;demo=" + f + "/demo;work=" + f + "/work;priv=" + f + "/work").c_str());
        settings_.emplace_back("PELLAM_DRIVES", ("C=/;T=" + f).c_str());
        settings_.emplace_back("PELLAM_WININI", (f + "/win.ini").c_str());
        pellam::platform::reloadDriveSettings();
        pellam::platform::resetClipboard();
        pellam::platform::clearHelpCalls();
        pellam::script::installTablesCursorOpener();
        pellam::forms::installForms();
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path demo(const std::string& name) const { return folder_ / "pellam" / "demos" / name; }

    // Runs a form as `pellam run` does, or a script's run method, with the user script answering.
    RunResult run(const std::string& name, const std::string& userScript)
    {
        const size_t windowsBefore = pellam::platform::childWindows(GetDesktopWindow()).size();
        auto session = pellam::platform::installScript(userScript);
        RunResult result;
        std::ostringstream out, err;
        if (pellam::forms::isFormFileName(name)) {
            result.exit = pellam::forms::runFormFile(demo(name).string(), out, err);
        } else {
            pellam::script::Interpreter interp(out);
            try {
                auto module = interp.load(demo(name).string());
                interp.call(*module, "run", {pellam::script::Value::event()});
                result.exit = 0;
            } catch (const std::exception& e) {
                err << e.what();
                result.exit = 1;
            }
        }
        result.err = err.str();
        result.user = session.finish();
        EXPECT_EQ(pellam::platform::childWindows(GetDesktopWindow()).size(), windowsBefore) << "a window was left";
        return result;
    }

    void expectClean(const RunResult& r)
    {
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_FALSE(r.user.failed) << (r.user.messages.empty() ? "" : r.user.messages.front());
    }

    fs::path folder_;
    std::list<ScopedSetting> settings_;
};

// Each form opens with its caption and closes from its Close button (control 2), and again with
// Escape; the help script runs to its end.
struct OpenClose {
    const char* file;
    const char* caption;
};

void PrintTo(const OpenClose& c, std::ostream* os) { *os << c.file; }

class DemoOpensAndCloses : public DemoRun, public testing::WithParamInterface<OpenClose> {};

TEST_P(DemoOpensAndCloses, ByItsCloseButtonAndByEscape)
{
    const std::string caption = GetParam().caption;
    expectClean(run(GetParam().file, "expect dialog \"" + caption + "\"\nclick 2\n"));
    expectClean(run(GetParam().file, "expect dialog \"" + caption + "\"\nkey Escape\n"));
}

INSTANTIATE_TEST_SUITE_P(Forms, DemoOpensAndCloses,
                         testing::Values(OpenClose{"demomenu.fsl", "Main Menu"}, OpenClose{"lists.fsl", "List Dialogs"},
                                         OpenClose{"plclip.fsl", "Clip Objects"}, OpenClose{"lookup.fsl", "Table Lookup"},
                                         OpenClose{"stockedit.fsl", "Stock Item"},
                                         OpenClose{"stringdemo.fsl", "String Functions"},
                                         OpenClose{"input.fsl", "Input Dialogs"}, OpenClose{"commdlg.fsl", "Common Dialogs"},
                                         OpenClose{"info.fsl", "Message Dialogs"}, OpenClose{"browsedemo.fsl", "File Browsers"},
                                         OpenClose{"locate.fsl", "Locate"}, OpenClose{"serial.fsl", "Serial Port"},
                                         OpenClose{"pellam.fsl", "Methods"}, OpenClose{"setup5.fsl", "Installation"}),
                         [](const testing::TestParamInfo<OpenClose>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// A form's behaviour, end to end: the script clicks, answers the library's dialogs and checks
// what the form shows afterwards.
struct Behaviour {
    const char* name;
    const char* file;
    const char* script;
};

void PrintTo(const Behaviour& b, std::ostream* os) { *os << b.name; }

class DemoBehaves : public DemoRun, public testing::WithParamInterface<Behaviour> {};

TEST_P(DemoBehaves, AsItsScriptChecks) { expectClean(run(GetParam().file, GetParam().script)); }

INSTANTIATE_TEST_SUITE_P(
    Forms, DemoBehaves,
    testing::Values(
        // The menu opens LISTS, hides itself meanwhile, and comes back when LISTS closes.
        Behaviour{"MenuOpensListsAndAListIsAnswered", "demomenu.fsl", R"S(
expect dialog "Main Menu"
click 101
expect dialog "List Dialogs"
click 101
expect dialog "Choose a Car"
select 105 "Fiat Panda"
key Enter
expect dialog "List Dialogs"
expect text 190 "Fiat Panda"
click 2
expect dialog "Main Menu"
click 2
)S"},
        Behaviour{"ListCancelled", "lists.fsl", R"S(
click 101
expect dialog "Choose a Car"
key Escape
expect text 190 "(cancelled)"
click 2
)S"},
        // Two columns from two fields, the price in its display format.
        Behaviour{"TwoColumnsWithADisplayFormat", "lists.fsl", R"S(
click 102
expect dialog "Cars and Prices"
expect text 200 "Car"
select 105 "Audi A4	38900"
key Enter
expect text 190 "Audi A4	38900"
click 2
)S"},
        // The font sizes in numeric order.
        Behaviour{"FontSizesInNumericOrder", "lists.fsl", R"S(
click 103
expect dialog "Font Size"
expect template "DROPDOWN_LISTINT"
expect items 104 "8" "9" "10" "11" "12" "14" "16" "18" "20" "24" "28" "36"
select 104 "24"
key Enter
expect text 190 "24"
click 2
)S"},
        // Check-box states go back into the table: the second dialog starts from them.
        Behaviour{"CheckBoxStatesWrittenBack", "lists.fsl", R"S(
click 105
expect dialog "Selected Cars"
expect checked 201
expect unchecked 202
check 201 off
check 202 on
key Enter
expect text 190 "Audi A4, Citroen C3, Fiat Panda, Skoda Octavia"
click 105
expect dialog "Selected Cars"
expect unchecked 201
expect checked 202
key Escape
expect text 190 "(cancelled)"
click 2
)S"},
        Behaviour{"ListToListKeepsTheChoice", "lists.fsl", R"S(
click 104
expect dialog "Choose Cars"
dblclick 101 "Volvo V60"
key Enter
expect text 190 "Volvo V60"
click 104
expect items 102 "Volvo V60"
key Escape
click 2
)S"},
        // The login checks the pairs of the users table.
        Behaviour{"LoginAgainstTheUsersTable", "input.fsl", R"S(
click 106
expect dialog "Login"
type "ada"
key Tab
type "lovelace"
key Enter
expect dialog "Input Dialogs"
expect text 190 "Welcome, ada"
click 2
)S"},
        Behaviour{"ReadLineAndAWholeNumber", "input.fsl", R"S(
click 101
expect dialog "Your Name"
expect text 102 "Ada Lovelace"
key Enter
expect text 190 "Ada Lovelace"
click 103
expect dialog "Copies (1 to 99)"
type "7"
key Enter
expect text 190 "7"
click 2
)S"},
        Behaviour{"PasswordNeverShown", "input.fsl", R"S(
click 105
expect dialog "Password"
type "secret"
key Enter
expect text 190 "A password of 6 characters"
click 2
)S"},
        Behaviour{"OkCancelAnswered", "info.fsl", R"S(
click 105
expect dialog "Confirm"
key Enter
expect text 190 "OK"
click 105
expect dialog "Confirm"
key Escape
expect text 190 "Cancel"
click 2
)S"},
        Behaviour{"MessagesAndTheTextFile", "info.fsl", R"S(
click 101
expect dialog "Information"
expect template "MSGINFO"
key Enter
click 104
expect template "MSGATTENTION_CENTER"
key Enter
click 106
expect dialog "About the Demonstrations"
expect template "VIEWLINESWRAP"
key Enter
click 2
)S"},
        // The string methods on the text of the Source field.
        Behaviour{"SearchesAndReplaces", "stringdemo.fsl", R"S(
click 105
expect dialog "Search for"
expect text 102 "dog"
key Enter
expect text 190 "\"dog\" at position 41"
click 106
key Enter
expect text 190 "\"dog\" at position 50"
click 107
expect dialog "Search for the pattern"
key Enter
expect text 190 "\"dog\" at position 41"
click 109
key Enter
expect dialog "Replace with"
key Enter
expect text 190 "2 replaced"
expect text 201 "The quick brown fox jumps over the lazy cat. The cat sleeps."
click 102
expect dialog "Characters from the left"
key End
key Shift+Home
type "3"
key Enter
expect text 190 "The"
click 2
)S"},
        // The lookup's Delete button asks, deletes the record and the page is read again;
        // Update edits the next record in STOCKEDIT, which Cancel leaves unchanged.
        Behaviour{"LookupUserButtons", "lookup.fsl", R"S(
click 103
expect dialog "Stock"
expect selected 105 "Blue bolt 946	1000008	Fenwick Tools	554.64"
expect text 118 "Help"
click 115
expect dialog "Delete"
click 6
expect dialog "Stock"
expect text 113 "Record 20 of 499"
expect selected 105 "Blue bracket 654	1000298	Fenwick Tools	825.84"
click 116
expect dialog "Stock Item"
expect text 203 "Blue bracket 654"
click 2
expect dialog "Stock"
click 118
expect dialog "Help"
key Enter
click 1
expect dialog "Table Lookup"
expect text 190 "Chosen: 1000298"
expect text 201 "Blue bracket 654"
click 2
)S"},
        // View Current off, the two-button lookup, and Cancel.
        Behaviour{"LookupOptions", "lookup.fsl", R"S(
click 101
expect dialog "Stock"
expect template "TABLELOOKUP"
key Escape
click 104
expect dialog "Stock"
expect text 116 "Edi&t"
key Escape
expect text 190 "(cancelled)"
click 2
)S"},
        // Ctrl+Space in the Description field opens the three-button lookup on its record; the
        // space it makes does not reach the field.
        Behaviour{"LookupFromCtrlSpace", "lookup.fsl", R"S(
click 201
key Ctrl+Space
expect dialog "Stock"
expect text 117 "Ne&w"
expect selected 105 "Blue bolt 946	1000008	Fenwick Tools	554.64"
key Escape
expect text 201 "Blue bolt 946"
click 2
)S"},
        // Locate over the customers: a pattern search on City without the trailing "..", then
        // the next match.
        Behaviour{"LocateAndLocateNext", "locate.fsl", R"S(
click 101
expect dialog "Locate Value"
type "yo"
select 513 "City"
key Enter
expect dialog "Locate"
expect text 190 "Found: Barker & Co"
expect text 205 "York"
click 102
expect text 190 "Found: Ingram Interiors"
click 103
expect text 190 "Found: Barker & Co"
click 2
)S"},
        // Ctrl+Z in a field is the host's search, replaced by the library's locate.
        Behaviour{"SearchActionOpensTheLocate", "locate.fsl", R"S(
click 207
key Ctrl+Z
expect dialog "Locate Value"
type "Reid Roofing"
key Enter
expect text 190 "Found: Reid Roofing"
key Ctrl+A
expect dialog "No more matches found"
key Enter
expect text 190 "Not found"
click 2
)S"},
        Behaviour{"ColourChosen", "commdlg.fsl", R"S(
click 102
expect dialog "Colour"
key Enter
expect text 190 "Colour 255"
click 2
)S"}),
    [](const testing::TestParamInfo<Behaviour>& info) { return std::string(info.param.name); });

// SETUP5 copies every deliverable into the directory typed, byte for byte.
TEST_F(DemoRun, SetupCopiesTheDeliverables)
{
    expectClean(run("setup5.fsl", R"S(
click 101
expect dialog "Installation Directory"
key End
key Shift+Home
type "T:\\installed\\pellam"
key Enter
expect dialog "Installation"
key Enter
expect text 190 "Installed in T:\\installed\\pellam"
click 2
)S"));
    const fs::path target = folder_ / "installed" / "pellam";
    EXPECT_EQ(readFile(target / "pellam.lsl"), readFile(kSource / "host" / "pellam.lsl"));
    for (const char* name : {"pellam.db", "pellam.mb", "pellam.px"})
        EXPECT_EQ(readFile(target / name), readFile(folder_ / "pellam" / name)) << name;
    for (const auto& entry : fs::directory_iterator(demo("")))
        EXPECT_EQ(readFile(target / "demos" / entry.path().filename()), readFile(entry.path())) << entry.path();
}

// A directory that cannot be made is reported, and nothing is claimed installed.
TEST_F(DemoRun, SetupIntoAFileFails)
{
    std::ofstream(folder_ / "plain") << "a file\n";
    expectClean(run("setup5.fsl", R"S(
click 101
expect dialog "Installation Directory"
key End
key Shift+Home
type "T:\\plain\\pellam"
key Enter
expect dialog "Installation"
expect template "MSGATTENTION"
key Enter
expect text 190 "Not installed"
click 2
)S"));
}

// SERIAL dials through the modem on COM2: the number, a pause, then the hang-up.
TEST_F(DemoRun, SerialDialsAndHangsUp)
{
    MappedPort com2(2);
    std::atomic<bool> stop{false};
    std::string received;
    std::thread modem([&] {
        char buffer[256];
        while (!stop) {
            pollfd p{com2.pty().lineFd(), POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = read(com2.pty().lineFd(), buffer, sizeof buffer);
            if (n > 0) received.append(buffer, static_cast<size_t>(n));
        }
    });
    const RunResult r = run("serial.fsl", R"S(
click 101
expect dialog "Modem Port"
key Enter
expect dialog "Telephone Number"
type "5551234"
key Enter
expect dialog "Dialling"
key Enter
expect text 190 "Dialled 5551234 on COM2"
click 2
)S");
    stop = true;
    modem.join();
    expectClean(r);
    EXPECT_EQ(received, "ATDT5551234\rATH\r");
}

// PELLAM's description goes back into the method table when the edit is confirmed.
TEST_F(DemoRun, MethodDescriptionWrittenBack)
{
    expectClean(run("pellam.fsl", R"S(
expect text 202 "tkCom_Close"
click 102
expect dialog "tkCom_Close"
key Ctrl+End
type " Edited."
key Ctrl+Enter
expect dialog "Methods"
click 101
expect dialog "tkCom_Close"
expect template "VIEWLINESWRAP"
key Enter
click 2
)S"));
    // The edited description was written into the table's blob file and reads back whole.
    std::string error;
    auto table = pellam::tables::ParadoxTable::open((folder_ / "pellam" / "pellam.db").string(), error);
    ASSERT_TRUE(table) << error;
    const std::optional<int64_t> at = table->seek("tkCom_Close", pellam::tables::SeekMode::BeginsWith, false);
    ASSERT_TRUE(at);
    std::vector<std::string> values;
    ASSERT_TRUE(table->read(*table->recordAt(*at), values).ok());
    const std::string description = values[2];
    ASSERT_GT(description.size(), 8u);
    EXPECT_EQ(description.substr(description.size() - 8), " Edited.");
}

// HELPSCRIPT opens the help file beside the library at "Contents".
TEST_F(DemoRun, HelpScriptOpensContents)
{
    expectClean(run("helpscript.ssl", ""));
    const auto calls = pellam::platform::helpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "T:\\pellam\\pellam.hlp");
    EXPECT_EQ(calls[0].command, HELP_KEY);
    EXPECT_EQ(calls[0].key, "Contents");
}

// DEMOMENU's Assistant opens the declaration assistant while the menu is hidden; the menu comes
// back when it closes.
TEST_F(DemoRun, MenuOpensTheAssistant)
{
    expectClean(run("demomenu.fsl", "click 114\nexpect dialog \"Vuvirar Assistant\"\nexpect checked 122\nkey Escape\n"
                                    "expect dialog \"Main Menu\"\nclick 2\n"));
}

// DEMOMENU's Help plays the help script, which opens the help file at "Contents"; the menu stays.
TEST_F(DemoRun, MenuHelpPlaysTheHelpScript)
{
    expectClean(run("demomenu.fsl", "click 113\nexpect dialog \"Main Menu\"\nclick 2\n"));
    const auto calls = pellam::platform::helpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "T:\\pellam\\pellam.hlp");
    EXPECT_EQ(calls[0].key, "Contents");
}

// STRINGDEMO's Copy puts the text on the clipboard.
TEST_F(DemoRun, CopyToTheClipboard)
{
    expectClean(run("stringdemo.fsl", "click 104\nexpect text 190 \"The text is on the clipboard\"\nclick 2\n"));
    EXPECT_EQ(pellam::platform::clipboardText(), "The quick brown fox jumps over the lazy dog. The dog sleeps.");
}

}  // namespace
