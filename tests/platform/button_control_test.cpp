// The BUTTON control: clicks by mouse, Space and the dialog manager's path, check states, radio
// groups, the pressed look, dialog codes and the style switch between push and default push.
#include <gtest/gtest.h>

#include <vector>

#include "control_test_parent.h"
#include "platform/user/controls/control_internals.h"
#include "platform/user/presenter.h"

namespace {

using pellam::platform::BM_CLICK_PRIVATE;
using pellam::platform::testing::click;
using pellam::platform::testing::ControlTestParent;
using pellam::platform::testing::textOf;

using Codes = std::vector<WORD>;

// Bits of the BM_GETSTATE answer above the check state, which takes the lowest bits. A checked box
// that is focused and held down reads 1 | 8 | 4 = 13.
constexpr LRESULT kPushed = 0x0004;
constexpr LRESULT kFocus = 0x0008;

enum class Action {
    Click,            // mouse down and up inside
    ReleaseOutside,   // mouse down inside, up outside
    DragOutAndBack,   // down inside, move out, move back in, up inside
    Space,            // WM_KEYDOWN then WM_KEYUP of VK_SPACE
    SpaceUpAlone,     // WM_KEYUP of VK_SPACE without its key-down
    PrivateClick,     // the dialog manager's click
    SetCheck,         // BM_SETCHECK 1
    SetCheckTwo,      // BM_SETCHECK 2
};

// Drives the button with SendMessage, so the press, the release and the notifications they cause
// are finished before the caller's next check. The press point (5, 5) lies inside the 80 by 20
// buttons of these tests.
void perform(HWND button, Action action)
{
    switch (action) {
    case Action::Click: click(button, 5, 5); break;
    case Action::ReleaseOutside:
        SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // The release goes to the button itself although x = 500 is far beyond its width of 80, as
        // it would for a window that has captured the mouse. The control has to compare the point
        // with its own area.
        SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
        break;
    case Action::DragOutAndBack:
        SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // The y of -3 is packed as the word 0xFFFD, a point just above the top edge. The look may
        // drop here, but the press must survive so that the release at (6, 6) still counts.
        SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, static_cast<WORD>(-3)));
        SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6));
        SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
        break;
    case Action::Space:
        SendMessage(button, WM_KEYDOWN, VK_SPACE, 1);
        // In the key-up lParam the low word is a repeat count of 1, and the two top bits say that
        // the key was down before and is now being released.
        SendMessage(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
        break;
    case Action::SpaceUpAlone: SendMessage(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u)); break;
    case Action::PrivateClick: SendMessage(button, BM_CLICK_PRIVATE, 0, 0); break;
    case Action::SetCheck: SendMessage(button, BM_SETCHECK, 1, 0); break;
    // 2 is the third state. Only the three-state kinds keep it; the two-state kinds store 1
    // instead.
    case Action::SetCheckTwo: SendMessage(button, BM_SETCHECK, 2, 0); break;
    }
}

// Runs each row on a new parent and button, then compares the final check state and the
// notifications. The two are listed apart because they vary independently: a plain check box
// notifies without changing itself, while BM_SETCHECK changes the check without notifying.
TEST(ButtonControlTest, ClicksChecksAndNotifications)
{
    struct Case {
        const char* what;
        DWORD style;
        std::vector<Action> actions;
        LRESULT check;  // BM_GETCHECK afterwards
        int clicks;     // BN_CLICKED received
    };
    using A = Action;
    // The auto rows start at 0 and count through their states. Three clicks on an auto three-state
    // box go 0, 1, 2, 0, which gives check 0 with 3 notifications; a click and then Space on an
    // auto check box go 0, 1, 0 with 2 notifications.
    const Case cases[] = {
        {"push button click", BS_PUSHBUTTON, {A::Click}, 0, 1},
        {"default push button click", BS_DEFPUSHBUTTON, {A::Click}, 0, 1},
        {"released outside: no click", BS_PUSHBUTTON, {A::ReleaseOutside}, 0, 0},
        {"dragged out and back: a click", BS_PUSHBUTTON, {A::DragOutAndBack}, 0, 1},
        {"Space clicks on its release", BS_PUSHBUTTON, {A::Space}, 0, 1},
        {"Space released without a press", BS_PUSHBUTTON, {A::SpaceUpAlone}, 0, 0},
        {"the dialog manager's click", BS_PUSHBUTTON, {A::PrivateClick}, 0, 1},
        {"push buttons have no check", BS_PUSHBUTTON, {A::SetCheck}, 0, 0},
        {"auto check box toggles", BS_AUTOCHECKBOX, {A::Click}, 1, 1},
        {"auto check box toggles back", BS_AUTOCHECKBOX, {A::Click, A::Space}, 0, 2},
        {"auto check box outside release", BS_AUTOCHECKBOX, {A::ReleaseOutside}, 0, 0},
        {"check box only notifies", BS_CHECKBOX, {A::Click, A::PrivateClick}, 0, 2},
        {"BM_SETCHECK does not notify", BS_CHECKBOX, {A::SetCheck}, 1, 0},
        {"two-state boxes take 2 as checked", BS_CHECKBOX, {A::SetCheckTwo}, 1, 0},
        {"auto radio checks itself", BS_AUTORADIOBUTTON, {A::Click}, 1, 1},
        {"auto radio stays checked", BS_AUTORADIOBUTTON, {A::Click, A::Click}, 1, 2},
        {"radio only notifies", BS_RADIOBUTTON, {A::Click}, 0, 1},
        {"radio checked by BM_SETCHECK", BS_RADIOBUTTON, {A::SetCheck}, 1, 0},
        {"three-state keeps 2", BS_3STATE, {A::SetCheckTwo}, 2, 0},
        {"auto three-state cycles", BS_AUTO3STATE, {A::Click, A::Click}, 2, 2},
        {"auto three-state wraps", BS_AUTO3STATE, {A::Click, A::Click, A::Click}, 0, 3},
        {"group box takes no clicks", BS_GROUPBOX, {A::Click, A::Space, A::PrivateClick}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlTestParent parent;
        HWND button = parent.create("BUTTON", "&Go", c.style | WS_TABSTOP, 7, 80, 20);
        ASSERT_NE(button, 0);
        for (Action action : c.actions) perform(button, action);
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), c.check);
        // The parentheses matter: they build a vector of c.clicks copies of BN_CLICKED, where
        // braces would list the two values as elements. Comparing whole vectors also fails on an
        // extra notification of another kind.
        EXPECT_EQ(parent.takeCodes(), Codes(static_cast<size_t>(c.clicks), BN_CLICKED));
        // Masked because other bits may rightly stay set after the gesture. A clicked auto check
        // box that holds the focus reads 1 | 8 = 9, and 9 & 4 is 0.
        EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & kPushed, 0);
        for (const auto& n : ControlTestParent::log()) EXPECT_EQ(n.id, 7);
    }
}

TEST(ButtonControlTest, NotificationNamesTheButton)
{
    ControlTestParent parent;
    HWND button = parent.create("BUTTON", "OK", BS_DEFPUSHBUTTON, IDOK, 80, 20);
    click(button, 1, 1);
    const auto& log = ControlTestParent::log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].id, IDOK);
    EXPECT_EQ(log[0].code, BN_CLICKED);
    EXPECT_EQ(log[0].control, button);
}

// Sibling order is creation order, and each WS_GROUP starts a new group. The windows therefore
// form three groups: before; first, label, second, plain, box; and after. A click on second has to
// search both backward to first and forward to plain, and stop at both borders.
TEST(ButtonControlTest, AutoRadioUnchecksTheOthersOfItsGroupOnly)
{
    ControlTestParent parent;
    HWND before = parent.create("BUTTON", "before", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 20);
    HWND first = parent.create("BUTTON", "one", BS_AUTORADIOBUTTON | WS_GROUP, 11, 80, 20);
    // A window of another class in the middle of the group: the search must pass over it without
    // ending there and without altering it.
    HWND label = parent.create("STATIC", "label", SS_LEFT, 12, 80, 20);
    HWND second = parent.create("BUTTON", "two", BS_AUTORADIOBUTTON, 13, 80, 20);
    HWND plain = parent.create("BUTTON", "three", BS_RADIOBUTTON, 14, 80, 20);
    HWND box = parent.create("BUTTON", "box", BS_AUTOCHECKBOX, 15, 80, 20);
    HWND after = parent.create("BUTTON", "after", BS_AUTORADIOBUTTON | WS_GROUP, 16, 80, 20);
    // Everything but the button to be clicked is checked beforehand, so a 0 found later is a real
    // change and a 1 shows that the window was left alone.
    for (HWND w : {before, first, plain, box, after}) SendMessage(w, BM_SETCHECK, 1, 0);
    click(second, 5, 5);
    struct Expect {
        const char* what;
        HWND window;
        LRESULT check;
    };
    for (const Expect& e : {Expect{"previous group untouched", before, 1}, Expect{"group's first unchecked", first, 0},
                            Expect{"clicked one checked", second, 1}, Expect{"plain radio unchecked", plain, 0},
                            Expect{"check box untouched", box, 1}, Expect{"next group untouched", after, 1}}) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(SendMessage(e.window, BM_GETCHECK, 0, 0), e.check);
    }
    EXPECT_EQ(textOf(label), "label");
    // One code only: the radio buttons that lose their check do not notify the parent.
    EXPECT_EQ(parent.takeCodes(), (Codes{BN_CLICKED}));
    // Clicking the group's first walks forward to the end of the group.
    click(first, 5, 5);
    // The first button carries WS_GROUP itself, so there is nothing to search backward. Going
    // forward, second loses its check, and after keeps its own because its WS_GROUP ends the
    // group.
    EXPECT_EQ(SendMessage(first, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(after, BM_GETCHECK, 0, 0), 1);
}

// With no WS_GROUP to stop at, the search runs to both ends of the sibling list. The click on c
// therefore reaches back past b to uncheck a.
TEST(ButtonControlTest, RadioGroupWithoutAnyGroupStyleIsAllSiblings)
{
    ControlTestParent parent;
    HWND a = parent.create("BUTTON", "a", BS_AUTORADIOBUTTON, 1, 80, 20);
    HWND b = parent.create("BUTTON", "b", BS_AUTORADIOBUTTON, 2, 80, 20);
    HWND c = parent.create("BUTTON", "c", BS_AUTORADIOBUTTON, 3, 80, 20);
    click(a, 5, 5);
    click(c, 5, 5);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
}

// Follows one press through BM_GETSTATE, step by step. The steps depend on each other: the focus
// moved to the box in the middle is what later makes the push button read without kFocus and the
// box read with it.
TEST(ButtonControlTest, PressedLookAndFocusInState)
{
    ControlTestParent parent;
    HWND button = parent.create("BUTTON", "Push", BS_PUSHBUTTON, 5, 80, 20);
    HWND box = parent.create("BUTTON", "Box", BS_AUTOCHECKBOX, 6, 80, 20);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), 0);
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), kPushed | kFocus);
    SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    // At x = 200 the pointer is off the button, so the pushed bit goes, but the press is still on
    // and the focus stays. Moving back in brings the bit back without a new button-down.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), kFocus);
    SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), kPushed | kFocus);
    // Losing the focus during a press ends it without a click.
    SetFocus(box);
    // Both bits go at once: the focus has moved to the box, and the press was cancelled with it.
    // The release that follows then finds no press to complete.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), 0);
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.takeCodes(), Codes{});
    // BM_SETSTATE sets the look only.
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    // Only the pushed bit shows, because the box still has the focus and BM_SETSTATE does not move
    // it.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), kPushed);
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), 0);
    // The check state is in the low bits.
    SendMessage(box, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 1 | kFocus);
    SendMessage(box, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 1 | kFocus | kPushed);
    SendMessage(box, WM_KEYDOWN, VK_SPACE, 1);  // auto-repeat
    // The second key-down belongs to the same press, so this one release toggles the box once,
    // from 1 to 0. Counting the repeat as another press would give two notifications or put the
    // check back to 1.
    SendMessage(box, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), kFocus);
    EXPECT_EQ(parent.takeCodes(), (Codes{BN_CLICKED}));
}

// The messages are sent straight to the window, past the input routing that would normally skip a
// disabled one, so the control itself has to refuse mouse, Space and the dialog manager's click.
TEST(ButtonControlTest, DisabledButtonTakesNoClicks)
{
    ControlTestParent parent;
    HWND button = parent.create("BUTTON", "Off", BS_AUTOCHECKBOX | WS_DISABLED, 5, 80, 20);
    perform(button, Action::Click);
    perform(button, Action::Space);
    perform(button, Action::PrivateClick);
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(parent.takeCodes(), Codes{});
    EnableWindow(button, TRUE);
    perform(button, Action::Click);
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 1);
    // Disabled in the middle of a press: no click.
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The press began while the button was enabled, so the state has to be looked at again by the
    // time of the release; a check at the button-down alone would let this click through.
    EnableWindow(button, FALSE);
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The single code comes from the complete click made after enabling. takeCodes empties the
    // list, so the earlier call has already removed anything older.
    EXPECT_EQ(parent.takeCodes(), (Codes{BN_CLICKED}));
}

TEST(ButtonControlTest, GroupBoxNeverTakesTheFocus)
{
    ControlTestParent parent;
    HWND box = parent.create("BUTTON", "Group", BS_GROUPBOX, 5, 80, 60);
    SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_NE(GetFocus(), box);
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0);
}

// The dialog manager asks for these codes to tell default buttons, radio buttons and passive
// controls apart. A group box is of class BUTTON but answers as a static, and the BorBtn and
// BorShade classes must answer like their plain counterparts.
TEST(ButtonControlTest, DialogCodesByKind)
{
    struct Case {
        const char* what;
        const char* className;
        DWORD style;
        LRESULT expected;
    };
    const Case cases[] = {
        {"push", "BUTTON", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"default push", "BUTTON", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"check box", "BUTTON", BS_CHECKBOX, DLGC_BUTTON},
        {"auto check box", "BUTTON", BS_AUTOCHECKBOX, DLGC_BUTTON},
        {"three-state", "BUTTON", BS_AUTO3STATE, DLGC_BUTTON},
        {"radio", "BUTTON", BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"auto radio", "BUTTON", BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"group box", "BUTTON", BS_GROUPBOX, DLGC_STATIC},
        {"static", "STATIC", SS_LEFT, DLGC_STATIC},
        {"BorBtn", "BorBtn", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"default BorBtn picture", "BorBtn", BS_DEFPUSHBUTTON | BBS_BITMAP, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"BorShade", "BorShade", BSS_GROUP, DLGC_STATIC},
    };
    ControlTestParent parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND control = parent.create(c.className, "x", c.style, 5, 80, 20);
        ASSERT_NE(control, 0);
        EXPECT_EQ(SendMessage(control, WM_GETDLGCODE, 0, 0), c.expected);
        // The parent serves all rows, so each control is destroyed before the next one is created
        // with the same id 5.
        DestroyWindow(control);
    }
}

// BM_SETSTYLE may replace only the bits under BS_TYPEMASK. Writing the whole style would lose
// WS_TABSTOP, and with it the button's place in the Tab order, as well as BS_LEFTTEXT.
TEST(ButtonControlTest, SetStyleSwitchesDefaultAndKeepsOtherBits)
{
    ControlTestParent parent;
    HWND button = parent.create("BUTTON", "Go", BS_PUSHBUTTON | WS_TABSTOP | BS_LEFTTEXT, 5, 80, 20);
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    const DWORD style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
    EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_NE(style & WS_TABSTOP, 0u);
    EXPECT_NE(style & BS_LEFTTEXT, 0u);
    SendMessage(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST(ButtonControlTest, TextAndDoubleClicks)
{
    ControlTestParent parent;
    HWND button = parent.create("BUTTON", "&Apply", BS_PUSHBUTTON, 5, 80, 20);
    EXPECT_EQ(textOf(button), "&Apply");
    SetWindowText(button, "&Close");
    EXPECT_EQ(textOf(button), "&Close");
    // The length counts the ampersand as an ordinary character: "&Close" is 6.
    EXPECT_EQ(SendMessage(button, WM_GETTEXTLENGTH, 0, 0), 6);
    char buffer[4];
    // A buffer of 4 holds 3 characters and the terminating zero; the returned count leaves the
    // zero out.
    EXPECT_EQ(GetWindowText(button, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "&Cl");
    // A double click on a push button is a second press; a radio button reports it.
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The double-click message stands in place of the second button-down. A push button that
    // ignored it would miss every other click of a fast series.
    SendMessage(button, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.takeCodes(), (Codes{BN_CLICKED, BN_CLICKED}));
    HWND radio = parent.create("BUTTON", "r", BS_AUTORADIOBUTTON, 6, 80, 20);
    SendMessage(radio, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(radio, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessage(radio, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(radio, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The radio button reports the double click in place of a second BN_CLICKED, so the release
    // after it must add nothing.
    EXPECT_EQ(parent.takeCodes(), (Codes{BN_CLICKED, BN_DOUBLECLICKED}));
}

// Checks that the presenter is told when the look changes and is left alone when it does not. Only
// whether a report came is tested, not how many, so a control may report one change more than
// once.
TEST(ButtonControlTest, PresenterHearsOfEveryVisibleChange)
{
    struct Recorder : pellam::platform::Presenter {
        bool supplyInput(HWND) override { return false; }
        void windowChanged(HWND window) override { changed.push_back(window); }
        std::vector<HWND> changed;
    } recorder;
    ControlTestParent parent;
    HWND box = parent.create("BUTTON", "Box", BS_AUTOCHECKBOX, 5, 80, 20);
    // Installed after the box has been created, so the recorder does not see the creation.
    const auto installed = pellam::platform::installPresenter(recorder);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        bool changes;
    };
    // The rows run in order on one box and build on each other: the second BM_SETCHECK changes
    // nothing only because the first has already set the check to 1.
    const Case cases[] = {
        {"check", BM_SETCHECK, 1, true},
        {"same check", BM_SETCHECK, 1, false},
        {"pushed look", BM_SETSTATE, TRUE, true},
        {"normal look", BM_SETSTATE, FALSE, true},
        {"a query", BM_GETSTATE, 0, false},
        {"focus", WM_SETFOCUS, 0, true},
        {"style", BM_SETSTYLE, BS_CHECKBOX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.changed.clear();
        SendMessage(box, c.message, c.wParam, 0);
        EXPECT_EQ(!recorder.changed.empty(), c.changes);
        for (HWND w : recorder.changed) EXPECT_EQ(w, box);
    }
}

// The notification runs the parent's code inside the control's own message handling. Once it
// returns, the window may be gone, so the control must not go on using its state without making
// sure that it still exists.
TEST(ButtonControlTest, ParentMayDestroyTheButtonWhenClicked)
{
    ControlTestParent parent;
    // Static so that the handler below can reach it without a capture.
    static HWND victim;
    victim = parent.create("BUTTON", "Bye", BS_AUTORADIOBUTTON, 5, 80, 20);
    ControlTestParent::onNotification() = [](const pellam::platform::testing::Notification&) { DestroyWindow(victim); };
    click(victim, 5, 5);
    EXPECT_FALSE(IsWindow(victim));
    perform(victim, Action::Space);  // a stale handle: nothing happens
    EXPECT_EQ(parent.takeCodes(), (Codes{BN_CLICKED}));
}

}  // namespace

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::testing::postKey;
using pellam::platform::testing::runDialog;

// Results are kept in globals because the dialog procedure is a plain function and the steps
// capture nothing. They also outlive the dialog, whose controls can no longer be asked once it has
// closed.
std::vector<int> g_clickedIds;
LRESULT g_applyCode = 0;
LRESULT g_checks[3] = {};

// Records the id of each click in order. WM_COMMAND carries the id in wParam and the notification
// code in the high word of lParam. Escape arrives here as IDCANCEL with a code equal to BN_CLICKED
// and is the only thing that ends the dialog.
BOOL recordClicksDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Gives the group a checked button to start from. This sets the check without a click, so
        // 201 does not appear among the recorded ids.
        CheckDlgButton(dialog, 201, 1);
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
        g_clickedIds.push_back(wParam);
        if (wParam == IDCANCEL) EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// Plays three steps in a running dialog. Down moves from 201 to 202 and clicks it, the letter a
// clicks Apply (401), and Escape cancels, which gives the ids 202, 401, IDCANCEL. The next
// WS_GROUP is on Apply, so 201 to 203 form one radio group.
TEST(ButtonInADialogTest, ArrowsClickAutoRadiosAndMnemonicsClickButtons)
{
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DialogItemTemplate items[] = {
        {"One", 201, "BUTTON", child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 4, 4, 40, 10},
        {"Two", 202, "BUTTON", child | BS_AUTORADIOBUTTON, 4, 14, 40, 10},
        {"Three", 203, "BUTTON", child | BS_AUTORADIOBUTTON, 4, 24, 40, 10},
        {"&Apply", 401, "BUTTON", child | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 4, 40, 40, 14},
        {"OK", IDOK, "BUTTON", child | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 40, 40, 14},
    };
    const DialogTemplate dialog{"RADIOKEYS", WS_POPUP | WS_CAPTION, 0, 0, 100, 60, "Radios", "", 0, items, 5, "test", 1};
    g_clickedIds.clear();
    const int result = runDialog(dialog, recordClicksDialog,
                                 {[](HWND d) { postKey(d, VK_DOWN); },
                                  [](HWND d) {
                                      // Read in the second step because the first only posts the
                                      // key; the check moves when the dialog's message loop
                                      // handles it.
                                      for (int i = 0; i < 3; ++i) g_checks[i] = IsDlgButtonChecked(d, 201 + i);
                                      // Sent to the focused radio button, not to the dialog. Its
                                      // dialog code asks for no characters, so the dialog manager
                                      // takes the plain letter as a mnemonic, without Alt.
                                      PostMessage(GetFocus(), WM_CHAR, 'a', 1);
                                  },
                                  [](HWND d) {
                                      // Asked before Escape is posted, while the button still
                                      // exists and has the focus from its mnemonic.
                                      g_applyCode = SendDlgItemMessage(d, 401, WM_GETDLGCODE, 0, 0);
                                      postKey(d, VK_ESCAPE);
                                  }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(g_checks[0], 0);
    EXPECT_EQ(g_checks[1], 1);
    EXPECT_EQ(g_checks[2], 0);
    EXPECT_EQ(g_clickedIds, (std::vector<int>{202, 401, IDCANCEL}));
    // The focused push button took the default look.
    EXPECT_EQ(g_applyCode, DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

}  // namespace
