// The services every dialog of the library uses: running a dialog modally, placing and centring
// it, the 3D look, reading item texts and list selections, check states and the wait cursor.
#pragma once

#include <cstdint>

#include "platform/win_user.h"
#include "strings/str.h"

namespace pellam {

// MakeProcInstance, DialogBoxParam with the module's instance, FreeProcInstance. Returns what
// DialogBoxParam returns (-1 when the template does not exist).
int RunModal(const char* templateName, HWND parent, DLGPROC dialogProc);

// Whether the user confirmed a dialog. RunConfirmed runs it as RunModal does and answers true only
// when its dialog procedure ended it through ConfirmDialog (its OK). A dialog that could not be
// created or shown (a missing template, a parent that is no window), that the platform ended (no
// more input, WM_QUIT) or that ended with Cancel was not confirmed: the family then gives its
// Cancel outcome, never what an earlier call left behind.
bool RunConfirmed(const char* templateName, HWND parent, DLGPROC dialogProc);
// EndDialog(dialog, 1), recording that the innermost RunConfirmed was confirmed.
void ConfirmDialog(HWND dialog);

// At WM_INITDIALOG: the pending position relative to the parent, or centred; consumes the
// pending position either way.
void PlaceDialog(HWND dialog);
void CentreOnScreen(HWND window);

// The 3D look for the dialog's controls when PLSET3D registered it; nothing otherwise.
void Apply3DLook(HWND dialog);

// The opening steps of a dialog at WM_INITDIALOG, in the order most families take them: the 3D
// look, the caption, the family's own filling of its controls, then PlaceDialog.
template <typename Fill>
void OpenDialog(HWND dialog, const char* caption, Fill&& fill)
{
    Apply3DLook(dialog);
    SetWindowText(dialog, caption);
    fill();
    PlaceDialog(dialog);
}
inline void OpenDialog(HWND dialog, const char* caption)
{
    OpenDialog(dialog, caption, [] {});
}
// The families that place their dialog first (lists, check boxes): the 3D look, PlaceDialog, then
// the filling, which sets the caption at its own step.
template <typename Fill>
void OpenDialogPlacedFirst(HWND dialog, Fill&& fill)
{
    Apply3DLook(dialog);
    PlaceDialog(dialog);
    fill();
}
// Around the system's common dialogs: CTL3DV2's automatic look on or off.
void System3DLook(bool on);

// GetDlgItemText into a 1024-byte buffer: at most 1023 characters.
Str ReadItemText(HWND dialog, int controlId);

struct ListSelection {
    Str text;           // empty with index -1
    int16_t index = -1;
};
ListSelection ReadListSelection(HWND dialog, int listBoxId);

void SetCheck(HWND dialog, int controlId, WPARAM state);
WPARAM GetCheck(HWND dialog, int controlId);

void WaitCursorOn();
void WaitCursorOff();

}  // namespace pellam
