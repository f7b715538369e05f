// Test helper for the list, combo and scroll-bar controls: a parent window that records the
// notifications and scroll messages its controls send it.
#pragma once

#include "platform/win_user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace control_test {

struct Event {
    UINT message;   // WM_COMMAND, WM_VSCROLL or WM_HSCROLL
    int id;         // WM_COMMAND: the control's id
    WORD code;      // the notification or scroll code
    WORD position;  // scroll messages: the low word of lParam
    HWND source;    // the control
    bool operator==(const Event&) const = default;
};

inline std::vector<Event>& events()
{
    static std::vector<Event> recorded;
    return recorded;
}

// Called for every recorded event, after it is recorded (tests that react to notifications).
inline std::function<void(const Event&)>& onEvent()
{
    static std::function<void(const Event&)> handler;
    return handler;
}

inline LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Event e{};
    if (message == WM_COMMAND) e = {message, wParam, HIWORD(lParam), 0, LOWORD(lParam)};
    else if (message == WM_VSCROLL || message == WM_HSCROLL)
        e = {message, 0, wParam, LOWORD(lParam), HIWORD(lParam)};
    else return DefWindowProc(window, message, wParam, lParam);
    events().push_back(e);
    if (onEvent()) onEvent()(e);
    return 0;
}

// The notification codes the parent received from control `id`, in order.
inline std::vector<WORD> notifications(int id)
{
    std::vector<WORD> codes;
    for (const Event& e : events())
        if (e.message == WM_COMMAND && e.id == id) codes.push_back(e.code);
    return codes;
}

// A fixture with a top-level parent window; controls are created as its children.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = recordingProcedure;
            wc.lpszClassName = "ControlTestParent";
            RegisterClass(&wc);
            registered = true;
        }
        parent_ = CreateWindow("ControlTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 600,
                               400, 0, 0, 0, nullptr);
        ASSERT_NE(parent_, 0);
        events().clear();
        onEvent() = nullptr;
    }

    void TearDown() override
    {
        onEvent() = nullptr;
        DestroyWindow(parent_);
        events().clear();
    }

    HWND child(const char* className, DWORD style, int id, int width, int height,
               const char* text = "")
    {
        return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                            parent_, static_cast<HMENU>(id), 0, nullptr);
    }

    static LRESULT send(HWND window, UINT message, int wParam = 0, LPARAM lParam = 0)
    {
        return SendMessage(window, message, static_cast<WPARAM>(wParam), lParam);
    }

    static LPARAM text(const char* s) { return reinterpret_cast<LPARAM>(s); }

    // A click at client coordinates: button down and up, with MK_ flags.
    static void click(HWND window, int x, int y, WPARAM keys = 0)
    {
        SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        SendMessage(window, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    }

    static void key(HWND window, WPARAM virtualKey)
    {
        SendMessage(window, WM_KEYDOWN, virtualKey, 1);
        SendMessage(window, WM_KEYUP, virtualKey, 1);
    }

    HWND parent_ = 0;
};

}  // namespace control_test
