// The file browser dialog: a browser call of the four exports, the dialog procedure and the help
// hook (file_browser.cpp).
#pragma once

#include <cstdint>

#include "platform/win_user_types.h"

namespace pellam {

struct BrowserKind {
    bool multiple;  // several files may be chosen
    bool aliases;   // the aliases box is shown
};

// Runs the browser for one of the four exports and returns its result buffer, in lower case:
// the chosen path or paths, or the empty text when the dialog was not confirmed.
const char* runFileBrowser(BrowserKind kind, HWND parent, const char* initialPath, const char* preselection,
                           const char* filterList);

// The dialog procedure, exported as GETOPENFILENAMEDLG.
BOOL fileBrowserProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace pellam
