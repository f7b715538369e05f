// Bevels, frames, focus marks and arrows of the 3.x look.
#include "platform/render/look.h"

namespace pellam::platform::render {

namespace {

// Builds bevels, grooves, arrows and buttons out of the canvas's one-pixel lines, frames and
// fills. Raised and sunken edges share one routine and differ in the colours passed for the top
// left and bottom right. No state is kept, and later strokes overwrite earlier ones, so the order
// of the calls decides which colour owns a shared pixel.
void bevel(const Canvas& canvas, const Rect& area, Colour light, Colour dark, int depth)
{
    for (int i = 0; i < depth; ++i) {
        const Rect r = area.inset(i);
        if (r.empty()) return;
        // The light lines stop one pixel short and the dark ones follow at full length, so the top
        // right and bottom left corners come out dark.
        canvas.horizontal(r.x, r.y, r.width - 1, light);
        canvas.vertical(r.x, r.y, r.height - 1, light);
        canvas.horizontal(r.x, r.bottom() - 1, r.width, dark);
        canvas.vertical(r.right() - 1, r.y, r.height, dark);
    }
}

}  // namespace

void drawRaised(const Canvas& canvas, const Rect& area, bool thick)
{
    bevel(canvas, area, colour::kWhite, colour::kShadow, thick ? 2 : 1);
}

void drawSunken(const Canvas& canvas, const Rect& area, bool thick)
{
    bevel(canvas, area, colour::kShadow, colour::kWhite, 1);
    if (thick) bevel(canvas, area.inset(1), colour::kBlack, colour::kFace, 1);
}

void drawEtchedFrame(const Canvas& canvas, const Rect& area)
{
    // The white frame lies one pixel down and to the right and goes first, so the shadow frame
    // stays whole where the two cross.
    canvas.frame({area.x + 1, area.y + 1, area.width - 1, area.height - 1}, colour::kWhite);
    canvas.frame({area.x, area.y, area.width - 1, area.height - 1}, colour::kShadow);
}

void drawFocusMark(const Canvas& canvas, const Rect& area)
{
    canvas.dottedFrame(area, colour::kBlack);
}

void drawArrow(const Canvas& canvas, const Rect& area, Arrow direction, Colour colour)
{
    // A 16 by 16 area gives size 4 and lines of 7, 5, 3 and 1 pixels. The lengths are odd, so the
    // tip sits exactly on the centre line.
    const int size = std::max(1, std::min(area.width, area.height) / 4);
    const int cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    for (int i = 0; i < size; ++i) {
        const int span = 2 * (size - i) - 1;
        switch (direction) {
        case Arrow::Down: canvas.horizontal(cx - (span / 2), cy - size / 2 + i, span, colour); break;
        case Arrow::Up: canvas.horizontal(cx - (span / 2), cy + size / 2 - i, span, colour); break;
        case Arrow::Right: canvas.vertical(cx - size / 2 + i, cy - (span / 2), span, colour); break;
        case Arrow::Left: canvas.vertical(cx + size / 2 - i, cy - (span / 2), span, colour); break;
        }
    }
}

void drawArrowButton(const Canvas& canvas, const Rect& area, Arrow direction, bool enabled, bool pressed)
{
    canvas.fill(area, colour::kFace);
    canvas.frame(area, colour::kBlack);
    const Rect inner = area.inset(1);
    // A pressed button swaps the bevel for a flat shadow frame and shifts its arrow one pixel down
    // and right.
    if (pressed) canvas.frame(inner, colour::kShadow);
    else drawRaised(canvas, inner, false);
    drawArrow(canvas, pressed ? inner.moved(1, 1) : inner, direction, enabled ? colour::kBlack : colour::kShadow);
}

}  // namespace pellam::platform::render
