// Message dialogs: a caption, a text and OK (or OK and Cancel) in the look a template gives;
// the library's own dialogs report their errors through ShowAttention.
#pragma once

#include <cstdint>

#include "platform/win_user_types.h"

namespace pellam {

// Shows the template's dialog with the caption and message (a null text counts as empty).
// 1 when it ended with OK, 0 with Cancel, and 0 as well when nothing could be shown (a template
// that does not exist, a parent that is no window) or the platform ended the dialog.
int16_t ShowMessage(HWND parent, const char* caption, const char* message, const char* templateName);

// ShowMessage with the template "MSGATTENTION".
int16_t ShowAttention(HWND parent, const char* caption, const char* message);

// The dialog procedure of every message template.
BOOL MessageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// 0 after OK, 1 after Cancel; kept between calls.
int16_t messageCancelled();

}  // namespace pellam
