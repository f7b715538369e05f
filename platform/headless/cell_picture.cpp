// Drawing a dialog's controls into character cells.
#include "platform/headless/cell_picture.h"

#include <algorithm>

#include "platform/headless/control_reader.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"

namespace pellam::platform::script {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kMaxCells = 200;  // columns and rows drawn at most

class Cells {
public:
    Cells(int columns, int rows) : columns_(columns), rows_(rows), cells_(rows, std::string(columns, ' ')) {}

    void put(int column, int row, const std::string& text, int width)
    {
        if (row < 0 || row >= rows_) return;
        for (int i = 0; i < static_cast<int>(text.size()) && i < width; ++i) {
            const int c = column + i;
            if (c >= 0 && c < columns_) {
                const unsigned char byte = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
                cells_[static_cast<size_t>(row)][static_cast<size_t>(c)] = byte < 0x20 ? '?' : text[static_cast<size_t>(i)];
            }
        }
    }

    void frame(int left, int top, int right, int bottom)
    {
        const int width = right - left + 1;
        if (width < 2 || bottom <= top) return;
        const std::string edge = "+" + std::string(static_cast<size_t>(width - 2), '-') + "+";
        put(left, top, edge, width);
        put(left, bottom, edge, width);
        for (int row = top + 1; row < bottom; ++row) {
            put(left, row, "|", 1);
            put(right, row, "|", 1);
        }
    }

    std::string text() const
    {
        const std::string edge = "  +" + std::string(static_cast<size_t>(columns_), '-') + "+\n";
        std::string out = edge;
        for (const std::string& row : cells_) out += "  |" + row + "|\n";
        return out + edge;
    }

private:
    int columns_, rows_;
    std::vector<std::string> cells_;
};

std::string withoutMnemonics(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        if (text[i] != '\r' && text[i] != '\n') out += text[i];
    }
    return out;
}

// A control's cells: columns left..right, rows top..bottom, and the row of its centre line.
struct Span {
    int left, top, right, bottom, middle;
    int pixelTop;  // relative to the dialog
    int width() const { return right - left + 1; }
};

Span spanOf(HWND control, const RECT& origin)
{
    RECT r{};
    GetWindowRect(control, &r);
    const int x0 = r.left - origin.left, y0 = r.top - origin.top;
    const int x1 = std::max(x0 + 1, r.right - origin.left), y1 = std::max(y0 + 1, r.bottom - origin.top);
    return {x0 / kCellWidth, y0 / kCellHeight, (x1 - 1) / kCellWidth, (y1 - 1) / kCellHeight,
            (y0 + y1) / 2 / kCellHeight, y0};
}

// Rows of a list map onto cells exactly (items are 16 pixels high in the system font), so the
// list is drawn with side edges only and every row keeps its item.
void drawList(Cells& cells, HWND control, const Span& s)
{
    for (int row = s.top; row <= s.bottom; ++row) {
        cells.put(s.left, row, "|", 1);
        cells.put(s.right, row, "|", 1);
    }
    const std::vector<std::string> items = listItems(control);
    const std::vector<int> selected = selectedIndexes(control);
    const int top = static_cast<int>(std::max<LRESULT>(0, SendMessage(control, LB_GETTOPINDEX, 0, 0)));
    const int height = static_cast<int>(std::max<LRESULT>(1, SendMessage(control, LB_GETITEMHEIGHT, 0, 0)));
    RECT box{};
    GetWindowRect(control, &box);
    const int rows = std::max(1, (box.bottom - box.top) / height);
    for (int i = top; i < static_cast<int>(items.size()) && i < top + rows; ++i) {
        const int row = (s.pixelTop + (i - top) * height + height / 2) / kCellHeight;
        if (row > s.bottom) break;
        const bool isSelected = std::find(selected.begin(), selected.end(), i) != selected.end();
        cells.put(s.left + 1, row, (isSelected ? ">" : " ") + items[static_cast<size_t>(i)], s.width() - 2);
    }
}

void drawButton(Cells& cells, HWND control, const Span& s)
{
    const std::string text = withoutMnemonics(controlText(control));
    const DWORD kind = windowStyle(control) & BS_TYPEMASK;
    if (kind == BS_GROUPBOX) {
        cells.frame(s.left, s.top, s.right, std::max(s.bottom, s.top + 1));
        cells.put(s.left + 1, s.top, text, s.width() - 2);
        return;
    }
    if (auto check = checkState(control)) {
        const bool radio = isRadioButton(control);
        const char mark = *check == 1 ? (radio ? '*' : 'x') : (*check == 2 ? '-' : ' ');
        cells.put(s.left, s.middle, std::string(radio ? "(" : "[") + mark + (radio ? ") " : "] ") + text, s.width());
        return;
    }
    const bool isDefault = kind == BS_DEFPUSHBUTTON;
    std::string label = text.substr(0, static_cast<size_t>(std::max(0, s.width() - 2)));
    const int pad = s.width() - 2 - static_cast<int>(label.size());
    label = std::string(static_cast<size_t>(pad / 2), ' ') + label + std::string(static_cast<size_t>(pad - pad / 2), ' ');
    cells.put(s.left, s.middle, (isDefault ? "<" : "[") + label + (isDefault ? ">" : "]"), s.width());
}

void drawControl(Cells& cells, HWND control, const RECT& origin)
{
    const Span s = spanOf(control, origin);
    switch (controlKind(control)) {
    case ControlKind::Button: drawButton(cells, control, s); break;
    case ControlKind::Edit: {
        const std::string text = isPasswordEdit(control)
                                     ? std::string(static_cast<size_t>(GetWindowTextLength(control)), '*')
                                     : controlText(control);
        const int inside = std::max(0, s.width() - 2);
        std::string shown = text.substr(0, static_cast<size_t>(inside));
        shown += std::string(static_cast<size_t>(inside) - shown.size(), '_');
        cells.put(s.left, s.middle, "[" + shown + "]", s.width());
        break;
    }
    case ControlKind::ComboBox: {
        const int inside = std::max(0, s.width() - 3);
        std::string shown = controlText(control).substr(0, static_cast<size_t>(inside));
        shown += std::string(static_cast<size_t>(inside) - shown.size(), ' ');
        cells.put(s.left, s.middle, "[" + shown + "v]", s.width());
        break;
    }
    case ControlKind::ListBox: drawList(cells, control, s); break;
    case ControlKind::Static:
    case ControlKind::Other: cells.put(s.left, s.middle, withoutMnemonics(controlText(control)), s.width()); break;
    case ControlKind::ScrollBar:
    case ControlKind::Shade: break;
    }
}

}  // namespace

std::string cellPicture(HWND dialog)
{
    RECT frame{};
    if (!GetWindowRect(dialog, &frame)) return {};
    const int columns = std::clamp((frame.right - frame.left + kCellWidth - 1) / kCellWidth, 1, kMaxCells);
    const int rows = std::clamp((frame.bottom - frame.top + kCellHeight - 1) / kCellHeight, 1, kMaxCells);
    Cells cells(columns, rows);
    for (HWND control : childWindows(dialog))
        if (IsWindowVisible(control)) drawControl(cells, control, frame);
    return cells.text();
}

}  // namespace pellam::platform::script
