// Directory listings: LB_DIR and CB_DIR, DlgDirList and DlgDirListComboBox, DlgDirSelect and
// DlgDirSelectComboBox, over a temporary directory mapped as drive T:.
#include "mapped_drive_fixture.h"

#include "platform/user/dlg_dir.h"
#include "platform/kernel/dos_curdir.h"
#include "platform/win_user.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int ListId = 19;
constexpr int FileListId = 18;
constexpr int StaticId = 17;
constexpr int ComboId = 20;

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

class DlgDirTest : public MappedDriveTest {
protected:
    void SetUp() override
    {
        MappedDriveTest::SetUp();
        makeDirectory("Data/Sub");
        makeDirectory("Data/other");
        makeDirectory("Data/.hidden");
        writeFile("Data/b.txt", "b");
        writeFile("Data/A.TXT", "a");
        writeFile("Data/readme", "r");
        writeFile("Data/c.db", "c");
        writeFile("Data/.secret", "s");
        writeFile("Data/Sub/inner.txt", "i");
        std::filesystem::permissions(host("Data/c.db"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
        ASSERT_EQ(_chdir("T:\\"), 0);

        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = plainProcedure;
            wc.lpszClassName = "DlgDirTestDialog";
            RegisterClass(&wc);
            registered = true;
        }
        dialog_ = CreateWindow("DlgDirTestDialog", "", WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
        ASSERT_NE(dialog_, 0);
        list_ = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 100, 100, dialog_,
                             ListId, 0, nullptr);
        plainList_ = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 100, 100, dialog_, FileListId,
                                  0, nullptr);
        static_ = CreateWindow("STATIC", "", WS_CHILD, 0, 0, 100, 20, dialog_, StaticId, 0,
                               nullptr);
        combo_ = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, dialog_,
                              ComboId, 0, nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(dialog_);
        MappedDriveTest::TearDown();
    }

    static std::vector<std::string> itemsOf(HWND control, bool combo = false)
    {
        std::vector<std::string> result;
        int n = static_cast<int>(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buffer[300] = {};
            SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(buffer));
            result.emplace_back(buffer);
        }
        return result;
    }

    std::string staticText() const
    {
        char buffer[300] = {};
        GetWindowText(static_, buffer, sizeof buffer);
        return buffer;
    }

    static std::string currentDirectory()
    {
        char buffer[MAXDIR] = {};
        getcurdir(0, buffer);
        return std::string(1, static_cast<char>('A' + getdisk())) + ":\\" + buffer;
    }

    HWND dialog_ = 0, list_ = 0, plainList_ = 0, static_ = 0, combo_ = 0;
};

TEST_F(DlgDirTest, ListDirectoryEntriesByAttributes)
{
    mapDrives("T=" + root_ + ";C=" + root_ + "/Data");
    setdisk('T' - 'A');
    ASSERT_EQ(_chdir("T:\\Data"), 0);
    struct Case {
        const char* what;
        UINT attributes;
        const char* spec;
        std::vector<std::string> entries;
        LRESULT result;
    };
    const Case cases[] = {
        {"plain files", DDL_READWRITE, "*.*", {"A.TXT", "b.txt", "c.db", "readme"}, 3},
        {"mask", DDL_READWRITE, "*.txt", {"A.TXT", "b.txt"}, 1},
        {"empty mask is all", DDL_READWRITE, "", {"A.TXT", "b.txt", "c.db", "readme"}, 3},
        {"other directory", DDL_READWRITE, "T:\\Data\\Sub\\*.*", {"inner.txt"}, 0},
        {"hidden too", DDL_HIDDEN, "*.*", {".secret", "A.TXT", "b.txt", "c.db", "readme"}, 4},
        {"read-only only", DDL_READONLY | DDL_EXCLUSIVE, "*.*", {"c.db"}, 0},
        {"files and directories", DDL_DIRECTORY, "*.*",
         {"A.TXT", "b.txt", "c.db", "readme", "[..]", "[other]", "[Sub]"}, 6},
        {"directories only", DDL_DIRECTORY | DDL_EXCLUSIVE, "*.*", {"[..]", "[other]", "[Sub]"}, 2},
        {"hidden files and directories", DDL_DIRECTORY | DDL_EXCLUSIVE | DDL_HIDDEN, "*.*",
         {".secret", "[..]", "[.hidden]", "[other]", "[Sub]"}, 4},
        {"drives alone", DDL_DRIVES, "*.*", {"[-c-]", "[-t-]"}, 1},
        {"everything", DDL_DIRECTORY | DDL_DRIVES, "*.*",
         {"A.TXT", "b.txt", "c.db", "readme", "[..]", "[other]", "[Sub]", "[-c-]", "[-t-]"}, 8},
        {"directories follow the mask", DDL_DIRECTORY, "s*", {"[Sub]"}, 0},
        {"nothing matches", DDL_READWRITE, "*.zip", {}, LB_ERR},
        {"bad path", DDL_READWRITE, "Q:\\*.*", {}, LB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessage(plainList_, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessage(plainList_, LB_DIR, c.attributes, reinterpret_cast<LPARAM>(c.spec)),
                  c.result);
        EXPECT_EQ(itemsOf(plainList_), c.entries);
    }
    EXPECT_EQ(SendMessage(plainList_, LB_DIR, 0, 0), LB_ERR);
}

TEST_F(DlgDirTest, SortedListKeepsFilesDirectoriesDrivesInOrder)
{
    ASSERT_EQ(_chdir("T:\\Data"), 0);
    SendMessage(list_, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*.*"));
    SendMessage(list_, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*.*"));
    SendMessage(list_, LB_DIR, 0, reinterpret_cast<LPARAM>("*.txt"));
    EXPECT_EQ(itemsOf(list_),
              (std::vector<std::string>{"A.TXT", "b.txt", "[..]", "[other]", "[Sub]", "[-t-]"}));
}

TEST_F(DlgDirTest, DlgDirListChangesDirectoryAndFillsTheControls)
{
    struct Case {
        const char* what;
        const char* spec;
        UINT attributes;
        int result;
        const char* current;
        const char* staticAfter;
        const char* specAfter;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"directory name", "data", DDL_DIRECTORY | DDL_EXCLUSIVE, 1, "T:\\Data", "t:\\data", "*.*",
         {"[..]", "[other]", "[Sub]"}},
        {"empty spec stays", "", DDL_DIRECTORY | DDL_EXCLUSIVE, 1, "T:\\Data", "t:\\data", "",
         {"[..]", "[other]", "[Sub]"}},
        {"mask in a subdirectory", "sub\\*.txt", DDL_READWRITE, 1, "T:\\Data\\Sub",
         "t:\\data\\sub", "*.txt", {"inner.txt"}},
        {"parent", "..", DDL_READWRITE, 1, "T:\\Data", "t:\\data", "..",
         {"A.TXT", "b.txt", "c.db", "readme"}},
        {"every directory whatever the mask", "T:\\Data\\*.db", DDL_DIRECTORY, 1, "T:\\Data",
         "t:\\data", "*.db", {"c.db", "[..]", "[other]", "[Sub]"}},
        {"root by path", "T:\\*.*", DDL_DIRECTORY, 1, "T:\\", "t:\\", "*.*", {"[Data]"}},
        {"no wildcard in the file", "T:\\Data\\b.txt", DDL_READWRITE, 0, "T:\\", "t:\\",
         "T:\\Data\\b.txt", {"[Data]"}},
        {"missing directory", "T:\\missing\\*.*", DDL_READWRITE, 0, "T:\\", "t:\\",
         "T:\\missing\\*.*", {"[Data]"}},
        {"unmapped drive", "Q:*.*", DDL_READWRITE, 0, "T:\\", "t:\\", "Q:*.*", {"[Data]"}},
        {"drive only", "t:", DDL_DIRECTORY | DDL_EXCLUSIVE, 1, "T:\\", "t:\\", "t:", {"[Data]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char spec[64];
        std::strcpy(spec, c.spec);
        EXPECT_EQ(DlgDirList(dialog_, spec, ListId, StaticId, c.attributes), c.result);
        EXPECT_EQ(currentDirectory(), c.current);
        EXPECT_EQ(staticText(), c.staticAfter);
        EXPECT_STREQ(spec, c.specAfter);
        EXPECT_EQ(itemsOf(list_), c.entries);
    }
}

TEST_F(DlgDirTest, DlgDirListEdgeArguments)
{
    EXPECT_EQ(DlgDirList(dialog_, nullptr, ListId, StaticId, DDL_DIRECTORY | DDL_EXCLUSIVE), 1);
    EXPECT_EQ(itemsOf(list_), (std::vector<std::string>{"[Data]"}));
    char spec[16] = "data";
    EXPECT_EQ(DlgDirList(dialog_, spec, 0, 0, 0), 1);  // no controls: only the change
    EXPECT_EQ(currentDirectory(), "T:\\Data");
    std::strcpy(spec, "\\");
    EXPECT_EQ(DlgDirList(dialog_, spec, 99, StaticId, 0), 0);  // a missing list changes nothing
    EXPECT_EQ(currentDirectory(), "T:\\Data");
}

TEST_F(DlgDirTest, DlgDirListComboBoxListsDrives)
{
    mapDrives("T=" + root_ + ";C=" + root_ + "/Data");
    char spec[16] = "";
    EXPECT_EQ(DlgDirListComboBox(dialog_, spec, ComboId, StaticId, DDL_DRIVES | DDL_EXCLUSIVE), 1);
    EXPECT_EQ(itemsOf(combo_, true), (std::vector<std::string>{"[-c-]", "[-t-]"}));
    EXPECT_EQ(SendMessage(combo_, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("t")), 1);
    char buffer[16] = {};
    EXPECT_EQ(DlgDirSelectComboBox(dialog_, buffer, ComboId), TRUE);
    EXPECT_STREQ(buffer, "t:");
    EXPECT_EQ(SendMessage(combo_, CB_DIR, DDL_READWRITE,
                          reinterpret_cast<LPARAM>("T:\\Data\\*.db")),
              2);
}

TEST_F(DlgDirTest, DlgDirSelectForms)
{
    HWND multi = CreateWindow("LISTBOX", "", WS_CHILD | LBS_MULTIPLESEL, 0, 0, 100, 100, dialog_,
                              21, 0, nullptr);
    struct Case {
        const char* item;
        BOOL result;
        const char* text;
    };
    const Case cases[] = {
        {"[-c-]", TRUE, "c:"},      {"[sub]", TRUE, "sub\\"},  {"[..]", TRUE, "..\\"},
        {"readme", FALSE, "readme."}, {"a.txt", FALSE, "a.txt"}, {"x.", FALSE, "x."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (HWND list : {plainList_, multi}) {
            SendMessage(list, LB_RESETCONTENT, 0, 0);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("other"));
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.item));
            if (list == multi) SendMessage(list, LB_SETSEL, TRUE, 1);
            else SendMessage(list, LB_SETCURSEL, 1, 0);
            char buffer[128] = "unchanged";
            EXPECT_EQ(DlgDirSelect(dialog_, buffer, GetDlgCtrlID(list)), c.result);
            EXPECT_STREQ(buffer, c.text);
        }
    }
    EXPECT_EQ(currentDirectory(), "T:\\");  // selecting changes no directory
}

TEST_F(DlgDirTest, DlgDirSelectWithoutSelectionOrBuffer)
{
    SendMessage(plainList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[sub]"));
    char buffer[8] = "keep";
    EXPECT_EQ(DlgDirSelect(dialog_, buffer, FileListId), FALSE);
    EXPECT_STREQ(buffer, "keep");
    SendMessage(plainList_, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(DlgDirSelect(dialog_, nullptr, FileListId), FALSE);
    EXPECT_EQ(DlgDirSelect(dialog_, buffer, 99), FALSE);
    EXPECT_EQ(DlgDirSelectComboBox(dialog_, buffer, ComboId), FALSE);  // nothing selected
    // The Ex form cuts the result to its buffer.
    char small[4] = {};
    EXPECT_EQ(DlgDirSelectEx(dialog_, small, sizeof small, FileListId), TRUE);
    EXPECT_STREQ(small, "sub");
}

}  // namespace
