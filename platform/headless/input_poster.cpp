// Posting scripted input into the queue.
#include "platform/headless/input_poster.h"

#include "platform/win_user.h"

namespace pellam::platform::script {

namespace {

constexpr LPARAM kDown = 1;  // repeat count 1
constexpr LPARAM kUp = 1 | KF_PREVDOWN_BIT | KF_UP_BIT;

void press(WPARAM key, bool alt)
{
    PostMessage(0, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? kDown | KF_ALTDOWN_BIT : kDown);
}

void release(WPARAM key, bool alt)
{
    PostMessage(0, alt ? WM_SYSKEYUP : WM_KEYUP, key, alt ? kUp | KF_ALTDOWN_BIT : kUp);
}

WPARAM holdKey(Hold hold) { return hold == Hold::Shift ? VK_SHIFT : VK_CONTROL; }
WPARAM holdFlag(Hold hold)
{
    switch (hold) {
    case Hold::Shift: return MK_SHIFT;
    case Hold::Control: return MK_CONTROL;
    case Hold::None: break;
    }
    return 0;
}

}  // namespace

void InputPoster::key(const KeyStroke& stroke)
{
    if (stroke.control) press(VK_CONTROL, false);
    if (stroke.shift) press(VK_SHIFT, false);
    if (stroke.alt) press(VK_MENU, true);
    press(stroke.key, stroke.alt);
    release(stroke.key, stroke.alt);
    if (stroke.alt) release(VK_MENU, true);
    if (stroke.shift) release(VK_SHIFT, false);
    if (stroke.control) release(VK_CONTROL, false);
}

void InputPoster::text(std::string_view text)
{
    for (const char c : text) PostMessage(0, WM_CHAR, static_cast<unsigned char>(c), kDown);
}

void InputPoster::click(HWND window, int x, int y, Hold hold, bool twice)
{
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    const WPARAM keys = holdFlag(hold);
    if (hold != Hold::None) press(holdKey(hold), false);
    PostMessage(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    PostMessage(window, WM_LBUTTONUP, keys, at);
    if (twice) {
        PostMessage(window, WM_LBUTTONDBLCLK, MK_LBUTTON | keys, at);
        PostMessage(window, WM_LBUTTONUP, keys, at);
    }
    if (hold != Hold::None) release(holdKey(hold), false);
}

void InputPoster::scrollTo(HWND list, int top)
{
    PostMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(top), 0));
    PostMessage(list, WM_VSCROLL, SB_ENDSCROLL, 0);
}

}  // namespace pellam::platform::script
