// CommDlgExtendedError and the shared running of the common dialogs.
#include "platform/commdlg/commdlg_error.h"

#include "platform/user/dialog_box.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace pellam::platform {

namespace {
// Holds the one error code shared by the common dialogs, and checks and runs their calls. A dialog
// function first calls acceptCommonDialogCall, may then set a code for its own checks, and last
// calls runCommonDialog, which starts again from 0. Each call replaces the code of the one before.
DWORD g_lastError = 0;
}  // namespace

void setCommDlgError(DWORD code) { g_lastError = code; }

// The first failed test decides the code, so a wrong size hides a hook request. Success stores 0,
// which clears an earlier failure.
bool acceptCommonDialogCall(bool present, DWORD structSize, DWORD expectedSize, DWORD flags, DWORD hookFlag,
                            DWORD templateFlags)
{
    DWORD error = 0;
    if (!present || structSize != expectedSize) error = CDERR_STRUCTSIZE;
    else if (flags & hookFlag) error = CDERR_NOHOOK;
    else if (flags & templateFlags) error = CDERR_NOTEMPLATE;
    setCommDlgError(error);
    return error == 0;
}

DialogItemTemplate commonItem(const char* text, int16_t id, const char* className, DWORD style, int16_t x,
                              int16_t y, int16_t cx, int16_t cy)
{
    return DialogItemTemplate{text, id, className, style | WS_CHILD | WS_VISIBLE, x, y, cx, cy};
}

// The template only points at the items, so the vector must live until the dialog ends; a
// temporary in the caller's call expression does.
BOOL runCommonDialog(const char* name, const char* caption, int16_t cx, int16_t cy,
                     const std::vector<DialogItemTemplate>& items, HWND owner, DLGPROC procedure, LPARAM run)
{
    setCommDlgError(0);
    const DialogTemplate dialogTemplate{name, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 16, 16, cx, cy,
                                        caption, "", 0, items.data(), static_cast<int16_t>(items.size()),
                                        "commdlg", 0};
    const int result = dialogBoxIndirect(0, dialogTemplate, owner, procedure, run, MSGF_DIALOGBOX);
    // A negative result means the dialog failed. Cancel gives 0 and also returns FALSE, but leaves
    // the code at 0, which tells the two apart.
    if (result < 0) {
        setCommDlgError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    return result == 1 ? TRUE : FALSE;
}

std::string controlText(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    if (control == 0) return {};
    // The extra character is room for the terminating zero, cut off again below: "128" needs a
    // buffer of 4 and ends with length 3.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(control)) + 1, '\0');
    const int n = GetWindowText(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

}  // namespace pellam::platform

PLATFORM_API DWORD CommDlgExtendedError() { return pellam::platform::g_lastError; }
