// Platform-private messages of the COMBOBOX control (no program of the real system sends them).
//
// The dropped list of a combo box is a real LISTBOX window, a hidden child of the combo box
// (control id ComboListId) that is shown while the list is dropped. It holds the items: the CB_
// item messages go to it, so its LB_ state (items, selection, top index) is the combo box's.
// The combo box keeps the focus while its list is open.
//
// A user script selects an item the way a person does:
//   1. a click on the combo box (WM_LBUTTONDOWN, WM_LBUTTONUP) opens the list: CBN_DROPDOWN;
//   2. CB_GETDROPPEDLISTWINDOW gives the list window, LB_GETITEMRECT the item's rectangle in it;
//   3. a click there selects the item and closes the list: CBN_SELENDOK, CBN_CLOSEUP,
//      CBN_SELCHANGE (sent when the list reports the click, at the button's release).
#pragma once

#include "platform/win_messages.h"

namespace pellam::platform {

// wParam and lParam 0; returns the HWND of the dropped list.
inline constexpr UINT CB_GETDROPPEDLISTWINDOW = WM_USER + 0x0500;

// The control id of the dropped list inside its combo box.
inline constexpr int ComboListId = 1000;

}  // namespace pellam::platform
