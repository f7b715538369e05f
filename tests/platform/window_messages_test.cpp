// Messages, the queue, focus, enabling, visibility, text and geometry.
#include "window_test_support.h"

#include "platform/user/window_system.h"

namespace {

using namespace window_test;

class WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        drainQueue();
        SetFocus(0);
        top_ = CreateWindow(kRecorder, "top", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200, 0, 0, 0, nullptr);
        a_ = CreateWindow(kRecorder, "a", WS_CHILD | WS_VISIBLE, 5, 6, 50, 20, top_, 1, 0, nullptr);
        b_ = CreateWindow(kRecorder, "b", WS_CHILD | WS_VISIBLE, 5, 40, 50, 20, top_, 2, 0, nullptr);
        seen().clear();
    }
    void TearDown() override
    {
        DestroyWindow(top_);
        drainQueue();
    }

    HWND top_ = 0, a_ = 0, b_ = 0;
};

// A window procedure that, while handling one message, sends and posts others.
constexpr UINT kOuter = WM_USER + 100;
constexpr UINT kInner = WM_USER + 101;

TEST_F(WindowMessagesTest, SendRunsAtOncePostWaitsForTheLoop)
{
    PostMessage(a_, kOuter, 1, 0);
    SendMessage(a_, kOuter, 2, 0);
    PostMessage(b_, kInner, 3, 0);
    EXPECT_EQ(seen(), (std::vector<Seen>{{a_, kOuter, 2}}));
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(seen(), (std::vector<Seen>{{a_, kOuter, 2}, {a_, kOuter, 1}, {b_, kInner, 3}}));
}

TEST_F(WindowMessagesTest, PostsToADestroyedWindowAreDropped)
{
    const HWND doomed = CreateWindow(kRecorder, "", WS_CHILD, 0, 0, 1, 1, top_, 9, 0, nullptr);
    PostMessage(a_, kOuter, 1, 0);
    PostMessage(doomed, kOuter, 2, 0);
    PostMessage(b_, kOuter, 3, 0);
    DestroyWindow(doomed);
    seen().clear();
    EXPECT_FALSE(PostMessage(doomed, kOuter, 4, 0));
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(seen(), (std::vector<Seen>{{a_, kOuter, 1}, {b_, kOuter, 3}}));
}

TEST_F(WindowMessagesTest, PeekAndGetHonourWindowAndRange)
{
    PostMessage(a_, WM_USER + 5, 0, 0);
    PostMessage(b_, WM_USER + 6, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, b_, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 6);
    ASSERT_TRUE(PeekMessage(&msg, top_, WM_USER + 6, WM_USER + 6, PM_REMOVE));  // children count
    EXPECT_EQ(msg.hwnd, b_);
    EXPECT_FALSE(PeekMessage(&msg, b_, 0, 0, PM_REMOVE));
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 5);
    // Empty queue and no input can come: GetMessage ends the loop with WM_QUIT, never waits.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    PostQuitMessage(3);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(WindowMessagesTest, AKeyForWindowZeroGoesToTheFocusOfTheMomentItIsTaken)
{
    // A first look that does not take the key (another window's filter, or no removal) must not
    // tie it to the focus of that moment.
    struct Case {
        const char* what;
        HWND firstLookWindow;
        UINT firstLookRemove;
        bool firstLookFinds;
        bool takeWithGetMessage;
    };
    const Case cases[] = {
        {"skipped by a filter, then peeked", b_, PM_REMOVE, false, false},
        {"skipped by a filter, then got", b_, PM_REMOVE, false, true},
        {"peeked without removing, then peeked", 0, PM_NOREMOVE, true, false},
        {"peeked without removing, then got", 0, PM_NOREMOVE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(a_);
        PostMessage(0, WM_KEYDOWN, 'X', 1);
        MSG msg{};
        EXPECT_EQ(PeekMessage(&msg, c.firstLookWindow, 0, 0, c.firstLookRemove) != FALSE, c.firstLookFinds);
        if (c.firstLookFinds) {
            EXPECT_EQ(msg.hwnd, a_);
        }
        SetFocus(b_);
        msg = MSG{};
        if (c.takeWithGetMessage)
            ASSERT_TRUE(GetMessage(&msg, b_, WM_KEYDOWN, WM_KEYDOWN));
        else
            ASSERT_TRUE(PeekMessage(&msg, b_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, b_);
        EXPECT_EQ(msg.wParam, 'X');
        EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    }
}

TEST_F(WindowMessagesTest, FocusMessagesAndReturnValues)
{
    struct Step {
        HWND target;
        HWND expectedReturn;
        std::vector<Seen> expectedMessages;
    };
    const HWND a = a_, b = b_;
    const Step steps[] = {
        {a, 0, {{a, WM_SETFOCUS, 0}}},
        {a, a, {}},  // already there: nothing
        {b, a, {{a, WM_KILLFOCUS, b}, {b, WM_SETFOCUS, a}}},
        {0, b, {{b, WM_KILLFOCUS, 0}}},
        {0x7FFE, 0, {}},  // bad handle: nothing changes
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.target);
        seen().clear();
        EXPECT_EQ(SetFocus(step.target), step.expectedReturn);
        EXPECT_EQ(seen(), step.expectedMessages);
    }
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(WindowMessagesTest, DisabledAndHiddenWindowsStillTakeFocus)
{
    EnableWindow(a_, FALSE);
    ShowWindow(b_, SW_HIDE);
    SetFocus(a_);
    EXPECT_EQ(GetFocus(), a_);
    SetFocus(b_);
    EXPECT_EQ(GetFocus(), b_);
    SetFocus(0);
}

TEST_F(WindowMessagesTest, DestroyingTheFocusedWindowOrItsParentClearsTheFocus)
{
    const HWND inner = CreateWindow(kRecorder, "", WS_CHILD, 0, 0, 1, 1, a_, 7, 0, nullptr);
    SetFocus(inner);
    seen().clear();
    DestroyWindow(a_);
    EXPECT_EQ(GetFocus(), 0);
    ASSERT_FALSE(seen().empty());
    EXPECT_EQ(seen().front(), (Seen{inner, WM_KILLFOCUS, 0}));  // while it still exists
}

TEST_F(WindowMessagesTest, EnableWindowAnswersWhetherItWasDisabled)
{
    struct Step {
        BOOL enable;
        BOOL expectedReturn;
        bool expectMessage;
        BOOL enabledAfter;
    } steps[] = {
        {TRUE, FALSE, false, TRUE},  // enabled already
        {FALSE, FALSE, true, FALSE},
        {FALSE, TRUE, false, FALSE},  // disabled already
        {TRUE, TRUE, true, TRUE},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.enable);
        seen().clear();
        EXPECT_EQ(EnableWindow(a_, step.enable) != 0, step.expectedReturn != 0);
        EXPECT_EQ(IsWindowEnabled(a_) != 0, step.enabledAfter != 0);
        EXPECT_EQ(seen().size(), step.expectMessage ? 1u : 0u);
        if (step.expectMessage) {
            EXPECT_EQ(seen()[0], (Seen{a_, WM_ENABLE, static_cast<WPARAM>(step.enable)}));
        }
    }
}

TEST_F(WindowMessagesTest, DisablingTheFocusedWindowTakesTheFocus)
{
    SetFocus(a_);
    seen().clear();
    EnableWindow(a_, FALSE);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(seen(), (std::vector<Seen>{{a_, WM_KILLFOCUS, 0}, {a_, WM_ENABLE, FALSE}}));
}

TEST_F(WindowMessagesTest, VisibilityFollowsTheParents)
{
    EXPECT_TRUE(IsWindowVisible(a_));
    EXPECT_TRUE(ShowWindow(top_, SW_HIDE));   // was visible
    EXPECT_FALSE(IsWindowVisible(a_));         // its own bit is still set
    EXPECT_TRUE(pellam::platform::windowStyle(a_) & WS_VISIBLE);
    EXPECT_FALSE(ShowWindow(top_, SW_SHOW));  // was hidden
    EXPECT_TRUE(IsWindowVisible(a_));
}

TEST_F(WindowMessagesTest, TextIsCutToTheBuffer)
{
    SetWindowText(a_, "abcdef");
    EXPECT_EQ(GetWindowTextLength(a_), 6);
    char buffer[16];
    struct Case {
        int size;
        int copied;
        const char* text;
    } cases[] = {{16, 6, "abcdef"}, {7, 6, "abcdef"}, {6, 5, "abcde"}, {2, 1, "a"}, {1, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetDlgItemText(top_, 1, buffer, c.size), c.copied);
        EXPECT_STREQ(buffer, c.text);
    }
    EXPECT_EQ(GetDlgItemText(top_, 99, buffer, 16), 0);
    EXPECT_STREQ(buffer, "");
    SetDlgItemText(top_, 2, nullptr);
    EXPECT_EQ(pellam::platform::windowText(b_), "");
}

TEST_F(WindowMessagesTest, DialogItemIntegers)
{
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    } cases[] = {
        {"123", FALSE, TRUE, 123}, {" 42 ", FALSE, TRUE, 42}, {"-7", TRUE, TRUE, static_cast<UINT>(-7)},
        {"-7", FALSE, FALSE, 0}, {"65535", FALSE, TRUE, 65535}, {"65536", FALSE, FALSE, 0},
        {"32768", TRUE, FALSE, 0}, {"-32768", TRUE, TRUE, static_cast<UINT>(-32768)},
        {"12a", FALSE, FALSE, 0}, {"", FALSE, FALSE, 0}, {"-", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemText(top_, 1, c.text);
        BOOL translated = 99;
        EXPECT_EQ(GetDlgItemInt(top_, 1, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    SetDlgItemInt(top_, 2, static_cast<UINT>(-12), TRUE);
    EXPECT_EQ(pellam::platform::windowText(b_), "-12");
    SetDlgItemInt(top_, 2, 65000, FALSE);
    EXPECT_EQ(pellam::platform::windowText(b_), "65000");
}

TEST_F(WindowMessagesTest, RectanglesAreRelativeToTheParentAndScreenInGetWindowRect)
{
    RECT r{};
    ASSERT_TRUE(GetWindowRect(a_, &r));
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 65);
    EXPECT_EQ(r.bottom, 46);
    ASSERT_TRUE(GetClientRect(a_, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 20);

    EXPECT_TRUE(SetWindowPos(top_, 0, 100, 50, 0, 0, SWP_NOSIZE));
    ASSERT_TRUE(GetWindowRect(top_, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 400);  // the size stayed
    EXPECT_EQ(r.bottom, 250);
    ASSERT_TRUE(GetWindowRect(a_, &r));
    EXPECT_EQ(r.left, 105);  // children move with it

    EXPECT_TRUE(MoveWindow(a_, 0, 0, 10, 12, TRUE));
    ASSERT_TRUE(GetClientRect(a_, &r));
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 12);
}

TEST_F(WindowMessagesTest, ZOrderChanges)
{
    const HWND c = CreateWindow(kRecorder, "c", WS_CHILD, 0, 0, 1, 1, top_, 3, 0, nullptr);
    using V = std::vector<HWND>;
    EXPECT_EQ(pellam::platform::childWindows(top_), (V{a_, b_, c}));
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(pellam::platform::childWindows(top_), (V{c, a_, b_}));
    SetWindowPos(c, a_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(pellam::platform::childWindows(top_), (V{a_, c, b_}));
    SetWindowPos(a_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(pellam::platform::childWindows(top_), (V{c, b_, a_}));
    SetWindowPos(a_, c, 9, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(pellam::platform::childWindows(top_), (V{c, b_, a_}));
}

TEST_F(WindowMessagesTest, FontIsRecordedForEveryWindow)
{
    const HFONT font = CreateFont(20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "X");
    EXPECT_EQ(SendMessage(a_, WM_GETFONT, 0, 0), 0);
    SendMessage(a_, WM_SETFONT, font, FALSE);
    EXPECT_EQ(SendMessage(a_, WM_GETFONT, 0, 0), font);
    EXPECT_EQ(pellam::platform::windowFontMetrics(a_).height, 20);
    EXPECT_EQ(pellam::platform::windowFontMetrics(a_).width, 10);
    EXPECT_EQ(pellam::platform::windowFontMetrics(b_).width, 8);  // the system font
    DeleteObject(font);
    EXPECT_EQ(pellam::platform::windowFontMetrics(a_).width, 8);  // a deleted font measures as the system's
}

TEST_F(WindowMessagesTest, TranslateMakesCharactersFromCharacterKeys)
{
    struct Case {
        WPARAM key;
        bool shift, control;
        int character;  // -1: none
    } cases[] = {
        {'A', false, false, 'a'}, {'A', true, false, 'A'}, {'C', false, true, 3},
        {'7', false, false, '7'}, {VK_SPACE, false, false, ' '}, {VK_RETURN, false, false, '\r'},
        {VK_TAB, false, false, '\t'}, {VK_ESCAPE, false, false, 0x1B}, {VK_BACK, false, false, 8},
        {VK_RETURN, false, true, '\n'}, {'7', true, false, -1}, {VK_SPACE, false, true, ' '}, {'7', false, true, -1},
        {VK_DOWN, false, false, -1}, {VK_F1, false, false, -1}, {VK_SHIFT, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        drainQueue();
        if (c.shift) PostMessage(a_, WM_KEYDOWN, VK_SHIFT, 1);
        if (c.control) PostMessage(a_, WM_KEYDOWN, VK_CONTROL, 1);
        PostMessage(a_, WM_KEYDOWN, c.key, 1);
        PostMessage(a_, WM_USER + 1, 0, 0);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.wParam != c.key) {
        }
        EXPECT_EQ(TranslateMessage(&msg) != 0, c.character >= 0);
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        if (c.character >= 0) {
            EXPECT_EQ(msg.message, WM_CHAR);  // comes next, before what was queued after the key
            EXPECT_EQ(msg.wParam, c.character);
            EXPECT_EQ(msg.hwnd, a_);
        } else {
            EXPECT_EQ(msg.message, WM_USER + 1);
        }
        PostMessage(a_, WM_KEYUP, VK_SHIFT, 1);
        PostMessage(a_, WM_KEYUP, VK_CONTROL, 1);
        drainQueue();
        EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    }
}

TEST_F(WindowMessagesTest, KeyStateFollowsKeyMessagesTakenFromTheQueue)
{
    PostMessage(a_, WM_KEYDOWN, VK_SHIFT, 1);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // not yet taken
    MSG msg;
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    PostMessage(a_, WM_KEYUP, VK_SHIFT, 1);
    PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(300), 0);
}

TEST_F(WindowMessagesTest, WindowWordsAndLongs)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = recordingProcedure;
    wc.lpszClassName = "CoreTestExtra";
    wc.cbWndExtra = 6;
    RegisterClass(&wc);
    const HWND w = CreateWindow("CoreTestExtra", "", WS_CHILD, 0, 0, 1, 1, top_, 5, 0, nullptr);
    EXPECT_EQ(SetWindowLong(w, 0, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(w, 0), 0x12345678);
    EXPECT_EQ(SetWindowWord(w, 4, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(w, 4), 0xBEEF);
    EXPECT_EQ(GetWindowLong(w, 4), 0);  // beyond the extra bytes
    EXPECT_EQ(SetWindowLong(w, 3, 1), 0);
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE), static_cast<LONG>(WS_CHILD));
    SetWindowLong(w, GWL_STYLE, WS_CHILD | WS_TABSTOP);
    EXPECT_EQ(pellam::platform::windowStyle(w), WS_CHILD | WS_TABSTOP);
    EXPECT_EQ(GetWindowWord(w, GWW_HWNDPARENT), top_);
    DestroyWindow(w);
}

}  // namespace
