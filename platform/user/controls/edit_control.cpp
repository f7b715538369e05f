// The "EDIT" control class: single-line and multi-line text entry with selection, password
// masking, read-only, want-return, automatic scrolling and a limit on what the user may add.
#include <string>

#include "platform/user/controls/control_internals.h"
#include "platform/user/controls/edit_buffer.h"

namespace pellam::platform {
namespace {

constexpr char kPasswordChar = '*';

// What a renderer reads: text and selection (WM_GETTEXT, EM_GETSEL, EMX_GETDISPLAYTEXT), the
// caret end, scroll position, limit and modify flag (EMX_GETVIEWSTATE, EM_GETMODIFY).
struct EditState {
    EditBuffer buffer;
    int32_t scrollColumn = 0;  // first visible character column
    int32_t firstLine = 0;     // first visible line of a multi-line edit
    bool focused = false;
    bool selecting = false;    // the mouse went down in the edit and is still held
};

// What a renderer draws besides the text, compared before and after each message.
struct EditLook {
    int32_t anchor, caret, scrollColumn, firstLine;
    bool focused;
    bool operator==(const EditLook&) const = default;
};

EditLook lookOf(const EditState& state)
{
    return {state.buffer.anchor(), state.buffer.caret(), state.scrollColumn, state.firstLine, state.focused};
}

bool keyHeld(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

bool isKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
           message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR;
}

char convertCase(char c, DWORD style)
{
    if ((style & ES_UPPERCASE) != 0 && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if ((style & ES_LOWERCASE) != 0 && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

class Edit {
public:
    Edit(HWND window, EditState& state) : window_(window), state_(state), buffer_(state.buffer) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_SETTEXT: return setText(lParam);
        case WM_GETTEXT: return copyWindowText(buffer_.text(), wParam, lParam);
        case WM_GETTEXTLENGTH: return buffer_.length();
        case WM_GETDLGCODE: return dialogCode(lParam);
        case WM_SETFOCUS: return focusChanged(true);
        case WM_KILLFOCUS: return focusChanged(false);
        case WM_SETFONT: case WM_SIZE:
            DefWindowProc(window_, message, wParam, lParam);
            scrollToCaret();
            return 0;
        case WM_CHAR: return character(wParam);
        case WM_KEYDOWN: return keyDown(wParam);
        case WM_LBUTTONDOWN: return mouseDown(wParam, lParam, false);
        case WM_LBUTTONDBLCLK: return mouseDown(wParam, lParam, true);
        case WM_MOUSEMOVE: return mouseMove(wParam, lParam);
        case WM_LBUTTONUP: state_.selecting = false; return 0;
        case EM_GETSEL: return getSelection();
        case EM_SETSEL: return setSelection(lParam);
        case EM_REPLACESEL: return replaceSelection(lParam);
        case EM_LIMITTEXT: buffer_.setLimit(wParam); return 0;
        case EM_GETMODIFY: return buffer_.modified() ? TRUE : FALSE;
        case EM_SETMODIFY: buffer_.setModified(wParam != 0); return 0;
        case EM_GETLINECOUNT: return multiLine() ? buffer_.lineCount() : 1;
        case EM_LINEINDEX: return lineIndex(wParam);
        case EM_LINELENGTH: return lineLength(wParam);
        case EM_GETLINE: return getLine(wParam, lParam);
        case EM_SETREADONLY: return setReadOnly(wParam != 0);
        case EMX_GETDISPLAYTEXT: return copyWindowText(displayText(), wParam, lParam);
        case EMX_GETVIEWSTATE: return viewState(lParam);
        default: return DefWindowProc(window_, message, wParam, lParam);
        }
    }

    // The creation text, taken without notifications; read where it lies, so that a password
    // leaves no temporary copy.
    void create(LPARAM createStruct)
    {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(createStruct);
        if (cs != nullptr && cs->lpszName != nullptr) buffer_.setText(cs->lpszName);
        else buffer_.setText(defaultWindowText(window_));
        mirrorText();
    }

private:
    DWORD style() const { return static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)); }
    bool multiLine() const { return (style() & ES_MULTILINE) != 0; }
    bool password() const { return (style() & (ES_PASSWORD | ES_MULTILINE)) == ES_PASSWORD; }
    bool readOnly() const { return (style() & ES_READONLY) != 0; }

    // The parent may destroy the edit in answer to a notification; nothing is touched after that.
    bool alive() const { return IsWindow(window_) && controlData(window_) == &state_; }

    FontMetrics cell() const
    {
        FontMetrics metrics = windowFontMetrics(window_);
        if (metrics.width <= 0) metrics.width = 8;
        if (metrics.height <= 0) metrics.height = 16;
        return metrics;
    }

    RECT client() const
    {
        RECT rect{};
        GetClientRect(window_, &rect);
        return rect;
    }

    int32_t visibleColumns() const
    {
        const RECT rect = client();
        return std::max(1, (rect.right - rect.left) / cell().width);
    }

    int32_t visibleLines() const
    {
        const RECT rect = client();
        return std::max(1, (rect.bottom - rect.top) / cell().height);
    }

    // The longest text the user may make. A single-line edit without ES_AUTOHSCROLL takes only
    // what fits in its width, as on the real system; a window without a size has no such bound.
    int32_t maxLength() const
    {
        if (multiLine() || (style() & ES_AUTOHSCROLL) != 0) return buffer_.limit();
        const RECT rect = client();
        const int width = rect.right - rect.left;
        if (width <= 0) return buffer_.limit();
        return std::min(buffer_.limit(), static_cast<int32_t>(width / cell().width));
    }

    std::string displayText() const
    {
        if (password()) return std::string(static_cast<size_t>(buffer_.length()), kPasswordChar);
        return std::string(buffer_.text());
    }

    // The window system's copy of the text, for its own readers; a password never goes there.
    void mirrorText()
    {
        const char* text = password() ? "" : buffer_.c_str();
        DefWindowProc(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }

    void notify(WORD code)
    {
        if (alive()) notifyParent(window_, code);
    }

    // Keeps the caret inside the visible columns (and lines of a multi-line edit).
    void scrollToCaret()
    {
        const int32_t caret = buffer_.caret();
        const int32_t line = buffer_.lineFromChar(caret);
        const int32_t column = caret - buffer_.lineIndex(line);
        const int32_t columns = visibleColumns();
        if (column < state_.scrollColumn) state_.scrollColumn = column;
        if (column > state_.scrollColumn + columns) state_.scrollColumn = column - columns;
        if (!multiLine()) {
            // No blank space is left at the right while text lies hidden at the left.
            state_.scrollColumn = std::min(state_.scrollColumn, std::max(0, buffer_.length() - columns));
            return;
        }
        const int32_t lines = visibleLines();
        if (line < state_.firstLine) state_.firstLine = line;
        if (line >= state_.firstLine + lines) state_.firstLine = line - lines + 1;
    }

    // After a change by the user or EM_REPLACESEL: EN_MAXTEXT when something did not fit, then
    // EN_UPDATE and EN_CHANGE when the text changed. (The place of EN_MAXTEXT is unverified;
    // it is sent where the insertion was cut, before the change is announced.)
    void changed(EditBuffer::Change change)
    {
        if (change.changed) {
            buffer_.setModified(true);
            scrollToCaret();
            mirrorText();
        }
        if (change.truncated) notify(EN_MAXTEXT);
        if (!change.changed) return;
        notify(EN_UPDATE);
        notify(EN_CHANGE);
    }

    void insert(std::string_view text) { changed(buffer_.replaceSelection(text, maxLength())); }

    // WM_SETTEXT ignores the limit, leaves the selection at (0, 0) and clears the modify flag
    // (the text is the program's, not the user's).
    LRESULT setText(LPARAM lParam)
    {
        buffer_.setText(textParameter(lParam));
        buffer_.setModified(false);
        state_.scrollColumn = 0;
        state_.firstLine = 0;
        mirrorText();
        if (!multiLine()) {
            notify(EN_UPDATE);
            notify(EN_CHANGE);
        }
        return TRUE;
    }

    // A multi-line edit keeps Enter only with ES_WANTRETURN, and leaves Tab, Escape and
    // Ctrl+Enter to the dialog; without a message to judge it claims every key.
    LRESULT dialogCode(LPARAM lParam) const
    {
        const LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        if (!multiLine()) return code;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg == nullptr) return code | DLGC_WANTALLKEYS;
        if (isKeyMessage(msg->message)) {
            if (msg->wParam == VK_RETURN || msg->wParam == '\n') {
                const bool wanted = (style() & ES_WANTRETURN) != 0 && msg->wParam == VK_RETURN &&
                                    !keyHeld(VK_CONTROL);
                return wanted ? code | DLGC_WANTALLKEYS : code;
            }
            if (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE) return code;
        }
        return code | DLGC_WANTALLKEYS;
    }

    LRESULT focusChanged(bool focused)
    {
        state_.focused = focused;
        if (!focused) state_.selecting = false;
        notify(focused ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    }

    // Printable characters replace the selection; Backspace (character 8) deletes backwards;
    // Enter inserts a line break in a multi-line edit. Tab, Escape, Ctrl+Enter's line feed and
    // other control characters are not text.
    LRESULT character(WPARAM code)
    {
        if (readOnly()) return 0;
        if (code == VK_BACK) {
            changed({buffer_.deleteBackward(), false});
            return 0;
        }
        if (code == VK_RETURN) {
            if (multiLine()) insert("\r\n");
            return 0;
        }
        if (code < 0x20 || code == 0x7F || code > 0xFF) return 0;
        const char c = convertCase(static_cast<char>(code), style());
        insert(std::string_view(&c, 1));
        return 0;
    }

    void moveTo(int32_t position, bool extend)
    {
        buffer_.moveCaret(position, extend);
        scrollToCaret();
    }

    // Up and Down move between lines at the same column (as far as the line reaches).
    int32_t verticalTarget(int32_t delta) const
    {
        const int32_t line = buffer_.lineFromChar(buffer_.caret());
        const int32_t column = buffer_.caret() - buffer_.lineIndex(line);
        const int32_t target = std::clamp(line + delta, 0, buffer_.lineCount() - 1);
        return buffer_.lineIndex(target) + std::min(column, buffer_.lineLength(target));
    }

    // Left and Right without Shift collapse a selection to its near end; with Ctrl they go by
    // words. In a single-line edit Up and Down act as Left and Right.
    LRESULT keyDown(WPARAM key)
    {
        const bool shift = keyHeld(VK_SHIFT);
        const bool ctrl = keyHeld(VK_CONTROL);
        const int32_t caret = buffer_.caret();
        const int32_t line = buffer_.lineFromChar(caret);
        const bool collapse = buffer_.hasSelection() && !shift;
        if (!multiLine() && key == VK_UP) key = VK_LEFT;
        if (!multiLine() && key == VK_DOWN) key = VK_RIGHT;
        switch (key) {
        case VK_LEFT:
            if (ctrl) moveTo(buffer_.previousWordStart(caret), shift);
            else moveTo(collapse ? buffer_.selectionStart() : buffer_.previousPosition(caret), shift);
            return 0;
        case VK_RIGHT:
            if (ctrl) moveTo(buffer_.nextWordStart(caret), shift);
            else moveTo(collapse ? buffer_.selectionEnd() : buffer_.nextPosition(caret), shift);
            return 0;
        case VK_UP: moveTo(verticalTarget(-1), shift); return 0;
        case VK_DOWN: moveTo(verticalTarget(1), shift); return 0;
        case VK_PRIOR: if (multiLine()) moveTo(verticalTarget(-visibleLines()), shift); return 0;
        case VK_NEXT: if (multiLine()) moveTo(verticalTarget(visibleLines()), shift); return 0;
        case VK_HOME: moveTo(ctrl || !multiLine() ? 0 : buffer_.lineIndex(line), shift); return 0;
        case VK_END: moveTo(ctrl || !multiLine() ? buffer_.length() : buffer_.lineEnd(line), shift); return 0;
        case VK_DELETE:
            if (!readOnly()) changed({buffer_.deleteForward(), false});
            return 0;
        default: return 0;
        }
    }

    // The character boundary nearest a point, in the font's character cells, counted from the
    // left edge (ES_CENTER and ES_RIGHT placement is not taken into account).
    int32_t positionAt(LPARAM point) const
    {
        const FontMetrics metrics = cell();
        const int x = static_cast<int16_t>(LOWORD(point));
        const int y = static_cast<int16_t>(HIWORD(point));
        int32_t line = 0;
        if (multiLine()) {
            const int row = y < 0 ? -1 : y / metrics.height;
            line = std::clamp(state_.firstLine + row, 0, buffer_.lineCount() - 1);
        }
        const int32_t lineLength = buffer_.lineLength(line);
        const int32_t column = std::max(0, (x + metrics.width / 2) / metrics.width + state_.scrollColumn);
        return buffer_.lineIndex(line) + std::min(column, lineLength);
    }

    // A press takes the focus and sets the caret (Shift extends the selection); a double click
    // selects the word under the pointer.
    LRESULT mouseDown(WPARAM keys, LPARAM point, bool doubleClick)
    {
        if (!IsWindowEnabled(window_)) return 0;
        if (GetFocus() != window_) SetFocus(window_);
        if (!alive()) return 0;
        const int32_t position = positionAt(point);
        if (doubleClick) {
            const auto [start, end] = buffer_.wordAt(position);
            buffer_.select(start, end);
            scrollToCaret();
        } else {
            moveTo(position, (keys & MK_SHIFT) != 0);
        }
        state_.selecting = true;
        return 0;
    }

    LRESULT mouseMove(WPARAM keys, LPARAM point)
    {
        if (state_.selecting && (keys & MK_LBUTTON) != 0) moveTo(positionAt(point), true);
        return 0;
    }

    LRESULT getSelection() const
    {
        return MAKELONG(static_cast<WORD>(buffer_.selectionStart()), static_cast<WORD>(buffer_.selectionEnd()));
    }

    // MAKELONG(start, end): start 0xFFFF (-1) removes the selection; otherwise both clamp to
    // the length, so (0, -1) selects everything. The caret goes to end.
    LRESULT setSelection(LPARAM lParam)
    {
        const WORD start = LOWORD(lParam);
        const WORD end = HIWORD(lParam);
        if (start == 0xFFFF) buffer_.collapseToCaret();
        else buffer_.select(start, end);
        scrollToCaret();
        return TRUE;
    }

    LRESULT replaceSelection(LPARAM lParam)
    {
        insert(textParameter(lParam));
        return 0;
    }

    // wParam is a line (-1: the caret's); a single-line edit has only line 0.
    LRESULT lineIndex(WPARAM wParam) const
    {
        const int32_t line = static_cast<int16_t>(wParam);
        if (!multiLine()) return line == 0 || line == -1 ? 0 : -1;
        return buffer_.lineIndex(line == -1 ? buffer_.lineFromChar(buffer_.caret()) : line);
    }

    // wParam is a character index (0 to 0xFFFE): the length of its line. 0xFFFF (-1): the
    // unselected characters of the lines the selection touches. A single-line edit answers its
    // length.
    LRESULT lineLength(WPARAM wParam) const
    {
        if (!multiLine()) return buffer_.length();
        if (wParam != 0xFFFF) return buffer_.lineLength(buffer_.lineFromChar(wParam));
        const int32_t start = buffer_.selectionStart();
        const int32_t end = buffer_.selectionEnd();
        const int32_t firstLine = buffer_.lineFromChar(start);
        const int32_t lastLine = buffer_.lineFromChar(end);
        return (start - buffer_.lineIndex(firstLine)) + (buffer_.lineEnd(lastLine) - end);
    }

    // Copies a line into lParam's buffer, whose first WORD gives its size; no terminating zero.
    LRESULT getLine(WPARAM wParam, LPARAM lParam) const
    {
        auto* out = reinterpret_cast<char*>(lParam);
        if (out == nullptr) return 0;
        WORD size = 0;
        std::memcpy(&size, out, sizeof size);
        const int32_t line = multiLine() ? static_cast<int16_t>(wParam) : 0;
        const int32_t start = buffer_.lineIndex(line);
        if (start < 0) return 0;
        const int32_t count = std::min<int32_t>(size, buffer_.lineLength(line));
        std::memcpy(out, buffer_.text().data() + start, static_cast<size_t>(count));
        return count;
    }

    LRESULT setReadOnly(bool readOnly)
    {
        const DWORD current = style();
        const DWORD updated = readOnly ? current | ES_READONLY : current & ~ES_READONLY;
        SetWindowLong(window_, GWL_STYLE, static_cast<LONG>(updated));
        return TRUE;
    }

    LRESULT viewState(LPARAM lParam) const
    {
        auto* view = reinterpret_cast<EditViewState*>(lParam);
        if (view == nullptr) return FALSE;
        view->length = buffer_.length();
        view->anchor = buffer_.anchor();
        view->caret = buffer_.caret();
        view->scrollColumn = state_.scrollColumn;
        view->firstVisibleLine = state_.firstLine;
        view->limit = buffer_.limit();
        view->modified = buffer_.modified() ? TRUE : FALSE;
        view->password = password() ? TRUE : FALSE;
        view->focused = state_.focused ? TRUE : FALSE;
        view->passwordChar = kPasswordChar;
        return TRUE;
    }

    HWND window_;
    EditState& state_;
    EditBuffer& buffer_;
};

LRESULT editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        DefWindowProc(window, message, wParam, lParam);
        ensureControlState<EditState>(window);
        return TRUE;
    case WM_CREATE:
        Edit(window, ensureControlState<EditState>(window)).create(lParam);
        return 0;
    case WM_NCDESTROY:
        return destroyControlState<EditState>(window, wParam, lParam);
    default:
        break;
    }
    auto* state = controlState<EditState>(window);
    if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
    const EditLook before = lookOf(*state);
    const LRESULT result = Edit(window, *state).handle(message, wParam, lParam);
    // A moved caret, selection or scroll position is announced to the presenter (a text change
    // already is), unless the edit went away meanwhile.
    if (controlState<EditState>(window) == state && !(lookOf(*state) == before))
        InvalidateRect(window, nullptr, FALSE);
    return result;
}

}  // namespace

void registerEditClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = editWindowProc;
    wc.lpszClassName = "EDIT";
    RegisterClass(&wc);
}

}  // namespace pellam::platform
