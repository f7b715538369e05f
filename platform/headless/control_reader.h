// Reads what a script and a dump look at in a control: its kind, items, selection, check state
// and text, the text of a password edit never leaving in readable form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win_user_types.h"

namespace pellam::platform::script {

enum class ControlKind { Other, Static, Button, Edit, ListBox, ComboBox, ScrollBar, Shade };

ControlKind controlKind(HWND control);

// An EDIT with ES_PASSWORD: its text is compared, never shown.
bool isPasswordEdit(HWND control);

// A BUTTON (or BWCC button) of a check box or radio button kind.
bool isCheckable(HWND control);
bool isRadioButton(HWND control);
// BM_GETCHECK: 0 unchecked, 1 checked, 2 indeterminate; nullopt for a control that has no check.
std::optional<int> checkState(HWND control);

// Items of a list box or combo box, in order; empty for other controls.
std::vector<std::string> listItems(HWND control);
// Indexes of the selected items: LB_GETSELITEMS in a multiple or extended selection list,
// otherwise the current selection (none: empty).
std::vector<int> selectedIndexes(HWND control);
bool isMultipleSelection(HWND control);

// The control's text (GetWindowText).
std::string controlText(HWND control);

// A text as a script writes it: quoted, with \" and \\, and other control bytes as \xNN.
std::string quoted(const std::string& text);
// What may be shown of a control's text: quoted, or "(password, N characters)".
std::string shownText(HWND control);

}  // namespace pellam::platform::script
