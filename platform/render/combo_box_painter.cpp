// COMBOBOX (drop-down list): the field with the selected item's text, highlighted while the
// combo box has the focus and its list is closed, and the button with its arrow. The dropped
// list is a LISTBOX window of its own, which the window renderer draws over the dialog.
#include "platform/render/control_painters.h"

#include "platform/render/look.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

void paintComboBox(const Canvas& canvas, const PaintContext& c)
{
    const Rect all = c.area();
    const bool dropped = SendMessage(c.control, CB_GETDROPPEDSTATE, 0, 0) != 0;
    canvas.fill(all, c.enabled ? colour::kWindow : colour::kFace);
    const Rect button{c.width - kScrollBarSize, 0, kScrollBarSize, c.height};
    drawArrowButton(canvas, button, Arrow::Down, c.enabled, dropped);
    const Rect field{1, 1, c.width - kScrollBarSize - 1, c.height - 2};
    const Canvas inside = canvas.clippedTo(field);
    const std::string text = windowText(c.control);
    const int y = (c.height - c.font.cellHeight) / 2;
    if (c.focused && !dropped) {
        inside.fill(field.inset(1), colour::kHighlight);
        drawText(inside, 3, y, text, c.font, colour::kHighlightText);
        drawFocusMark(inside, field.inset(1));
    } else {
        drawText(inside, 3, y, text, c.font, c.enabled ? colour::kText : colour::kGrayText);
    }
    if (c.threeD) drawSunken(canvas, {0, 0, c.width - kScrollBarSize + 1, c.height}, false);
    else canvas.frame({0, 0, c.width - kScrollBarSize + 1, c.height}, colour::kBlack);
}

}  // namespace pellam::platform::render
