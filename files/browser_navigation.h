// The file browser's navigation: Navigate to a typed or chosen target, FillFileList from the
// directory or the project folder, EnterSelectedDirectory and ApplyPreselection. They work on the
// dialog that BrowserState holds.
#pragma once

#include "strings/str.h"

namespace pellam {

// A path, a drive, a subdirectory, one pattern or a ","-separated list of names, an alias
// reference: changes the current drive and directory and refreshes the lists. True when the
// target was reached, or names an existing file (nothing is changed then).
bool Navigate(const Str& target);

// Fills the file list with the current directory's files that match the ","-separated patterns,
// or in folder view with the names of the project folder file.
void FillFileList(const Str& patterns);

// Navigates into the entry selected in the directory list; true when it did.
bool EnterSelectedDirectory();

// Selects the pre-selected files in the file list, once per dialog.
void ApplyPreselection();

}  // namespace pellam
