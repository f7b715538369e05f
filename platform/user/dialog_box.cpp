// Dialogs from templates: the dialog class, creation, DialogBoxParam and its modal loop.
#include "platform/user/dialog_box.h"

#include <cstdio>
#include <string>

#include "platform/kernel/ascii_case.h"
#include "platform/user/builtin_modules.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/focus.h"
#include "platform/gdi/gdi.h"
#include "platform/user/hooks.h"
#include "platform/user/message_queue.h"
#include "platform/user/presenter.h"
#include "platform/user/window_class.h"
#include "platform/user/window_inspect.h"
#include "platform/user/window_system.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

// Dialog units to pixels with the 8-by-16 system font: x * 8 / 4, y * 16 / 8.
int unitsToPixelsX(int x) { return x * kSystemFontWidth / 4; }
int unitsToPixelsY(int y) { return y * kSystemFontHeight / 8; }

// The state the next dialog window takes at WM_NCCREATE (set just around its CreateWindow).
DialogState* g_pendingState = nullptr;

// Messages whose answer is the dialog procedure's own value rather than DWL_MSGRESULT.
bool answersDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case 0x0019:  // WM_CTLCOLOR
    case 0x002E:  // WM_VKEYTOITEM
    case 0x002F:  // WM_CHARTOITEM
    case 0x0037:  // WM_QUERYDRAGICON
    case 0x0039:  // WM_COMPAREITEM
        return true;
    default: return false;
    }
}

// Clearing ownFont makes a second call do nothing, which dialogClassProcedure needs: at
// WM_NCDESTROY it can come here both after the dialog procedure and after DefDlgProc.
void releaseDialogFont(HWND dialog)
{
    DialogState* state = dialogState(dialog);
    if (state == nullptr || state->ownFont == 0) return;
    DeleteObject(state->ownFont);
    state->ownFont = 0;
}

// While DialogState::procedure is still null, as during creation, messages after WM_NCCREATE go
// straight to DefDlgProc.
LRESULT dialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        Window* w = findWindow(dialog);
        w->dialog = std::make_unique<DialogState>();
        // Copied, because the prototype lives on the stack of createDialogFromTemplate. The
        // pointer is then cleared at once, so that a dialog created during this one's creation
        // cannot take the same state.
        if (g_pendingState != nullptr) *w->dialog = *g_pendingState;
        g_pendingState = nullptr;
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    DialogState* state = dialogState(dialog);
    if (state != nullptr && state->procedure != nullptr) {
        // Zeroed before each call, so a nonzero answer without a SetWindowLong of DWL_MSGRESULT
        // returns 0 and not a value left by an earlier message.
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        const DLGPROC procedure = state->procedure;
        const BOOL answer = procedure(dialog, message, wParam, lParam);
        if (message == WM_NCDESTROY) releaseDialogFont(dialog);
        if (answer != 0) {
            if (answersDirectly(message)) return answer;
            return GetWindowLong(dialog, DWL_MSGRESULT);
        }
        if (!IsWindow(dialog)) return 0;
    }
    const LRESULT result = DefDlgProc(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY) releaseDialogFont(dialog);
    return result;
}

bool isButtonClass(const char* className)
{
    // An integer class name is a number in a pointer, so it has to be ruled out before the text
    // comparison reads it.
    return className != nullptr && !isIntegerName(className) &&
           (equalsIgnoreCase(className, "BUTTON") || equalsIgnoreCase(className, "BorBtn"));
}

// A BUTTON or BorBtn of the BS_DEFPUSHBUTTON kind, or any control that calls itself one.
bool isDefaultButton(HWND control, const DialogItemTemplate& item)
{
    if ((item.style & BS_TYPEMASK) != BS_DEFPUSHBUTTON) return false;
    if (isButtonClass(item.className)) return true;
    return (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
}

std::string itemClassText(const char* className)
{
    if (className == nullptr) return "(none)";
    if (isIntegerName(className)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(className));
    return className;
}

void reportFailedItem(const DialogTemplate& t, int index)
{
    const DialogItemTemplate& item = t.items[index];
    std::fprintf(stderr, "dialog %s: control %d (id %d, class \"%s\") cannot be created\n",
                 t.name != nullptr ? t.name : "?", index + 1, item.id,
                 itemClassText(item.className).c_str());
}

// Makes the dialog the modal one, shows it with the focus inside, and runs its loop until it ends.
void showAndLoop(HWND dialog)
{
    // Pushed before the window is shown, so activeDialog() already gives this dialog to code that
    // runs during showing and activation. The callers pop it.
    pushModalDialog(dialog);
    ShowWindow(dialog, SW_SHOW);
    setActiveWindow(dialog);
    if (!isSelfOrDescendant(GetFocus(), dialog)) SetFocus(dialog);
    if (IsWindow(dialog)) currentPresenter().dialogShown(dialog);
    runModalLoop(dialog);
}

// Runs a dialog made for modal use: shows it, disables the owner, loops, cleans up.
int runModal(HWND dialog, HWND focusBefore)
{
    const HWND owner = GetParent(dialog);
    DialogState* state = dialogState(dialog);
    // EndDialog during WM_INITDIALOG has already set ended, since the state is made with modal
    // true. Such a dialog is not shown, the owner is not disabled, and the result goes straight
    // back.
    const bool showIt = state != nullptr && !state->ended;
    const bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
    if (showIt) {
        if (ownerWasEnabled) EnableWindow(owner, FALSE);
        showAndLoop(dialog);
    }
    state = dialogState(dialog);
    int result = state != nullptr ? state->result : -1;
    if (showIt && state != nullptr) currentPresenter().dialogClosed(dialog);
    // The owner is enabled before DestroyWindow and setActiveWindow, so that it can take
    // activation and focus back. One that was disabled beforehand is left as it was.
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    popModalDialog(dialog);
    if (IsWindow(dialog)) {
        state = dialogState(dialog);
        if (state != nullptr) result = state->result;
        DestroyWindow(dialog);
    }
    if (owner != 0 && IsWindow(owner)) setActiveWindow(owner);
    if (focusBefore != 0 && IsWindow(focusBefore) && GetFocus() != focusBefore) SetFocus(focusBefore);
    return result;
}

}  // namespace

// A round is one call of supplyInput. It made no progress when the loop has taken no input for
// the dialog (a key, character or mouse message for it or one of its controls) since the round
// before: whatever else the presenter posts (WM_NULL, timer messages) cannot keep it waiting.
void runModalLoop(HWND dialog)
{
    int roundsWithoutInput = 0;
    for (;;) {
        DialogState* state = dialogState(dialog);
        if (state == nullptr || state->ended) return;
        MSG msg{};
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            const bool more = currentPresenter().supplyInput(dialog);
            state = dialogState(dialog);
            if (state == nullptr || state->ended) return;
            // Without more input the dialog is cancelled at once. Otherwise the round that brings
            // the count to kMaxIdleRounds cancels it: with a limit of 3, two rounds in a row
            // continue and the third ends the loop with IDCANCEL.
            if (more && ++roundsWithoutInput < kMaxIdleRounds) continue;
            reportInputExhausted(dialog);
            state->ended = true;
            state->result = IDCANCEL;
            return;
        }
        if (isInputMessage(msg.message) && isSelfOrDescendant(msg.hwnd, dialog)) roundsWithoutInput = 0;
        // Handled ahead of the filter hooks, so none of them can consume the quit.
        if (msg.message == WM_QUIT) {
            // The loop of the host ends too: the quit goes back for it.
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            state->ended = true;
            state->result = IDCANCEL;
            return;
        }
        const int filterCode = state->filterCode;
        if (callMessageFilter(&msg, filterCode)) continue;
        // What IsDialogMessage answers TRUE for is already dispatched or used up. If a hook has
        // destroyed the dialog it answers FALSE, the message is dispatched here, and the next pass
        // leaves the loop.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void registerDialogClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = dialogClassProcedure;
    wc.cbWndExtra = kDialogExtraBytes;
    wc.lpszClassName = kDialogClassName;
    windowClasses().add(wc);
}

// Null for an unknown handle and for a window that is no dialog. The Window owns the state, so the
// pointer dies with the window: fetch it again after any call that can send messages, as runModal
// and runModalLoop do.
DialogState* dialogState(HWND window)
{
    Window* w = findWindow(window);
    return w != nullptr ? w->dialog.get() : nullptr;
}

HWND createDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner,
                              DLGPROC procedure, LPARAM initParam, bool modal)
{
    startWindowSystem();
    if (owner != 0 && !IsWindow(owner)) return 0;

    // Hidden until its controls exist, and without WS_CHILD so that it is a top-level window with
    // an owner; dialogChildOf relies on the missing WS_CHILD to stop at a dialog.
    const DWORD style = t.style & ~(WS_VISIBLE | WS_CHILD);
    int x = unitsToPixelsX(t.x);
    int y = unitsToPixelsY(t.y);
    RECT ownerRect{};
    // With the owner's rectangle at (100, 50), a template position of (10, 20) becomes (20, 40) in
    // pixels and then (120, 90).
    if (owner != 0 && !(t.style & DS_ABSALIGN) && GetWindowRect(owner, &ownerRect)) {
        x += ownerRect.left;
        y += ownerRect.top;
    }

    DialogState prototype;
    prototype.templateName = t.name != nullptr ? t.name : "";
    prototype.modal = modal;
    prototype.filterCode = MSGF_DIALOGBOX;
    g_pendingState = &prototype;
    const HWND dialog = CreateWindow(kDialogClassName, t.caption != nullptr ? t.caption : "", style,
                                     x, y, unitsToPixelsX(t.cx), unitsToPixelsY(t.cy), owner, 0,
                                     instance, nullptr);
    // Cleared here as well for a CreateWindow that fails before WM_NCCREATE; otherwise the pointer
    // would outlive prototype and reach the next dialog.
    g_pendingState = nullptr;
    if (dialog == 0) return 0;

    HFONT font = systemFont();
    if (t.fontName != nullptr && t.fontName[0] != '\0' && t.fontSize > 0) {
        // A negative height asks for character height rather than cell height. The division drops
        // the fraction: 8 points give 32 / 3 = 10, so -10. The system font is not put into
        // ownFont, so releaseDialogFont leaves it alone.
        const HFONT made = CreateFont(-(t.fontSize * 4 / 3), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, t.fontName);
        if (made != 0) {
            font = made;
            dialogState(dialog)->ownFont = made;
        }
    }
    findWindow(dialog)->font = font;

    for (int i = 0; i < t.itemCount && t.items != nullptr; ++i) {
        const DialogItemTemplate& item = t.items[i];
        const HWND control = CreateWindow(item.className, item.text != nullptr ? item.text : "",
                                          item.style | WS_CHILD, unitsToPixelsX(item.x),
                                          unitsToPixelsY(item.y), unitsToPixelsX(item.cx),
                                          unitsToPixelsY(item.cy), dialog,
                                          static_cast<HMENU>(item.id), instance, nullptr);
        // Window procedures run during creation and may destroy the dialog, which counts as a
        // failure just like a refused control.
        if (control == 0 || !IsWindow(dialog)) {
            reportFailedItem(t, i);
            DestroyWindow(dialog);
            return 0;
        }
        SendMessage(control, WM_SETFONT, font, FALSE);
        DialogState* state = dialogState(dialog);
        if (state != nullptr && state->defaultId == 0 && isDefaultButton(control, item))
            state->defaultId = static_cast<WORD>(item.id);
    }
    if (!IsWindow(dialog)) return 0;
    applyAutoThreeDLook(dialog);  // does nothing unless Ctl3dAutoSubclass is active

    // Set after the controls exist, so messages from their creation do not reach the dialog
    // procedure, and it can look up the template's controls at WM_INITDIALOG.
    dialogState(dialog)->procedure = procedure;
    const HWND first = firstTabStop(dialog);
    const LRESULT answer = SendMessage(dialog, WM_INITDIALOG, first, initParam);
    if (!IsWindow(dialog)) return 0;
    if (answer != 0 && first != 0 && IsWindow(first)) dialogMoveFocus(dialog, first);
    return dialog;
}

int dialogBoxIndirect(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC procedure,
                      LPARAM initParam, int filterCode)
{
    startWindowSystem();
    if (parent != 0 && !IsWindow(parent)) return -1;
    // Taken before creation, since WM_INITDIALOG may move the focus into the dialog.
    const HWND focusBefore = GetFocus();
    const HWND dialog = createDialogFromTemplate(instance, t, parent, procedure, initParam, true);
    if (dialog == 0) return -1;
    if (DialogState* state = dialogState(dialog)) state->filterCode = filterCode;
    return runModal(dialog, focusBefore);
}

HWND createDialogIndirect(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC procedure,
                          LPARAM initParam)
{
    startWindowSystem();
    return createDialogFromTemplate(instance, t, owner, procedure, initParam, false);
}

int runDialogLoop(HWND dialog)
{
    DialogState* state = dialogState(dialog);
    // A dialog that is already modal has a loop or is about to get one, so a second run is
    // refused.
    if (state == nullptr || state->modal) return -1;
    const HWND focusBefore = GetFocus();
    // With modal set, EndDialog ends the loop instead of hiding the window; a leftover ended would
    // stop the loop on its first pass.
    state->modal = true;
    state->ended = false;
    showAndLoop(dialog);
    if (dialogState(dialog) != nullptr) currentPresenter().dialogClosed(dialog);
    popModalDialog(dialog);
    state = dialogState(dialog);
    if (state == nullptr) return -1;
    state->modal = false;
    state->ended = false;
    if (focusBefore != 0 && IsWindow(focusBefore) && !isSelfOrDescendant(focusBefore, dialog) &&
        GetFocus() != focusBefore)
        SetFocus(focusBefore);
    return state->result;
}

}  // namespace pellam::platform

using namespace pellam::platform;

namespace {

// A template name as given, or "#n" for a MAKEINTRESOURCE number.
std::string templateKey(LPCSTR name)
{
    if (isIntegerName(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

const DialogTemplate* lookUp(HINSTANCE instance, LPCSTR name)
{
    if (name == nullptr) return nullptr;
    return findDialogTemplate(instance, templateKey(name).c_str());
}

}  // namespace

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                   LPARAM initParam)
{
    startWindowSystem();
    if (parent != 0 && !IsWindow(parent)) return -1;
    const DialogTemplate* t = lookUp(instance, templateName);
    if (t == nullptr) return -1;
    return dialogBoxIndirect(instance, *t, parent, dialogProc, initParam, MSGF_DIALOGBOX);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc)
{
    return DialogBoxParam(instance, templateName, parent, dialogProc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam)
{
    startWindowSystem();
    const DialogTemplate* t = lookUp(instance, templateName);
    if (t == nullptr) return 0;
    const HWND dialog = createDialogFromTemplate(instance, *t, parent, dialogProc, initParam, false);
    // createDialogFromTemplate strips WS_VISIBLE, so the template's own setting is applied here,
    // after WM_INITDIALOG.
    if (dialog != 0 && (t->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// Destroys nothing: runModalLoop sees ended on its next pass, so the dialog procedure finishes its
// current message with the window still there. With several calls before that, the last result
// counts.
void EndDialog(HWND dialog, int result)
{
    DialogState* state = dialogState(dialog);
    if (state == nullptr) return;
    state->result = result;
    if (state->modal)
        state->ended = true;
    else
        ShowWindow(dialog, SW_HIDE);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = dialogState(dialog);
    if (state == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        // Posted, not sent, so the dialog procedure gets IDCANCEL as a later message, the same
        // command that Escape gives.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        return 0;
    case DM_GETDEFID:
        return state->defaultId != 0 ? MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        state->defaultId = wParam;
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = 0;
        if (LOWORD(lParam) != 0)
            target = static_cast<HWND>(wParam);
        else
            target = GetNextDlgTabItem(dialog, dialogChildOf(dialog, GetFocus()), wParam != 0);
        if (target != 0 && dialogChildOf(dialog, target) != 0) dialogMoveFocus(dialog, target);
        return 0;
    }
    case WM_SETFOCUS: {
        const HWND last = state->lastFocus;
        // The remembered control may be gone; dialogChildOf then gives 0 and the dialog itself
        // keeps the focus.
        if (last != 0 && dialogChildOf(dialog, last) != 0) SetFocus(last);
        return 0;
    }
    // The dialog window claims no keys for itself, so Tab, Escape and Enter keep working while it
    // has the focus.
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Converts in place; a null rect or a dead dialog handle changes nothing. Edges are narrowed to
// signed 16 bits, so units from -16384 to 16383 (32766 pixels) keep their value.
void MapDialogRect(HWND dialog, RECT* rect)
{
    if (rect == nullptr || !IsWindow(dialog)) return;
    rect->left = static_cast<int16_t>(unitsToPixelsX(rect->left));
    rect->right = static_cast<int16_t>(unitsToPixelsX(rect->right));
    rect->top = static_cast<int16_t>(unitsToPixelsY(rect->top));
    rect->bottom = static_cast<int16_t>(unitsToPixelsY(rect->bottom));
}

LONG GetDialogBaseUnits()
{
    return MAKELONG(kSystemFontWidth, kSystemFontHeight);
}

// The procedure is handed back unchanged and nothing is allocated, so FreeProcInstance has nothing
// to release.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance)
{
    return proc;
}

void FreeProcInstance(FARPROC proc) {}
