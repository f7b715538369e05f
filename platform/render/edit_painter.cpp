// EDIT: the text as the edit shows it (a password edit gives one mask character per character,
// never the text), scrolled as the edit keeps it, with the selection and the caret when focused.
#include "platform/render/control_painters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/look.h"
#include "platform/user/controls/control_internals.h"
#include "platform/user/window_inspect.h"

namespace pellam::platform::render {

namespace {

constexpr DWORD kNoHideSelection = 0x0100;  // ES_NOHIDESEL

std::string shownText(HWND edit)
{
    const LRESULT length = SendMessage(edit, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessage(edit, EMX_GETDISPLAYTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 ? static_cast<size_t>(std::min(copied, length)) : 0);
    return text;
}

struct Line {
    int start;  // index of its first character
    std::string text;
};

std::vector<Line> linesOf(const std::string& text, bool multiLine)
{
    if (!multiLine) return {{0, text}};
    std::vector<Line> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        lines.push_back({static_cast<int>(start), text.substr(start, end == std::string::npos ? std::string::npos : end - start)});
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

}  // namespace

void paintEdit(const Canvas& canvas, const PaintContext& c)
{
    const DWORD style = windowStyle(c.control);
    const bool multiLine = (style & ES_MULTILINE) != 0;
    EditViewState view{};
    SendMessage(c.control, EMX_GETVIEWSTATE, 0, reinterpret_cast<LPARAM>(&view));
    const Rect all = c.area();
    canvas.fill(all, c.enabled ? colour::kWindow : colour::kFace);

    Rect textArea = all;
    if (style & WS_VSCROLL) {
        textArea.width -= kScrollBarSize;
        paintScrollBar(canvas, {textArea.right(), 0, kScrollBarSize, c.height}, c.control, SB_VERT, true, c.enabled);
    }
    const Canvas text = canvas.clippedTo(textArea.inset(1));
    const int top = multiLine ? 1 : (c.height - c.font.cellHeight) / 2;
    const int left = 1 - view.scrollColumn * c.font.cellWidth;
    const int selStart = std::min(view.anchor, view.caret), selEnd = std::max(view.anchor, view.caret);
    const bool showSelection = c.focused || (style & kNoHideSelection);
    const Colour ink = c.enabled ? colour::kText : colour::kGrayText;

    const std::vector<Line> lines = linesOf(shownText(c.control), multiLine);
    const int first = multiLine ? std::max(0, view.firstVisibleLine) : 0;
    for (int i = first; i < static_cast<int>(lines.size()); ++i) {
        const int y = top + (i - first) * c.font.cellHeight;
        if (y >= c.height) break;
        const Line& line = lines[static_cast<size_t>(i)];
        drawText(text, left, y, line.text, c.font, ink);
        const int from = std::clamp(selStart - line.start, 0, static_cast<int>(line.text.size()));
        const int to = std::clamp(selEnd - line.start, 0, static_cast<int>(line.text.size()));
        if (showSelection && to > from) {
            const int x = left + from * c.font.cellWidth;
            text.fill({x, y, (to - from) * c.font.cellWidth, c.font.cellHeight}, colour::kHighlight);
            drawText(text, x, y, line.text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)), c.font,
                     colour::kHighlightText);
        }
        const bool caretHere = view.caret >= line.start && view.caret <= line.start + static_cast<int>(line.text.size());
        if (c.focused && caretHere)
            text.vertical(left + (view.caret - line.start) * c.font.cellWidth, y, c.font.cellHeight, colour::kBlack);
    }
    if (c.threeD) {
        canvas.horizontal(0, 0, c.width, colour::kShadow);
        canvas.vertical(0, 0, c.height, colour::kShadow);
        canvas.horizontal(0, c.height - 1, c.width, colour::kWhite);
        canvas.vertical(c.width - 1, 0, c.height, colour::kWhite);
    } else if (style & WS_BORDER) {
        canvas.frame(all, colour::kBlack);
    }
}

}  // namespace pellam::platform::render
