// The LISTBOX control class: a ListBoxModel behind the LB_ messages, the keyboard and the mouse.
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_services.h"
#include "platform/user/controls/list_box_model.h"
#include "platform/kernel/ascii_case.h"
#include "platform/user/dlg_dir.h"
#include "platform/user/controls/scroll_bar_control.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace pellam::platform {
namespace {

// Turns window messages into calls on a ListBoxModel, and the model's answers into message
// results, scroll bar settings, repaints and notifications to the parent. Each window has one
// state object, made by its first creation message, reached through the window's control data and
// deleted at WM_NCDESTROY. listBoxProcedure handles creation and destruction itself and hands
// other messages to dispatch, which picks a handler. A handler that reports a selection change
// brings the model and the picture up to date before it notifies, since the parent may query or
// even destroy the list in reply.
struct ListBoxState {
    ListBoxState(DWORD windowStyle)
        : model((windowStyle & LBS_SORT) != 0,
                // With both styles the system does not say which wins; multiple selection does.
                (windowStyle & LBS_MULTIPLESEL)   ? SelectionMode::Multiple
                : (windowStyle & LBS_EXTENDEDSEL) ? SelectionMode::Extended
                                                  : SelectionMode::Single),
          style(windowStyle)
    {
    }

    ListBoxModel model;
    // Copied at creation and not read again, so a later change of the window's style bits alters
    // neither the selection mode nor the tests made here.
    DWORD style;
    // The handle last given by WM_SETFONT, or 0 for the window's own font; it is not released with
    // the state.
    HFONT font = 0;
    bool clickPending = false;  // a button went down on an item; its release notifies
};

// Null until the first creation message and again after WM_NCDESTROY.
ListBoxState* stateOf(HWND window) { return static_cast<ListBoxState*>(controlData(window)); }

// Indexes travel as 16-bit words: 0xFFFF must read as -1, not as 65535.
int16_t signedWord(WPARAM value) { return static_cast<int16_t>(value); }
int16_t signedLow(LPARAM value) { return static_cast<int16_t>(LOWORD(value)); }
int16_t signedHigh(LPARAM value) { return static_cast<int16_t>(HIWORD(value)); }

// The high bit tells whether the key is down; the low bit is the toggle state and must be masked
// out.
bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The dropped list of a combo box never takes the focus: the combo box keeps it.
bool insideComboBox(HWND window)
{
    // Room for "COMBOBOX" and its terminating zero; a longer class name arrives cut to 15
    // characters and still cannot match.
    char name[16] = {};
    HWND parent = GetParent(window);
    return parent != 0 && GetClassName(parent, name, sizeof name) > 0 &&
           equalsIgnoreCase(name, "COMBOBOX");
}

// Without LBS_NOTIFY the parent hears nothing of selection changes, while the focus notifications
// are sent regardless.
void notifySelectionChange(HWND window, const ListBoxState& state)
{
    if (state.style & LBS_NOTIFY) notifyParent(window, LBN_SELCHANGE);
}

// Rows, scroll bars and repainting after the items, the font or the size changed.
void refresh(HWND window, ListBoxState& state)
{
    RECT client{};
    GetClientRect(window, &client);
    int height = client.bottom - client.top;
    // Only whole rows count: a height of 100 with items of 16 gives 6 rows, and the strip of 4
    // below them is ignored.
    state.model.setVisibleRows(height / state.model.itemHeight());
    if (state.style & WS_VSCROLL) {
        // The range ends at the top row that fills the last page: 20 items with 6 visible rows
        // give 0 to 14. A list that fits gives 0 to 0.
        SetScrollRange(window, SB_VERT, 0,
                       std::max(0, state.model.count() - state.model.visibleRows()), FALSE);
        // Set after the range, because a scroll position is held to the range in force at that
        // moment.
        SetScrollPos(window, SB_VERT, state.model.topIndex(), FALSE);
    }
    InvalidateRect(window, nullptr, TRUE);
}

// Font 0 falls back to the metrics of the window itself. The metrics must reach the model before
// refresh, which divides by the item height.
void applyFont(HWND window, ListBoxState& state, HFONT font)
{
    state.font = font;
    FontMetrics metrics = font != 0 ? fontMetrics(font) : windowFontMetrics(window);
    state.model.setItemHeight(metrics.height);
    state.model.setAverageWidth(metrics.width);
    refresh(window, state);
}

// Runs for both WM_NCCREATE and WM_CREATE; the null test keeps the second from replacing the
// state. The state is attached before DefWindowProc is called, so messages arriving from then on
// find it.
LRESULT onCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (stateOf(window) == nullptr) {
        auto* state = new ListBoxState(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)));
        setControlData(window, state);
        applyFont(window, *state, 0);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT onDestroy(HWND window, WPARAM wParam, LPARAM lParam)
{
    delete stateOf(window);
    // Clearing the pointer sends later messages to DefWindowProc, and lets listBoxProcedure notice
    // that the list was destroyed during a dispatch.
    setControlData(window, nullptr);
    forgetScrollBars(window);
    return DefWindowProc(window, WM_NCDESTROY, wParam, lParam);
}

// The index counts only when insert is true; otherwise add decides the place. A null text becomes
// an empty item, and a negative result is passed back without a refresh.
LRESULT addString(HWND window, ListBoxState& state, int index, LPARAM lParam, bool insert)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    std::string item = text != nullptr ? text : "";
    int result = insert ? state.model.insert(index, std::move(item))
                        : state.model.add(std::move(item));
    if (result >= 0) refresh(window, state);
    return result;
}

LRESULT getText(const ListBoxState& state, int index, LPARAM lParam)
{
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!state.model.valid(index) || buffer == nullptr) return LB_ERR;
    const std::string& text = state.model.text(index);
    // The caller's buffer must hold the text and its zero: "abc" writes 4 bytes but returns 3, the
    // same length that LB_GETTEXTLEN reports.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT find(const ListBoxState& state, int start, LPARAM lParam, bool exact)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    if (text == nullptr) return LB_ERR;
    return exact ? state.model.findExact(start, text) : state.model.findPrefix(start, text);
}

// Selects by prefix, not by exact match. The program asked for this change, so no LBN_SELCHANGE is
// sent; when nothing matches, selection and caret stay as they were.
LRESULT selectString(HWND window, ListBoxState& state, int start, LPARAM lParam)
{
    LRESULT found = find(state, start, lParam, false);
    if (found == LB_ERR) return LB_ERR;
    int index = static_cast<int>(found);
    if (state.model.multiple()) state.model.setSelected(true, index);
    else state.model.setCurrentSelection(index);
    state.model.setCaret(index);
    refresh(window, state);
    return index;
}

LRESULT listDirectory(HWND window, ListBoxState& state, UINT attributes, LPARAM lParam)
{
    const char* spec = reinterpret_cast<const char*>(lParam);
    if (spec == nullptr) return LB_ERR;
    // Stays LB_ERR when the listing is empty; otherwise it ends as the result of the last add.
    LRESULT last = LB_ERR;
    for (std::string& entry : directoryListing(spec, attributes))
        last = state.model.add(std::move(entry));
    // One refresh after the loop serves all the added entries.
    refresh(window, state);
    return last;
}

LRESULT getSelectedItems(const ListBoxState& state, WPARAM maximum, LPARAM lParam)
{
    if (!state.model.multiple()) return LB_ERR;
    int* buffer = reinterpret_cast<int*>(lParam);
    if (buffer == nullptr) return LB_ERR;
    std::vector<int> selected = state.model.selectedItems();
    // The caller's maximum bounds the copy: with 5 items selected and a maximum of 3, three
    // indexes are written and 3 is returned.
    size_t n = std::min<size_t>(selected.size(), maximum);
    std::copy_n(selected.begin(), n, buffer);
    return static_cast<LRESULT>(n);
}

LRESULT setTabStops(ListBoxState& state, WPARAM count, LPARAM lParam)
{
    if (!(state.style & LBS_USETABSTOPS)) return FALSE;
    const int* stops = reinterpret_cast<const int*>(lParam);
    // A null pointer is acceptable with a count of 0, which hands the model an empty set of stops.
    if (count > 0 && stops == nullptr) return FALSE;
    state.model.setTabStops(std::vector<int>(stops, stops + count));
    return TRUE;
}

LRESULT setHorizontalExtent(HWND window, ListBoxState& state, WPARAM extent)
{
    state.model.setHorizontalExtent(extent);
    if (state.style & WS_HSCROLL) {
        // The bar's range is 0 to extent - 1; it shows only when the extent is wider than the box.
        SetScrollRange(window, SB_HORZ, 0, std::max(0, static_cast<int>(extent) - 1), FALSE);
        // Writing the position back after the range holds it inside: 300 cannot remain once the
        // extent has shrunk to 200.
        SetScrollPos(window, SB_HORZ, GetScrollPos(window, SB_HORZ), FALSE);
    }
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

LRESULT getItemRect(HWND window, const ListBoxState& state, int index, LPARAM lParam)
{
    RECT* rect = reinterpret_cast<RECT*>(lParam);
    if (!state.model.valid(index) || rect == nullptr) return LB_ERR;
    RECT client{};
    GetClientRect(window, &client);
    rect->left = 0;
    rect->right = client.right;
    // Measured from the top row, so items scrolled off above get negative coordinates: index 2
    // with top row 5 and height 16 starts at -48.
    rect->top = static_cast<int16_t>((index - state.model.topIndex()) * state.model.itemHeight());
    rect->bottom = static_cast<int16_t>(rect->top + state.model.itemHeight());
    return LB_OKAY;
}

LRESULT setItemHeight(HWND window, ListBoxState& state, LPARAM lParam)
{
    int height = signedLow(lParam);
    // Zero must be kept out, because refresh and itemAt divide by the item height.
    if (height < 1 || height > 255) return LB_ERR;
    state.model.setItemHeight(height);
    refresh(window, state);
    return LB_OKAY;
}

// Left and Right act as Up and Down; an empty result means the key does not navigate.
std::optional<ListBoxModel::Key> navigationKey(WPARAM key)
{
    using K = ListBoxModel::Key;
    switch (key) {
    case VK_UP: case VK_LEFT: return K::Up;
    case VK_DOWN: case VK_RIGHT: return K::Down;
    case VK_PRIOR: return K::PageUp;
    case VK_NEXT: return K::PageDown;
    case VK_HOME: return K::Home;
    case VK_END: return K::End;
    default: return std::nullopt;
    }
}

LRESULT onKeyDown(HWND window, ListBoxState& state, WPARAM key)
{
    bool changed = false;
    if (key == VK_SPACE) {
        changed = state.model.multiple() && state.model.pressSpace();
    } else if (auto move = navigationKey(key)) {
        changed = state.model.pressKey(*move, keyDown(VK_SHIFT), keyDown(VK_CONTROL));
    }
    // A key that moves just the caret need not set this flag: listBoxProcedure compares the look
    // afterwards and repaints, and the parent is not notified.
    if (changed) {
        refresh(window, state);
        notifySelectionChange(window, state);
    }
    return 0;
}

LRESULT onChar(HWND window, ListBoxState& state, WPARAM character)
{
    // Space and control characters come as keys; only printable ones search.
    if (character <= ' ' || character > 0xFF) return 0;
    if (state.model.typeCharacter(static_cast<char>(character))) {
        refresh(window, state);
        notifySelectionChange(window, state);
    }
    return 0;
}

int itemAt(const ListBoxState& state, LPARAM lParam)
{
    int y = signedHigh(lParam);
    // Needed because division truncates towards zero: -5 / 16 is 0 and would hit the top row.
    // Otherwise y = 40 with height 16 and top row 5 gives 5 + 2 = 7.
    if (y < 0) return -1;
    int index = state.model.topIndex() + y / state.model.itemHeight();
    return state.model.valid(index) ? index : -1;
}

LRESULT onButtonDown(HWND window, ListBoxState& state, WPARAM keys, LPARAM lParam, bool twice)
{
    // Comes before the item test, so a press on the blank area below the items still takes the
    // focus while leaving the selection alone.
    if (!insideComboBox(window) && GetFocus() != window) SetFocus(window);
    int index = itemAt(state, lParam);
    if (index < 0) return 0;
    state.model.click(index, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
    refresh(window, state);
    // A double click leaves clickPending unset, so the release that follows it does not send
    // LBN_SELCHANGE after LBN_DBLCLK.
    if (twice) {
        if (state.style & LBS_NOTIFY) notifyParent(window, LBN_DBLCLK);
    } else {
        state.clickPending = true;
    }
    return 0;
}

// The drag itself sends no notification; the release sends one for the whole gesture. Testing
// MK_LBUTTON as well ignores moves after a release that this window did not receive.
LRESULT onMouseMove(HWND window, ListBoxState& state, WPARAM keys, LPARAM lParam)
{
    // Dragging with the button down moves a single selection along.
    if (!state.clickPending || !(keys & MK_LBUTTON) || state.model.multiple()) return 0;
    int index = itemAt(state, lParam);
    if (index >= 0 && index != state.model.selection()) {
        state.model.click(index, false, false);
        refresh(window, state);
    }
    return 0;
}

LRESULT onButtonUp(HWND window, ListBoxState& state)
{
    if (!state.clickPending) return 0;
    // Cleared before notifying, because the state may be gone once the parent has answered.
    state.clickPending = false;
    notifySelectionChange(window, state);
    return 0;
}

LRESULT onVerticalScroll(HWND window, ListBoxState& state, WPARAM code, LPARAM lParam)
{
    ListBoxModel& m = state.model;
    int top = m.topIndex();
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= m.visibleRows(); break;
    case SB_PAGEDOWN: top += m.visibleRows(); break;
    // The thumb's row comes in the low word of lParam, not with the code in wParam.
    case SB_THUMBTRACK: case SB_THUMBPOSITION: top = signedLow(lParam); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = m.count() - 1; break;
    default: return 0;
    }
    // An empty list must be skipped: its upper bound would be -1, below the lower bound 0, which
    // std::clamp does not allow.
    if (m.count() > 0) m.setTopIndex(std::clamp(top, 0, m.count() - 1));
    refresh(window, state);
    return 0;
}

// What a list shows beyond its items: a change of it is a change of the picture.
struct ListLook {
    int current, caret, top, anchor, selectedCount;
    bool operator==(const ListLook&) const = default;
};

ListLook lookOf(const ListBoxModel& m)
{
    // The count matters for lists with multiple selection; in a single-selection list the current
    // index already tells a change.
    return {m.currentSelection(), m.caret(), m.topIndex(), m.anchor(), m.multiple() ? m.selectedCount() : 0};
}

LRESULT dispatch(HWND window, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListBoxModel& m = s.model;
    switch (message) {
    // A new height changes how many rows fit, and with it the scroll range.
    case WM_SIZE: refresh(window, s); return DefWindowProc(window, message, wParam, lParam);
    case WM_SETFONT:
        DefWindowProc(window, message, wParam, lParam);
        applyFont(window, s, wParam);
        return 0;
    case WM_GETFONT: return s.font;
    // Claims arrows and characters from the dialog; Tab, Enter and Escape stay with it.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: notifyParent(window, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyParent(window, LBN_KILLFOCUS); return 0;
    case WM_KEYDOWN: return onKeyDown(window, s, wParam);
    case WM_CHAR: return onChar(window, s, wParam);
    case WM_LBUTTONDOWN: return onButtonDown(window, s, wParam, lParam, false);
    case WM_LBUTTONDBLCLK: return onButtonDown(window, s, wParam, lParam, true);
    case WM_MOUSEMOVE: return onMouseMove(window, s, wParam, lParam);
    case WM_LBUTTONUP: return onButtonUp(window, s);
    case WM_VSCROLL: return onVerticalScroll(window, s, wParam, lParam);

    case LB_ADDSTRING: return addString(window, s, 0, lParam, false);
    case LB_INSERTSTRING: return addString(window, s, signedWord(wParam), lParam, true);
    case LB_DELETESTRING: {
        int remaining = m.remove(signedWord(wParam));
        if (remaining != LB_ERR) refresh(window, s);
        return remaining;
    }
    case LB_RESETCONTENT: m.clear(); refresh(window, s); return LB_OKAY;
    case LB_GETCOUNT: return m.count();
    case LB_GETTEXT: return getText(s, signedWord(wParam), lParam);
    case LB_GETTEXTLEN:
        return m.valid(signedWord(wParam)) ? static_cast<LRESULT>(m.text(signedWord(wParam)).size())
                                           : LB_ERR;
    case LB_GETCURSEL: return m.currentSelection();
    case LB_SETCURSEL: {
        int result = m.setCurrentSelection(signedWord(wParam));
        // Refreshes whatever the result, since clearing the selection with -1 can also answer
        // LB_ERR.
        refresh(window, s);
        return result;
    }
    case LB_GETSEL:
        if (!m.valid(signedWord(wParam))) return LB_ERR;
        return m.isSelected(signedWord(wParam)) ? 1 : 0;
    case LB_SETSEL: {
        // Here wParam is the on/off state and the index comes in lParam, unlike the neighbouring
        // messages.
        int result = m.setSelected(wParam != 0, signedLow(lParam));
        refresh(window, s);
        return result;
    }
    case LB_SELECTSTRING: return selectString(window, s, signedWord(wParam), lParam);
    case LB_FINDSTRING: return find(s, signedWord(wParam), lParam, false);
    case LB_FINDSTRINGEXACT: return find(s, signedWord(wParam), lParam, true);
    case LB_DIR: return listDirectory(window, s, wParam, lParam);
    case LB_GETTOPINDEX: return m.topIndex();
    case LB_SETTOPINDEX: {
        int result = m.setTopIndex(signedWord(wParam));
        refresh(window, s);
        return result;
    }
    case LB_GETSELCOUNT: return m.selectedCount();
    case LB_GETSELITEMS: return getSelectedItems(s, wParam, lParam);
    case LB_SETTABSTOPS: return setTabStops(s, wParam, lParam);
    case LB_GETHORIZONTALEXTENT: return m.horizontalExtent();
    case LB_SETHORIZONTALEXTENT: return setHorizontalExtent(window, s, wParam);
    case LB_GETITEMRECT: return getItemRect(window, s, signedWord(wParam), lParam);
    case LB_SETCARETINDEX: {
        int result = m.setCaret(signedWord(wParam));
        refresh(window, s);
        return result;
    }
    case LB_GETCARETINDEX: return m.caret();
    case LB_GETANCHORINDEX: return m.anchor();
    case LB_SETITEMHEIGHT: return setItemHeight(window, s, lParam);
    case LB_GETITEMHEIGHT: return m.itemHeight();
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT listBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE: return onCreate(window, message, wParam, lParam);
    case WM_NCDESTROY: return onDestroy(window, wParam, lParam);
    default: break;
    }
    ListBoxState* state = stateOf(window);
    if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
    // Taken by value before the dispatch, because the handler changes the model in place.
    const ListLook before = lookOf(state->model);
    const LRESULT result = dispatch(window, *state, message, wParam, lParam);
    // A moved selection, caret or top row is announced to the presenter (changed items and
    // sizes already are), unless the list went away meanwhile.
    if (stateOf(window) == state && !(lookOf(state->model) == before)) InvalidateRect(window, nullptr, FALSE);
    return result;
}

}  // namespace

// Lends the model to code outside this class, or null for any other window. The class name is
// checked first because control data of another class would be misread as a ListBoxState. The
// window keeps ownership, so the pointer dies with WM_NCDESTROY, and changes made through it are
// not followed by a refresh.
ListBoxModel* listBoxModel(HWND window)
{
    char name[16] = {};
    if (!IsWindow(window) || GetClassName(window, name, sizeof name) <= 0 ||
        !equalsIgnoreCase(name, "LISTBOX"))
        return nullptr;
    ListBoxState* state = stateOf(window);
    return state != nullptr ? &state->model : nullptr;
}

void registerListBoxClass()
{
    WNDCLASS wc{};
    // Without this style the second press would arrive as another WM_LBUTTONDOWN, and LBN_DBLCLK
    // would not be sent.
    wc.style = 0x0008;  // CS_DBLCLKS: the list takes double clicks
    wc.lpfnWndProc = listBoxProcedure;
    wc.lpszClassName = "LISTBOX";
    RegisterClass(&wc);
}

}  // namespace pellam::platform
