// USER's MessageBox: a modal dialog of the platform built from a template made in memory.
//
// MessageBox(owner, text, caption, type) shows a dialog (template name "MessageBox") whose
// caption is `caption` ("Error" when null, as on the system), and returns the id of the button
// chosen, or 0 when the box cannot be shown (a bad owner handle, a button kind other than
// MB_OK .. MB_RETRYCANCEL). Its controls, which user scripts reach by id:
// - 100: an SS_ICON static whose text names the icon, "hand", "question", "exclamation" or
//   "asterisk", for MB_ICONHAND .. MB_ICONASTERISK (no control without an icon);
// - 101: the text (null shows an empty text), a STATIC with SS_NOPREFIX, holding the text as
//   given; the library's own message templates use 101 too (the system's own box uses 0xFFFF);
// - the push buttons of the kind, left to right: MB_OK "OK" (IDOK), MB_OKCANCEL "OK" "Cancel",
//   MB_ABORTRETRYIGNORE "&Abort" "&Retry" "&Ignore", MB_YESNOCANCEL "&Yes" "&No" "Cancel",
//   MB_YESNO "&Yes" "&No", MB_RETRYCANCEL "&Retry" "Cancel"; ids IDOK 1, IDCANCEL 2, IDABORT 3,
//   IDRETRY 4, IDIGNORE 5, IDYES 6, IDNO 7. MB_DEFBUTTON1/2/3 choose the default push button,
//   which has the focus at the start (a default beyond the buttons falls back to the first).
// Escape and the close box (WM_CLOSE) give IDCANCEL when there is a Cancel button and IDOK for
// MB_OK; in MB_YESNO and MB_ABORTRETRYIGNORE boxes they do nothing, as on the system. A box
// whose input runs out ends like every modal dialog, with IDCANCEL (whatever its buttons), and
// the run fails.
//
// Layout, in 8-by-16 pixel cells: the text is split into lines at "\n" (a "\r" before it is
// dropped, tabs stop every 8 columns) and lines longer than 5/8 of the desktop's width are
// wrapped at the last space that fits (a longer word is cut); at most as many lines as the
// desktop has room for count towards the height. The box is as wide as its text, its buttons
// and its caption need, and is centred on the desktop (aligned to whole cells).
//
// MessageBeep(type & MB_ICONMASK) is called as the box appears. The owner (a child window's
// top-level window) is disabled while the box runs, and the focus goes back where it was
// afterwards. MB_TASKMODAL without an owner disables every top-level window meanwhile;
// MB_SYSTEMMODAL (DS_SYSMODAL on the dialog) and MB_NOFOCUS are accepted and change nothing
// else, since this process is the only task. The WH_MSGFILTER hooks see its messages with
// MSGF_MESSAGEBOX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_api.h"
#include "platform/win_messages.h"

PLATFORM_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace pellam::platform {

inline constexpr int kMessageBoxIconId = 100;
inline constexpr int kMessageBoxTextId = 101;
inline constexpr const char* kMessageBoxTemplateName = "MessageBox";

// The lines a message box shows `text` in, wrapped at `columns` characters (at least 1), as
// its layout counts them.
PLATFORM_EXPORT std::vector<std::string> messageBoxLines(std::string_view text, int columns);

}  // namespace pellam::platform
