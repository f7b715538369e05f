// Every dialog export gives its Cancel outcome, never what an earlier call left, when its dialog
// could not be shown (a parent that is no window), when the platform ended it because no input
// could come, and when a WM_QUIT ended it. Each row first confirms the dialog once, so a stale
// success would show. A new dialog family adds its row here.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fresh_library.h"
#include "lookup_test_host.h"
#include "platform/headless/script_api.h"
#include "platform/user/presenter.h"
#include "platform/win_user.h"

namespace {

using pellam::platform::Presenter;

// Ends the waiting dialog as a host's quit would: posts WM_QUIT at the first request for input.
class QuitPresenter : public Presenter {
public:
    // The dialog asks for input once it has nothing left to do, so the quit arrives while it is
    // open and waiting. Returning true reports that something was supplied, which keeps this case
    // apart from the one where input has run out.
    bool supplyInput(HWND) override
    {
        PostQuitMessage(0);
        return true;
    }
};

// Takes the WM_QUIT that a modal loop hands back to the host, so the next call starts clean.
void drainQuit()
{
    MSG msg{};
    // The filter from WM_QUIT to WM_QUIT leaves other messages in the queue. It is a loop because
    // supplyInput posts a new quit each time it is asked.
    while (PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// The refusal check rests on this handle belonging to no window during the test.
constexpr HWND kNoWindow = 9999;

// A directory holding one file, f.txt, in the system's form through the default drive C: (the
// host's root); the browsers start there. Removed when the test program ends.
struct BrowserStartDirectory {
    BrowserStartDirectory()
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/pellam-outcomes-XXXXXX";
        // On failure both strings stay empty, and the destructor then has nothing to remove.
        if (mkdtemp(pattern) == nullptr) return;
        host = pattern;
        std::ofstream(host + "/f.txt") << "x";
        // For example, /tmp/pellam-outcomes-ab12cd becomes C:\tmp\pellam-outcomes-ab12cd.
        system = "C:" + host;
        for (char& c : system)
            if (c == '/') c = '\\';
    }
    ~BrowserStartDirectory()
    {
        // The overload with an error code reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        if (!host.empty()) std::filesystem::remove_all(host, ignored);
    }
    // The same directory in two forms: host serves the file calls made here, system is what the
    // exports are given.
    std::string host;
    std::string system;
};

const std::string& browserStart()
{
    // The directory is made at the first call and then shared by all rows. The returned reference,
    // and any c_str() taken from it, stays valid throughout the tests.
    static const BrowserStartDirectory directory;
    return directory.system;
}

std::string lowered(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// rows() describes each export as a Row, and the single test below takes every row through the
// same four endings. The exports are bound once, and the rows call them through the members.
class DialogOutcomesTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(showMsgInfo, "SHOWMSGINFO");
        bind(getTwoColumnList, "GETTWOCOLUMNLIST");
        bind(getMultSelectionList, "GETMULTSELECTIONLIST");
        bind(getCheckBoxes, "PLGETCHECKBOXES");
        bind(getString, "GETSTRING");
        bind(getPassword, "GETPASSWORD");
        bind(getLines, "GETLINES");
        bind(getInt, "GETINT");
        bind(getNumber, "GETNUMBER");
        bind(getStringFromList, "GETSTRINGFROMLIST");
        bind(login, "PLLOGIN");
        bind(searchFor, "PLSEARCHFOR");
        bind(getCommunicationInfo, "GETCOMMUNICATIONINFO");
        bind(tableLookup, "PLTABLELOOKUP");
        // These five go into lookupHost and not into the fixture, because its window has to answer
        // the table lookup.
        bind(lookupHost.setString, "PLSETSTRINGVAR");
        bind(lookupHost.getString, "PLGETSTRINGVAR");
        bind(lookupHost.setLong, "PLSETLONGVAR");
        bind(lookupHost.getLong, "PLGETLONGVAR");
        bind(lookupHost.getInt, "PLGETINTVAR");
        bind(getOpenFileName, "PLGETOPENFILENAME");
        bind(getOpenFileNames, "PLGETOPENFILENAMES");
        bind(getOpenFileNameW, "PLGETOPENFILENAMEW");
        bind(getOpenFileNamesW, "PLGETOPENFILENAMESW");
        bind(commdlgOpenFile, "COMMDLG_GETOPENFILENAME");
        bind(commdlgColor, "COMMDLG_CHOOSECOLOR");
        bind(commdlgFont, "COMMDLG_CHOOSEFONT");
    }

    // The call takes the parent as an argument so that one row serves both for a shown dialog and
    // for a refused one. The cancelled and confirmed texts must differ, or a stale success could
    // not be told from a Cancel.
    struct Row {
        const char* name;
        // The script that confirms the dialog with a non-Cancel outcome.
        const char* confirm;
        // The outcome as text; Cancel's outcome.
        std::function<std::string(HWND parent)> call;
        std::string cancelled;
        std::string confirmed;
    };

    // The lambdas capture this, so the rows must not outlive the fixture. Building the list
    // already calls browserStart(), so the start directory exists before the first dialog.
    std::vector<Row> rows()
    {
        return {
            {"SHOWMSGINFO", "key Enter\n",
             [this](HWND p) { return std::to_string(showMsgInfo(p, "T", "x", "MSGOKCANCEL")); }, "0", "1"},
            {"GETTWOCOLUMNLIST", "key Enter\n",
             [this](HWND p) { return std::string(getTwoColumnList(p, "T", "a\nb", "a", "")); }, "", "a"},
            {"GETMULTSELECTIONLIST", "key Enter\n",
             [this](HWND p) {
                 // The start value -1 is neither outcome, so the export has to write the flag both
                 // on OK and on Cancel. The text and flag are joined: "a|0" when confirmed, "|1"
                 // when cancelled.
                 int16_t cancelled = -1;
                 std::string chosen = getMultSelectionList(p, "T", "a\nb", "a", &cancelled);
                 return chosen + "|" + std::to_string(cancelled);
             },
             "|1", "a|0"},
            {"PLGETCHECKBOXES", "key Enter\n", [this](HWND p) { return std::string(getCheckBoxes(p, "T", "a,1\nb,0")); },
             "*", "a,1\nb,0"},
            {"GETSTRING", "type \"abc\"\nkey Enter\n",
             [this](HWND p) {
                 int16_t cancelled = -1;
                 std::string text = getString(p, "T", "", &cancelled);
                 return text + "|" + std::to_string(cancelled);
             },
             "|1", "abc|0"},
            {"GETPASSWORD", "type \"abc\"\nkey Enter\n",
             [this](HWND p) {
                 int16_t cancelled = -1;
                 std::string text = getPassword(p, "T", "", &cancelled);
                 return text + "|" + std::to_string(cancelled);
             },
             "|1", "abc|0"},
            {"GETLINES", "type \"abc\"\nkey Ctrl+Enter\n",
             [this](HWND p) {
                 int16_t cancelled = -1;
                 std::string text = getLines(p, "T", "", 0, &cancelled);
                 return text + "|" + std::to_string(cancelled);
             },
             "|1", "abc|0"},
            {"GETINT", "type \"7\"\nkey Enter\n",
             [this](HWND p) {
                 // Only the return value, 1 or 0, is the outcome here. The typed 7 lies between
                 // the 1 and 10 passed in, so Enter can confirm it.
                 int32_t value = 0;
                 return std::to_string(getInt(p, "T", &value, 1, 10, 0));
             },
             "0", "1"},
            {"GETNUMBER", "type \"2.5\"\nkey Enter\n",
             [this](HWND p) { return std::string(getNumber(p, "T", 0, 0, 10, 0)); }, "", "2.5"},
            {"GETSTRINGFROMLIST", "key Enter\n",
             [this](HWND p) { return std::string(getStringFromList(p, "T", "a\nb", "b")); }, "", "b"},
            {"PLLOGIN", "type \"alice\"\nkey Tab\ntype \"Zq9Xw7Pv\"\nkey Enter\n",
             [this](HWND p) { return std::string(login(p, "T", "alice\tZq9Xw7Pv")); }, "", "alice"},
            {"PLSEARCHFOR", "type \"v\"\nkey Enter\n",
             [this](HWND p) { return std::string(searchFor(p, "Name\nCity", "NN", "", "City")); }, "",
             "NNY\nCity\nv"},
            {"GETCOMMUNICATIONINFO", "key Enter\n",
             [this](HWND p) {
                 // The baud rate 96 and stop bits 0 have no button of their own, which does not
                 // matter here: the row compares the port text alone.
                 int16_t baud = 96, bits = 8, stop = 0, parity = 0;
                 return std::string(getCommunicationInfo(p, "T", &baud, &bits, &stop, &parity, "COM3"));
             },
             "", "COM3"},
            // The table lookup's parent is its host window, which answers with a page of two rows.
            {"PLTABLELOOKUP", "key Down\nkey Enter\n",
             [this](HWND p) {
                 lookupHost.rows = {"a", "b"};
                 // A parent of 0 is replaced by the host's window, which the lookup needs for its
                 // rows. Any other handle is passed on unchanged, so kNoWindow still reaches the
                 // export.
                 const HWND host = p == 0 ? lookupHost.window : p;
                 return std::to_string(tableLookup(host, "T", "", "Name\t\tPrimaryKey\tName", "Name"));
             },
             "-1", "1"},
            {"PLGETOPENFILENAME", "dblclick 18 \"f.txt\"\n",
             [this](HWND p) { return std::string(getOpenFileName(p, browserStart().c_str(), "", "")); }, "",
             lowered(browserStart() + "\\f.txt")},
            {"PLGETOPENFILENAMES", "select 18 \"f.txt\"\nclick 1\n",
             [this](HWND p) { return std::string(getOpenFileNames(p, browserStart().c_str(), "", "")); }, "",
             lowered(browserStart() + "\\f.txt")},
            {"PLGETOPENFILENAMEW", "dblclick 18 \"f.txt\"\n",
             [this](HWND p) { return std::string(getOpenFileNameW(p, browserStart().c_str(), "", "")); }, "",
             lowered(browserStart() + "\\f.txt")},
            {"PLGETOPENFILENAMESW", "select 18 \"f.txt\"\nclick 1\n",
             [this](HWND p) { return std::string(getOpenFileNamesW(p, browserStart().c_str(), "", "")); }, "",
             lowered(browserStart() + "\\f.txt")},
            {"COMMDLG_GETOPENFILENAME", "key Enter\n",
             [this](HWND p) {
                 // The start path already names the file, so Enter alone confirms it. This dialog
                 // keeps the path's case, so the expected text is not lowered as it is for the
                 // browsers above.
                 const std::string start = browserStart() + "\\f.txt";
                 return std::string(commdlgOpenFile(p, "T", "All\n*.*", start.c_str()));
             },
             "", browserStart() + "\\f.txt"},
            {"COMMDLG_CHOOSECOLOR", "key Enter\n",
             [this](HWND p) {
                 // The colour stays 255 either way, so the two outcomes differ only in the blank
                 // that OK returns.
                 int32_t colour = 255;
                 std::string chosen = commdlgColor(p, "", &colour, "");
                 return chosen + "|" + std::to_string(colour);
             },
             "|255", " |255"},
            {"COMMDLG_CHOOSEFONT", "key Enter\n",
             [this](HWND p) {
                 // The points are 12 in both outcomes, so the face name is what tells them apart.
                 int16_t bold = 0, italic = 0, underline = 0, strikeOut = 0, points = 12;
                 int32_t colour = 0;
                 std::string chosen = commdlgFont(p, "", "System", &bold, &italic, &underline, &strikeOut, &points,
                                                  &colour);
                 return chosen + "|" + std::to_string(points);
             },
             "|12", "System|12"},
        };
    }

    decltype(&::SHOWMSGINFO) showMsgInfo = nullptr;
    decltype(&::GETTWOCOLUMNLIST) getTwoColumnList = nullptr;
    decltype(&::GETMULTSELECTIONLIST) getMultSelectionList = nullptr;
    decltype(&::PLGETCHECKBOXES) getCheckBoxes = nullptr;
    decltype(&::GETSTRING) getString = nullptr;
    decltype(&::GETPASSWORD) getPassword = nullptr;
    decltype(&::GETLINES) getLines = nullptr;
    decltype(&::GETINT) getInt = nullptr;
    decltype(&::GETNUMBER) getNumber = nullptr;
    decltype(&::GETSTRINGFROMLIST) getStringFromList = nullptr;
    decltype(&::PLLOGIN) login = nullptr;
    decltype(&::PLSEARCHFOR) searchFor = nullptr;
    decltype(&::GETCOMMUNICATIONINFO) getCommunicationInfo = nullptr;
    decltype(&::PLTABLELOOKUP) tableLookup = nullptr;
    // It belongs to the fixture because its pointers are filled in bindExports and the lookup row
    // uses its window and rows later.
    LookupTestHost lookupHost;
    decltype(&::PLGETOPENFILENAME) getOpenFileName = nullptr;
    decltype(&::PLGETOPENFILENAMES) getOpenFileNames = nullptr;
    decltype(&::PLGETOPENFILENAMEW) getOpenFileNameW = nullptr;
    decltype(&::PLGETOPENFILENAMESW) getOpenFileNamesW = nullptr;
    decltype(&::COMMDLG_GETOPENFILENAME) commdlgOpenFile = nullptr;
    decltype(&::COMMDLG_CHOOSECOLOR) commdlgColor = nullptr;
    decltype(&::COMMDLG_CHOOSEFONT) commdlgFont = nullptr;
};

TEST_F(DialogOutcomesTest, OnlyAConfirmedDialogGivesItsResult)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        std::string outcome;
        auto confirm = pellam::platform::runScript(row.confirm, [&] { outcome = row.call(0); });
        EXPECT_FALSE(confirm.failed) << (confirm.messages.empty() ? "" : confirm.messages.front());
        // This check also shows that a success was really there to be left behind, without which
        // the refused run below would prove little.
        EXPECT_EQ(outcome, row.confirmed) << "the confirming run";

        // A parent that is no window: refused, nothing shown, nothing asked of the script.
        auto refused = pellam::platform::runScript("", [&] { outcome = row.call(kNoWindow); });
        // The script is empty, so a dialog that did appear would find no input and fail the run.
        // No failure means nothing was shown.
        EXPECT_FALSE(refused.failed);
        EXPECT_EQ(outcome, row.cancelled) << "with a parent that is no window";

        // No input can come: the platform ends the dialog (and the run fails for that).
        pellam::platform::runScript(row.confirm, [&] { row.call(0); });
        // The run is meant to fail, so what it writes to stderr is caught and dropped to keep it
        // out of the test's own output.
        testing::internal::CaptureStderr();
        auto ranOut = pellam::platform::runScript("", [&] { outcome = row.call(0); });
        testing::internal::GetCapturedStderr();
        // The exhausted state has to be cleared before the next dialog, which would otherwise
        // start with input already counted as used up.
        pellam::platform::resetInputExhausted();
        EXPECT_TRUE(ranOut.failed);
        EXPECT_EQ(outcome, row.cancelled) << "when the platform ended the dialog";

        // A WM_QUIT ends it.
        pellam::platform::runScript(row.confirm, [&] { row.call(0); });
        {
            // Locals are destroyed in reverse order, so the installation ends before the presenter
            // it refers to is gone. The block also limits it to this one call.
            QuitPresenter quit;
            auto installed = pellam::platform::installPresenter(quit);
            // This call is made outside runScript, so the dialog's request for input goes to
            // QuitPresenter and not to a script.
            outcome = row.call(0);
        }
        // A WM_QUIT left in the queue would end the next row's confirming dialog before its script
        // could answer.
        drainQuit();
        EXPECT_EQ(outcome, row.cancelled) << "when a WM_QUIT ended the dialog";
    }
}

}  // namespace
