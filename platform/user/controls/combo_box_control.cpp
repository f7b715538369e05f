// The COMBOBOX control class as a drop-down list (CBS_DROPDOWNLIST): a selection field and a
// LISTBOX child that holds the items and is shown while the list is dropped.
#include "platform/user/controls/combo_box_control.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_services.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pellam::platform {
namespace {

struct ComboState {
    HWND list = 0;
    bool dropped = false;
    int selectionAtOpen = -1;  // restored when the open list is cancelled
    HFONT font = 0;
    int fieldHeight = 22;
    int dropHeight = 0;
};

ComboState* stateOf(HWND window) { return static_cast<ComboState*>(controlData(window)); }


LRESULT toList(const ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    return s.list != 0 ? SendMessage(s.list, message, wParam, lParam) : CB_ERR;
}

int currentSelection(const ComboState& s)
{
    return static_cast<int>(toList(s, LB_GETCURSEL, 0, 0));
}

std::string selectedText(const ComboState& s)
{
    int index = currentSelection(s);
    LRESULT length = index >= 0 ? toList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) : LB_ERR;
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    toList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The window text is the selected item's text; kept in the window system too, so every reader
// of the text sees it.
void syncText(HWND window, const ComboState& s)
{
    std::string text = selectedText(s);
    DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(window, nullptr, TRUE);
}

void layout(HWND window, ComboState& s)
{
    FontMetrics metrics = s.font != 0 ? fontMetrics(s.font) : windowFontMetrics(window);
    // The field holds one line of the font with a frame round it.
    s.fieldHeight = std::max<int>(1, metrics.height) + 6;
    RECT client{};
    GetClientRect(window, &client);
    SetWindowPos(window, 0, 0, 0, client.right, s.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.list != 0)
        SetWindowPos(s.list, 0, 0, s.fieldHeight, client.right, s.dropHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT onCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (stateOf(window) != nullptr) return DefWindowProc(window, message, wParam, lParam);
    auto* s = new ComboState;
    setControlData(window, s);
    DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    RECT client{};
    GetClientRect(window, &client);
    FontMetrics metrics = windowFontMetrics(window);
    s->fieldHeight = std::max<int>(1, metrics.height) + 6;
    // The template's height covers the field and the dropped list; the list gets the rest, at
    // least one row.
    s->dropHeight = std::max<int>(client.bottom - s->fieldHeight, metrics.height + 2);
    DWORD listStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    s->list = CreateWindow("LISTBOX", "", listStyle, 0, s->fieldHeight, client.right,
                           s->dropHeight, window, static_cast<HMENU>(ComboListId), 0, nullptr);
    layout(window, *s);
    syncText(window, *s);
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT onDestroy(HWND window, WPARAM wParam, LPARAM lParam)
{
    delete stateOf(window);
    setControlData(window, nullptr);
    return DefWindowProc(window, WM_NCDESTROY, wParam, lParam);
}

void open(HWND window, ComboState& s)
{
    if (s.dropped || s.list == 0) return;
    notifyParent(window, CBN_DROPDOWN);
    if (s.dropped || !IsWindow(window)) return;  // the notification opened it already
    s.dropped = true;
    s.selectionAtOpen = currentSelection(s);
    if (s.selectionAtOpen >= 0) toList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selectionAtOpen), 0);
    ShowWindow(s.list, SW_SHOW);
    InvalidateRect(window, nullptr, TRUE);
}

// Closes the open list: CBN_SELENDOK (accepted) or CBN_SELENDCANCEL (the selection returns to
// what it was at opening), the list hides, then CBN_CLOSEUP.
void close(HWND window, ComboState& s, bool accept)
{
    if (!s.dropped) return;
    s.dropped = false;
    if (!accept && currentSelection(s) != s.selectionAtOpen) {
        toList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selectionAtOpen), 0);
        syncText(window, s);
    }
    notifyParent(window, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (s.dropped || !IsWindow(window)) return;  // the notification opened it again
    ShowWindow(s.list, SW_HIDE);
    InvalidateRect(window, nullptr, TRUE);
    notifyParent(window, CBN_CLOSEUP);
}

// F4, Alt+Down and a click on the field. Closing this way keeps the selection (the system does
// not say which ending it reports; the selection made while open was already announced).
void toggle(HWND window, ComboState& s)
{
    if (s.dropped) close(window, s, true);
    else open(window, s);
}

// A keyboard selection: at once, with CBN_SELENDOK first when the list is closed.
void moveSelection(HWND window, ComboState& s, int index)
{
    if (index < 0 || index == currentSelection(s)) return;
    toList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    syncText(window, s);
    if (!s.dropped) notifyParent(window, CBN_SELENDOK);
    notifyParent(window, CBN_SELCHANGE);
}

int rowsOfList(const ComboState& s)
{
    LRESULT height = toList(s, LB_GETITEMHEIGHT, 0, 0);
    return height > 0 ? std::max(1, s.dropHeight / static_cast<int>(height)) : 1;
}

bool altDown() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

LRESULT onKeyDown(HWND window, ComboState& s, WPARAM key)
{
    int count = static_cast<int>(toList(s, LB_GETCOUNT, 0, 0));
    int current = currentSelection(s);
    switch (key) {
    case VK_F4: toggle(window, s); return 0;
    case VK_RETURN: close(window, s, true); return 0;
    case VK_ESCAPE: close(window, s, false); return 0;
    case VK_UP: case VK_DOWN:
        if (altDown()) {
            toggle(window, s);
            return 0;
        }
        break;
    default: break;
    }
    if (count <= 0) return 0;
    int target = current;
    switch (key) {
    case VK_UP: case VK_LEFT: target = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: case VK_RIGHT: target = current < 0 ? 0 : current + 1; break;
    case VK_PRIOR: target = current - rowsOfList(s); break;
    case VK_NEXT: target = current < 0 ? rowsOfList(s) - 1 : current + rowsOfList(s); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return 0;
    }
    moveSelection(window, s, std::clamp(target, 0, count - 1));
    return 0;
}

LRESULT onChar(HWND window, ComboState& s, WPARAM character)
{
    if (character <= ' ' || character > 0xFF) return 0;
    char text[2] = {static_cast<char>(character), '\0'};
    LRESULT found = toList(s, LB_FINDSTRING, static_cast<WPARAM>(currentSelection(s)),
                           reinterpret_cast<LPARAM>(text));
    if (found >= 0) moveSelection(window, s, static_cast<int>(found));
    return 0;
}

LRESULT onButtonDown(HWND window, ComboState& s)
{
    if (GetFocus() != window) SetFocus(window);
    toggle(window, s);
    return 0;
}

// The list reports a click on one of its items at the button's release.
LRESULT onListCommand(HWND window, ComboState& s, LPARAM lParam)
{
    if (static_cast<HWND>(LOWORD(lParam)) != s.list || HIWORD(lParam) != LBN_SELCHANGE) return 0;
    syncText(window, s);
    if (s.dropped) close(window, s, true);
    if (IsWindow(window)) notifyParent(window, CBN_SELCHANGE);
    return 0;
}

LRESULT getDialogCode(const ComboState& s, LPARAM lParam)
{
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (s.dropped && msg != nullptr && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTALLKEYS;
    return code;
}

LRESULT afterItemChange(HWND window, const ComboState& s, LRESULT result)
{
    syncText(window, s);
    return result;
}

LRESULT getText(const ComboState& s, WPARAM size, LPARAM lParam)
{
    char* buffer = reinterpret_cast<char*>(lParam);
    if (buffer == nullptr || size == 0) return 0;
    std::string text = selectedText(s);
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT dispatch(HWND window, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        DefWindowProc(window, message, wParam, lParam);
        s.font = wParam;
        toList(s, WM_SETFONT, wParam, lParam);
        layout(window, s);
        return 0;
    case WM_GETFONT: return s.font;
    case WM_GETDLGCODE: return getDialogCode(s, lParam);
    case WM_SETTEXT: return CB_ERR;  // the text follows the selection only
    case WM_GETTEXT: return getText(s, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(selectedText(s).size());
    case WM_SETFOCUS: notifyParent(window, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
        // Losing the focus cancels like Escape does.
        close(window, s, false);
        if (IsWindow(window)) notifyParent(window, CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: return onKeyDown(window, s, wParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            toggle(window, s);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CHAR: return onChar(window, s, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return onButtonDown(window, s);
    case WM_COMMAND: return onListCommand(window, s, lParam);

    case CB_ADDSTRING: return toList(s, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return toList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return afterItemChange(window, s, toList(s, LB_DELETESTRING, wParam, 0));
    case CB_RESETCONTENT:
        toList(s, LB_RESETCONTENT, 0, 0);
        return afterItemChange(window, s, CB_OKAY);
    case CB_GETCOUNT: return toList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return currentSelection(s);
    case CB_SETCURSEL:
        // -1 clears the selection and answers CB_ERR, as the list does.
        return afterItemChange(window, s, toList(s, LB_SETCURSEL, wParam, 0));
    case CB_SELECTSTRING:
        return afterItemChange(window, s, toList(s, LB_SELECTSTRING, wParam, lParam));
    case CB_FINDSTRING: return toList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return toList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETLBTEXT: return toList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return toList(s, LB_GETTEXTLEN, wParam, 0);
    case CB_DIR: return afterItemChange(window, s, toList(s, LB_DIR, wParam, lParam));
    case CB_SHOWDROPDOWN:
        // Closing by message accepts the selection, like Enter.
        if (wParam) open(window, s);
        else close(window, s, true);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_LIMITTEXT: return CB_ERR;  // a drop-down list has no edit field
    case CB_GETDROPPEDLISTWINDOW: return s.list;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT comboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate(window, message, wParam, lParam);
    case WM_NCDESTROY: return onDestroy(window, wParam, lParam);
    default: break;
    }
    ComboState* state = stateOf(window);
    if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
    return dispatch(window, *state, message, wParam, lParam);
}

}  // namespace

void registerComboBoxClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = comboBoxProcedure;
    wc.lpszClassName = "COMBOBOX";
    RegisterClass(&wc);
}

}  // namespace pellam::platform
