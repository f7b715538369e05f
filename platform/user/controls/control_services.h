// Services of the window system for the controls' window procedures (control_services.cpp).
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win_user.h"

namespace pellam::platform {

// Per-window state of a control: set at WM_NCCREATE/WM_CREATE, deleted by the control itself at
// WM_NCDESTROY. Null for a window that has none.
PLATFORM_EXPORT void setControlData(HWND window, void* data);
PLATFORM_EXPORT void* controlData(HWND window);

// WM_COMMAND to the control's parent: wParam = the control's id, lParam = MAKELONG(window, code).
// Sent at once (SendMessage); nothing for a bad handle or a window that is not a child.
PLATFORM_EXPORT void notifyParent(HWND control, WORD code);

// Character cell of a window's font (WM_SETFONT; the 8-by-16 system font by default). The window
// system records WM_SETFONT's font for every window as the message is delivered, and
// DefWindowProc answers WM_GETFONT from that record, so a control need not keep its font (it
// still gets WM_SETFONT, to re-measure). gdi.h describes the cell model.
PLATFORM_EXPORT FontMetrics windowFontMetrics(HWND window);

}  // namespace pellam::platform
