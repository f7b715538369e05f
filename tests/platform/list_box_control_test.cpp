// The LISTBOX control through real windows: messages, results, notifications, keys and clicks.
#include "list_box_test_window.h"

#include "platform/user/controls/control_services.h"
#include "platform/user/controls/list_box_model.h"
#include "platform/user/controls/scroll_bar_control.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using control_test::ControlTest;
using control_test::notifications;
using pellam::platform::LB_GETANCHORINDEX;

// Notifications are recorded by control id, and the tests read back those of this one.
constexpr int ListId = 105;

class ListBoxTest : public ControlTest {
protected:
    // Creates a list 200 pixels wide and fills it through LB_ADDSTRING, so with LBS_SORT the items
    // may end up in another order than given. The recorded events are cleared at the end, so a
    // test sees only what it causes itself.
    HWND makeList(DWORD style, std::vector<const char*> items = {}, int height = 160)
    {
        HWND list = child("LISTBOX", style, ListId, 200, height);
        for (const char* item : items) send(list, LB_ADDSTRING, 0, text(item));
        control_test::events().clear();
        return list;
    }

    // Reads the items back through messages alone, as a program would: the length first, then the
    // text into a buffer with one more byte for the terminating zero.
    static std::vector<std::string> itemsOf(HWND list)
    {
        std::vector<std::string> result;
        int n = static_cast<int>(send(list, LB_GETCOUNT));
        for (int i = 0; i < n; ++i) {
            std::string s(static_cast<size_t>(send(list, LB_GETTEXTLEN, i)), '\0');
            std::vector<char> buffer(s.size() + 1);
            send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
            result.emplace_back(buffer.data());
        }
        return result;
    }

    // A click on the middle of an item, found by LB_GETITEMRECT as a script finds it.
    static void clickItem(HWND list, int index, WPARAM keys = 0)
    {
        RECT r{};
        // A failed ASSERT leaves only this helper, not the test that called it. The rectangle is
        // needed before the click, as an empty one would send the click to the corner of the list.
        ASSERT_EQ(send(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
        click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2, keys);
    }
};

// The conformance table: 4 unsorted items; state = cursel, anchor, caret, selcount.
TEST_F(ListBoxTest, ConformanceStatesAfterClickAndDown)
{
    struct State {
        LRESULT cursel, anchor, caret, selcount;
    };
    struct Case {
        const char* name;
        DWORD style;
        State fresh, afterClick, afterDown;
    };
    // In single selection a fresh list has a caret at 0 but no selection. In the other two kinds
    // LB_GETCURSEL gives the caret, so it returns 0 although nothing is selected. Down moves only
    // the caret in multiple selection, leaving anchor 1 and one selected item; in extended
    // selection it selects item 2 alone and takes the anchor along.
    const Case cases[] = {
        {"single", 0, {LB_ERR, LB_ERR, 0, LB_ERR}, {1, 1, 1, LB_ERR}, {2, 2, 2, LB_ERR}},
        {"multiple", LBS_MULTIPLESEL, {0, LB_ERR, 0, 0}, {1, 1, 1, 1}, {2, 1, 2, 1}},
        {"extended", LBS_EXTENDEDSEL, {0, LB_ERR, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 1}},
    };
    auto expectState = [](HWND list, const State& s) {
        EXPECT_EQ(send(list, LB_GETCURSEL), s.cursel);
        EXPECT_EQ(send(list, LB_GETANCHORINDEX), s.anchor);
        EXPECT_EQ(send(list, LB_GETCARETINDEX), s.caret);
        EXPECT_EQ(send(list, LB_GETSELCOUNT), s.selcount);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = makeList(c.style | LBS_NOTIFY, {"one", "two", "three", "four"});
        {
            SCOPED_TRACE("fresh");
            expectState(list, c.fresh);
        }
        clickItem(list, 1);
        {
            SCOPED_TRACE("click");
            expectState(list, c.afterClick);
        }
        // The key goes to the same window as the click, so the last state builds on the one
        // before: from item 1 to item 2.
        key(list, VK_DOWN);
        {
            SCOPED_TRACE("down");
            expectState(list, c.afterDown);
        }
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, MessageResultsAndErrorCases)
{
    // The cases share these three lists, so a change made by one case is seen by those after it.
    HWND single = makeList(0, {"a", "b", "c"});
    HWND multi = makeList(LBS_MULTIPLESEL, {"a", "b", "c"});
    HWND empty = makeList(0);
    int buffer[4] = {};
    char textBuffer[16] = {};
    RECT rect{};
    struct Case {
        const char* what;
        HWND list;
        UINT message;
        // An int, so that the table can hold -1, which several messages take as "from the start",
        // "none" or "at the end".
        int wParam;
        LPARAM lParam;
        LRESULT result;
    };
    // The two cases that change the items come last, because the earlier ones count on three
    // items: index 3 is the first bad one, and an insert at 4 is beyond even the end.
    // LB_DELETESTRING returns the count that is left (2), LB_INSERTSTRING the new index (also 2).
    // "setcursel none" returns -1 although it does what was asked.
    const Case cases[] = {
        {"getcursel empty", empty, LB_GETCURSEL, 0, 0, LB_ERR},
        {"getcursel none", single, LB_GETCURSEL, 0, 0, LB_ERR},
        {"gettext bad", single, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(textBuffer), LB_ERR},
        {"gettext null", single, LB_GETTEXT, 0, 0, LB_ERR},
        {"gettextlen bad", single, LB_GETTEXTLEN, -1, 0, LB_ERR},
        {"gettextlen", single, LB_GETTEXTLEN, 2, 0, 1},
        {"insert above count", single, LB_INSERTSTRING, 4, text("x"), LB_ERR},
        {"delete bad", single, LB_DELETESTRING, 3, 0, LB_ERR},
        {"getsel bad", single, LB_GETSEL, 7, 0, LB_ERR},
        {"selcount single", single, LB_GETSELCOUNT, 0, 0, LB_ERR},
        {"selitems single", single, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(buffer), LB_ERR},
        {"selitems null", multi, LB_GETSELITEMS, 4, 0, LB_ERR},
        {"setcursel multi", multi, LB_SETCURSEL, 1, 0, LB_ERR},
        {"setcursel bad", single, LB_SETCURSEL, 3, 0, LB_ERR},
        {"setcursel", single, LB_SETCURSEL, 2, 0, 2},
        {"setcursel none", single, LB_SETCURSEL, -1, 0, -1},
        {"setsel bad", multi, LB_SETSEL, TRUE, 5, LB_ERR},
        {"tabstops without style", single, LB_SETTABSTOPS, 0, 0, FALSE},
        {"topindex bad", single, LB_SETTOPINDEX, 3, 0, LB_ERR},
        {"itemrect bad", single, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rect), LB_ERR},
        {"caret bad", single, LB_SETCARETINDEX, 5, 0, LB_ERR},
        {"findstring null", single, LB_FINDSTRING, -1, 0, LB_ERR},
        {"findstring empty text", single, LB_FINDSTRING, -1, text(""), LB_ERR},
        {"selectstring none", single, LB_SELECTSTRING, -1, text("zz"), LB_ERR},
        {"itemheight bad", single, LB_SETITEMHEIGHT, 0, 0, LB_ERR},
        {"delete", single, LB_DELETESTRING, 0, 0, 2},
        {"insert append", single, LB_INSERTSTRING, -1, text("z"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(c.list, c.message, c.wParam, c.lParam), c.result);
    }
    // "a" was deleted and "z" appended; the absence of "x" shows that the refused insert added
    // nothing.
    EXPECT_EQ(itemsOf(single), (std::vector<std::string>{"b", "c", "z"}));
}

TEST_F(ListBoxTest, FindStringOverBracketedItems)
{
    HWND list = makeList(LBS_SORT, {"[-abc-]", "abc", "[abc]"});
    // The indexes expected below rest on this sorted order, so the test stops if it differs.
    ASSERT_EQ(itemsOf(list), (std::vector<std::string>{"abc", "[abc]", "[-abc-]"}));
    // A search begins with the item after the start index. The prefix search skips a leading "["
    // or "[-", so "abc" is found at 0 from -1, at 1 ("[abc]") from 0 and at 2 ("[-abc-]") from 1.
    // The exact search skips nothing and comes round to item 0 from every start.
    const int starts[] = {-1, 0, 1};
    const LRESULT prefix[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(starts[i]);
        EXPECT_EQ(send(list, LB_FINDSTRING, starts[i], text("abc")), prefix[i]);
        EXPECT_EQ(send(list, LB_FINDSTRINGEXACT, starts[i], text("abc")), 0);
    }
}

TEST_F(ListBoxTest, SelectStringSelectsByPrefixIgnoringCaseAndWraps)
{
    HWND list = makeList(LBS_NOTIFY, {"Ohio", "Oregon", "Utah", "ohio"});
    struct Step {
        int start;
        const char* text;
        LRESULT result;
        LRESULT selection;
    };
    // The start index itself is looked at last: from 0, "oh" finds item 3 and not item 0 again,
    // and from 3 the search wraps to 0. When nothing matches, as with "x", the earlier selection
    // stays.
    const Step steps[] = {
        {-1, "OH", 0, 0}, {0, "oh", 3, 3}, {3, "OHIO", 0, 0}, {1, "u", 2, 2}, {2, "x", LB_ERR, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.start) + " " + s.text);
        EXPECT_EQ(send(list, LB_SELECTSTRING, s.start, text(s.text)), s.result);
        EXPECT_EQ(send(list, LB_GETCURSEL), s.selection);
        EXPECT_EQ(send(list, LB_GETCARETINDEX), s.selection);
    }
    EXPECT_TRUE(notifications(ListId).empty());  // LB_SELECTSTRING does not notify
}

TEST_F(ListBoxTest, SortedBoxKeepsTheSystemOrderOverManyInserts)
{
    HWND list = makeList(LBS_SORT);
    // The fixed seed makes the same strings in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::string> inserted;
    for (int i = 0; i < 2000; ++i) {
        std::string s;
        // One to six characters from a set of eight, with mixed case, brackets and a hyphen, so
        // that equal items and items that differ only in case or brackets are likely to meet.
        for (int k = 0, n = 1 + static_cast<int>(random() % 6); k < n; ++k)
            s += "aBcD[-]."[random() % 8];
        LRESULT index = send(list, LB_ADDSTRING, 0, text(s.c_str()));
        ASSERT_GE(index, 0);
        inserted.push_back(s);
    }
    std::vector<std::string> items = itemsOf(list);
    ASSERT_EQ(items.size(), inserted.size());
    // This is the comparison of the list box code itself, so the test checks that each insert
    // finds its place under that order. Equal neighbours pass, since is_sorted only objects to an
    // item that comes before its predecessor.
    auto before = [](const std::string& a, const std::string& b) {
        return pellam::platform::compareListItems(a, b) < 0;
    };
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), before));
    // Sorting both sides the plain way compares them as collections: no string lost, added or
    // altered. It has to follow the order check, because it destroys the order of the list.
    std::sort(inserted.begin(), inserted.end());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, inserted);
}

TEST_F(ListBoxTest, SetSelAndSelectedItemsInMultipleSelection)
{
    HWND list = makeList(LBS_MULTIPLESEL, {"a", "b", "c", "d"});
    // An index of -1 stands for all the items at once.
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, -1), 0);
    EXPECT_EQ(send(list, LB_GETSELCOUNT), 4);
    // Clearing a single item also moves anchor and caret to it, although it is no longer selected.
    EXPECT_EQ(send(list, LB_SETSEL, FALSE, 2), 0);
    EXPECT_EQ(send(list, LB_GETANCHORINDEX), 2);
    EXPECT_EQ(send(list, LB_GETCARETINDEX), 2);
    int items[8] = {};
    EXPECT_EQ(send(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 3);
    EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{0, 1, 3}));
    // Three items are selected, but wParam gives the room in the buffer, so two are copied and 2
    // is returned.
    EXPECT_EQ(send(list, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(send(list, LB_GETSEL, 2), 0);
    EXPECT_GT(send(list, LB_GETSEL, 3), 0);
    EXPECT_EQ(send(list, LB_SETSEL, FALSE, -1), 0);
    EXPECT_EQ(send(list, LB_GETSELCOUNT), 0);
}

TEST_F(ListBoxTest, SingleSelectionTakesSetSelToo)
{
    // The file browser clears a list's selection with LB_SETSEL (FALSE, -1) whatever its kind.
    HWND list = makeList(0, {"a", "b"});
    send(list, LB_SETCURSEL, 1);
    // Item 1 was selected first so that there is something to clear; the result is 0, not LB_ERR,
    // though the list is a single-selection one.
    EXPECT_EQ(send(list, LB_SETSEL, FALSE, -1), 0);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBoxTest, DeleteStringSelectionRules)
{
    HWND list = makeList(0, {"a", "b", "c", "d"});
    // The selection follows its item: with "c" selected at 2, deleting item 0 moves it to 1.
    // Deleting "c" itself then leaves no selection instead of passing it to a neighbour.
    send(list, LB_SETCURSEL, 2);
    EXPECT_EQ(send(list, LB_DELETESTRING, 0), 3);
    EXPECT_EQ(send(list, LB_GETCURSEL), 1);
    EXPECT_EQ(send(list, LB_DELETESTRING, 1), 2);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(send(list, LB_RESETCONTENT), LB_OKAY);
    EXPECT_EQ(send(list, LB_GETCOUNT), 0);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBoxTest, NotificationsOfClicksKeysAndFocus)
{
    HWND list = makeList(LBS_NOTIFY, {"apple", "banana", "cherry"});
    // A second control is needed to take the focus away in the last step. Its own id keeps its
    // notifications out of those checked here.
    HWND other = child("LISTBOX", 0, 106, 50, 50);
    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<WORD> codes;
    };
    // Each step starts from the state the one before has left. Pressing the button reports
    // nothing; the release reports the change, and a release without a press is ignored. The
    // double click at y = 2 selects "apple", Down goes to "banana" and End to "cherry", so a
    // second End changes nothing and stays silent. A selection set by message is not reported
    // either.
    const Step steps[] = {
        {"focus", [&] { SetFocus(list); }, {LBN_SETFOCUS}},
        {"button down", [&] {
             RECT r{};
             send(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
             SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, r.top + 2));
         }, {}},
        {"button up", [&] { SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 18)); },
         {LBN_SELCHANGE}},
        {"stray button up", [&] { SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 18)); }, {}},
        {"double click", [&] { SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 2)); },
         {LBN_DBLCLK}},
        {"down", [&] { key(list, VK_DOWN); }, {LBN_SELCHANGE}},
        {"end", [&] { key(list, VK_END); }, {LBN_SELCHANGE}},
        {"end again", [&] { key(list, VK_END); }, {}},
        {"home", [&] { key(list, VK_HOME); }, {LBN_SELCHANGE}},
        {"page down", [&] { key(list, VK_NEXT); }, {LBN_SELCHANGE}},
        {"letter", [&] { SendMessage(list, WM_CHAR, 'b', 1); }, {LBN_SELCHANGE}},
        {"setcursel", [&] { send(list, LB_SETCURSEL, 0); }, {}},
        {"click below the items", [&] { click(list, 5, 150); }, {}},
        {"focus away", [&] { SetFocus(other); }, {LBN_KILLFOCUS}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each action, so that the comparison below sees the codes of this step
        // alone, in their order and without extras.
        control_test::events().clear();
        s.action();
        EXPECT_EQ(notifications(ListId), s.codes);
    }
    // LB_SETCURSEL chose item 0, and the click in the empty area below the items has not changed
    // it.
    EXPECT_EQ(send(list, LB_GETCURSEL), 0);
}

TEST_F(ListBoxTest, WithoutNotifyOnlyFocusNotifies)
{
    HWND list = makeList(0, {"apple", "banana"});
    SetFocus(list);
    clickItem(list, 1);
    SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 2));
    key(list, VK_DOWN);
    // Focus is reported even without LBS_NOTIFY, while clicks, double clicks and keys are not.
    EXPECT_EQ(notifications(ListId), (std::vector<WORD>{LBN_SETFOCUS}));
    // The input still works without being reported: the click selects 1, the double click at y = 2
    // selects 0, and Down returns to 1.
    EXPECT_EQ(send(list, LB_GETCURSEL), 1);
}

TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndControlClicks)
{
    HWND list = makeList(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
    clickItem(list, 1);
    // Shift selects from the anchor to the clicked item, so 1 to 3. The Ctrl click then adds item
    // 0 without clearing the others and makes it the new anchor.
    clickItem(list, 3, MK_SHIFT);
    clickItem(list, 0, MK_CONTROL);
    int items[8] = {};
    ASSERT_EQ(send(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 4);
    EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(send(list, LB_GETANCHORINDEX), 0);
    // The first click also brings the focus, hence LBN_SETFOCUS in front; after that there is one
    // LBN_SELCHANGE for each of the three clicks.
    EXPECT_EQ(notifications(ListId), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE,
                                                         LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(ListBoxTest, ShiftAndControlKeysThroughTheQueue)
{
    HWND list = makeList(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
    clickItem(list, 1);
    // The keys are posted, not sent, because the state of Shift and Ctrl follows the messages as
    // they are taken from the queue. A sent key message would bypass that.
    auto post = [list](UINT message, WPARAM key) { PostMessage(list, message, key, 1); };
    post(WM_KEYDOWN, VK_SHIFT);
    // With Shift down, two steps from the anchor at 1 extend the selection to 3 and leave the
    // anchor in place.
    post(WM_KEYDOWN, VK_DOWN);
    post(WM_KEYDOWN, VK_DOWN);
    post(WM_KEYUP, VK_SHIFT);
    post(WM_KEYDOWN, VK_CONTROL);
    post(WM_KEYDOWN, VK_END);  // Ctrl moves only the caret
    post(WM_KEYUP, VK_CONTROL);
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    int items[8] = {};
    ASSERT_EQ(send(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 3);
    EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(send(list, LB_GETANCHORINDEX), 1);
    EXPECT_EQ(send(list, LB_GETCARETINDEX), 4);
}

TEST_F(ListBoxTest, SpaceTogglesInMultipleSelection)
{
    HWND list = makeList(LBS_MULTIPLESEL | LBS_NOTIFY, {"a", "b", "c"});
    // Moves the caret from 0 to 1 and selects nothing, so Space acts on item 1.
    key(list, VK_DOWN);
    key(list, VK_SPACE);
    SendMessage(list, WM_CHAR, ' ', 1);  // the character of Space searches nothing
    EXPECT_EQ(send(list, LB_GETSEL, 1), 1);
    key(list, VK_SPACE);
    EXPECT_EQ(send(list, LB_GETSEL, 1), 0);
    // Neither Space nor its character moves the caret.
    EXPECT_EQ(send(list, LB_GETCARETINDEX), 1);
}

TEST_F(ListBoxTest, PagesByVisibleRowsAndScrollsTheTopIndex)
{
    // 80 pixels of 16-pixel rows: 5 visible rows.
    HWND list = makeList(0, {}, 80);
    // The temporary string lives until the end of the whole statement, so its pointer is good for
    // the duration of the synchronous send.
    for (int i = 0; i < 30; ++i)
        send(list, LB_ADDSTRING, 0, text(("item" + std::to_string(i)).c_str()));
    ASSERT_EQ(send(list, LB_GETITEMHEIGHT), 16);
    struct Step {
        WPARAM key;
        LRESULT selection, top;
    };
    // A page is 5 rows, and the list scrolls just far enough to show the selection. Page Down from
    // 1 gives 6, which fits as the last of rows 2 to 6, so the top is 2. Page Up from 11 gives 6,
    // above the top of 7, so 6 becomes the top. End shows 25 to 29.
    const Step steps[] = {
        {VK_DOWN, 1, 0}, {VK_NEXT, 6, 2}, {VK_NEXT, 11, 7}, {VK_PRIOR, 6, 6}, {VK_END, 29, 25},
        {VK_HOME, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        key(list, s.key);
        EXPECT_EQ(send(list, LB_GETCURSEL), s.selection);
        EXPECT_EQ(send(list, LB_GETTOPINDEX), s.top);
    }
    EXPECT_EQ(send(list, LB_SETTOPINDEX, 10), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 10);
    RECT r{};
    EXPECT_EQ(send(list, LB_GETITEMRECT, 12, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
    // Item 12 is the third row when 10 is at the top: (12 - 10) * 16 = 32, and the bottom is one
    // row further at 48.
    EXPECT_EQ(r.top, 32);
    EXPECT_EQ(r.bottom, 48);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 200);
    // A click lands on the item under it, counted from the top index.
    click(list, 5, 40);
    EXPECT_EQ(send(list, LB_GETCURSEL), 12);
    // Selecting an item out of view by message scrolls too: 29 becomes the last of five rows, so
    // the top is 25.
    send(list, LB_SETCURSEL, 29);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 25);
}

TEST_F(ListBoxTest, LetterKeysJumpToTheNextMatchingItem)
{
    HWND list = makeList(LBS_SORT, {"Banana", "apple", "avocado", "cherry"});
    const struct {
        char c;
        LRESULT selection;
    } steps[] = {{'a', 0}, {'A', 1}, {'a', 0}, {'c', 3}, {'x', 3}};
    // Sorted, the items are apple, avocado, Banana, cherry. Each letter searches on from the
    // selection, ignoring case: 'a' finds 0, 'A' then 1, and another 'a' wraps to 0. 'x' matches
    // nothing and leaves cherry selected.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.c);
        SendMessage(list, WM_CHAR, static_cast<WPARAM>(s.c), 1);
        EXPECT_EQ(send(list, LB_GETCURSEL), s.selection);
    }
}

TEST_F(ListBoxTest, ItemHeightFollowsTheFont)
{
    HWND list = makeList(0, {"a"});
    EXPECT_EQ(send(list, LB_GETITEMHEIGHT), pellam::platform::windowFontMetrics(list).height);
    HFONT big = CreateFont(32, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    ASSERT_NE(big, 0);
    send(list, WM_SETFONT, big, TRUE);
    EXPECT_EQ(send(list, WM_GETFONT), big);
    EXPECT_EQ(send(list, LB_GETITEMHEIGHT), pellam::platform::fontMetrics(big).height);
    // Without this check the line above would also pass if the new font were as high as the
    // default one and the list had ignored WM_SETFONT.
    EXPECT_NE(send(list, LB_GETITEMHEIGHT), 16);
    // A height set by message replaces the one taken from the font.
    EXPECT_EQ(send(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0)), LB_OKAY);
    EXPECT_EQ(send(list, LB_GETITEMHEIGHT), 20);
    // The list still uses the font, so it goes first and the font is deleted after it.
    DestroyWindow(list);
    DeleteObject(big);
}

TEST_F(ListBoxTest, HorizontalExtentAndItsScrollRange)
{
    HWND plain = makeList(0);
    HWND scrolled = makeList(WS_HSCROLL);
    EXPECT_EQ(send(plain, LB_GETHORIZONTALEXTENT), 0);
    // The extent is stored and returned with or without WS_HSCROLL; the style only decides whether
    // there is a scroll range to follow it.
    for (HWND list : {plain, scrolled}) {
        EXPECT_EQ(send(list, LB_SETHORIZONTALEXTENT, 350), 0);
        EXPECT_EQ(send(list, LB_GETHORIZONTALEXTENT), 350);
    }
    // Starting from -1 shows that GetScrollRange filled both values in.
    int minimum = -1, maximum = -1;
    GetScrollRange(scrolled, SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    // The maximum is the last position and counts from 0, so an extent of 350 gives 349. An extent
    // of 0 gives 0 below, not -1.
    EXPECT_EQ(maximum, 349);
    send(scrolled, LB_SETHORIZONTALEXTENT, 0);
    GetScrollRange(scrolled, SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(pellam::platform::listBoxModel(scrolled)->horizontalExtent(), 0);
}

TEST_F(ListBoxTest, TabStopsNeedTheirStyle)
{
    HWND list = makeList(LBS_USETABSTOPS);
    int stops[] = {10, 50};
    EXPECT_EQ(send(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)), TRUE);
    EXPECT_EQ(pellam::platform::listBoxModel(list)->tabStops(), (std::vector<int>{10, 50}));
    // A count of 0 removes the tab stops and needs no array, whereas a count of 2 with a null
    // array is refused below.
    EXPECT_EQ(send(list, LB_SETTABSTOPS, 0, 0), TRUE);
    EXPECT_TRUE(pellam::platform::listBoxModel(list)->tabStops().empty());
    EXPECT_EQ(send(list, LB_SETTABSTOPS, 2, 0), FALSE);
}

TEST_F(ListBoxTest, DialogCodeAndModelAccess)
{
    HWND list = makeList(0, {"x"});
    // This answer tells a dialog to leave arrow keys and characters to the list; Enter and Tab are
    // not claimed.
    EXPECT_EQ(send(list, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
    ASSERT_NE(pellam::platform::listBoxModel(list), nullptr);
    EXPECT_EQ(pellam::platform::listBoxModel(list)->text(0), "x");
    // The lookup gives null for a window that is no list box, for handle 0 and, after
    // DestroyWindow, for the old handle, so callers have to check its result.
    EXPECT_EQ(pellam::platform::listBoxModel(parent_), nullptr);
    EXPECT_EQ(pellam::platform::listBoxModel(0), nullptr);
    DestroyWindow(list);
    EXPECT_EQ(pellam::platform::listBoxModel(list), nullptr);
    EXPECT_EQ(send(list, LB_GETCOUNT), 0);  // a destroyed list answers nothing
}

}  // namespace
