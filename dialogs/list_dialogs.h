// The list dialogs: a modal list of one or two columns, or the read-only field viewer, from
// which the user picks one item. The table lookup shows its field viewer through them.
#pragma once

#include "platform/win_user_types.h"
#include "strings/export.h"

// Shows the list (the template chosen from the headings and the one-shot options SortType,
// WideList and ViewOnly, which are put back afterwards) and returns the chosen item's text, or
// the empty text after Cancel. The text is valid until the next call.
PELLAM_EXPORT const char* GETTWOCOLUMNLIST(HWND parent, const char* title, const char* items, const char* selection,
                                           const char* headings);

// The dialog procedure of the twelve list templates.
PELLAM_EXPORT BOOL GETTWOCOLUMNLISTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
