// The COMBOBOX control as a drop-down list: CB_ messages, its window text, and the order of its
// notifications for the keyboard and the mouse.
#include "list_box_test_window.h"

#include "platform/user/controls/combo_box_control.h"
#include "platform/user/controls/control_services.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using control_test::ControlTest;
using control_test::notifications;
using pellam::platform::CB_GETDROPPEDLISTWINDOW;

constexpr int ComboId = 20;

class ComboBoxTest : public ControlTest {
protected:
    // Items go in through CB_ADDSTRING in the order given, so without CBS_SORT in `style` the
    // tests can rely on that order for indexes. Nothing is selected yet.
    HWND makeCombo(DWORD style, std::vector<const char*> items)
    {
        HWND combo = child("COMBOBOX", CBS_DROPDOWNLIST | style, ComboId, 150, 120);
        for (const char* item : items) send(combo, CB_ADDSTRING, 0, text(item));
        return combo;
    }

    // The buffer holds 63 characters and the zero; a longer text would come back cut.
    static std::string windowText(HWND window)
    {
        char buffer[64] = {};
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }

    // Asks the list itself for the row's rectangle and clicks halfway down it, so no row height is
    // assumed. The row must be in view. A failed ASSERT returns from this helper only, not from
    // the test that called it.
    static void clickListItem(HWND combo, int index)
    {
        HWND list = static_cast<HWND>(send(combo, CB_GETDROPPEDLISTWINDOW));
        ASSERT_NE(list, 0);
        RECT r{};
        ASSERT_EQ(send(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
        click(list, 5, (r.top + r.bottom) / 2);
    }
};

// Each case starts from a new combo with "beta" selected, opens the list if asked, then compares
// the notifications of the action alone, in order, with the state left behind.
TEST_F(ComboBoxTest, NotificationOrders)
{
    struct Case {
        const char* what;
        bool openFirst;
        // A std::function rather than a plain function pointer, because the focus case captures
        // `this` to reach parent_.
        std::function<void(HWND)> action;
        std::vector<WORD> codes;
        LRESULT dropped;
        LRESULT selection;  // starts at 1 ("beta")
    };
    // With the list closed, a key that changes the selection sends CBN_SELENDOK before
    // CBN_SELCHANGE; with it open, only CBN_SELCHANGE, and the list stays down. In "escape open"
    // Down moves from 1 to 2, then Escape puts 1 back without a second CBN_SELCHANGE. In "end at
    // the end" the first End moves to 2 and the second changes nothing, so it sends nothing. Bit
    // 29 of lParam in the WM_SYSKEYDOWN cases says that Alt is held.
    const Case cases[] = {
        {"click opens", false, [](HWND c) { click(c, 5, 5); }, {CBN_DROPDOWN}, 1, 1},
        {"click closes", true, [](HWND c) { click(c, 5, 5); }, {CBN_SELENDOK, CBN_CLOSEUP}, 0, 1},
        {"show dropdown", false, [](HWND c) { send(c, CB_SHOWDROPDOWN, TRUE); }, {CBN_DROPDOWN},
         1, 1},
        {"hide dropdown", true, [](HWND c) { send(c, CB_SHOWDROPDOWN, FALSE); },
         {CBN_SELENDOK, CBN_CLOSEUP}, 0, 1},
        {"click on an item", true, [](HWND c) { clickListItem(c, 2); },
         {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}, 0, 2},
        {"down closed", false, [](HWND c) { key(c, VK_DOWN); }, {CBN_SELENDOK, CBN_SELCHANGE},
         0, 2},
        {"up closed", false, [](HWND c) { key(c, VK_UP); }, {CBN_SELENDOK, CBN_SELCHANGE}, 0, 0},
        {"down open", true, [](HWND c) { key(c, VK_DOWN); }, {CBN_SELCHANGE}, 1, 2},
        {"enter open", true, [](HWND c) { key(c, VK_DOWN); key(c, VK_RETURN); },
         {CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 0, 2},
        {"escape open", true, [](HWND c) { key(c, VK_DOWN); key(c, VK_ESCAPE); },
         {CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}, 0, 1},
        {"f4 opens", false, [](HWND c) { key(c, VK_F4); }, {CBN_DROPDOWN}, 1, 1},
        {"f4 closes", true, [](HWND c) { key(c, VK_F4); }, {CBN_SELENDOK, CBN_CLOSEUP}, 0, 1},
        {"alt down opens", false, [](HWND c) { SendMessage(c, WM_SYSKEYDOWN, VK_DOWN, 1 << 29); },
         {CBN_DROPDOWN}, 1, 1},
        {"alt down closes", true, [](HWND c) { SendMessage(c, WM_SYSKEYDOWN, VK_DOWN, 1 << 29); },
         {CBN_SELENDOK, CBN_CLOSEUP}, 0, 1},
        {"letter closed", false, [](HWND c) { SendMessage(c, WM_CHAR, 'g', 1); },
         {CBN_SELENDOK, CBN_SELCHANGE}, 0, 2},
        {"enter closed", false, [](HWND c) { key(c, VK_RETURN); }, {}, 0, 1},
        {"end at the end", false, [](HWND c) { key(c, VK_END); key(c, VK_END); },
         {CBN_SELENDOK, CBN_SELCHANGE}, 0, 2},
        {"losing the focus open", true, [this](HWND) { SetFocus(parent_); },
         {CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND combo = makeCombo(0, {"alpha", "beta", "gamma"});
        send(combo, CB_SETCURSEL, 1);
        SetFocus(combo);
        if (c.openFirst) send(combo, CB_SHOWDROPDOWN, TRUE);
        // Taking the focus and opening the list notify too, so the log is cleared after them and
        // just before the action.
        control_test::events().clear();
        c.action(combo);
        EXPECT_EQ(notifications(ComboId), c.codes);
        EXPECT_EQ(send(combo, CB_GETDROPPEDSTATE), c.dropped);
        EXPECT_EQ(send(combo, CB_GETCURSEL), c.selection);
        HWND list = static_cast<HWND>(send(combo, CB_GETDROPPEDLISTWINDOW));
        // The list window must really be shown or hidden, not just reported so by
        // CB_GETDROPPEDSTATE.
        EXPECT_EQ(IsWindowVisible(list) != 0, c.dropped != 0);
        const char* names[] = {"alpha", "beta", "gamma"};
        EXPECT_EQ(windowText(combo), names[c.selection]);
        // Every case uses the same ComboId, so the old combo goes before the next is made.
        DestroyWindow(combo);
    }
}

// Here lParam carries no Alt bit. The first Down opens the list only because the VK_MENU press
// came through the queue ahead of it, and the second Down, after the release, is a plain one.
TEST_F(ComboBoxTest, AltDownThroughTheQueueTogglesTheList)
{
    HWND combo = makeCombo(0, {"a", "b"});
    SetFocus(combo);
    control_test::events().clear();
    PostMessage(combo, WM_KEYDOWN, VK_MENU, 1);
    PostMessage(combo, WM_KEYDOWN, VK_DOWN, 1);
    PostMessage(combo, WM_KEYUP, VK_MENU, 1);
    PostMessage(combo, WM_KEYDOWN, VK_DOWN, 1);  // without Alt: the next item
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(notifications(ComboId), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE}));
    EXPECT_EQ(send(combo, CB_GETDROPPEDSTATE), 1);
    // Nothing was selected at the start, so the plain Down moves to the first item.
    EXPECT_EQ(send(combo, CB_GETCURSEL), 0);
}

TEST_F(ComboBoxTest, FocusNotifications)
{
    HWND combo = makeCombo(0, {"a"});
    SetFocus(combo);
    SetFocus(parent_);
    // The list was never open, so losing the focus sends no CBN_SELENDCANCEL or CBN_CLOSEUP,
    // unlike the "losing the focus open" case above.
    EXPECT_EQ(notifications(ComboId), (std::vector<WORD>{CBN_SETFOCUS, CBN_KILLFOCUS}));
}

// The list is a window of its own, so the focus is checked after the click that opens it and again
// after the click on an item.
TEST_F(ComboBoxTest, ClickingTheListKeepsTheFocusOnTheCombo)
{
    HWND combo = makeCombo(0, {"a", "b"});
    click(combo, 5, 5);
    EXPECT_EQ(GetFocus(), combo);
    clickListItem(combo, 1);
    EXPECT_EQ(GetFocus(), combo);
    EXPECT_EQ(windowText(combo), "b");
}

TEST_F(ComboBoxTest, ItemMessagesAndTheWindowText)
{
    // Sorting ignores case and puts the later "ohio" before its equal "Ohio", giving alabama,
    // ohio, Ohio, Texas. The indexes in the steps below count from this order.
    HWND combo = makeCombo(CBS_SORT, {"Ohio", "alabama", "Texas", "ohio"});
    char buffer[32] = {};
    struct Step {
        const char* what;
        UINT message;
        int wParam;
        LPARAM lParam;
        LRESULT result;
        const char* textAfter;
    };
    // The steps share one combo, so their order matters. Searches begin after the index in wParam
    // and wrap: "oh" from 1 finds 2, "ala" from 2 finds 0. A failed search leaves the selection
    // alone. Inserting "zulu" at 0 and "b" at 2 pushes the selected Texas from 3 to 5, and
    // deleting item 0 brings it back to 4, so "delete selected" removes it and clears the text.
    // CB_SETCURSEL with -1 clears the selection yet returns CB_ERR.
    const Step steps[] = {
        {"count", CB_GETCOUNT, 0, 0, 4, ""},
        {"none selected", CB_GETCURSEL, 0, 0, CB_ERR, ""},
        {"select prefix", CB_SELECTSTRING, -1, text("OH"), 1, "ohio"},
        {"select wraps", CB_SELECTSTRING, 2, text("ala"), 0, "alabama"},
        {"select none", CB_SELECTSTRING, -1, text("zz"), CB_ERR, "alabama"},
        {"find", CB_FINDSTRING, 1, text("oh"), 2, "alabama"},
        {"find exact", CB_FINDSTRINGEXACT, -1, text("TEXAS"), 3, "alabama"},
        {"setcursel", CB_SETCURSEL, 3, 0, 3, "Texas"},
        {"getlbtext", CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(buffer), 4, "Texas"},
        {"getlbtextlen", CB_GETLBTEXTLEN, 0, 0, 7, "Texas"},
        {"getlbtext bad", CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(buffer), CB_ERR, "Texas"},
        {"insert", CB_INSERTSTRING, 0, text("zulu"), 0, "Texas"},
        {"add sorted", CB_ADDSTRING, 0, text("b"), 2, "Texas"},
        {"delete above", CB_DELETESTRING, 0, 0, 5, "Texas"},
        {"delete selected", CB_DELETESTRING, 4, 0, 4, ""},
        {"setcursel", CB_SETCURSEL, 0, 0, 0, "alabama"},
        {"setcursel none", CB_SETCURSEL, -1, 0, CB_ERR, ""},
        {"settext refused", WM_SETTEXT, 0, text("x"), CB_ERR, ""},
        {"editsel", CB_GETEDITSEL, 0, 0, CB_ERR, ""},
        {"reset", CB_RESETCONTENT, 0, 0, CB_OKAY, ""},
        {"count after reset", CB_GETCOUNT, 0, 0, 0, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(send(combo, s.message, s.wParam, s.lParam), s.result);
        EXPECT_EQ(windowText(combo), s.textAfter);
        EXPECT_EQ(GetWindowTextLength(combo), static_cast<int>(std::string(s.textAfter).size()));
    }
    // CB_GETLBTEXT filled the buffer from index 2, and the later call with index 9 must not have
    // touched it.
    EXPECT_STREQ(buffer, "Ohio");
    EXPECT_TRUE(notifications(ComboId).empty());  // no message above notifies
}

TEST_F(ComboBoxTest, DialogCodeWantsEnterAndEscapeOnlyWhileOpen)
{
    HWND combo = makeCombo(0, {"a"});
    MSG enter{combo, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    MSG escape{combo, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    MSG tab{combo, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    // For WM_GETDLGCODE, lParam points to the key message being asked about, or is 0 for a general
    // question.
    const LRESULT base = DLGC_WANTARROWS | DLGC_WANTCHARS;
    EXPECT_EQ(send(combo, WM_GETDLGCODE), base);
    EXPECT_EQ(send(combo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), base);
    send(combo, CB_SHOWDROPDOWN, TRUE);
    const LRESULT open = base | DLGC_WANTALLKEYS;
    EXPECT_EQ(send(combo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), open);
    EXPECT_EQ(send(combo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&escape)), open);
    // Even with the list open, Tab and the general question get the base code, so a dialog can
    // still use Tab to move on.
    EXPECT_EQ(send(combo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)), base);
    EXPECT_EQ(send(combo, WM_GETDLGCODE), base);
}

TEST_F(ComboBoxTest, ReopeningFromANotificationIsSafe)
{
    // The file browser opens the list again from CBN_CLOSEUP and from CBN_SELCHANGE.
    HWND combo = makeCombo(0, {"a", "b", "c"});
    SetFocus(combo);
    int reopened = 0;
    // The counter limits the handler to one reopening; without it every later close would open the
    // list again.
    control_test::onEvent() = [&](const control_test::Event& e) {
        if (e.id == ComboId && e.code == CBN_CLOSEUP && reopened++ == 0)
            send(combo, CB_SHOWDROPDOWN, TRUE);
    };
    send(combo, CB_SHOWDROPDOWN, TRUE);
    control_test::events().clear();
    key(combo, VK_RETURN);
    // CBN_DROPDOWN comes from inside the handling of CBN_CLOSEUP. Enter changed no selection, so
    // there is no CBN_SELCHANGE. When the outer close resumes it must not hide the list again,
    // which the two checks below confirm.
    EXPECT_EQ(notifications(ComboId),
              (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_DROPDOWN}));
    EXPECT_EQ(send(combo, CB_GETDROPPEDSTATE), 1);
    HWND list = static_cast<HWND>(send(combo, CB_GETDROPPEDLISTWINDOW));
    EXPECT_TRUE(IsWindowVisible(list));
}

TEST_F(ComboBoxTest, FontReachesTheList)
{
    HWND combo = makeCombo(0, {"a"});
    HWND list = static_cast<HWND>(send(combo, CB_GETDROPPEDLISTWINDOW));
    HFONT big = CreateFont(32, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    send(combo, WM_SETFONT, big, TRUE);
    EXPECT_EQ(send(combo, WM_GETFONT), big);
    // The row height is compared with the font's measured height rather than with the 32 asked
    // for.
    EXPECT_EQ(send(list, LB_GETITEMHEIGHT), pellam::platform::fontMetrics(big).height);
    // WM_SETFONT leaves the font with the caller, so the combo that uses it goes first and the
    // font is deleted after.
    DestroyWindow(combo);
    DeleteObject(big);
}

}  // namespace
