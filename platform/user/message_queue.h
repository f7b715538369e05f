// The process's one message queue, and the keyboard state that follows the key messages taken
// from it.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/win_user_types.h"

namespace pellam::platform {

class MessageQueue {
public:
    // A queue longer than this refuses further posts (PostMessage fails), so a runaway poster
    // cannot eat all memory.
    static constexpr size_t kMaxMessages = 1 << 20;

    bool post(const MSG& msg);
    // Put ahead of everything queued (the character TranslateMessage makes comes next).
    bool postFront(const MSG& msg);
    // The first message for `window` (0: any; otherwise that window or its descendants) whose
    // number lies in first..last (both 0: any). Removes it when `remove`. Key messages update the
    // keyboard state when they are removed. A keyboard message posted to window 0 goes to the
    // window that has the focus at this call (else the innermost modal dialog, else the active
    // window), as the real system's input queue routes keys; it stays queued for window 0, so a
    // later call finds the focus of its own moment.
    bool take(MSG* msg, HWND window, UINT first, UINT last, bool remove);
    // Drops every message posted to the window (it is being destroyed).
    void dropWindow(HWND window);
    bool empty() const { return messages_.empty(); }
    size_t size() const { return messages_.size(); }
    void clear() { messages_.clear(); }

    // GetKeyState's answer: high bit while the key is down, low bit toggled at every press.
    int keyState(int virtualKey) const;
    void setKeyDown(int virtualKey, bool down);
    void clearKeyState();

private:
    void trackKeys(const MSG& msg);

    std::deque<MSG> messages_;
    unsigned char keys_[256] = {};  // bit 0x80 down, bit 0x01 toggled
    DWORD clock_ = 0;
};

MessageQueue& messageQueue();

// WM_KEYFIRST to WM_KEYLAST (characters included).
bool isKeyboardMessage(UINT message);
// What a person's keys and mouse make: keyboard messages and WM_MOUSEFIRST to WM_MOUSELAST.
bool isInputMessage(UINT message);

}  // namespace pellam::platform
