// The dialog manager: keyboard navigation inside a dialog (IsDialogMessage) and the focus moves
// it makes.
//
// IsDialogMessage(dialog, msg) takes every message meant for the dialog or a window inside it
// (FALSE for anything else) and returns TRUE: keys it handles itself are consumed, everything
// else is translated and dispatched. For WM_KEYDOWN it first asks the window the key is for
// with WM_GETDLGCODE (lParam = the MSG*, so a control can claim single keys, e.g. a multi-line
// edit claims Enter only with ES_WANTRETURN); DLGC_WANTALLKEYS leaves every key to the control.
// Otherwise:
// - Tab / Shift+Tab (GetKeyState(VK_SHIFT)) move to the next / previous tab stop unless the
//   control has DLGC_WANTTAB;
// - arrows move inside the group (Left and Up back, Right and Down on) unless DLGC_WANTARROWS;
//   an auto radio button reached this way is clicked;
// - Escape sends WM_COMMAND IDCANCEL (lParam = MAKELONG(the IDCANCEL control or 0, BN_CLICKED)),
//   whatever the state of that control: the dialog procedure decides;
// - Enter sends WM_COMMAND with the id of the focused push button (on the real system the
//   focused push button is the default one), else of DM_GETDEFID's button, else IDOK; nothing
//   is sent when that button exists and is disabled.
// WM_CHAR that the focused control does not want (no DLGC_WANTCHARS) and every WM_SYSCHAR (Alt)
// look for a mnemonic ("&x", "&&" is a literal &, letters without regard to case) among the
// enabled, visible buttons, statics and group boxes after the focused control, wrapping: a
// button gets the focus and is clicked, a static or group box passes the focus to the next tab
// stop after it. Without a match the character is dispatched as usual.
// "Visible" here is the control's own WS_VISIBLE bit, so navigation works before the dialog is
// shown.
//
// Every focus move of the dialog manager (Tab, arrows, mnemonics, WM_NEXTDLGCTL, the initial
// focus) selects the whole text of a control that answers DLGC_HASSETSEL (EM_SETSEL 0 to -1)
// and keeps the default-button look: a focused push button gets BS_DEFPUSHBUTTON through
// BM_SETSTYLE and the one that had it loses it; when the focus goes elsewhere, the dialog's own
// default button (DM_GETDEFID) gets it back.
// Buttons are clicked with message 0x00F5 (BM_CLICK of later systems), which the BUTTON class
// answers as a click.
//
// GetNextDlgTabItem(dialog, control, previous): the next (previous) direct child after
// `control`, wrapping, that has WS_TABSTOP and WS_VISIBLE and is enabled; `control` itself when
// no other qualifies; with a control that is not a child of the dialog the search starts at the
// first (last) child; 0 when nothing qualifies.
// GetNextDlgGroupItem(dialog, control, previous): the same inside control's group (from the
// nearest WS_GROUP control at or before it up to the next WS_GROUP control), wrapping inside the
// group, without the WS_TABSTOP condition; 0 for a control that is not a child.
#pragma once

#include "platform/win_user.h"

namespace pellam::platform {

inline constexpr UINT kButtonClickMessage = 0x00F5;

// Moves the focus to a control of the dialog as the dialog manager does (see above).
void dialogMoveFocus(HWND dialog, HWND control);
// The direct child of `dialog` that contains `window` (or is it), or 0.
HWND dialogChildOf(HWND dialog, HWND window);
// The first child with WS_VISIBLE and WS_TABSTOP that is enabled, or 0.
HWND firstTabStop(HWND dialog);

}  // namespace pellam::platform
