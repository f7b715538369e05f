// The process's one message queue.
#include "platform/user/message_queue.h"

#include <algorithm>

#include "platform/user/focus.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

// Keeps posted messages in one deque and hands them out in order, filtered by window and number
// range. Removing a key message through take() also updates the key table, so keyState() reflects
// the keys a message loop has taken, not those still waiting. Keyboard messages queued for window
// 0 get their target only when they are looked at.
bool isKeyboardMessage(UINT message)
{
    return message >= WM_KEYDOWN && message <= 0x0108;  // WM_KEYFIRST to WM_KEYLAST
}

bool isInputMessage(UINT message)
{
    return isKeyboardMessage(message) || (message >= WM_MOUSEMOVE && message <= 0x0209);  // to WM_MOUSELAST
}

namespace {

// Where a keyboard message posted to no window goes: the focus, else the innermost modal
// dialog, else the active window.
HWND keyboardTarget()
{
    if (const HWND focus = GetFocus()) return focus;
    if (const HWND dialog = activeDialog()) return dialog;
    return GetActiveWindow();
}

bool inRange(UINT message, UINT first, UINT last)
{
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

}  // namespace

bool MessageQueue::post(const MSG& msg)
{
    if (messages_.size() >= kMaxMessages) return false;
    MSG stamped = msg;
    // A counter that rises by one per accepted message, not a time of day.
    stamped.time = ++clock_;
    messages_.push_back(stamped);
    return true;
}

bool MessageQueue::postFront(const MSG& msg)
{
    if (messages_.size() >= kMaxMessages) return false;
    MSG stamped = msg;
    stamped.time = ++clock_;
    messages_.push_front(stamped);
    return true;
}

bool MessageQueue::take(MSG* msg, HWND window, UINT first, UINT last, bool remove)
{
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (!inRange(it->message, first, last)) continue;
        // The queued message keeps window 0: its target is the focus of the moment it is taken.
        MSG found = *it;
        if (found.hwnd == 0 && isKeyboardMessage(found.message)) found.hwnd = keyboardTarget();
        // Tests the resolved target, so a key queued for window 0 matches a filter on a window
        // that contains the focus.
        if (window != 0 && !isSelfOrDescendant(found.hwnd, window)) continue;
        if (msg != nullptr) *msg = found;
        if (remove) {
            // Invalidates `it`; only the copy in `found` is used afterwards.
            messages_.erase(it);
            trackKeys(found);
        }
        return true;
    }
    return false;
}

void MessageQueue::dropWindow(HWND window)
{
    // Keys queued for window 0 stay, as they belong to no window yet.
    std::erase_if(messages_, [window](const MSG& m) { return m.hwnd == window; });
}

int MessageQueue::keyState(int virtualKey) const
{
    if (virtualKey < 0 || virtualKey > 255) return 0;
    const unsigned char k = keys_[virtualKey];
    // A key that is down gives a negative value: -32768, or -32767 when also toggled.
    return ((k & 0x80) ? static_cast<int>(static_cast<int16_t>(0x8000)) : 0) | (k & 0x01);
}

void MessageQueue::setKeyDown(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey > 255) return;
    unsigned char& k = keys_[virtualKey];
    if (down) {
        // Repeated key-downs without a release do not toggle again. Down, up, down takes the byte
        // from 0 to 0x81, 0x01 and 0x80.
        if (!(k & 0x80)) k ^= 0x01;
        k |= 0x80;
    } else {
        k &= static_cast<unsigned char>(~0x80);
    }
}

void MessageQueue::clearKeyState()
{
    std::fill(std::begin(keys_), std::end(keys_), 0);
}

void MessageQueue::trackKeys(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        setKeyDown(msg.wParam & 0xFF, true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        setKeyDown(msg.wParam & 0xFF, false);
        break;
    default: break;
    }
}

MessageQueue& messageQueue()
{
    static auto* queue = new MessageQueue;  // never destroyed, as the window table
    return *queue;
}

}  // namespace pellam::platform
