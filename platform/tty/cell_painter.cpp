// Windows and controls in character cells: buttons "[ OK ]" (the default one "< OK >"), check
// boxes "[x]", radio buttons "(*)", group boxes and lists framed with line-drawing characters,
// edits and combo boxes as fields, selection in reverse video, mnemonics underlined.
#include "platform/tty/cell_painter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/ascii_case.h"
#include "platform/render/text_painter.h"
#include "platform/render/window_renderer.h"
#include "platform/user/builtin_modules.h"
#include "platform/user/controls/control_internals.h"
#include "platform/user/controls/list_box_model.h"
#include "platform/user/controls/scroll_bar_control.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::tty {

namespace {

// One character cell stands for 8 by 16 pixels; areaOf and placeOnScreen divide window coordinates
// by these.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr LRESULT kStatePushed = 0x0004;  // BM_GETSTATE

// Numbering starts at 1 because curses keeps pair 0 for the terminal's default colours.
enum Pair : short { kDialogPair = 1, kCaptionPair, kFieldPair, kInactivePair };

// Without colours the pairs add nothing, and attributes alone must tell the parts apart; fieldLook
// then underlines a field so that it stays visible.
chtype pair(Pair p) { return has_colors() ? COLOR_PAIR(p) : 0; }
chtype fieldLook() { return has_colors() ? COLOR_PAIR(kFieldPair) : A_UNDERLINE; }

// Cells of one window, clipped to the client area and the screen.
class Cells {
public:
    Cells(WINDOW* screen, const CellPlace& place) : screen_(screen), place_(place) {}

    // The other drawing methods all go through here, so clipping is done in this one place. The
    // first test works in the window's own cells, the second on the screen, which may be smaller
    // than the window.
    void put(int row, int column, chtype ch) const
    {
        if (row < 0 || column < 0 || row >= place_.rows || column >= place_.columns) return;
        const int r = place_.row + row, c = place_.column + column;
        if (r < 0 || c < 0 || r >= getmaxy(screen_) || c >= getmaxx(screen_)) return;
        mvwaddch(screen_, r, c, ch);
    }
    // Text from (row, column), at most `width` cells; `underlined` marks one character.
    void text(int row, int column, std::string_view s, chtype look, int width = 1 << 20, int underlined = -1) const
    {
        for (int i = 0; i < static_cast<int>(s.size()) && i < width; ++i) {
            const auto c = static_cast<unsigned char>(s[static_cast<size_t>(i)]);
            // One byte always fills one cell. Control codes would move the cursor and upset the
            // columns, so they, like bytes from 0x7F up, appear as "?". An `underlined` below zero
            // or past the end matches no character.
            put(row, column + i, (c < 0x20 || c >= 0x7F ? '?' : c) | look | (i == underlined ? A_UNDERLINE : 0));
        }
    }
    void fill(int row, int column, int rows, int columns, chtype look) const
    {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) put(row + r, column + c, ' ' | look);
    }
    // The edges stop short of the corners, which are put separately. With fewer than two rows or
    // columns the corners would fall on each other, so nothing is drawn.
    void box(int row, int column, int rows, int columns, chtype look) const
    {
        if (rows < 2 || columns < 2) return;
        for (int c = 1; c < columns - 1; ++c) {
            put(row, column + c, ACS_HLINE | look);
            put(row + rows - 1, column + c, ACS_HLINE | look);
        }
        for (int r = 1; r < rows - 1; ++r) {
            put(row + r, column, ACS_VLINE | look);
            put(row + r, column + columns - 1, ACS_VLINE | look);
        }
        put(row, column, ACS_ULCORNER | look);
        put(row, column + columns - 1, ACS_URCORNER | look);
        put(row + rows - 1, column, ACS_LLCORNER | look);
        put(row + rows - 1, column + columns - 1, ACS_LRCORNER | look);
    }
    const CellPlace& place() const { return place_; }

private:
    WINDOW* screen_;
    CellPlace place_;
};

// A control's cells in its window's client area: single-line controls take the row through
// their middle; taller ones the rows they mostly cover.
struct Area {
    int row, column, rows, columns;
};

// Turns pixels into cells relative to the client area, never less than one cell each way. A
// control from y 24 to 44 has its middle at 34 and takes row 2. A tall one from y 24 to 100 has
// both edges rounded to the nearest row, (24 + 8) / 16 = 2 and (100 + 8) / 16 = 6, and so takes
// rows 2 to 5.
Area areaOf(HWND topLevel, HWND control, bool tall)
{
    const render::Rect client = render::pictureRect(topLevel, topLevel);
    const render::Rect r = render::pictureRect(topLevel, control).moved(-client.x, -client.y);
    Area a;
    a.column = r.x / kCellWidth;
    // The width comes from the rounded right edge, not from the pixel width, so two controls that
    // share an edge neither overlap nor leave a gap. From x 20 to 100 gives columns 2 to 11.
    a.columns = std::max(1, r.right() / kCellWidth - a.column);
    if (!tall) {
        a.row = (r.y + r.height / 2) / kCellHeight;
        a.rows = 1;
    } else {
        a.row = (r.y + kCellHeight / 2) / kCellHeight;
        a.rows = std::max(1, (r.bottom() + kCellHeight / 2) / kCellHeight - a.row);
    }
    return a;
}

// Tabs become blanks here because Cells::text would show them as "?". A missing model or an index
// out of range gives an empty text.
std::string itemText(HWND list, int index)
{
    const ListBoxModel* model = listBoxModel(list);
    if (model == nullptr || !model->valid(index)) return {};
    std::string text = model->text(index);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// Holds what one pass over a window gathers: the combo boxes whose lists are still to be drawn,
// and the caret cell, which only edit() sets. The focus is read once for the whole pass.
class Painter {
public:
    Painter(const Cells& cells, HWND topLevel) : cells_(cells), top_(topLevel), focus_(GetFocus()) {}

    void children(HWND parent)
    {
        for (HWND child : childWindows(parent)) {
            if (!IsWindowVisible(child)) continue;
            one(child);
            if (equalsIgnoreCase(windowClassName(child), "COMBOBOX")) combos_.push_back(child);
            else children(child);
        }
        // The method calls itself for nested windows, and only the outermost call goes on to the
        // dropped lists. They thus come after every control and lie on top.
        if (parent != top_) return;
        for (HWND combo : combos_) {
            const HWND list = comboDroppedList(combo);
            if (list != 0 && IsWindowVisible(list)) listBox(list, true);
        }
    }

    // Meaningful only after children() has run; it keeps its default value when no edit with the
    // focus was drawn.
    CaretCell caret() const { return caret_; }

private:
    // A window of another class draws nothing itself, but children() still visits the windows
    // inside it.
    void one(HWND w)
    {
        const std::string name = windowClassName(w);
        if (equalsIgnoreCase(name, "STATIC")) staticText(w);
        else if (equalsIgnoreCase(name, "BUTTON")) button(w, false);
        else if (equalsIgnoreCase(name, "BorBtn")) button(w, true);
        else if (equalsIgnoreCase(name, "EDIT")) edit(w);
        else if (equalsIgnoreCase(name, "LISTBOX")) listBox(w, false);
        else if (equalsIgnoreCase(name, "COMBOBOX")) comboBox(w);
        else if (equalsIgnoreCase(name, "SCROLLBAR")) scrollBar(w);
        else if (equalsIgnoreCase(name, "BorShade")) shade(w);
    }

    // The look of text on the dialog's background, dimmed for a disabled control.
    chtype ink(HWND w) const { return pair(kDialogPair) | (IsWindowEnabled(w) ? 0 : A_DIM); }

    void staticText(HWND w)
    {
        const DWORD style = windowStyle(w);
        const DWORD kind = style & 0x0F;
        const Area a = areaOf(top_, w, true);
        if (kind == SS_ICON) {
            const std::string name = windowText(w);
            // The icon's name is the control's window text; a name other than these two is drawn
            // as "(i)".
            cells_.text(a.row, a.column, equalsIgnoreCase(name, "hand") ? "(x)" : equalsIgnoreCase(name, "exclamation") ? "/!\\" : "(i)", ink(w) | A_BOLD);
            return;
        }
        // Filled rectangles and plain frames have no form in cells and leave the background as it
        // is.
        if (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) return;
        const std::string raw = windowText(w);
        const render::MnemonicText shown = (style & SS_NOPREFIX) ? render::MnemonicText{raw, -1} : render::mnemonicText(raw);
        int row = a.row;
        for (const render::TextLine& line : render::wrapLines(shown.text, a.columns)) {
            // Lines below the control's own rows are dropped, so that they do not run into the
            // control beneath.
            if (row >= a.row + a.rows) break;
            int column = a.column;
            const int length = static_cast<int>(line.text.size());
            if (kind == SS_CENTER) column += std::max(0, (a.columns - length) / 2);
            else if (kind == SS_RIGHT) column += std::max(0, a.columns - length);
            // The mnemonic's index counts from the start of the whole text, so the line's start is
            // taken off. Index 12 on a line starting at 10 underlines its character 2; on the line
            // before it lies past the end, and on later ones it is negative, so neither shows a
            // mark.
            cells_.text(row++, column, line.text, ink(w), a.columns, shown.underlined - static_cast<int>(line.start));
        }
    }

    void button(HWND w, bool bwcc)
    {
        const DWORD style = windowStyle(w);
        // A BorBtn is only ever a default or a plain push button here, whatever other type its
        // style bits hold.
        const DWORD kind = bwcc ? ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)
                                : style & BS_TYPEMASK;
        const render::MnemonicText text = render::mnemonicText(windowText(w));
        const bool focused = focus_ == w;
        if (bwcc && (style & BBS_BITMAP)) {
            const Area a = areaOf(top_, w, false);
            cells_.text(a.row, a.column, equalsIgnoreCase(windowText(w), "attention") ? "/!\\" : "(i)", ink(w) | A_BOLD);
            return;
        }
        if (kind == BS_GROUPBOX) {
            const Area a = areaOf(top_, w, true);
            // The top edge is rounded down where areaOf rounds to the nearest row, while the
            // bottom edge stays where areaOf put it. A box from y 28 to 100 has top 1 instead of 2
            // and takes rows 1 to 5, so its title stays above a control in row 2.
            const int top = (render::pictureRect(top_, w).y - render::pictureRect(top_, top_).y) / kCellHeight;
            const int rows = std::max(2, a.row + a.rows - top);
            cells_.box(top, a.column, rows, a.columns, ink(w));
            // Drawn after the box, over its top edge; two columns fewer keep both corners whole.
            if (!text.text.empty()) cells_.text(top, a.column + 1, text.text, ink(w), a.columns - 2, text.underlined);
            return;
        }
        const Area a = areaOf(top_, w, false);
        const LRESULT state = SendMessage(w, BM_GETSTATE, 0, 0);
        const chtype look = ink(w) | (focused ? A_BOLD : 0);
        switch (kind) {
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: {
            const bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
            // The low two bits of the state are the check: 0 clear, 1 checked, 2 the undetermined
            // third state, shown as "-".
            const LRESULT check = state & 3;
            const char mark = check == 0 ? ' ' : check == 2 ? '-' : radio ? '*' : 'x';
            const std::string box = radio ? std::string("(") + mark + ")" : std::string("[") + mark + "]";
            cells_.text(a.row, a.column, box + " ", look);
            // The mark and the blank after it take four cells, so the label starts at the fifth.
            // Only the label is reversed for the focus, which leaves the mark readable.
            cells_.text(a.row, a.column + 4, text.text, look | (focused ? A_REVERSE : 0), a.columns - 4, text.underlined);
            return;
        }
        default: {
            const bool isDefault = kind == BS_DEFPUSHBUTTON;
            const chtype face = look | ((state & kStatePushed) || focused ? A_REVERSE : 0);
            // The whole face is filled first, so that the blanks around the label are reversed
            // with it.
            cells_.fill(a.row, a.column, 1, a.columns, face);
            cells_.put(a.row, a.column, (isDefault ? '<' : '[') | face);
            cells_.put(a.row, a.column + a.columns - 1, (isDefault ? '>' : ']') | face);
            const int length = static_cast<int>(text.text.size());
            // In 10 columns "OK" starts at offset (10 - 2) / 2 = 4. A label of 10 characters or
            // more starts at 1 and is cut to 8, which keeps both brackets.
            cells_.text(a.row, a.column + std::max(1, (a.columns - length) / 2), text.text, face, a.columns - 2,
                        text.underlined);
        }
        }
    }

    // Asks the control for its view and its display text, then draws the lines and columns that
    // the view has scrolled to. The caret is worked out in the same loop, since only there is the
    // start of its line known.
    void edit(HWND w)
    {
        const DWORD style = windowStyle(w);
        const bool multiLine = (style & ES_MULTILINE) != 0;
        const Area a = areaOf(top_, w, multiLine);
        EditViewState view{};
        SendMessage(w, EMX_GETVIEWSTATE, 0, reinterpret_cast<LPARAM>(&view));
        const LRESULT length = SendMessage(w, WM_GETTEXTLENGTH, 0, 0);
        // One byte more than the length leaves room for a closing zero. The text is then cut to
        // the count actually copied, so that no padding is drawn.
        std::string text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, '\0');
        const LRESULT copied = SendMessage(w, EMX_GETDISPLAYTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
        const chtype look = fieldLook() | (IsWindowEnabled(w) ? 0 : A_DIM);
        cells_.fill(a.row, a.column, a.rows, a.columns, look);
        const bool focused = focus_ == w;
        // The anchor lies after the caret when the selection was made backwards. The end is
        // exclusive, so equal values select nothing.
        const int selStart = std::min(view.anchor, view.caret), selEnd = std::max(view.anchor, view.caret);
        size_t lineStart = 0;
        for (int line = 0;; ++line) {
            // A single-line edit is never split. The last line is the one with no break after it,
            // so even an empty text passes through the loop once and can show its caret.
            const size_t end = multiLine ? text.find("\r\n", lineStart) : std::string::npos;
            const std::string_view s = std::string_view(text).substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
            const int row = a.row + line - view.firstVisibleLine;
            if (line >= view.firstVisibleLine && row < a.row + a.rows) {
                // Characters are drawn one at a time because the selection may begin or end within
                // a line. `at` counts from the start of the whole text, line breaks included, as
                // the anchor and caret do.
                for (int i = view.scrollColumn; i < static_cast<int>(s.size()); ++i) {
                    const int at = static_cast<int>(lineStart) + i;
                    const bool selected = focused && at >= selStart && at < selEnd;
                    cells_.text(row, a.column + i - view.scrollColumn, s.substr(static_cast<size_t>(i), 1),
                                look | (selected ? A_REVERSE : 0), a.columns - (i - view.scrollColumn));
                }
                const int caretColumn = view.caret - static_cast<int>(lineStart) - view.scrollColumn;
                // The caret may stand just after a line's last character, hence "<=". The place is
                // added because the caller receives screen cells, not cells of the window.
                if (focused && view.caret >= static_cast<int>(lineStart) &&
                    view.caret <= static_cast<int>(lineStart + s.size()) && caretColumn < a.columns)
                    caret_ = {cells_.place().row + row, cells_.place().column + a.column + caretColumn};
            }
            if (end == std::string::npos) break;
            // Steps over the two bytes of "\r\n".
            lineStart = end + 2;
        }
    }

    // Rows of the list on its own rows (item i of the view on the list's row i, so that a click
    // on a cell lands on the item drawn there), between side edges; where the view is, on the
    // right edge when the items do not all fit.
    void listBox(HWND w, bool dropped)
    {
        const ListBoxModel* model = listBoxModel(w);
        if (model == nullptr) return;
        const Area a = areaOf(top_, w, true);
        const chtype look = pair(kDialogPair) | (IsWindowEnabled(w) ? 0 : A_DIM);
        // The focus may stay with the combo box while its list is open, so for a dropped list the
        // parent's focus counts too.
        const bool focused = focus_ == w || (dropped && focus_ == GetParent(w));
        const int right = a.column + a.columns - 1, columns = a.columns - 2;
        // Goes by rows rather than items, so rows past the last item are blanked too and a dropped
        // list hides whatever was drawn beneath it.
        for (int i = 0; i < a.rows; ++i) {
            const int index = model->topIndex() + i;
            cells_.put(a.row + i, a.column, ACS_VLINE | look);
            cells_.put(a.row + i, right, ACS_VLINE | look);
            cells_.fill(a.row + i, a.column + 1, 1, columns, look);
            if (!model->valid(index)) continue;
            const bool selected = model->isSelected(index);
            const bool caretItem = focused && index == model->caret();
            cells_.text(a.row + i, a.column + 1, itemText(w, index),
                        look | (selected ? A_REVERSE : 0) | (caretItem ? A_BOLD : 0), columns);
            // A caret item that is not selected would differ only by bold, so it also gets a mark
            // on the left edge.
            if (caretItem && !selected) cells_.put(a.row + i, a.column, '>' | look);
        }
        // Both arrows and at least one cell for the thumb need three rows.
        if (model->count() > a.rows && a.rows >= 3) {
            cells_.put(a.row, right, ACS_UARROW | look);
            cells_.put(a.row + a.rows - 1, right, ACS_DARROW | look);
            // The furthest the list can scroll; at least 1, since the next line divides by it.
            const int span = std::max(1, model->count() - model->visibleRows());
            // With 28 items, 8 visible rows and 8 rows of cells, span is 20. Top item 10 puts the
            // thumb at 10 * 5 / 20 = 2 cells below the upper arrow's neighbour, and top item 20 at
            // 5, just above the lower arrow.
            const int thumb = a.row + 1 + std::min(a.rows - 3, model->topIndex() * (a.rows - 3) / span);
            cells_.put(thumb, right, ACS_CKBOARD | look);
        }
    }

    void comboBox(HWND w)
    {
        const Area a = areaOf(top_, w, false);
        const bool focused = focus_ == w;
        const bool dropped = SendMessage(w, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // Reverse video shows the focus only while the list is closed; once it is open, the list
        // marks the current item itself.
        const chtype look = fieldLook() | (IsWindowEnabled(w) ? 0 : A_DIM) | (focused && !dropped ? A_REVERSE : 0);
        cells_.fill(a.row, a.column, 1, a.columns, look);
        // Two columns fewer leave a blank between the text and the arrow.
        cells_.text(a.row, a.column, windowText(w), look, a.columns - 2);
        cells_.put(a.row, a.column + a.columns - 1, ACS_DARROW | look);
    }

    void scrollBar(HWND w)
    {
        const bool vertical = (windowStyle(w) & SBS_VERT) != 0;
        const Area a = areaOf(top_, w, vertical);
        const ScrollBarState s = scrollBarState(w, SB_CTL);
        const int length = vertical ? a.rows : a.columns;
        const chtype look = pair(kDialogPair);
        for (int i = 0; i < length; ++i) {
            chtype ch = ACS_CKBOARD;
            if (i == 0) ch = vertical ? ACS_UARROW : ACS_LARROW;
            else if (i == length - 1) ch = vertical ? ACS_DARROW : ACS_RARROW;
            vertical ? cells_.put(a.row + i, a.column, ch | look) : cells_.put(a.row, a.column + i, ch | look);
        }
        // The range may be given with its ends exchanged. An empty range, or a bar with no cell
        // between its arrows, gets no thumb; the range test also guards the division below.
        const int low = std::min(s.minimum, s.maximum), high = std::max(s.minimum, s.maximum);
        if (high <= low || length < 3) return;
        // Spreads the range over the cells between the arrows. With a range of 0 to 100 and 12
        // cells, position 50 gives 1 + 50 * 9 / 100 = 5 and position 100 gives 10, the last cell
        // before the arrow.
        const int at = 1 + (std::clamp(s.position, low, high) - low) * (length - 3) / (high - low);
        vertical ? cells_.put(a.row + at, a.column, ' ' | A_REVERSE | look) : cells_.put(a.row, a.column + at, ' ' | A_REVERSE | look);
    }

    // A group becomes a box of at least two rows, as box() draws nothing smaller. Dips and bumps
    // look the same in cells, a single line; other kinds draw nothing.
    void shade(HWND w)
    {
        const DWORD kind = windowStyle(w) & 0x0F;
        const Area a = areaOf(top_, w, true);
        if (kind == BSS_GROUP) cells_.box(a.row, a.column, std::max(2, a.rows), a.columns, pair(kDialogPair));
        else if (kind == BSS_HDIP || kind == BSS_HBUMP)
            for (int c = 0; c < a.columns; ++c) cells_.put(a.row, a.column + c, ACS_HLINE | pair(kDialogPair));
        else if (kind == BSS_VDIP || kind == BSS_VBUMP)
            for (int r = 0; r < a.rows; ++r) cells_.put(a.row + r, a.column, ACS_VLINE | pair(kDialogPair));
    }

    // Held by reference, so the Cells must outlive the Painter.
    const Cells& cells_;
    HWND top_;
    HWND focus_;
    std::vector<HWND> combos_;
    CaretCell caret_;
};

}  // namespace

// Gives the cells of the client area, without the frame that paintWindow draws round it. The
// window keeps its place as far as the screen allows: on 80 columns a window 40 wide starts at
// column 39 at most, so its frame ends in column 79, the last one. A window too large for the
// screen starts at 1 and is clipped by Cells.
CellPlace placeOnScreen(HWND window, int screenRows, int screenColumns)
{
    RECT r{};
    GetWindowRect(window, &r);
    CellPlace p;
    p.columns = std::max(1, (r.right - r.left) / kCellWidth);
    p.rows = std::max(1, (r.bottom - r.top) / kCellHeight);
    // One cell of frame on each side; keep it on the screen where it fits.
    p.column = std::clamp(r.left / kCellWidth + 1, 1, std::max(1, screenColumns - p.columns - 1));
    p.row = std::clamp(r.top / kCellHeight + 1, 1, std::max(1, screenRows - p.rows - 1));
    return p;
}

// start_color must come before init_pair. Without colours nothing is set up, and pair() never asks
// for a pair.
void startColours()
{
    if (!has_colors()) return;
    start_color();
    init_pair(kDialogPair, COLOR_BLACK, COLOR_WHITE);
    init_pair(kCaptionPair, COLOR_WHITE, COLOR_BLUE);
    init_pair(kFieldPair, COLOR_BLACK, COLOR_CYAN);
    init_pair(kInactivePair, COLOR_BLACK, COLOR_WHITE);
}

// Draws from back to front: the frame, the caption over its top edge, the client background, then
// the controls. Returns the caret cell found on the way.
CaretCell paintWindow(WINDOW* screen, HWND window, const CellPlace& place, bool active)
{
    // The frame: its own cells, one round the client area.
    const CellPlace framePlace{place.row - 1, place.column - 1, place.rows + 2, place.columns + 2};
    const Cells frame(screen, framePlace);
    const chtype border = pair(kDialogPair) | (active ? A_BOLD : 0);
    frame.box(0, 0, framePlace.rows, framePlace.columns, border);
    const DWORD style = windowStyle(window);
    // WS_CAPTION is two bits together, WS_BORDER and WS_DLGFRAME, so both must be set; a window
    // with only a border has no caption.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // Without colours, reverse video tells the active caption from an inactive one.
        const chtype caption = pair(active ? kCaptionPair : kInactivePair) | (has_colors() || !active ? 0 : A_REVERSE);
        const std::string text = " " + windowText(window) + " ";
        // The close box "[-]" fills columns 1 to 3, so the title can start at 4.
        const int start = (style & WS_SYSMENU) ? 4 : 1;
        if (style & WS_SYSMENU) frame.text(0, 1, "[-]", border);
        // Ends the title before the right corner. In a frame 40 wide with a close box there are 35
        // cells, and a title of 7 characters starts at 4 + 14 = 18.
        const int room = framePlace.columns - start - 1;
        frame.text(0, start + std::max(0, (room - static_cast<int>(text.size())) / 2), text, caption, room);
    }
    const Cells cells(screen, place);
    cells.fill(0, 0, place.rows, place.columns, pair(kDialogPair));
    Painter painter(cells, window);
    painter.children(window);
    return painter.caret();
}

}  // namespace pellam::platform::tty
