// Read-only views of the window system for presenters, the script player and tests.
#pragma once

#include <string>
#include <vector>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform {

// Direct children of a window in creation (z) order, first created first; the desktop's
// children are the top-level windows. Empty for a bad handle.
PLATFORM_EXPORT std::vector<HWND> childWindows(HWND parent);

// The class name as registered ("BUTTON", "EDIT", "#32770" for dialogs); "" for a bad handle.
PLATFORM_EXPORT std::string windowClassName(HWND window);
PLATFORM_EXPORT DWORD windowStyle(HWND window);
PLATFORM_EXPORT int windowId(HWND window);
// The text as GetWindowText gives it (a password edit answers its real text: callers that show
// or log text must mask ES_PASSWORD windows themselves).
PLATFORM_EXPORT std::string windowText(HWND window);
PLATFORM_EXPORT HFONT windowFont(HWND window);

// Dialogs: whether a window is one, the template it was made from ("" when none), its caption.
PLATFORM_EXPORT bool isDialogWindow(HWND window);
PLATFORM_EXPORT std::string dialogTemplateName(HWND dialog);
PLATFORM_EXPORT std::string dialogCaption(HWND dialog);
// The innermost running modal dialog, or 0; and all of them, outermost first.
PLATFORM_EXPORT HWND activeDialog();
PLATFORM_EXPORT std::vector<HWND> modalDialogs();

// A window's procedure (GWL_WNDPROC does not fit a 32-bit LONG here), and subclassing: installs
// `procedure` and returns the one before it. Null / no change for a bad handle.
PLATFORM_EXPORT WNDPROC windowProcedure(HWND window);
PLATFORM_EXPORT WNDPROC setWindowProcedure(HWND window, WNDPROC procedure);

// The dropped list of a drop-down combo box (a LISTBOX child shown while the list is open, which
// presenters click into as a person would), or 0 for a window that is no combo box.
PLATFORM_EXPORT HWND comboDroppedList(HWND combo);

// Number of windows alive, the desktop included (tests check that dialogs leave nothing behind).
PLATFORM_EXPORT int windowCount();

}  // namespace pellam::platform
