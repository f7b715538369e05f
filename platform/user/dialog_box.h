// Dialogs made from templates: creation, the dialog class and its default handling, and the
// modal loop of DialogBoxParam.
//
// DialogBoxParam(instance, name, parent, procedure, param):
// 1. The template is found by name without regard to case (findDialogTemplate; a MAKEINTRESOURCE
//    number n is looked up as "#n"). None: -1, nothing is created. A bad parent handle: -1.
// 2. The dialog window ("#32770") is made hidden, at the template's position relative to the
//    owner's client area (the screen with DS_ABSALIGN or no owner); dialog units become pixels
//    as x * 8 / 4 and y * 16 / 8, so one unit is two pixels each way. GetParent(dialog) is the
//    owner. Its font is the template's FONT (CreateFont with height = -(points * 4 / 3), deleted
//    with the dialog) or the system font.
// 3. Each item is made with CreateWindow (WS_CHILD added) in template order and gets WM_SETFONT
//    with the dialog's font. An item whose class does not exist, or whose window procedure
//    refuses creation, makes the whole dialog fail: everything made is destroyed, a line naming
//    the template and the item goes to standard error, and the result is -1.
// 4. The default button (DM_GETDEFID) is the first item that is a BUTTON or "BorBtn" with the
//    BS_DEFPUSHBUTTON kind, until DM_SETDEFID changes it.
// 5. WM_INITDIALOG: wParam = the first item with WS_VISIBLE and WS_TABSTOP that is not disabled,
//    lParam = param. A nonzero answer gives that control the focus (an edit, or anything that
//    answers DLGC_HASSETSEL, gets EM_SETSEL selecting all). If the focus is then not inside the
//    dialog, the dialog window itself takes it, so keys never reach the disabled owner.
// 6. Unless EndDialog was already called, the dialog becomes visible, the owner is disabled
//    (and enabled again afterwards if it was enabled before), the presenter hears dialogShown,
//    and the modal loop runs. Afterwards dialogClosed, the dialog is destroyed, the focus goes
//    back to the window that had it before (if it still exists), and the EndDialog value is
//    returned. A dialog destroyed by someone else while its loop runs returns -1.
//
// The modal loop, until EndDialog: take the next message (queue empty: ask the presenter, see
// presenter.h); WM_QUIT ends the dialog with IDCANCEL and is posted again for the outer loop;
// the WH_MSGFILTER hooks see every message (MSGF_DIALOGBOX; nonzero consumes it); then
// IsDialogMessage, which handles, translates and dispatches everything meant for the dialog;
// anything else (a host window's posted requests, another dialog's messages) is translated and
// dispatched. Modal dialogs nest: one opened from a dialog procedure runs its own loop inside.
//
// The dialog class's procedure calls the DLGPROC first; when it answers 0, DefDlgProc handles
// the message. For WM_INITDIALOG and the other messages whose answer is the procedure's own
// value, that value is returned; otherwise a nonzero answer returns DWL_MSGRESULT.
// DefDlgProc: WM_CLOSE posts WM_COMMAND IDCANCEL (lParam = the IDCANCEL control, BN_CLICKED) and
// never destroys; DM_GETDEFID / DM_SETDEFID; WM_NEXTDLGCTL (wParam the control when lParam's low
// word is nonzero, else 0 = next / nonzero = previous tab stop); WM_SETFOCUS passes the focus
// on to the control that had it last, if any; WM_GETDLGCODE 0; the rest as DefWindowProc.
// EndDialog on a dialog that no modal loop runs (CreateDialogParam) only hides it.
//
// GetWindowLong / SetWindowLong on a dialog: DWL_MSGRESULT and DWL_USER hold 32-bit values;
// DWL_DLGPROC answers 0 (a pointer does not fit a LONG here).
#pragma once

#include <string>

#include "platform/kernel/resource_registry.h"
#include "platform/platform_api.h"
#include "platform/win_user.h"

namespace pellam::platform {

inline constexpr const char* kDialogClassName = "#32770";

struct DialogState {
    DLGPROC procedure = nullptr;
    std::string templateName;
    int defaultId = 0;          // 0: none
    bool ended = false;
    int result = 0;
    bool modal = false;
    HFONT ownFont = 0;          // created from the template's FONT; deleted with the dialog
    HWND lastFocus = 0;         // the control that had the focus last
    int filterCode = 0;         // what the modal loop's message filter hooks see
};

// The dialog class's window extra bytes (DWL_MSGRESULT and DWL_USER live there).
inline constexpr int kDialogExtraBytes = 30;

void registerDialogClass();
DialogState* dialogState(HWND window);

// The stack of running modal dialogs (activeDialog() reads it).
void pushModalDialog(HWND dialog);
void popModalDialog(HWND dialog);

// The modal loop of a dialog made with `modal`, until EndDialog (or its destruction).
void runModalLoop(HWND dialog);

// Makes a dialog from a template without running it (CreateDialogParam and DialogBoxParam);
// 0 on failure, with the reason on standard error.
HWND createDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate,
                              HWND owner, DLGPROC procedure, LPARAM initParam, bool modal);

// DialogBoxParam on a template that is not registered (message boxes, common dialogs):
// `filterCode` is what the WH_MSGFILTER hooks see (MSGF_DIALOGBOX or MSGF_MESSAGEBOX).
PLATFORM_EXPORT int dialogBoxIndirect(HINSTANCE instance, const DialogTemplate& dialogTemplate,
                                      HWND parent, DLGPROC procedure, LPARAM initParam,
                                      int filterCode);

// CreateDialogParam on a template that is not registered (a host's form built in memory): the
// dialog is made hidden and not modal; WM_INITDIALOG has run. 0 on failure.
PLATFORM_EXPORT HWND createDialogIndirect(HINSTANCE instance, const DialogTemplate& dialogTemplate,
                                          HWND owner, DLGPROC procedure, LPARAM initParam);

// Runs the modal loop on a dialog that CreateDialogParam or createDialogIndirect made (a host's
// form that waits): shown, made active and pushed on the stack of modal dialogs, the presenter
// hears dialogShown, the loop runs until EndDialog or the dialog's destruction, then
// dialogClosed. Unlike DialogBoxParam it disables no owner and leaves the dialog in place,
// visible and modeless again, so that it can be run again. Returns the EndDialog value, or -1
// when the dialog was destroyed.
PLATFORM_EXPORT int runDialogLoop(HWND dialog);

}  // namespace pellam::platform
