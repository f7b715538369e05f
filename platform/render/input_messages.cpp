// Posting a person's key presses, characters and clicks, and finding the window under a point.
#include "platform/render/input_messages.h"

#include <vector>

#include "platform/kernel/ascii_case.h"
#include "platform/render/window_renderer.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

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

WPARAM mouseKeys(Modifiers m) { return (m.shift ? MK_SHIFT : 0) | (m.control ? MK_CONTROL : 0); }

// A group box lets clicks through to what lies inside it, as on the real system.
bool transparent(HWND window)
{
    return equalsIgnoreCase(windowClassName(window), "BUTTON") && (windowStyle(window) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Visible windows under the point, topmost last, and an open dropped list under it.
void collect(HWND parent, HWND topLevel, int x, int y, std::vector<HWND>& found, HWND& dropped)
{
    for (HWND child : childWindows(parent)) {
        if (!IsWindowVisible(child)) continue;
        if (pictureRect(topLevel, child).contains(x, y) && !transparent(child)) found.push_back(child);
        if (!equalsIgnoreCase(windowClassName(child), "COMBOBOX")) {
            collect(child, topLevel, x, y, found, dropped);
            continue;
        }
        const HWND list = comboDroppedList(child);
        if (list != 0 && IsWindowVisible(list) && pictureRect(topLevel, list).contains(x, y)) dropped = list;
    }
}

}  // namespace

void postKey(WPARAM key, Modifiers m)
{
    if (m.control) press(VK_CONTROL, false);
    if (m.shift) press(VK_SHIFT, false);
    if (m.alt) press(VK_MENU, true);
    press(key, m.alt);
    release(key, m.alt);
    if (m.alt) release(VK_MENU, true);
    if (m.shift) release(VK_SHIFT, false);
    if (m.control) release(VK_CONTROL, false);
}

void postCharacter(unsigned char character)
{
    PostMessage(0, WM_CHAR, character, kDown);
}

void postTypedCharacter(unsigned char c, bool alt)
{
    if (c >= 'a' && c <= 'z') return postKey(c - 'a' + 'A', {false, false, alt});
    if (c >= 'A' && c <= 'Z') return postKey(c, {true, false, alt});
    if ((c >= '0' && c <= '9') || c == ' ') return postKey(c, {false, false, alt});
    postCharacter(c);
}

void postButton(HWND window, UINT message, int x, int y, Modifiers m)
{
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    const bool down = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    PostMessage(window, message, (down ? MK_LBUTTON : 0) | mouseKeys(m), at);
}

void postClick(HWND window, int x, int y, Modifiers m, bool twice)
{
    if (m.shift) press(VK_SHIFT, false);
    if (m.control) press(VK_CONTROL, false);
    postButton(window, WM_LBUTTONDOWN, x, y, m);
    postButton(window, WM_LBUTTONUP, x, y, m);
    if (twice) {
        postButton(window, WM_LBUTTONDBLCLK, x, y, m);
        postButton(window, WM_LBUTTONUP, x, y, m);
    }
    if (m.control) release(VK_CONTROL, false);
    if (m.shift) release(VK_SHIFT, false);
}

void postRightClick(HWND window, int x, int y, Modifiers m)
{
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    if (m.shift) press(VK_SHIFT, false);
    if (m.control) press(VK_CONTROL, false);
    PostMessage(window, WM_RBUTTONDOWN, MK_RBUTTON | mouseKeys(m), at);
    PostMessage(window, WM_RBUTTONUP, mouseKeys(m), at);
    if (m.control) release(VK_CONTROL, false);
    if (m.shift) release(VK_SHIFT, false);
}

HWND windowAtPicturePoint(HWND topLevel, int* x, int* y)
{
    if (!pictureRect(topLevel, topLevel).contains(*x, *y)) return 0;
    std::vector<HWND> found;
    HWND dropped = 0;
    collect(topLevel, topLevel, *x, *y, found, dropped);
    const HWND hit = dropped != 0 ? dropped : found.empty() ? topLevel : found.back();
    const Rect area = pictureRect(topLevel, hit);
    *x -= area.x;
    *y -= area.y;
    return hit;
}

}  // namespace pellam::platform::render
