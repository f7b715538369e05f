// Directory listings in list and combo boxes: LB_DIR's listing and the DlgDirList family, over
// the first-file search and the current drive and directory of dos_find.h and dos_curdir.h.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

#include <string>
#include <vector>

namespace pellam::platform {

// The entries LB_DIR and CB_DIR add for a search path ("*.*", "T:\DATA\*.DB") and DDL_
// attributes: plain files as their names, directories as "[name]" ("." left out, ".." kept),
// drives as "[-c-]" with a lower-case letter; files first, then directories, then drives. With
// DDL_EXCLUSIVE only the asked-for kinds; DDL_DRIVES alone implies DDL_EXCLUSIVE. A bad path
// gives no files and no directories (drives are still listed when asked for).
PLATFORM_EXPORT std::vector<std::string> directoryListing(const char* spec, UINT attributes);

}  // namespace pellam::platform

// Fills the list box listId of dialog with the entries of spec and shows the current directory,
// in lower case, in staticId. An empty spec, or one that names a directory (or a drive, "T:"),
// changes to it and lists "*.*"; any other spec must hold "*" or "?" after its last ":" or "\":
// the part before is changed into and the rest is the mask. With DDL_DIRECTORY every
// subdirectory is listed whatever the mask; with DDL_DRIVES the drives. listId or staticId 0
// leaves that control alone. Writes the mask back into spec when it fits where the given text
// was (the buffer's size is not known; a shorter text, such as "" or "T:", stays as it is).
// Returns 1, or 0 (nothing changed) for a bad spec, a missing control or a failed change.
PLATFORM_API int DlgDirList(HWND dialog, LPSTR spec, int listId, int staticId, UINT attributes);
// The same for the combo box comboId.
PLATFORM_API int DlgDirListComboBox(HWND dialog, LPSTR spec, int comboId, int staticId,
                                    UINT attributes);

// The selected entry of the list box listId in the form for changing into it: "[-c-]" gives
// "c:", "[sub]" gives "sub\", "[..]" gives "..\" and return 1; a file gives its name, with "."
// added when it has none, and returns 0. No selection (and a bad list or buffer) gives 0 and
// leaves the buffer alone. The directory is not changed. The result is cut to size - 1
// characters; DlgDirSelect assumes a buffer of 128 bytes.
PLATFORM_API BOOL DlgDirSelectEx(HWND dialog, LPSTR buffer, int size, int listId);
PLATFORM_API BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId);
// The same for the combo box comboId.
PLATFORM_API BOOL DlgDirSelectComboBoxEx(HWND dialog, LPSTR buffer, int size, int comboId);
PLATFORM_API BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int comboId);
