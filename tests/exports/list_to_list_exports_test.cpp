// List-to-list selection: GETMULTSELECTIONLIST on a freshly loaded libpellam.so, answered by
// user scripts in-process, and the layout of its four templates.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fresh_library.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

// Each test hands choose() a script that plays the user: the export opens the dialog inside
// runScript, the script's steps check and work its controls, and the returned text and cancel flag
// are compared afterwards. Sort order and width are not arguments of the dialog call, so a test
// sets them through setSortType and useWideList just before choose().
class ListToListExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(getMultSelectionList, "GETMULTSELECTIONLIST");
        bind(getMultSelList, "GETMULTSELLIST");
        bind(setSortType, "PLSETLISTSORTTYPE");
        bind(useWideList, "PLUSEWIDELIST");
    }

    // Runs the dialog while `script` answers it; the run must succeed.
    std::string choose(const std::string& script, const char* title, const char* available, const char* chosen,
                       int16_t* cancelled)
    {
        std::string result = "<none>";
        ScriptResult run = pellam::platform::runScript(script, [&] {
            // The text is copied into a std::string while still in the callback, so later
            // comparisons do not depend on how long the library keeps its buffer. The leading 0
            // means no owner window.
            const char* text = getMultSelectionList(0, title, available, chosen, cancelled);
            result = text != nullptr ? text : "<null>";
        });
        // The message list is tested first because front() on an empty vector is undefined. EXPECT
        // is used since an ASSERT cannot return from a function that has a result.
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        // Steps left over mean the dialog closed earlier than the script planned, so expectations
        // near the end of a script cannot be skipped unnoticed.
        EXPECT_EQ(run.stepsLeft, 0);
        return result;
    }

    // The types come from the declared exports, so calls through these pointers are checked
    // against the header's signatures. They are null until bindExports has run.
    decltype(&::GETMULTSELECTIONLIST) getMultSelectionList = nullptr;
    decltype(&::GETMULTSELLIST) getMultSelList = nullptr;
    decltype(&::PLSETLISTSORTTYPE) setSortType = nullptr;
    decltype(&::PLUSEWIDELIST) useWideList = nullptr;
};

TEST_F(ListToListExportsTest, ChosenItemsStartOnTheRightAndLeaveTheLeft)
{
    struct Case {
        const char* available;
        const char* chosen;
        const char* script;
        const char* result;
    };
    // An "expect items" step without names asks for an empty list. In the second row the available
    // text runs c, b, a, yet the right list shows "a" "c", so the row also covers sorting.
    const Case cases[] = {
        {"a\nb\nc", "b", "expect items 101 \"a\" \"c\"\nexpect items 102 \"b\"\nclick 1\n", "b"},
        {"c\nb\na", "a\nc", "expect items 101 \"b\"\nexpect items 102 \"a\" \"c\"\nclick 1\n", "a\nc"},
        // An item that is not available is shown on the right and removes nothing.
        {"a\nb", "z", "expect items 101 \"a\" \"b\"\nexpect items 102 \"z\"\nclick 1\n", "z"},
        {"", "", "expect items 101\nexpect items 102\nclick 1\n", ""},
        {"a\nb", "", "expect items 101 \"a\" \"b\"\nexpect items 102\nclick 1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        // 7 is neither of the flag's two values, so finding 0 afterwards proves that OK wrote it.
        int16_t cancelled = 7;
        EXPECT_EQ(choose(c.script, "Pick", c.available, c.chosen, &cancelled), c.result);
        EXPECT_EQ(cancelled, 0);
    }
}

// The caption is the caller's title while the template is still the sorted one of normal width. OK
// with nothing on the right gives an empty text, the same text that Cancel gives.
TEST_F(ListToListExportsTest, TitleReplacesTheCaption)
{
    int16_t cancelled = 0;
    EXPECT_EQ(choose("expect dialog \"Fields\"\nexpect template \"GETMULTFROMLIST\"\nclick 1\n", "Fields", "a", "",
                     &cancelled),
              "");
}

// The left list starts as a, c, d and the right as b. "ctrl" adds to the selection where a plain
// select would replace it, so each click moves several items at once: a and c go right, b and c
// come back, then b, c and d go right and leave the left list empty.
TEST_F(ListToListExportsTest, ButtonsMoveEverySelectedItem)
{
    int16_t cancelled = 1;
    const std::string script =
        "select 101 \"a\"\nselect 101 \"c\" ctrl\nclick 105\n"
        "expect items 101 \"d\"\nexpect items 102 \"a\" \"b\" \"c\"\n"
        "select 102 \"b\"\nselect 102 \"c\" ctrl\nclick 106\n"
        "expect items 101 \"b\" \"c\" \"d\"\nexpect items 102 \"a\"\n"
        "select 101 \"b\"\nselect 101 \"c\" ctrl\nselect 101 \"d\" ctrl\nclick 105\n"
        "expect items 101\nclick 1\n";
    EXPECT_EQ(choose(script, "Pick", "a\nb\nc\nd", "b", &cancelled), "a\nb\nc\nd");
    EXPECT_EQ(cancelled, 0);
}

// Both buttons are clicked before anything is selected, and the lists must still be a and b
// afterwards.
TEST_F(ListToListExportsTest, ButtonWithoutSelectionMovesNothing)
{
    int16_t cancelled = 1;
    EXPECT_EQ(choose("click 105\nclick 106\nexpect items 101 \"a\"\nexpect items 102 \"b\"\nclick 1\n", "Pick",
                     "a\nb", "b", &cancelled),
              "b");
}

TEST_F(ListToListExportsTest, UnsortedListsKeepTheSelectionOrderAndAppend)
{
    // The sort type has to be set before the dialog opens, because it decides which template the
    // call uses.
    setSortType(0);
    int16_t cancelled = 1;
    const std::string script =
        "expect template \"GETMULTFROMLIST_NOSORT\"\n"
        "select 101 \"y\"\nselect 101 \"w\" ctrl\nclick 105\n"
        "expect items 101 \"z\" \"x\"\nexpect items 102 \"q\" \"y\" \"w\"\nclick 1\n";
    // y and w leave the left list, z and x close up in their old order, and the moved pair lands
    // after q instead of being sorted before it. The returned text follows the right list from top
    // to bottom.
    EXPECT_EQ(choose(script, "Pick", "z\ny\nx\nw", "q", &cancelled), "q\ny\nw");
}

// No button is clicked here except OK, so each move comes from the double click itself. After c
// and then a have gone right the list reads a, c, which shows that a moved item is sorted in and
// not appended.
TEST_F(ListToListExportsTest, DoubleClickMovesOneItemEitherWay)
{
    int16_t cancelled = 1;
    const std::string script =
        "dblclick 101 \"c\"\nexpect items 101 \"a\" \"b\"\nexpect items 102 \"c\"\n"
        "dblclick 101 \"a\"\nexpect items 102 \"a\" \"c\"\n"
        "dblclick 102 \"c\"\nexpect items 101 \"b\" \"c\"\nexpect items 102 \"a\"\nclick 1\n";
    EXPECT_EQ(choose(script, "Pick", "a\nb\nc", "", &cancelled), "a");
    EXPECT_EQ(cancelled, 0);
}

// Moves made before Cancel are dropped, and so is the initial choice: the result is empty, not the
// "b" the call was given.
TEST_F(ListToListExportsTest, CancelAfterMovesGivesTheEmptyTextAndSetsTheFlag)
{
    int16_t cancelled = 0;
    EXPECT_EQ(choose("dblclick 101 \"a\"\nselect 102 \"b\"\nclick 106\nclick 2\n", "Pick", "a\nb\nc", "b",
                     &cancelled),
              "");
    EXPECT_EQ(cancelled, 1);
    // A later OK clears the flag again.
    EXPECT_EQ(choose("click 1\n", "Pick", "a\nb", "a", &cancelled), "a");
    // The flag still held 1 from the cancelled call, so 0 here shows that OK writes it and does
    // not merely leave it alone.
    EXPECT_EQ(cancelled, 0);
    // Escape is Cancel too; a null flag pointer is not written.
    EXPECT_EQ(choose("key Escape\n", "Pick", "a", "a", nullptr), "");
}

TEST_F(ListToListExportsTest, RemovalGoesByPrefix)
{
    // Unsorted: the longer entry that begins with the chosen item comes first, and goes.
    setSortType(0);
    int16_t cancelled = 1;
    // One entry goes for the one chosen item, and it is the first that begins with it. Scanning
    // abc, ab, x for "ab" stops at "abc", so the exact "ab" stays on the left. A sorted list would
    // put "ab" first and hide this.
    EXPECT_EQ(choose("expect items 101 \"ab\" \"x\"\nexpect items 102 \"ab\"\nclick 1\n", "Pick", "abc\nab\nx", "ab",
                     &cancelled),
              "ab");
    // Case does not matter for the match.
    setSortType(0);
    // "app" takes "Apple" off the left, but the right list and the result keep the spelling that
    // was passed in. The sort type is set again before each call because the previous call reset
    // it.
    EXPECT_EQ(choose("expect items 101 \"b\"\nclick 1\n", "Pick", "Apple\nb", "app", &cancelled), "app");
    // The button removes by prefix as well: moving "ab" back removes "abc" from the right.
    setSortType(0);
    // "abc" removes nothing at the start, as neither "ab" nor "x" begins with it. Item #1 is the
    // second one on the right, "ab". It is added to the left, then the first right entry beginning
    // with "ab" is removed, which is "abc", so "ab" ends up in both lists.
    const std::string script =
        "select 101 \"ab\"\nclick 105\nexpect items 101 \"x\"\nexpect items 102 \"abc\" \"ab\"\n"
        "select 102 #1\nclick 106\nexpect items 101 \"x\" \"ab\"\nexpect items 102 \"ab\"\nclick 1\n";
    EXPECT_EQ(choose(script, "Pick", "ab\nx", "abc", &cancelled), "ab");
}

TEST_F(ListToListExportsTest, TemplateFollowsTheOptionsWhichResetOnReturn)
{
    struct Case {
        int16_t sortType;
        bool wide;
        const char* templateName;
    };
    // Only sort type 1 gives a sorting template; 0, 2 and 3 give the unsorted one. Width is chosen
    // independently of that.
    const Case cases[] = {
        {1, false, "GETMULTFROMLIST"},       {0, false, "GETMULTFROMLIST_NOSORT"},
        {2, false, "GETMULTFROMLIST_NOSORT"}, {3, false, "GETMULTFROMLIST_NOSORT"},
        {1, true, "GETMULTFROMLISTWIDE"},    {0, true, "GETMULTFROMLISTWIDENOSORT"},
        {2, true, "GETMULTFROMLISTWIDENOSORT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        setSortType(c.sortType);
        // This export takes no argument and can only ask for the wide form, so normal width in the
        // following call has to come from the reset.
        if (c.wide) useWideList();
        int16_t cancelled = 0;
        // The returned text is not compared here, since the check is the template step that
        // choose() verifies. The dialog is cancelled on purpose: the second call then shows that
        // the options are reset after Cancel too, by template name and by b, a being listed as a,
        // b.
        choose(std::string("expect template \"") + c.templateName + "\"\nclick 2\n", "Pick", "b\na", "", &cancelled);
        EXPECT_EQ(cancelled, 1);
        // The next call has the options back at sorted and normal width.
        choose("expect template \"GETMULTFROMLIST\"\nexpect items 101 \"a\" \"b\"\nclick 1\n", "Pick", "b\na", "",
               &cancelled);
    }
}

// The horizontal extents of both list boxes, as a message-filter hook sees them while the
// dialog waits for input; consecutive equal readings are kept once.
std::vector<std::pair<LRESULT, LRESULT>> g_extents;
// The hook procedure is a plain function and gets no user pointer, so its handle and its readings
// live at namespace scope.
HHOOK g_hook = 0;

// Runs for messages the dialog's loop filters, which lets the test read the extents between script
// steps without changing the dialog. It only observes and then passes the call on down the hook
// chain.
LRESULT CALLBACK recordExtents(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg != nullptr) {
        // The message may be for a control and not for the dialog, so the search climbs through
        // the parents to the first window that has a child 101. It ends with 0 when no ancestor
        // has one, and such messages are ignored.
        HWND dialog = msg->hwnd;
        while (dialog != 0 && GetDlgItem(dialog, 101) == 0) dialog = GetParent(dialog);
        if (dialog != 0) {
            const std::pair<LRESULT, LRESULT> now{
                SendDlgItemMessage(dialog, 101, LB_GETHORIZONTALEXTENT, 0, 0),
                SendDlgItemMessage(dialog, 102, LB_GETHORIZONTALEXTENT, 0, 0)};
            // Only neighbours are compared, so a pair that comes back after a different one is
            // recorded again. The test relies on this: its first and third readings are equal.
            if (g_extents.empty() || g_extents.back() != now) g_extents.push_back(now);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

TEST_F(ListToListExportsTest, ExtentsFollowTheWidestItemOfEachList)
{
    // Text is measured in character cells of 8 pixels; the extent is the widest item plus 10.
    const auto px = [](int chars) { return static_cast<LRESULT>(chars * 8 + 10); };
    // The readings outlive a single test run in the process, so they are emptied before the hook
    // is set.
    g_extents.clear();
    g_hook = SetWindowsHookEx(WH_MSGFILTER, recordExtents, 0, 0);
    ASSERT_NE(g_hook, 0);
    int16_t cancelled = 1;
    const std::string script =
        "dblclick 101 \"abcdefgh\"\n"         // the widest goes right: left narrows to "abcd"
        "select 101 \"ab\"\nclick 105\n"      // narrower than both extents: no change
        "dblclick 102 \"abcdefgh\"\n"         // back left: right narrows to the widest left, "z12"
        "select 102 #0\nselect 102 #1 ctrl\n"
        "click 106\n"                          // the right list empties
        "click 1\n";
    // The result is empty although OK was clicked, because the last move took ab and z12 off the
    // right list.
    EXPECT_EQ(choose(script, "Pick", "ab\nabcdefgh\nabcd", "z12", &cancelled), "");
    // Removed before the comparison, so no later dialog adds readings.
    UnhookWindowsHookEx(g_hook);
    g_hook = 0;
    // In pixels the pairs are 74 and 34, 42 and 74, 74 and 34, then 74 and 10: eight characters
    // give 8 * 8 + 10 = 74, and an empty list still keeps the 10. Moving "ab" changes neither
    // extent and so leaves no entry.
    const std::vector<std::pair<LRESULT, LRESULT>> expected = {
        {px(8), px(3)},  // at the start: the chosen item is not recounted on the left
        {px(4), px(8)},  // "abcdefgh" moved right
        {px(8), px(3)},  // and back; "ab" on the right is narrower than "z12"
        {px(8), px(0)},  // the right list emptied
    };
    EXPECT_EQ(g_extents, expected);
}

// The procedure is called directly with no window. A paint message and a command from id 999,
// which is none of the dialog's controls, must both come back as 0, meaning not handled.
TEST_F(ListToListExportsTest, DialogProcedureIgnoresOtherMessages)
{
    EXPECT_EQ(getMultSelList(0, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(getMultSelList(0, WM_COMMAND, 999, 0), 0);
}

// Templates, as the library registers them.

const DialogItemTemplate* item(const DialogTemplate& t, int id)
{
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id) return &t.items[i];
    // Null stands for a missing id. The template test asserts each id once before it dereferences
    // later lookups of the same id.
    return nullptr;
}

TEST_F(ListToListExportsTest, TemplatesHaveTheirControlsAndNothingOverlaps)
{
    struct Case {
        const char* name;
        bool sorted;
        bool wide;
    };
    const Case cases[] = {
        {"GETMULTFROMLIST", true, false},
        {"GETMULTFROMLIST_NOSORT", false, false},
        {"GETMULTFROMLISTWIDE", true, true},
        {"GETMULTFROMLISTWIDENOSORT", false, true},
    };
    // The sorted template of normal width is the yardstick for the wide ones, so it is looked up
    // once before the loop.
    const DialogTemplate* normal = pellam::platform::findDialogTemplate(0, "GETMULTFROMLIST");
    ASSERT_NE(normal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, "Make Selection");
        if (c.wide) {
            EXPECT_GT(t->cx, normal->cx);
        }
        struct Expected {
            int id;
            const char* className;
            const char* text;
        };
        const Expected controls[] = {
            {101, "LISTBOX", ""},          {102, "LISTBOX", ""},
            {103, "BUTTON", "Available Selections"}, {104, "BUTTON", "Currently Selected"},
            {105, "BUTTON", " >>"},        {106, "BUTTON", " << "},
            {IDOK, "BUTTON", "OK"},        {IDCANCEL, "BUTTON", "Cancel"},
        };
        for (const Expected& e : controls) {
            SCOPED_TRACE(e.id);
            const DialogItemTemplate* control = item(*t, e.id);
            ASSERT_NE(control, nullptr);
            EXPECT_STREQ(control->className, e.className);
            EXPECT_STREQ(control->text, e.text);
            // Positions are relative to the dialog, so the right and bottom edges are compared
            // with its own size.
            EXPECT_LE(control->x + control->cx, t->cx);
            EXPECT_LE(control->y + control->cy, t->cy);
        }
        for (int id : {101, 102}) {
            const DWORD wanted = LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL;
            // Comparing with the whole mask requires every one of the styles; a test for non-zero
            // would pass with just one of them.
            EXPECT_EQ(item(*t, id)->style & wanted, wanted);
            EXPECT_EQ((item(*t, id)->style & LBS_SORT) != 0, c.sorted);
        }
        // The button kind is a number held in the low style bits, not a set of flags, so it is
        // masked out and compared as a whole.
        EXPECT_EQ(item(*t, 103)->style & BS_TYPEMASK, BS_GROUPBOX);
        EXPECT_EQ(item(*t, 104)->style & BS_TYPEMASK, BS_GROUPBOX);
        EXPECT_TRUE(inside(*item(*t, 101), *item(*t, 103)));
        EXPECT_TRUE(inside(*item(*t, 102), *item(*t, 104)));
        // Together these two lines fix the order from left to right: available frame, move
        // buttons, selected frame.
        EXPECT_LT(item(*t, 103)->x, item(*t, 105)->x);
        EXPECT_LT(item(*t, 105)->x + item(*t, 105)->cx, item(*t, 104)->x);
        EXPECT_EQ(item(*t, IDOK)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_LT(item(*t, IDOK)->x, item(*t, IDCANCEL)->x);
        // Nothing overlaps, except a list box lying in its own group frame.
        for (int i = 0; i < t->itemCount; ++i)
            for (int j = i + 1; j < t->itemCount; ++j) {
                const DialogItemTemplate& a = t->items[i];
                const DialogItemTemplate& b = t->items[j];
                // Both orders of each pair are listed, so the check does not depend on whether the
                // template names the frame or its list box first.
                const bool framed = (a.id == 103 && b.id == 101) || (a.id == 101 && b.id == 103) ||
                                    (a.id == 104 && b.id == 102) || (a.id == 102 && b.id == 104);
                if (framed) continue;
                EXPECT_FALSE(overlaps(a, b)) << a.id << " and " << b.id;
            }
    }
}

}  // namespace
