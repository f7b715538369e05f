// The window table: every window's record, addressed by its 16-bit handle.
//
// Handles are indexes into the table, 1 to 65535; 0 is "no window". A freed handle is not given
// out again until every other handle has been used once (handles go round the table), so a
// stale handle does not come back to life as a new window at once. The desktop window is the
// first entry. Records are only reached through their handle: a window procedure may destroy
// any window, so no caller keeps a record across a call of a window procedure.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kernel/handle_cycle.h"
#include "platform/user/wiping_string.h"
#include "platform/win_user_types.h"

namespace pellam::platform {

struct WindowClassInfo;
struct DialogState;

struct Window {
    Window();
    ~Window();

    HWND handle = 0;
    const WindowClassInfo* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    WORD id = 0;
    HWND parent = 0;  // the desktop for top-level windows
    HWND owner = 0;   // top-level windows only: the window given as parent to CreateWindow
    int ownedWindows = 0;  // top-level windows that name this one as owner
    HINSTANCE instance = 0;
    std::vector<HWND> children;  // creation (z) order
    // Position relative to the parent's client area; top-level windows: screen pixels. A window
    // has no non-client area, so its client area is its whole rectangle.
    int x = 0, y = 0, width = 0, height = 0;
    WipingString text;  // a password edit's creation text passes through here
    HFONT font = 0;  // recorded from WM_SETFONT as it is delivered
    void* controlData = nullptr;
    std::vector<uint8_t> extraBytes;  // cbWndExtra of the class
    std::unique_ptr<DialogState> dialog;
    bool destroying = false;
};

class WindowTable {
public:
    static constexpr size_t kMaxHandles = 0xFFFF;

    // Takes the record and gives it a handle; 0 when every handle is in use.
    HWND insert(std::unique_ptr<Window> window);
    Window* find(HWND handle) const;
    void erase(HWND handle);
    size_t count() const { return handles_.count(); }

private:
    std::vector<std::unique_ptr<Window>> slots_{1};  // slot 0 stays empty
    HandleCycle handles_{1, kMaxHandles};
};

WindowTable& windowTable();
// The record of a live window, or null (0, out of range, freed).
Window* findWindow(HWND handle);

}  // namespace pellam::platform
