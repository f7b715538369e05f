// The text picture of a dialog that the `dump` step writes: the dialog, then each control with
// its id, class, place, the styles that matter, text, state and items.
#pragma once

#include <string>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform {

// The picture of `dialog` (any window works; its children are the controls), one line a
// control in creation order, each line ending in '\n':
//
//   dialog LISTDLG "List Test" at 40,40 size 400x240
//     id 201 LISTBOX at 16,16 size 240x160 style LBS_SORT|WS_VSCROLL|WS_TABSTOP focused
//       item 0 "Alpha"
//       item 1 "Beta" selected
//     id 102 EDIT at 80,16 size 120x24 style ES_PASSWORD|WS_TABSTOP text (password, 6 characters)
//
// Places are pixels relative to the dialog; states are checked / indeterminate, dropped,
// disabled, hidden and focused. A password edit shows only its length. Lists show their first
// kDumpItemLimit items, then a count of the rest and the selected ones among them. Nothing in
// it depends on handle values, so equal dialogs give equal pictures.
// A character-cell picture of the layout follows (8 by 16 pixels a cell; see cell_picture.h).
PLATFORM_EXPORT std::string dumpDialog(HWND dialog);

inline constexpr int kDumpItemLimit = 50;

}  // namespace pellam::platform
