// Message dialogs: the caption and message of the current call, the outcome of the last one,
// and the procedure that fills the dialog and ends it.
#include "frame/message_dialogs.h"

#include "frame/dialog_services.h"
#include "frame/text_argument.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/str.h"

namespace pellam {
namespace {

constexpr int kMessageControl = 101;

// The texts of the current call, copied at entry so the caller's buffers are not read later.
Str& captionBuffer()
{
    static Str caption;
    return caption;
}

Str& messageBuffer()
{
    static Str message;
    return message;
}

// Set by the dialog as it ends: 0 for OK, 1 for Cancel.
int16_t cancelled = 0;


}  // namespace

int16_t ShowMessage(HWND parent, const char* caption, const char* message, const char* templateName)
{
    messageBuffer() = orEmpty(message);
    captionBuffer() = orEmpty(caption);
    cancelled = RunConfirmed(orEmpty(templateName), parent, MessageDialogProc) ? 0 : 1;
    return cancelled == 0 ? 1 : 0;
}

int16_t ShowAttention(HWND parent, const char* caption, const char* message)
{
    return ShowMessage(parent, caption, message, "MSGATTENTION");
}

BOOL MessageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        OpenDialog(dialog, captionBuffer().text(),
                   [&] { SetDlgItemText(dialog, kMessageControl, messageBuffer().text()); });
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK) {
            ConfirmDialog(dialog);
            cancelled = 0;
            return 1;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            cancelled = 1;
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int16_t messageCancelled() { return cancelled; }

}  // namespace pellam
