// The standard control classes and the services of the window system that their window
// procedures use. Each class lives in its own file and registers itself through one function.
#pragma once

#include "platform/win_user.h"

namespace pellam::platform {

// Class registration, called once when the window system starts (window_system.cpp).
void registerStaticClass();     // "STATIC"
void registerButtonClass();     // "BUTTON"
void registerEditClass();       // "EDIT"
void registerListBoxClass();    // "LISTBOX"
void registerComboBoxClass();   // "COMBOBOX"
void registerScrollBarClass();  // "SCROLLBAR"
void registerBwccClasses();     // "BorBtn", "BorShade"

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
struct FontMetrics {
    int16_t width;   // average character width in pixels
    int16_t height;  // character height in pixels
};
PLATFORM_EXPORT FontMetrics windowFontMetrics(HWND window);
PLATFORM_EXPORT FontMetrics fontMetrics(HFONT font);

}  // namespace pellam::platform
