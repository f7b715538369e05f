// Scroll bars: arrow buttons at both ends, the track, and the thumb where the position (or the
// dragged thumb) is within the range. A bar without a range shows no thumb.
#include "platform/render/control_painters.h"

#include "platform/render/look.h"
#include "platform/user/controls/scroll_bar_control.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

// Paints a scroll bar from the state of the given window and bar, measuring along a length and
// across a thickness so that both directions share the same arithmetic. The track goes first, then
// the arrow buttons, then the thumb, and an early return leaves the bar without a thumb.
// paintScrollBarControl applies this to a control that is itself a scroll bar and adds the focus
// mark.
void paintScrollBar(const Canvas& canvas, const Rect& area, HWND window, int bar, bool vertical, bool enabled)
{
    if (area.empty()) return;
    const ScrollBarState state = scrollBarState(window, bar);
    const int length = vertical ? area.height : area.width;
    const int thickness = vertical ? area.width : area.height;
    // Buttons are square until the bar gets too short: 30 long and 17 thick gives two buttons of
    // 15.
    const int button = std::min(thickness, length / 2);
    canvas.fill(area, colour::kFace);
    canvas.frame(area, colour::kBlack);
    const Rect first = vertical ? Rect{area.x, area.y, area.width, button} : Rect{area.x, area.y, button, area.height};
    const Rect last = vertical ? Rect{area.x, area.bottom() - button, area.width, button}
                               : Rect{area.right() - button, area.y, button, area.height};
    drawArrowButton(canvas, first, vertical ? Arrow::Up : Arrow::Left, enabled);
    drawArrowButton(canvas, last, vertical ? Arrow::Down : Arrow::Right, enabled);

    // The limits may come in either order; sorting them also meets std::clamp's need for low <=
    // high.
    const int low = std::min(state.minimum, state.maximum), high = std::max(state.minimum, state.maximum);
    // The third button length is the thumb's own: 116 long and 16 thick leaves 68.
    const int track = length - 2 * button - button;  // room the thumb moves in
    // An empty range must stop here, before the division by high - low.
    if (!enabled || high <= low || track < 0) return;
    const int position = std::clamp(state.tracking ? state.trackPosition : state.position, low, high);
    // With that track of 68, position 50 of 0 to 100 gives 16 + 34 = 50. The product is formed in
    // long long so that wide ranges do not overflow.
    const int offset = button + static_cast<int>(static_cast<long long>(track) * (position - low) / (high - low));
    const Rect thumb = vertical ? Rect{area.x, area.y + offset, area.width, button}
                                : Rect{area.x + offset, area.y, button, area.height};
    canvas.fill(thumb, colour::kFace);
    canvas.frame(thumb, colour::kBlack);
    drawRaised(canvas, thumb.inset(1), false);
}

void paintScrollBarControl(const Canvas& canvas, const PaintContext& c)
{
    const bool vertical = (windowStyle(c.control) & SBS_VERT) != 0;
    paintScrollBar(canvas, c.area(), c.control, SB_CTL, vertical, c.enabled);
    if (c.focused) drawFocusMark(canvas, c.area().inset(2));
}

}  // namespace pellam::platform::render
