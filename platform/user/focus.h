// The keyboard focus and the active window.
//
// SetFocus(window) sends WM_KILLFOCUS (wParam = the new window) to the window losing the focus,
// then WM_SETFOCUS (wParam = the old window) to the new one, and returns the old one. Setting
// the focus that is already there sends nothing. Disabled and hidden windows can still be given
// the focus, as on the real system; a bad handle gives 0 and changes nothing; SetFocus(0) only
// takes the focus away. Disabling the focused window, or destroying a window that holds the
// focus or contains the window that does, takes the focus away (with WM_KILLFOCUS).
// The focus that moves into a dialog's control is remembered by the dialog (DialogState).
#pragma once

#include "platform/win_user_types.h"

namespace pellam::platform {

// Whether `window` is `ancestor` or lies inside it.
bool isSelfOrDescendant(HWND window, HWND ancestor);
// The focus leaves `window` and everything inside it (before it is destroyed or disabled).
void takeFocusFrom(HWND window);
// Forgets a window that is freed without messages (its handle must not stay focused or active).
void forgetWindow(HWND window);
void setActiveWindow(HWND window);

}  // namespace pellam::platform
