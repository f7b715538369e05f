// The message dialog exports: SHOWMSGINFO and its dialog procedure SHOWABOUTDIALOG.
#include <cstdint>

#include "frame/message_dialogs.h"
#include "include/pellam.h"
#include "strings/export.h"

PELLAM_EXPORT int16_t SHOWMSGINFO(HWND parent, const char* caption, const char* message, const char* templateName)
{
    return pellam::ShowMessage(parent, caption, message, templateName);
}

PELLAM_EXPORT BOOL SHOWABOUTDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return pellam::MessageDialogProc(dialog, message, wParam, lParam);
}
