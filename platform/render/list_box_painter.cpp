// LISTBOX: the visible rows from the top index (only those are read, however long the list),
// selected rows highlighted, the focus mark on the caret item, tab stops, the horizontal scroll
// position, and the scroll bars.
#include "platform/render/control_painters.h"

#include <string_view>

#include "platform/render/look.h"
#include "platform/user/controls/list_box_model.h"
#include "platform/user/controls/scroll_bar_control.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

namespace {

// Paints a list box in layers: background, scroll bars, rows, then the border, so that later
// layers lie over earlier ones. paintListBox reads the control's style and model afresh on each
// call and keeps nothing between calls. It takes the room for the scroll bars off the area first,
// then hands the text of each row to drawItem through a canvas clipped to what is left. Without a
// model only the background is painted.
constexpr int kTextMargin = 2;

void drawItem(const Canvas& canvas, int x, int y, std::string_view text, const PaintContext& c,
              const ListBoxModel& model, bool tabs, Colour ink)
{
    if (!tabs) {
        drawText(canvas, x, y, text, c.font, ink);
        return;
    }
    // The pen position is measured from the start of the text, not from the canvas edge, so tab
    // stops stay in the same place in the text when it is scrolled sideways.
    int at = 0;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        const std::string_view part = text.substr(start, tab == std::string_view::npos ? tab : tab - start);
        at += drawText(canvas, x + at, y, part, c.font, ink);
        if (tab == std::string_view::npos) break;
        at = model.nextTabStop(at, model.averageWidth());
        start = tab + 1;
    }
}

}  // namespace

void paintListBox(const Canvas& canvas, const PaintContext& c)
{
    const ListBoxModel* model = listBoxModel(c.control);
    const DWORD style = windowStyle(c.control);
    const Rect all = c.area();
    canvas.fill(all, colour::kWindow);
    if (model == nullptr) return;

    Rect rows = all;
    // The style alone does not show the bar: the items must overflow the visible rows, or
    // LBS_DISABLENOSCROLL must ask for a bar that is then drawn disabled.
    const bool vertical = (style & WS_VSCROLL) &&
                          (model->count() > model->visibleRows() || (style & LBS_DISABLENOSCROLL));
    const bool horizontal = (style & WS_HSCROLL) && model->horizontalExtent() > c.width;
    if (vertical) rows.width -= kScrollBarSize;
    if (horizontal) rows.height -= kScrollBarSize;
    if (vertical)
        paintScrollBar(canvas, {rows.right(), 0, kScrollBarSize, rows.height}, c.control, SB_VERT, true,
                       c.enabled && model->count() > model->visibleRows());
    if (horizontal)
        paintScrollBar(canvas, {0, rows.bottom(), rows.width, kScrollBarSize}, c.control, SB_HORZ, false, c.enabled);
    // The corner where the two bars meet belongs to neither of them, so it is filled here.
    if (vertical && horizontal)
        canvas.fill({rows.right(), rows.bottom(), kScrollBarSize, kScrollBarSize}, colour::kFace);

    // One pixel is kept free at each edge so that highlights and text do not run under the border.
    const Canvas inside = canvas.clippedTo(rows.inset(1));
    const int height = model->itemHeight();
    // The scroll position counts only while the horizontal bar is shown; otherwise text starts at
    // the margin.
    const int scrolled = horizontal ? GetScrollPos(c.control, SB_HORZ) : 0;
    const bool tabs = (style & LBS_USETABSTOPS) != 0;
    for (int index = model->topIndex(); index < model->count(); ++index) {
        // With top index 5 and rows 16 pixels high, item 7 lands at y = 32. A row that starts
        // above the bottom is still drawn, and the clip cuts off the rest.
        const int y = (index - model->topIndex()) * height;
        if (y >= rows.height) break;
        const bool selected = model->isSelected(index);
        const Rect row{0, y, rows.width, height};
        if (selected) inside.fill(row, colour::kHighlight);
        const Colour ink = !c.enabled ? colour::kGrayText : selected ? colour::kHighlightText : colour::kText;
        drawItem(inside, kTextMargin - scrolled, y, model->text(index), c, *model, tabs, ink);
        if (c.focused && index == model->caret()) drawFocusMark(inside, row.inset(1));
    }
    // A combo box's dropped list always has its frame.
    const bool dropped = windowClassName(GetParent(c.control)) == "COMBOBOX";
    if (c.threeD && !dropped) drawSunken(canvas, all, false);
    else if ((style & WS_BORDER) || dropped) canvas.frame(all, colour::kBlack);
}

}  // namespace pellam::platform::render
