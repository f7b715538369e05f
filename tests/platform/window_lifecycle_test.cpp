// Window creation and destruction: message order, children, focus, handles and bad handles.
#include "window_test_support.h"

#include "platform/user/window_system.h"

namespace {

using namespace window_test;
using pellam::platform::childWindows;
using pellam::platform::windowCount;

class WindowLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        drainQueue();
        seen().clear();
        baseline_ = windowCount();
    }
    void TearDown() override { EXPECT_EQ(windowCount(), baseline_); }

    HWND makeTop(const char* text = "top")
    {
        return CreateWindow(kRecorder, text, WS_OVERLAPPED, 10, 20, 200, 100, 0, 0, 0, nullptr);
    }
    HWND makeChild(HWND parent, int id)
    {
        return CreateWindow(kRecorder, "", WS_CHILD | WS_VISIBLE, 1, 2, 30, 10, parent, id, 0, nullptr);
    }

    int baseline_ = 0;
};

TEST_F(WindowLifecycleTest, DesktopIsARealWindowOfDefaultSize)
{
    const HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, 0);
    EXPECT_TRUE(IsWindow(desktop));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(desktop, &r));
    const auto size = pellam::platform::parseDesktopSize(std::getenv("PELLAM_DESKTOP"));
    EXPECT_EQ(r.right - r.left, size.width);
    EXPECT_EQ(r.bottom - r.top, size.height);
    EXPECT_FALSE(DestroyWindow(desktop));
}

TEST_F(WindowLifecycleTest, DesktopSizeSetting)
{
    struct Case {
        const char* value;
        int width, height;
    } cases[] = {
        {nullptr, 640, 480}, {"", 640, 480}, {"800x600", 800, 600}, {"1024X768", 1024, 768},
        {"800", 640, 480}, {"x600", 640, 480}, {"800x", 640, 480}, {"0x600", 640, 480},
        {"-5x600", 640, 480}, {"800x600junk", 640, 480}, {"40000x600", 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        const auto size = pellam::platform::parseDesktopSize(c.value);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST_F(WindowLifecycleTest, CreationAndDestructionMessagesInOrder)
{
    const HWND top = makeTop();
    ASSERT_NE(top, 0);
    const HWND a = makeChild(top, 1);
    const HWND b = makeChild(top, 2);
    const HWND a1 = makeChild(a, 3);
    EXPECT_EQ(childWindows(top), (std::vector<HWND>{a, b}));
    seen().clear();
    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY goes down the tree, WM_NCDESTROY comes back up: children before their parent.
    const std::vector<Seen> expected = {
        {top, WM_DESTROY, 0}, {a, WM_DESTROY, 0}, {a1, WM_DESTROY, 0}, {a1, WM_NCDESTROY, 0},
        {a, WM_NCDESTROY, 0}, {b, WM_DESTROY, 0}, {b, WM_NCDESTROY, 0}, {top, WM_NCDESTROY, 0},
    };
    EXPECT_EQ(seen(), expected);
    for (HWND h : {top, a, b, a1}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowLifecycleTest, RelationsIdsAndClassNames)
{
    const HWND top = makeTop();
    const HWND a = makeChild(top, 101);
    const HWND b = makeChild(top, 102);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetParent(top), 0);
    EXPECT_EQ(GetDlgItem(top, 102), b);
    EXPECT_EQ(GetDlgItem(top, 103), 0);
    EXPECT_EQ(GetDlgCtrlID(a), 101);
    EXPECT_EQ(GetWindowWord(b, GWW_ID), 102);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    char name[64];
    EXPECT_EQ(GetClassName(a, name, sizeof name), static_cast<int>(std::strlen(kRecorder)));
    EXPECT_STREQ(name, kRecorder);
    EXPECT_EQ(GetClassName(a, name, 5), 4);
    EXPECT_STREQ(name, "Core");
    // An owned top-level window: GetParent gives the owner; it goes when the owner goes.
    const HWND owned = CreateWindow(kRecorder, "owned", WS_POPUP, 0, 0, 10, 10, top, 0, 0, nullptr);
    EXPECT_EQ(GetParent(owned), top);
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowLifecycleTest, CreationFailures)
{
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_CHILD, 0, 0, 1, 1, GetDesktopWindow(), 1, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow(kRecorder, "", WS_CHILD, 0, 0, 1, 1, 0, 1, 0, nullptr), 0);      // no parent
    EXPECT_EQ(CreateWindow(kRecorder, "", WS_CHILD, 0, 0, 1, 1, 0x7777, 1, 0, nullptr), 0); // bad parent
    EXPECT_EQ(CreateWindow(kRecorder, "", WS_POPUP, 0, 0, 1, 1, 0x7777, 0, 0, nullptr), 0); // bad owner

    // A procedure that refuses WM_CREATE: no window, WM_DESTROY and WM_NCDESTROY still come.
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (recorded(m)) seen().push_back({h, m, w});
        if (m == WM_CREATE) return -1;
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "CoreTestRefuses";
    RegisterClass(&wc);
    seen().clear();
    EXPECT_EQ(CreateWindow("coretestrefuses", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    ASSERT_EQ(seen().size(), 3u);
    EXPECT_EQ(seen()[0].message, WM_CREATE);
    EXPECT_EQ(seen()[1].message, WM_DESTROY);
    EXPECT_EQ(seen()[2].message, WM_NCDESTROY);
    EXPECT_EQ(RegisterClass(&wc), 0);  // the name is taken (without regard to case)
    EXPECT_TRUE(UnregisterClass("CoreTestRefuses", 0));
}

TEST_F(WindowLifecycleTest, ClassWithWindowsCannotBeUnregistered)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = recordingProcedure;
    wc.lpszClassName = "CoreTestTemporary";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND top = CreateWindow("CoreTestTemporary", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    EXPECT_FALSE(UnregisterClass("CoreTestTemporary", 0));
    DestroyWindow(top);
    EXPECT_TRUE(UnregisterClass("CoreTestTemporary", 0));
    EXPECT_FALSE(UnregisterClass("CoreTestTemporary", 0));
}

TEST_F(WindowLifecycleTest, FreedHandlesComeBackOnlyAfterAllOthers)
{
    const HWND first = makeTop();
    ASSERT_TRUE(DestroyWindow(first));
    const HWND second = makeTop();
    EXPECT_NE(second, first);  // not at once
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(DestroyWindow(second));

    // Fill the table: it ends with 0, never with a live handle twice; then every handle is
    // usable again.
    std::vector<HWND> made;
    std::vector<bool> live(0x10000, false);
    for (;;) {
        const HWND h = CreateWindow(kRecorder, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
        if (h == 0) break;
        ASSERT_FALSE(live[h]) << h;
        live[h] = true;
        made.push_back(h);
        ASSERT_LT(made.size(), 0x10000u);
    }
    EXPECT_EQ(windowCount(), 0xFFFF);
    EXPECT_TRUE(live[first]);  // reused once the others had been used
    seen().clear();
    for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyWindow(*it);
    const HWND again = makeTop();
    EXPECT_NE(again, 0);
    DestroyWindow(again);
}

TEST_F(WindowLifecycleTest, BadHandlesGetErrorValues)
{
    const HWND bad = 0x7FFE;
    RECT r{1, 2, 3, 4};
    char text[8] = "xyz";
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_FALSE(IsWindow(0));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_FALSE(DestroyWindow(0));
    EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
    EXPECT_FALSE(GetWindowRect(bad, &r));
    EXPECT_FALSE(GetClientRect(bad, &r));
    EXPECT_FALSE(GetWindowRect(GetDesktopWindow(), nullptr));
    EXPECT_EQ(GetWindowText(bad, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GetWindowText(GetDesktopWindow(), nullptr, 5), 0);
    EXPECT_EQ(GetWindowTextLength(bad), 0);
    EXPECT_EQ(GetDlgItem(bad, 1), 0);
    EXPECT_EQ(GetParent(bad), 0);
    EXPECT_EQ(GetWindow(bad, GW_CHILD), 0);
    EXPECT_EQ(GetWindowLong(bad, GWL_STYLE), 0);
    EXPECT_FALSE(EnableWindow(bad, TRUE));
    EXPECT_FALSE(IsWindowEnabled(bad));
    EXPECT_FALSE(IsWindowVisible(bad));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(bad, 0, 1, 1, 1, 1, 0));
    EXPECT_EQ(SetFocus(bad), 0);
    EXPECT_EQ(DispatchMessage(nullptr), 0);
    EXPECT_FALSE(IsDialogMessage(bad, nullptr));
    EXPECT_EQ(RegisterClass(nullptr), 0);
    EXPECT_TRUE(pellam::platform::childWindows(bad).empty());
}

}  // namespace
