// Navigate, FillFileList and ApplyPreselection on a modeless dialog with the browser's controls:
// what each kind of target changes, the folder view's extent, and the pre-selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/alias_table.h"
#include "files/browser_navigation.h"
#include "files/browser_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource_registry.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/files/files_fixture.h"

namespace {

using pellam::Str;
using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

// Runs the browser's navigation against real controls, with a dialog procedure that does nothing
// of its own. SetUp builds the directories, creates the dialog and points the global browser state
// at it; a test then calls Navigate or ApplyPreselection and reads the outcome from the controls
// and from browserState(). That state outlives a test, so SetUp resets it and TearDown puts the
// saved copy back. Calls within a test build on each other, since the directory and pattern left
// by one are where the next starts.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// LBS_SORT fixes the order the tests expect, whatever order the names are added in.
constexpr DWORD kList = kChild | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER;
constexpr DWORD kCombo = kChild | CBS_DROPDOWNLIST | WS_VSCROLL;
// The tests read 16 as the pattern, 17 as the current directory, 18 as the files and 19 as the
// subdirectories. Box 26 holds the aliases and has no CBS_SORT, so its rows keep the order of the
// alias table.
const DialogItemTemplate kItems[] = {
    {"", 16, "EDIT", kChild | ES_AUTOHSCROLL, 8, 16, 88, 12},
    {"", 17, "STATIC", kChild, 104, 16, 88, 8},
    {"", 18, "LISTBOX", kList, 8, 32, 88, 72},
    {"", 19, "LISTBOX", kList, 104, 32, 88, 72},
    {"", 20, "COMBOBOX", kCombo | CBS_SORT, 104, 120, 88, 64},
    {"", 21, "COMBOBOX", kCombo, 8, 120, 88, 64},
    {"", 26, "COMBOBOX", kCombo, 200, 96, 72, 64},
};
// The 7 is the number of entries in kItems and has to change with it. Without WS_VISIBLE the
// dialog stays hidden during the tests.
const DialogTemplate kDialogs[] = {
    {"NAVIGATION", WS_POPUP | WS_CAPTION, 20, 20, 280, 152, "Select", "", 0, kItems, 7, __FILE__, __LINE__},
};
const pellam::platform::ResourceTable kTable = {kDialogs, 1};

// Ignores the controls' notifications, so nothing but the code under test and the test itself
// changes the dialog.
BOOL quietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

class BrowserNavigationTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        makeDirectory("DATA/SUB");
        makeDirectory("WORK");
        writeFile("DATA/A.DB", "");
        writeFile("DATA/B.DB", "");
        writeFile("DATA/c.txt", "");
        // The template must be registered before CreateDialogParam can find it by name.
        pellam::platform::registerResources("BROWSER_NAVIGATION_TESTS", &kTable);
        dialog_ = CreateDialogParam(0, "NAVIGATION", 0, quietDialog, 0);
        ASSERT_NE(dialog_, 0);
        savedState_ = pellam::browserState();
        savedCall_ = pellam::browserCall();
        // The reset comes before the handle is stored, as it would otherwise wipe it.
        pellam::browserState() = pellam::BrowserState{};
        pellam::browserState().dialog = dialog_;
        pellam::filterTable().fill("Tables\n*.db");
        pellam::FillAliasTable(Str("PRIV\nT:\\DATA\nWORK\nT:\\WORK\n"));
        for (int16_t i = 0; i < pellam::aliasTable().count; ++i)
            SendDlgItemMessage(dialog_, 26, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(pellam::aliasTable().entries[i].name.text()));
    }
    // Undoes SetUp in reverse: the window goes before its template is unregistered, and the base
    // fixture is torn down last.
    void TearDown() override
    {
        DestroyWindow(dialog_);
        pellam::browserState() = savedState_;
        pellam::browserCall() = savedCall_;
        pellam::platform::unregisterResources("BROWSER_NAVIGATION_TESTS");
        FilesTest::TearDown();
    }

    // Works for the list boxes only, as it sends LB_ messages. LB_GETTEXT takes no buffer size, so
    // entries must stay below 300 bytes.
    std::vector<std::string> items(int id)
    {
        std::vector<std::string> texts;
        const LRESULT count = SendDlgItemMessage(dialog_, id, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[300] = "";
            SendDlgItemMessage(dialog_, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    std::string text(int id)
    {
        char buffer[300] = "";
        GetDlgItemText(dialog_, id, buffer, sizeof buffer);
        return buffer;
    }

    HWND dialog_ = 0;

private:
    pellam::BrowserState savedState_;
    pellam::BrowserCall savedCall_;
};

using Items = std::vector<std::string>;

TEST_F(BrowserNavigationTest, EachKindOfTarget)
{
    ASSERT_TRUE(pellam::Navigate(Str("T:\\DATA")));
    EXPECT_EQ(items(18), (Items{"A.DB", "B.DB"}));
    EXPECT_EQ(items(19), (Items{"[..]", "[SUB]"}));
    EXPECT_EQ(text(16), "*.db");
    EXPECT_STREQ(pellam::browserState().drive.text(), "T:");
    EXPECT_STREQ(pellam::browserState().directory.text(), "DATA");
    EXPECT_EQ(pellam::browserState().aliasIndex, 0);  // the directory is PRIV's

    // An existing file: true, and nothing changes.
    SetDlgItemText(dialog_, 16, "kept");
    EXPECT_TRUE(pellam::Navigate(Str("T:\\DATA\\c.txt")));
    EXPECT_EQ(text(16), "kept");
    EXPECT_EQ(items(18), (Items{"A.DB", "B.DB"}));

    // One pattern, then two.
    EXPECT_TRUE(pellam::Navigate(Str("*.txt")));
    EXPECT_EQ(items(18), (Items{"c.txt"}));
    EXPECT_TRUE(pellam::Navigate(Str("*.txt,*.db")));
    // The matches of both patterns are merged and sorted by name, so the .db files come first
    // although "*.txt" was given first.
    EXPECT_EQ(items(18), (Items{"A.DB", "B.DB", "c.txt"}));
    EXPECT_EQ(text(16), "*.txt,*.db");

    // A bare subdirectory keeps the pattern; the aliases box is cleared when no alias matches.
    EXPECT_TRUE(pellam::Navigate(Str("SUB")));
    // A relative target is joined to the current directory, DATA here.
    EXPECT_STREQ(pellam::browserState().directory.text(), "DATA\\SUB");
    EXPECT_STREQ(pellam::browserState().pattern.text(), "*.txt,*.db");
    EXPECT_EQ(pellam::browserState().aliasIndex, -1);

    // An alias reference; an unknown one fails and leaves the lists.
    EXPECT_TRUE(pellam::Navigate(Str(":work:")));
    EXPECT_STREQ(pellam::browserState().directory.text(), "WORK");
    EXPECT_EQ(pellam::browserState().aliasIndex, 1);
    // The label shows the path in lower case, while browserState() keeps WORK in capitals.
    EXPECT_EQ(text(17), "t:\\work");
    EXPECT_FALSE(pellam::Navigate(Str(":nosuch:")));
    EXPECT_EQ(text(17), "t:\\work");
    EXPECT_FALSE(pellam::Navigate(Str("T:\\NOWHERE\\")));
}

TEST_F(BrowserNavigationTest, FolderViewSetsTheWidestExtent)
{
    writeFile("DATA/pdoxwork.ini", "[Folder]\nshort.db\na-much-longer-name.db\nform.fsl\n");
    // With the flag set, the names come from the [Folder] section and not from the directory: A.DB
    // and B.DB are absent, and the listed names were never created as files. The pattern still
    // applies and drops form.fsl.
    pellam::folderState().folderFlag = 1;
    ASSERT_TRUE(pellam::Navigate(Str("T:\\DATA")));
    EXPECT_EQ(items(18), (Items{"a-much-longer-name.db", "short.db"}));
    // The widest name has 21 characters, so the extent is 21 times the font width.
    const int width = pellam::platform::kSystemFontWidth * static_cast<int>(std::string("a-much-longer-name.db").size());
    EXPECT_EQ(SendDlgItemMessage(dialog_, 18, LB_GETHORIZONTALEXTENT, 0, 0), width);

    // Without a folder file the list stays empty and the extent is left as it was.
    EXPECT_TRUE(pellam::Navigate(Str("SUB")));
    EXPECT_TRUE(items(18).empty());
    EXPECT_EQ(SendDlgItemMessage(dialog_, 18, LB_GETHORIZONTALEXTENT, 0, 0), width);
}

TEST_F(BrowserNavigationTest, PreselectionOnceAndOnlyNamesWithAComponent)
{
    ASSERT_TRUE(pellam::Navigate(Str("T:\\DATA")));
    pellam::browserCall().multipleSelection = 0;
    // The first line is the directory and the names follow it. With single selection only the
    // first name, b.db, is taken.
    pellam::browserCall().preselection = "T:\\DATA\\\nb.db\nA.DB";
    pellam::browserCall().pending = 1;
    pellam::ApplyPreselection();
    // Row 1 is B.DB, so the name is matched without regard to case, while the edit field shows it
    // as the caller spelled it.
    EXPECT_EQ(SendDlgItemMessage(dialog_, 18, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text(16), "b.db");
    // Clearing the selection makes a second run visible: if it were applied again, row 1 would be
    // selected.
    SendDlgItemMessage(dialog_, 18, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    pellam::ApplyPreselection();  // not pending any more
    EXPECT_EQ(SendDlgItemMessage(dialog_, 18, LB_GETCURSEL, 0, 0), -1);
}

}  // namespace
