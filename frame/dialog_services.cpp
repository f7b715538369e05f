// The dialog services: modal runs, placement, the 3D look, item and list reading, check states
// and the wait cursor.
#include "frame/dialog_services.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/module_state.h"
#include "platform/kernel/module_loader.h"

namespace pellam {

namespace {

constexpr int kItemBufferSize = 1024;  // the most any item text or list item yields is 1023

// CTL3DV2's ordinals: 21 gives a dialog's controls the look, 5 reports whether it is enabled.
const LPCSTR kCtl3dSubclassDialog = MAKEINTRESOURCE(21);
const LPCSTR kCtl3dEnabled = MAKEINTRESOURCE(5);
constexpr DWORD kAllControls = 0xFFFF;

using SubclassEntry = BOOL (*)(HWND, DWORD);
using EnabledEntry = BOOL (*)();
using InstanceEntry = BOOL (*)(HINSTANCE);

// The cursor that was there before WaitCursorOn, while the wait cursor shows.
struct WaitCursor {
    bool on = false;
    HCURSOR previous = 0;
};
WaitCursor g_waitCursor;

}  // namespace

int RunModal(const char* templateName, HWND parent, DLGPROC dialogProc)
{
    const HINSTANCE instance = moduleState().instance;
    const FARPROC procInstance = MakeProcInstance(reinterpret_cast<FARPROC>(dialogProc), instance);
    const int result =
        DialogBoxParam(instance, templateName, parent, reinterpret_cast<DLGPROC>(procInstance), 0);
    FreeProcInstance(procInstance);
    return result;
}

namespace {

// One entry per RunConfirmed in progress, innermost last: whether its dialog was confirmed.
std::vector<bool>& confirmations()
{
    static std::vector<bool> runs;
    return runs;
}

}  // namespace

bool RunConfirmed(const char* templateName, HWND parent, DLGPROC dialogProc)
{
    std::vector<bool>& runs = confirmations();
    runs.push_back(false);
    RunModal(templateName, parent, dialogProc);
    const bool confirmed = runs.back();
    runs.pop_back();
    return confirmed;
}

void ConfirmDialog(HWND dialog)
{
    EndDialog(dialog, 1);
    std::vector<bool>& runs = confirmations();
    if (!runs.empty()) runs.back() = true;
}

void PlaceDialog(HWND dialog)
{
    ModuleState& state = moduleState();
    if (state.pendingX < 0 || state.pendingY < 0) {
        CentreOnScreen(dialog);
    } else {
        // Without a parent window the offset counts from the screen's corner.
        RECT parent{0, 0, 0, 0};
        GetWindowRect(GetParent(dialog), &parent);
        SetWindowPos(dialog, 0, parent.left + state.pendingX, parent.top + state.pendingY, 0, 0, SWP_NOSIZE);
    }
    state.pendingX = -1;
    state.pendingY = -1;
}

void CentreOnScreen(HWND window)
{
    RECT screen{0, 0, 0, 0};
    RECT rect{0, 0, 0, 0};
    GetWindowRect(GetDesktopWindow(), &screen);
    if (!GetWindowRect(window, &rect)) return;
    // 16-bit signed arithmetic; the division rounds toward zero.
    const int16_t width = static_cast<int16_t>(rect.right - rect.left);
    const int16_t height = static_cast<int16_t>(rect.bottom - rect.top);
    const int16_t left = static_cast<int16_t>(static_cast<int16_t>(screen.right - width) / 2);
    const int16_t top = static_cast<int16_t>(static_cast<int16_t>(screen.bottom - height) / 2);
    SetWindowPos(window, 0, left, top, 0, 0, SWP_NOSIZE);
}

void Apply3DLook(HWND dialog)
{
    if (!moduleState().threeDRegistered) return;
    if (auto subclass = reinterpret_cast<SubclassEntry>(ctl3dEntry(kCtl3dSubclassDialog)))
        subclass(dialog, kAllControls);
}

void System3DLook(bool on)
{
    auto enabled = reinterpret_cast<EnabledEntry>(ctl3dEntry(kCtl3dEnabled));
    if (!enabled || !enabled()) return;
    const HINSTANCE instance = moduleState().instance;
    if (on) {
        auto registerLook = reinterpret_cast<InstanceEntry>(ctl3dEntry("Ctl3dRegister"));
        if (!registerLook) return;
        registerLook(instance);
        if (auto autoSubclass = reinterpret_cast<InstanceEntry>(ctl3dEntry("Ctl3dAutoSubclass")))
            autoSubclass(instance);
    } else if (auto unregister = reinterpret_cast<InstanceEntry>(ctl3dEntry("Ctl3dUnregister"))) {
        unregister(instance);
    }
}

Str ReadItemText(HWND dialog, int controlId)
{
    char buffer[kItemBufferSize] = {};
    GetDlgItemText(dialog, controlId, buffer, kItemBufferSize);
    Str text(buffer);
    explicit_bzero(buffer, sizeof buffer);  // the item may be a password edit
    return text;
}

ListSelection ReadListSelection(HWND dialog, int listBoxId)
{
    ListSelection selection;
    // A missing control would answer 0 to every message, which reads as the first item.
    if (GetDlgItem(dialog, listBoxId) == 0) return selection;
    const LRESULT index = SendDlgItemMessage(dialog, listBoxId, LB_GETCURSEL, 0, 0);
    if (index < 0) return selection;
    selection.index = static_cast<int16_t>(index);
    // LB_GETTEXT writes the whole item, so the buffer is made large enough for a long one; only
    // the first 1023 characters are kept, as with item texts.
    const LRESULT length = SendDlgItemMessage(dialog, listBoxId, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::vector<char> buffer(static_cast<std::size_t>(std::max<LRESULT>(length, kItemBufferSize - 1)) + 1, '\0');
    SendDlgItemMessage(dialog, listBoxId, LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = '\0';
    const std::size_t textLength = std::min<std::size_t>(std::strlen(buffer.data()), kItemBufferSize - 1);
    selection.text.assign(buffer.data(), static_cast<int>(textLength));
    return selection;
}

void SetCheck(HWND dialog, int controlId, WPARAM state)
{
    SendDlgItemMessage(dialog, controlId, BM_SETCHECK, state, 0);
}

WPARAM GetCheck(HWND dialog, int controlId)
{
    return static_cast<WPARAM>(SendDlgItemMessage(dialog, controlId, BM_GETCHECK, 0, 0));
}

void WaitCursorOn()
{
    const HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
    // Called again while waiting, the cursor from before the first call is the one to restore.
    if (!g_waitCursor.on) {
        g_waitCursor.previous = before;
        g_waitCursor.on = true;
    }
}

void WaitCursorOff()
{
    // Without a WaitCursorOn there is nothing to restore (SetCursor(0) would hide the cursor).
    if (!g_waitCursor.on) return;
    SetCursor(g_waitCursor.previous);
    g_waitCursor = {};
}

}  // namespace pellam
