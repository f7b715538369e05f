// The reason of the last common dialog call, kept for CommDlgExtendedError (commdlg_error.cpp),
// and the helpers the three dialogs share.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/kernel/resource_registry.h"
#include "platform/win_messages.h"

namespace pellam::platform {

void setCommDlgError(DWORD code);

// The checks every common dialog makes of its structure before it shows anything: the 16-bit
// structure size, and no hook or custom template (which the platform does not offer). Clears the
// last error; false with CDERR_STRUCTSIZE, CDERR_NOHOOK or CDERR_NOTEMPLATE.
bool acceptCommonDialogCall(bool present, DWORD structSize, DWORD expectedSize, DWORD flags, DWORD hookFlag,
                            DWORD templateFlags);

// Runs a dialog of the common dialogs from its items: TRUE when its procedure ended it with 1;
// FALSE otherwise, with CDERR_DIALOGFAILURE when it could not be shown (a bad owner).
BOOL runCommonDialog(const char* name, const char* caption, int16_t cx, int16_t cy,
                     const std::vector<DialogItemTemplate>& items, HWND owner, DLGPROC procedure, LPARAM run);

// A control of a common dialog's template: style completed with WS_CHILD | WS_VISIBLE.
DialogItemTemplate commonItem(const char* text, int16_t id, const char* className, DWORD style, int16_t x,
                              int16_t y, int16_t cx, int16_t cy);

// The record of the dialog's run: taken from lParam at WM_INITDIALOG and kept until WM_DESTROY
// (null for a dialog without one), so that nested common dialogs each find their own.
template <typename Run>
Run* runOf(HWND dialog, UINT message, LPARAM lParam)
{
    static std::vector<std::pair<HWND, Run*>> runs;
    if (message == WM_INITDIALOG) runs.emplace_back(dialog, reinterpret_cast<Run*>(lParam));
    Run* run = nullptr;
    for (auto& entry : runs)
        if (entry.first == dialog) run = entry.second;
    if (message == WM_DESTROY) std::erase_if(runs, [dialog](const auto& entry) { return entry.first == dialog; });
    return run;
}

// The dialog procedure of every common dialog: its run record found by runOf, WM_INITDIALOG handed
// to openDialog(dialog, run) and WM_COMMAND to onCommand(dialog, run, id, notification), both
// defined beside the Run type.
template <typename Run>
BOOL commonDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Run* run = runOf<Run>(dialog, message, lParam);
    if (run == nullptr) return FALSE;
    if (message == WM_INITDIALOG) {
        openDialog(dialog, *run);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    onCommand(dialog, *run, LOWORD(wParam), HIWORD(lParam));
    return TRUE;
}

// The window text of a dialog's control.
std::string controlText(HWND dialog, int id);

}  // namespace pellam::platform
