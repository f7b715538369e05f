// The dialog manager: keyboard navigation inside dialogs.
#include "platform/user/dialog_manager.h"

#include <string>
#include <vector>

#include "platform/kernel/ascii_case.h"
#include "platform/user/dialog_box.h"
#include "platform/user/focus.h"
#include "platform/user/window_inspect.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

LRESULT dialogCode(HWND window, MSG* msg)
{
    return SendMessage(window, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg));
}

bool isPushButtonCode(LRESULT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Looks at the window's own style bits, so it also works while the dialog is still hidden, as when
// firstTabStop runs before WM_INITDIALOG.
bool usable(HWND window)
{
    const DWORD style = windowStyle(window);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool isTabStop(HWND window)
{
    return usable(window) && (windowStyle(window) & WS_TABSTOP);
}

void setButtonKind(HWND button, DWORD kind)
{
    const DWORD style = windowStyle(button);
    if ((style & BS_TYPEMASK) == kind) return;
    SendMessage(button, BM_SETSTYLE, static_cast<WPARAM>((style & 0xFFF0) | kind), TRUE);
}

// The focused push button looks like the default; otherwise the dialog's default button does.
void updateDefaultLook(HWND dialog, HWND focus, LRESULT focusCode)
{
    const DialogState* state = dialogState(dialog);
    const HWND ownDefault = state != nullptr && state->defaultId != 0 ? GetDlgItem(dialog, state->defaultId) : 0;
    const HWND wanted = isPushButtonCode(focusCode) ? focus : ownDefault;
    // The default look is taken from the other buttons before the wanted one gets it, so the two
    // do not show it together.
    for (HWND child : childWindows(dialog)) {
        if (child == wanted) continue;
        if (dialogCode(child, nullptr) & DLGC_DEFPUSHBUTTON) setButtonKind(child, BS_PUSHBUTTON);
    }
    if (wanted != 0 && (dialogCode(wanted, nullptr) & DLGC_UNDEFPUSHBUTTON))
        setButtonKind(wanted, BS_DEFPUSHBUTTON);
}

void sendCommand(HWND dialog, int id, HWND control)
{
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, BN_CLICKED));
}

// A focused push button answers Enter itself; if it is disabled, nothing happens. Otherwise the
// default id is used, or IDOK if there is none. That command is sent even when no control has the
// id, with 0 as the control.
void pressEnter(HWND dialog, HWND focus, LRESULT focusCode)
{
    if (focus != 0 && focus != dialog && isPushButtonCode(focusCode)) {
        if (IsWindowEnabled(focus)) sendCommand(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    const LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    const int id = HIWORD(defId) == DC_HASDEFID ? static_cast<int16_t>(LOWORD(defId)) : IDOK;
    const HWND button = GetDlgItem(dialog, id);
    if (button != 0 && !IsWindowEnabled(button)) return;
    sendCommand(dialog, id, button);
}

// The character after a single '&' in a control's text, or 0.
char mnemonicOf(const std::string& text)
{
    // Stopping one short leaves out an '&' at the end and copes with empty text. "Save && &Exit"
    // skips the pair and gives 'E'; "R&&D" gives 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return 0;
}

bool takesMnemonic(HWND child, LRESULT code)
{
    if (!usable(child)) return false;
    if (!(code & (DLGC_BUTTON | DLGC_STATIC | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return false;
    if (equalsIgnoreCase(windowClassName(child), "STATIC") && (windowStyle(child) & SS_NOPREFIX))
        return false;
    return true;
}

bool handleMnemonic(HWND dialog, HWND focusChild, char character)
{
    const std::vector<HWND> children = childWindows(dialog);
    const size_t n = children.size();
    size_t start = 0;
    // The search starts behind the focused child and wraps, so pressing a shared mnemonic again
    // moves on to the next control: with 5 children and the focus at index 3 the order is 4, 0, 1,
    // 2, 3.
    for (size_t i = 0; i < n; ++i)
        if (children[i] == focusChild) start = i + 1;
    for (size_t step = 0; step < n; ++step) {
        const HWND child = children[(start + step) % n];
        const LRESULT code = dialogCode(child, nullptr);
        if (!takesMnemonic(child, code)) continue;
        const char mnemonic = mnemonicOf(windowText(child));
        if (mnemonic == 0 || foldCase(mnemonic) != foldCase(character)) continue;
        // A label passes the focus to the next tab stop after it. The key counts as handled even
        // if there is none.
        if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON)) {
            const HWND next = GetNextDlgTabItem(dialog, child, FALSE);
            if (next != 0 && next != child) dialogMoveFocus(dialog, next);
        } else {
            dialogMoveFocus(dialog, child);
            if (IsWindow(child)) SendMessage(child, kButtonClickMessage, 0, 0);
        }
        return true;
    }
    return false;
}

// True means the key is used up: IsDialogMessage then neither translates nor dispatches it, so no
// WM_CHAR follows. False sends it on to the control.
bool handleKeyDown(HWND dialog, MSG* msg)
{
    const HWND target = msg->hwnd;
    const LRESULT code = dialogCode(target, msg);
    if (code & DLGC_WANTALLKEYS) return false;
    const HWND focusChild = dialogChildOf(dialog, target);
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        const HWND next = GetNextDlgTabItem(dialog, focusChild, GetKeyState(VK_SHIFT) < 0);
        if (next != 0) dialogMoveFocus(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        if (focusChild == 0) return true;
        const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        const HWND next = GetNextDlgGroupItem(dialog, focusChild, back);
        if (next == 0 || next == focusChild) return true;
        dialogMoveFocus(dialog, next);
        const LRESULT nextCode = IsWindow(next) ? dialogCode(next, nullptr) : 0;
        // An arrow key onto an auto radio button also clicks it, so the selection moves with the
        // focus; other controls just get the focus.
        if ((nextCode & DLGC_RADIOBUTTON) && (windowStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessage(next, kButtonClickMessage, 0, 0);
        return true;
    }
    case VK_ESCAPE:
        sendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return true;
    case VK_RETURN:
        pressEnter(dialog, target, code);
        return true;
    default: return false;
    }
}

bool handleCharacter(HWND dialog, MSG* msg)
{
    const auto character = static_cast<char>(msg->wParam & 0xFF);
    // Control characters and the space go to the focused control. The cast matters where char is
    // signed: 0xE9 would be negative and count as below ' '.
    if (static_cast<unsigned char>(character) <= ' ') return false;
    // WM_SYSCHAR skips this question, so Alt with a letter reaches a mnemonic even from an edit
    // that wants characters.
    if (msg->message == WM_CHAR) {
        const LRESULT code = dialogCode(msg->hwnd, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
    }
    return handleMnemonic(dialog, dialogChildOf(dialog, msg->hwnd), character);
}

}  // namespace

// Climbs to the direct child of dialog that contains window. WS_CHILD is tested before the parent,
// since GetParent of an owned top-level window is its owner: a dialog opened from this one is thus
// no child of it. The depth limit ends a parent chain that loops.
HWND dialogChildOf(HWND dialog, HWND window)
{
    for (int depth = 0; window != 0 && depth < 0x10000; ++depth) {
        const HWND parent = GetParent(window);
        const Window* w = findWindow(window);
        if (w == nullptr || !(w->style & WS_CHILD)) return 0;
        if (parent == dialog) return window;
        window = parent;
    }
    return 0;
}

HWND firstTabStop(HWND dialog)
{
    for (HWND child : childWindows(dialog))
        if (isTabStop(child)) return child;
    return 0;
}

void dialogMoveFocus(HWND dialog, HWND control)
{
    if (control == 0 || !IsWindow(control)) return;
    const LRESULT code = dialogCode(control, nullptr);
    // BM_SETSTYLE and focus messages can destroy the control, so it is checked again after each
    // step.
    if (IsWindow(dialog)) updateDefaultLook(dialog, control, code);
    if (!IsWindow(control)) return;
    SetFocus(control);
    if ((code & DLGC_HASSETSEL) && IsWindow(control))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

}  // namespace pellam::platform

using namespace pellam::platform;

// TRUE means the message is finished, dispatched or used up, so the caller must not dispatch it
// again. Messages without a window or for windows outside the dialog give FALSE and remain the
// caller's.
BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (msg == nullptr || !IsWindow(dialog) || msg->hwnd == 0) return FALSE;
    if (!isSelfOrDescendant(msg->hwnd, dialog)) return FALSE;
    bool handled = false;
    switch (msg->message) {
    case WM_KEYDOWN: handled = handleKeyDown(dialog, msg); break;
    case WM_CHAR:
    case WM_SYSCHAR: handled = handleCharacter(dialog, msg); break;
    default: break;
    }
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> children = childWindows(dialog);
    const auto n = static_cast<long>(children.size());
    long at = -1;
    for (long i = 0; i < n; ++i)
        if (children[static_cast<size_t>(i)] == control) at = i;
    const long step = previous ? -1 : 1;
    // When control is no child, forward starts with index 0 and backward with n - 1.
    long index = at >= 0 ? at : (previous ? n : -1);
    for (long count = 0; count < n; ++count) {
        // In C++ % keeps the sign, so n is added before the second one: back from index 0 with n =
        // 4, -1 becomes 3.
        index = ((index + step) % n + n) % n;
        const HWND child = children[static_cast<size_t>(index)];
        if (child != control && isTabStop(child)) return child;
    }
    return at >= 0 ? control : 0;
}

// The group runs from the nearest WS_GROUP child at or before control up to the next one. With
// WS_GROUP on children 2 and 5 and control at index 3, it is 2, 3 and 4: forward gives 4, and from
// 4 it wraps to 2. Hidden or disabled children are passed over; control comes back if no other is
// left, 0 if it is no child.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> children = childWindows(dialog);
    const auto n = static_cast<long>(children.size());
    long at = -1;
    for (long i = 0; i < n; ++i)
        if (children[static_cast<size_t>(i)] == control) at = i;
    if (at < 0) return 0;
    long first = at;
    while (first > 0 && !(windowStyle(children[static_cast<size_t>(first)]) & WS_GROUP)) --first;
    long end = at + 1;
    while (end < n && !(windowStyle(children[static_cast<size_t>(end)]) & WS_GROUP)) ++end;
    const long size = end - first;
    const long step = previous ? -1 : 1;
    long index = at - first;
    for (long count = 1; count < size; ++count) {
        index = ((index + step) % size + size) % size;
        const HWND child = children[static_cast<size_t>(first + index)];
        if (usable(child)) return child;
    }
    return control;
}
