// The list dialogs: GETTWOCOLUMNLIST on a freshly loaded libpellam.so, answered by user scripts
// in-process; the template chosen from the one-shot options, the list box's tab stop, the numeric
// fill and result, and the twelve list templates the library registers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fresh_library.h"
#include "platform/user/controls/list_box_model.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/scoped_setting.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

// What a message filter hook saw of the list box while the dialog ran.
struct SeenList {
    // Copied again on each hook call, so it still holds the last stops seen after the dialog has
    // closed. It stays empty if the hook never found the list box.
    std::vector<int> tabStops;
    // -1 means the hook never saw the list box, which keeps that case apart from an empty list,
    // whose count is 0.
    int count = -1;
    bool destroyOnKey = false;  // set: the dialog is destroyed when the first key arrives
};
// At namespace scope because a hook procedure is a plain function and gets no context pointer.
// show() resets it before each run; a test that calls runScript itself and then reads this must
// reset it first.
SeenList seen;

// Called for messages the dialog's modal loop has fetched but not yet handled, so the last
// snapshot shows the list as it was just before the closing message. Returning 0 lets the message
// through; returning 1 swallows it.
LRESULT recordListBox(int, WPARAM, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg == nullptr) return 0;
    HWND dialog = GetActiveWindow();
    HWND list = GetDlgItem(dialog, 105);
    // While another window without a control 105 is active, such as a message box, the earlier
    // snapshot is left as it is.
    if (list == 0) return 0;
    if (pellam::platform::ListBoxModel* model = pellam::platform::listBoxModel(list)) seen.tabStops = model->tabStops();
    seen.count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    if (seen.destroyOnKey && msg->message == WM_KEYDOWN) {
        // Cleared before the window is destroyed, so a hook call made during or after the
        // destruction can't destroy a second time.
        seen.destroyOnKey = false;
        DestroyWindow(dialog);
        // The key must be swallowed here: the dialog it was meant for no longer exists, and Enter
        // must not count as OK.
        return 1;
    }
    return 0;
}

class ListDialogsExportsTest : public FreshLibraryTest {
protected:
    // Looks the exports up by name. The pointers take their types from the header's declarations
    // through decltype, so a changed signature shows up when the tests are compiled.
    void bindExports() override
    {
        bind(getTwoColumnList, "GETTWOCOLUMNLIST");
        bind(getTwoColumnListDlg, "GETTWOCOLUMNLISTDLG");
        bind(setListSortType, "PLSETLISTSORTTYPE");
        bind(useWideList, "PLUSEWIDELIST");
    }

    void SetUp() override
    {
        FreshLibraryTest::SetUp();
        // Installed after the base class has set up, and removed in TearDown before the base class
        // tears down, so the hook lives entirely inside the base fixture's lifetime.
        hook_ = SetWindowsHookEx(WH_MSGFILTER, recordListBox, 0, 0);
        ASSERT_NE(hook_, 0);
    }

    void TearDown() override
    {
        UnhookWindowsHookEx(hook_);
        FreshLibraryTest::TearDown();
    }

    // Shows the list while `script` answers it; the run must succeed. Returns the result text.
    std::string show(const std::string& script, const char* items, const char* selection = "",
                     const char* headings = "", const char* title = "Pick one", bool destroyOnKey = false)
    {
        seen = SeenList{};
        // Has to follow the reset above, which would otherwise turn the flag off again.
        seen.destroyOnKey = destroyOnKey;
        const char* result = nullptr;
        // The export returns only once the dialog has closed, so the script runs while the lambda
        // is still inside the call, and result is set by the time runScript returns.
        ScriptResult run = pellam::platform::runScript(
            script, [&] { result = getTwoColumnList(0, title, items, selection, headings); });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        EXPECT_NE(result, nullptr);
        // Copied into a string so that callers don't depend on how long the library's pointer
        // stays good. A null becomes a visible marker, because the empty text is a real result,
        // the one Cancel gives.
        return result ? result : "<null>";
    }

    decltype(&::GETTWOCOLUMNLIST) getTwoColumnList = nullptr;
    decltype(&::GETTWOCOLUMNLISTDLG) getTwoColumnListDlg = nullptr;
    decltype(&::PLSETLISTSORTTYPE) setListSortType = nullptr;
    decltype(&::PLUSEWIDELIST) useWideList = nullptr;

private:
    HHOOK hook_ = 0;
};

// The line ends in a newline, so further script commands can be appended directly.
std::string expectTemplate(const char* name) { return std::string("expect template \"") + name + "\"\n"; }

// Each row shows the list twice with the same headings: first with the row's options, then with
// none set. The second run must fall back to the plain template, which proves that the first call
// used the options up.
TEST_F(ListDialogsExportsTest, TemplateAndTabStopFollowTheOptionsAndTheOptionsAreReset)
{
    struct Case {
        int sortType;  // -1: not set
        bool wide;
        const char* headings;
        const char* templateName;
        // Can't be worked out from the template alone: TWOCOLUMNLISTINTWIDE has 63 with sort type
        // 2 but 90 with type 3.
        int tabStop;
    };
    // A tab in the headings selects two columns: "Name" alone stays with LIST, while a lone tab is
    // enough for TWOCOLUMNLISTINT. Types 2 and 3 share the INT templates, and so does the larger
    // value 7. With a single column the INT template wins over the wide option, so type 2 with
    // wide still gives LISTINT.
    const Case cases[] = {
        {-1, false, "", "LIST", 63},
        {1, false, "Name", "LIST", 63},
        {0, false, "", "LIST_NOSORT", 63},
        {2, false, "", "LISTINT", 63},
        {3, false, "", "LISTINT", 63},
        {-1, true, "", "LISTWIDE", 63},
        {0, true, "", "LISTWIDE_NOSORT", 63},
        {2, true, "", "LISTINT", 63},
        {-1, false, "Name\tValue", "TWOCOLUMNLIST", 63},
        {0, false, "Name\tValue", "TWOCOLUMNLIST_NOSORT", 63},
        {2, false, "Name\tValue", "TWOCOLUMNLISTINT", 63},
        {-1, true, "Name\tValue", "TWOCOLUMNLISTWIDE", 90},
        {0, true, "Name\tValue", "TWOCOLUMNLISTWIDE_NOSORT", 90},
        {2, true, "Name\tValue", "TWOCOLUMNLISTINTWIDE", 63},
        {3, true, "Name\tValue", "TWOCOLUMNLISTINTWIDE", 90},
        {7, false, "\t", "TWOCOLUMNLISTINT", 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " sort " + std::to_string(c.sortType) + (c.wide ? " wide" : ""));
        if (c.sortType >= 0) {
            // The setter hands back the type it was just given.
            EXPECT_EQ(setListSortType(static_cast<int16_t>(c.sortType)), c.sortType);
        }
        if (c.wide) useWideList();
        // Escape gives the empty text, but the hook sees the list before the key is handled, so
        // the tab stops are recorded even though nothing is picked.
        EXPECT_EQ(show(expectTemplate(c.templateName) + "key Escape\n", "1\n2", "", c.headings), "");
        // Comparing whole vectors also checks that exactly one tab stop was set.
        EXPECT_EQ(seen.tabStops, std::vector<int>{c.tabStop});

        // The options held for that one call only.
        const bool twoColumns = std::string(c.headings).find('\t') != std::string::npos;
        EXPECT_EQ(show(expectTemplate(twoColumns ? "TWOCOLUMNLIST" : "LIST") + "key Escape\n", "1\n2", "", c.headings),
                  "");
        EXPECT_EQ(seen.tabStops, std::vector<int>{63});
    }
}

TEST_F(ListDialogsExportsTest, WideTwoColumnListThenAPlainOne)
{
    useWideList();
    // This template sorts, so the items given as OH, AZ stand as AZ at #0 and OH at #1. Picking #1
    // therefore returns the first item of the input, with its tab and second column.
    EXPECT_EQ(show(expectTemplate("TWOCOLUMNLISTWIDE") + "expect text 200 \"Code\"\nexpect text 201 \"City\"\n"
                                                         "select 105 #1\nkey Enter\n",
                   "OH\tColumbus\nAZ\tPhoenix", "", "Code\tCity"),
              "OH\tColumbus");
    EXPECT_EQ(seen.tabStops, std::vector<int>{90});
    EXPECT_EQ(show(expectTemplate("TWOCOLUMNLIST") + "expect items 105 \"AZ\tPhoenix\" \"OH\tColumbus\"\n"
                                                     "select 105 #0\nkey Enter\n",
                   "OH\tColumbus\nAZ\tPhoenix", "", "Code\tCity"),
              "AZ\tPhoenix");
    EXPECT_EQ(seen.tabStops, std::vector<int>{63});
}

// Headings are split at tabs: the first two parts go to controls 200 and 201, and a missing second
// part leaves 201 empty. The selection text is matched as a prefix without regard to case.
TEST_F(ListDialogsExportsTest, CaptionHeadingsAndPreselection)
{
    struct Case {
        const char* headings;
        const char* items;
        const char* selection;
        const char* script;
        const char* result;
    };
    // "Y" preselects "y\t2" at #1, and "ap" preselects "Apple", which sorting has moved ahead of
    // "Banana". In the last row the headings have no tab, and the double click picks the item and
    // closes the dialog in one step.
    const Case cases[] = {
        {"Name\tValue\tUnused", "x\t1\ny\t2", "Y",
         "expect dialog \"States\"\nexpect text 200 \"Name\"\nexpect text 201 \"Value\"\n"
         "expect selected 105 #1\nkey Enter\n",
         "y\t2"},
        {"Name\t", "x\t1", "", "expect text 200 \"Name\"\nexpect text 201 \"\"\nselect 105 #0\nclick 1\n", "x\t1"},
        {"", "Banana\nApple\nCherry", "ap", "expect items 105 \"Apple\" \"Banana\" \"Cherry\"\nexpect selected 105 \"Apple\"\nkey Enter\n",
         "Apple"},
        {"ignored", "Banana\nApple", "", "dblclick 105 \"Banana\"\n", "Banana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(show(c.script, c.items, c.selection, c.headings, "States"), c.result);
    }
}

TEST_F(ListDialogsExportsTest, CancelReturnsTheEmptyTextAndOkNeedsASelection)
{
    struct Case {
        const char* items;
        const char* selection;
        const char* script;
        const char* result;
    };
    // Controls 1 and 2 are OK and Cancel. Cancel gives the empty text even while "b" is selected.
    // An empty selection text, or one such as "zz" that matches no item, preselects nothing, so OK
    // has nothing to return.
    const Case cases[] = {
        {"a\nb", "b", "expect selected 105 \"b\"\nkey Escape\n", ""},
        {"a\nb", "b", "click 2\n", ""},
        // Nothing selected: OK leaves the dialog open.
        {"a\nb", "", "click 1\nkey Enter\nexpect dialog \"Pick one\"\nselect 105 \"a\"\nclick 1\n", "a"},
        {"a\nb", "zz", "click 1\nexpect dialog \"Pick one\"\nkey Escape\n", ""},
        // An empty list: OK does nothing, Cancel gives the empty text.
        {"", "x", "expect items 105\nclick 1\nexpect dialog \"Pick one\"\nclick 2\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(show(c.script, c.items, c.selection), c.result);
    }
}

TEST_F(ListDialogsExportsTest, DialogClosedByTheSystemPickedNothing)
{
    // Destroyed while it waits, after an item was selected: neither that item nor the caller's
    // preselection is the result.
    EXPECT_EQ(show("select 105 \"b\"\nkey Enter\n", "a\nb", "a", "", "Pick one", true), "");
    // The same choice without the destruction returns "b", so the empty result above came from the
    // closing and left nothing behind for the next call.
    EXPECT_EQ(show("expect template \"LIST\"\nselect 105 \"b\"\nkey Enter\n", "a\nb", "a"), "b");
}

TEST_F(ListDialogsExportsTest, NumericSortOrdersByValueAndCleansASingleColumnResult)
{
    setListSortType(2);
    // Ordering by value puts 7.5 before 12 and 950; ordering as text would begin with
    // "1,234,567.25". The picked item comes back without its thousands commas.
    EXPECT_EQ(show(expectTemplate("LISTINT") + "expect items 105 \"7.5\" \"12\" \"950\" \"1,234,567.25\" \"2,000,000\"\n"
                                               "select 105 \"1,234,567.25\"\nkey Enter\n",
                   "950\n1,234,567.25\n12\n2,000,000\n7.5"),
              "1234567.25");

    // Two columns: the whole item, unchanged.
    setListSortType(2);
    // The type had to be set again because the previous call used it up. By value 9 comes before
    // 1,200, so #1 is the "1,200" row, and its comma is kept.
    EXPECT_EQ(show(expectTemplate("TWOCOLUMNLISTINT") + "expect items 105 \"9\tnine\" \"1,200\tmany\"\n"
                                                        "select 105 #1\nkey Enter\n",
                   "1,200\tmany\n9\tnine", "", "Count\tName"),
              "1,200\tmany");

    // Without the numeric sort nothing is cleaned.
    setListSortType(3);
    // Type 3 shows the same LISTINT template as type 2, yet the comma stays in the result, so the
    // cleaning depends on the sort type and not on the template.
    EXPECT_EQ(show(expectTemplate("LISTINT") + "select 105 #0\nkey Enter\n", "1,234.5"), "1,234.5");
}

TEST_F(ListDialogsExportsTest, NumericSortWithThousandsPointAndDecimalComma)
{
    // The process id in the name keeps test processes that run at the same time from writing to
    // one another's file.
    const std::string iniPath = testing::TempDir() + "pellam-" + std::to_string(getpid()) + "-list_dialogs_win.ini";
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the library reads it.
    std::ofstream(iniPath) << "[intl]\r\nsThousand=.\r\nsDecimal=,\r\n";
    ScopedSetting winIni("PELLAM_WININI", iniPath.c_str());
    reload();  // the separators are read when the library loads

    setListSortType(2);
    // With these separators "1.000" is one thousand and sorts after 40, and "3,5" is three and a
    // half. In the result the points are dropped and the decimal comma becomes a point:
    // "1.234.567,89" gives "1234567.89".
    EXPECT_EQ(show(expectTemplate("LISTINT") + "expect items 105 \"3,5\" \"40\" \"1.000\" \"1.234.567,89\"\n"
                                               "expect selected 105 \"1.000\"\n"
                                               "select 105 \"1.234.567,89\"\nkey Enter\n",
                   "1.234.567,89\n40\n3,5\n1.000", "1.000"),
              "1234567.89");
    // No sort type is set for this call, so "1.000" comes back exactly as given.
    EXPECT_EQ(show(expectTemplate("LIST") + "select 105 \"1.000\"\nkey Enter\n", "1.000"), "1.000");
    std::remove(iniPath.c_str());
}

// The INT templates have no sorting style, and type 3 adds no numeric ordering of its own. "b",
// "10", "a" therefore stay in that order and #1 is "10"; a numeric or text sort would move it.
TEST_F(ListDialogsExportsTest, SortTypeThreeKeepsTheGivenOrder)
{
    for (const bool twoColumns : {false, true}) {
        SCOPED_TRACE(twoColumns ? "two columns" : "one column");
        setListSortType(3);
        const std::string script = expectTemplate(twoColumns ? "TWOCOLUMNLISTINT" : "LISTINT") +
                                   (twoColumns ? "expect items 105 \"b\t2\" \"10\t1\" \"a\t3\"\n"
                                               : "expect items 105 \"b\" \"10\" \"a\"\n") +
                                   "select 105 #1\nkey Enter\n";
        EXPECT_EQ(show(script, twoColumns ? "b\t2\n10\t1\na\t3" : "b\n10\na", "", twoColumns ? "K\tV" : ""),
                  twoColumns ? "10\t1" : "10");
    }
}

TEST_F(ListDialogsExportsTest, LongListIsShownWhole)
{
    // Far beyond the 32767 characters of a Str: every item arrives and the last can be chosen.
    std::string items;
    // Each item is 18 characters plus a newline, so the text comes to 189,999 characters once the
    // last newline is dropped. Starting at 100000 keeps the numbers the same width.
    for (int i = 0; i < 10000; ++i) items += "item number " + std::to_string(100000 + i) + "\n";
    items.pop_back();
    // Type 0 takes the template without sorting, so index 9999 is the last item given, number
    // 109999.
    setListSortType(0);
    EXPECT_EQ(show("select 105 #9999\nkey Enter\n", items.c_str()), "item number 109999");
    EXPECT_EQ(seen.count, 10000);
}

// Calls the export directly rather than through show(), which returns a copy: here the library's
// own result pointer has to go back in as an argument, so the new call must read it before
// overwriting any storage behind it.
TEST_F(ListDialogsExportsTest, PreviousResultPassedBackAsSelectionAndTitle)
{
    const char* first = nullptr;
    ScriptResult run = pellam::platform::runScript(
        "select 105 \"Dayton\"\nkey Enter\n", [&] { first = getTwoColumnList(0, "Cities", "Akron\nDayton", "", ""); });
    // Stops the test here on a null, which would otherwise be passed on as the title and selection
    // of the next call.
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "Dayton");
    const char* second = nullptr;
    // The one pointer serves as title, selection and headings at once. "Dayton" contains no tab,
    // so as headings it still asks for a single column.
    run = pellam::platform::runScript("expect dialog \"Dayton\"\nexpect selected 105 \"Dayton\"\nkey Enter\n",
                                      [&] { second = getTwoColumnList(0, first, "Akron\nDayton", first, first); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, "Dayton");

    // A previous two-column result as the headings, beside a new preselection: both arrive.
    const char* picked = nullptr;
    run = pellam::platform::runScript("select 105 #0\nkey Enter\n",
                                      [&] { picked = getTwoColumnList(0, "t", "Code\tCity", "", "A\tB"); });
    ASSERT_NE(picked, nullptr);
    ASSERT_STREQ(picked, "Code\tCity");
    const char* third = nullptr;
    // "ak" is matched as a prefix of the whole item "ak\tAkron", while the headings come from the
    // text picked in the call before.
    run = pellam::platform::runScript(
        "expect template \"TWOCOLUMNLIST\"\nexpect text 200 \"Code\"\nexpect text 201 \"City\"\n"
        "expect selected 105 \"ak\tAkron\"\nkey Enter\n",
        [&] { third = getTwoColumnList(0, "Cities", "ak\tAkron\nda\tDayton", "ak", picked); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third, "ak\tAkron");
}

TEST_F(ListDialogsExportsTest, NullTextsCountAsEmpty)
{
    // This test doesn't go through show(), so it clears the snapshot itself; otherwise the count
    // below could come from an earlier run.
    seen = SeenList{};
    const char* result = nullptr;
    ScriptResult run = pellam::platform::runScript(
        "expect template \"LIST\"\nexpect dialog \"\"\nclick 1\nkey Escape\n",
        [&] { result = getTwoColumnList(0, nullptr, nullptr, nullptr, nullptr); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "");
    // 0 rather than -1 shows that the list box was there and empty, not merely never seen.
    EXPECT_EQ(seen.count, 0);
}

TEST_F(ListDialogsExportsTest, DialogProcedureIgnoresOtherMessages)
{
    // A plain window rather than a dialog: the procedure is called directly and needs a valid
    // handle, and the window must still exist after the calls.
    const HWND window = CreateWindow("STATIC", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    EXPECT_EQ(getTwoColumnListDlg(window, WM_SETTEXT, 0, 0), 0);
    // The notification code travels in the high word of lParam, as in 16-bit Windows. A changed
    // selection needs no action, so the procedure returns 0 for not handled, as it does for the
    // unknown control 300.
    EXPECT_EQ(getTwoColumnListDlg(window, WM_COMMAND, 105, MAKELPARAM(0, LBN_SELCHANGE)), 0);
    EXPECT_EQ(getTwoColumnListDlg(window, WM_COMMAND, 300, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

// Templates, as the library registers them.

const DialogItemTemplate* firstItem(const DialogTemplate& t, int id)
{
    // If several items share an id, the first in template order is returned. Null means there is
    // none, which callers use to check that a control is absent.
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id) return &t.items[i];
    return nullptr;
}

// The values 0 to 3 index the widths array in TemplatesHaveTheirControls, and their order is the
// order of width checked there.
enum class Size { Narrow, Normal, Wide, Widest };

struct TemplateCase {
    const char* name;
    bool twoColumns;
    // Whether the list box itself has LBS_SORT. The INT templates don't, since a text sort would
    // break both the numeric and the given order.
    bool sorts;
    Size size;
    int secondHeading;  // dialog units; 0 for a single column
    bool cancel;
};
// The second heading stands at 69 or 96. TWOCOLUMNLISTINTWIDE has the wide size but keeps 69.
// LISTINT is the one narrow template; its two-column counterpart is of normal size.
const TemplateCase kTemplates[] = {
    {"LIST", false, true, Size::Normal, 0, true},
    {"LIST_NOSORT", false, false, Size::Normal, 0, true},
    {"LISTINT", false, false, Size::Narrow, 0, true},
    {"LISTWIDE", false, true, Size::Wide, 0, true},
    {"LISTWIDE_NOSORT", false, false, Size::Wide, 0, true},
    {"TWOCOLUMNLIST", true, true, Size::Normal, 69, true},
    {"TWOCOLUMNLIST_NOSORT", true, false, Size::Normal, 69, true},
    {"TWOCOLUMNLISTINT", true, false, Size::Normal, 69, true},
    {"TWOCOLUMNLISTWIDE", true, true, Size::Wide, 96, true},
    {"TWOCOLUMNLISTWIDE_NOSORT", true, false, Size::Wide, 96, true},
    {"TWOCOLUMNLISTINTWIDE", true, false, Size::Wide, 69, true},
    {"VIEWTABLEFIELDS", true, true, Size::Widest, 96, false},
};

TEST_F(ListDialogsExportsTest, TemplatesHaveTheirControls)
{
    int widths[4] = {};
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, "Please Select");
        EXPECT_TRUE(t->style & WS_CAPTION);
        const int size = static_cast<int>(c.size);
        // 0 means this size has not come up yet. The first template of a size sets the width and
        // later ones must equal it: LIST sets the normal width, and LIST_NOSORT is then compared
        // with it.
        if (widths[size] == 0) widths[size] = t->cx;
        EXPECT_EQ(t->cx, widths[size]);  // one width for each size

        const DialogItemTemplate* list = firstItem(*t, 105);
        ASSERT_NE(list, nullptr);
        EXPECT_STREQ(list->className, "LISTBOX");
        const DWORD needed = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL;
        // Compared with the whole mask, since a plain truth test would pass with just one of the
        // three styles present. Without LBS_USETABSTOPS the tabs in the items would not line up as
        // columns.
        EXPECT_EQ(list->style & needed, needed);
        EXPECT_EQ((list->style & LBS_SORT) != 0, c.sorts);
        EXPECT_FALSE(list->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));

        const DialogItemTemplate* ok = firstItem(*t, IDOK);
        ASSERT_NE(ok, nullptr);
        EXPECT_STREQ(ok->text, "OK");
        // Button kinds are numbers in the low bits of the style, not separate flags, so they have
        // to be masked out and compared as a value.
        EXPECT_EQ(ok->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_GE(ok->y, list->y + list->cy);  // buttons below the list
        const DialogItemTemplate* cancel = firstItem(*t, IDCANCEL);
        EXPECT_EQ(cancel != nullptr, c.cancel);
        if (cancel) {
            EXPECT_STREQ(cancel->text, "Cancel");
            EXPECT_EQ(cancel->style & BS_TYPEMASK, BS_PUSHBUTTON);
            EXPECT_EQ(cancel->y, ok->y);
            EXPECT_LT(ok->x, cancel->x);
        }

        const DialogItemTemplate* first = firstItem(*t, 200);
        const DialogItemTemplate* second = firstItem(*t, 201);
        EXPECT_EQ(first != nullptr, c.twoColumns);
        EXPECT_EQ(second != nullptr, c.twoColumns);
        // The two checks above don't stop the test, so this guards against a null when a heading
        // is missing.
        if (first && second) {
            EXPECT_STREQ(first->className, "STATIC");
            EXPECT_STREQ(second->className, "STATIC");
            EXPECT_EQ(first->x, list->x);
            EXPECT_EQ(second->x, c.secondHeading);
            EXPECT_EQ(first->y, second->y);
            EXPECT_LE(first->y + first->cy, list->y);  // the headings above the list
        }
    }
    // Each of the four sizes occurs in the table, so by now none of the widths is still at its
    // initial 0.
    EXPECT_LT(widths[static_cast<int>(Size::Narrow)], widths[static_cast<int>(Size::Normal)]);
    EXPECT_LT(widths[static_cast<int>(Size::Normal)], widths[static_cast<int>(Size::Wide)]);
    EXPECT_LT(widths[static_cast<int>(Size::Wide)], widths[static_cast<int>(Size::Widest)]);
}

TEST_F(ListDialogsExportsTest, TemplateLayoutsDoNotOverlap)
{
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, c.name);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate& a = t->items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(a.id));
            EXPECT_GT(a.cx, 0);
            EXPECT_GT(a.cy, 0);
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.cx, t->cx);
            EXPECT_LE(a.y + a.cy, t->cy);
            // Rows on whole character cells; the headings' columns are where the list's are.
            EXPECT_EQ(a.y % 8, 0);
            EXPECT_EQ(a.cy % 8, 0);
            // Headings are exempt because they follow the list's columns: 69 is not a multiple of
            // 4. For the others, 4 horizontal and 8 vertical dialog units make one character cell.
            if (a.id != 200 && a.id != 201) {
                EXPECT_EQ(a.x % 4, 0);
                EXPECT_EQ(a.cx % 4, 0);
            }
            if (std::string(a.className) == "BUTTON") {
                // Together with the multiple of 8 required above, this means a height of at least
                // 16.
                EXPECT_GE(a.cy, 12);  // room for a line of text in a push button
            }
            // Starting at i + 1 checks each pair once and never compares an item with itself.
            for (int j = i + 1; j < t->itemCount; ++j) {
                SCOPED_TRACE("with item " + std::to_string(j) + " id " + std::to_string(t->items[j].id));
                EXPECT_FALSE(overlaps(a, t->items[j]));
            }
        }
    }
}

}  // namespace

TEST_F(ListDialogsExportsTest, ItemsPastTheListBoxLimitAreReportedOnceAndLeftOut)
{
    std::string items;
    char line[16];
    for (int i = 0; i < 33000; ++i) {
        // Five padded digits make text order and numeric order the same, so one expected result
        // fits each sort type. The newline goes before each item but the first, which leaves no
        // empty item at the end.
        std::snprintf(line, sizeof line, "%s%05d", i == 0 ? "" : "\n", i);
        items += line;
    }
    // The message box comes first and is closed with Enter. End then moves to the last item of the
    // list, and the second Enter picks it.
    const std::string script =
        "expect template \"MSGATTENTION\"\nexpect dialog \"List Too Long\"\nkey Enter\nkey End\nkey Enter\n";
    // Covers the sorting, the unsorted and the numeric template. The type is set inside the loop
    // because each call uses it up.
    for (int sortType : {-1, 0, 2}) {
        SCOPED_TRACE(sortType);
        if (sortType >= 0) setListSortType(static_cast<int16_t>(sortType));
        // Of the 33,000 items the first 32,767 are kept, numbered 00000 to 32766, so the last one
        // is "32766" and 233 are left out.
        EXPECT_EQ(show(script, items.c_str()), "32766");
        EXPECT_EQ(seen.count, 32767);
    }
}
