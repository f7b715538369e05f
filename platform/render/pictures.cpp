// Our own pictures: a blue disc with "i" for information, a yellow triangle with "!" for
// attention, a red disc with a white bar for a stop, a blue disc with "?" for a question.
#include "platform/render/pictures.h"

#include <string>

#include "platform/kernel/ascii_case.h"
#include "platform/render/look.h"
#include "platform/render/text_painter.h"

namespace pellam::platform::render {

namespace {

// Draws the message pictures from simple shapes, with a character or a bar laid on top.
// drawPicture compares the name without regard to case, sizes the picture from the shorter side of
// the area, and paints the disc or triangle before the sign, which the shape would otherwise
// cover.
void disc(const Canvas& canvas, int cx, int cy, int radius, Colour fill, Colour edge)
{
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x) {
            // Squared distances are compared, so no root is needed. With radius 10, pixels with d
            // from 82 to 100 form the edge and those up to 81 the filling.
            const int d = x * x + y * y;
            if (d <= radius * radius) canvas.pixel(cx + x, cy + y, d > (radius - 1) * (radius - 1) ? edge : fill);
        }
}

void triangle(const Canvas& canvas, int cx, int top, int size, Colour fill, Colour edge)
{
    for (int row = 0; row < size; ++row) {
        // The sides move out one pixel every two rows, which makes the base about as wide as the
        // triangle is high: size 20 ends in a row of 19 pixels.
        const int half = row / 2;
        canvas.horizontal(cx - half, top + row, 2 * half + 1, row == size - 1 ? edge : fill);
        canvas.pixel(cx - half, top + row, edge);
        canvas.pixel(cx + half, top + row, edge);
    }
}

void sign(const Canvas& canvas, int cx, int cy, char c, Colour colour)
{
    TextFont font;
    font.bold = true;
    // drawText takes the top left of the cell, so half a cell is subtracted to centre the
    // character.
    drawText(canvas, cx - font.cellWidth / 2, cy - font.cellHeight / 2, std::string(1, c), font, colour);
}

}  // namespace

bool drawPicture(const Canvas& canvas, const Rect& area, std::string_view name)
{
    // The picture stays two pixels smaller than the shorter side, but never goes below 8.
    const int size = std::max(8, std::min(area.width, area.height) - 2);
    const int cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    const int radius = size / 2;
    if (equalsIgnoreCase(name, "info") || equalsIgnoreCase(name, "asterisk")) {
        disc(canvas, cx, cy, radius, colour::kInfoBlue, colour::kBlack);
        sign(canvas, cx, cy, 'i', colour::kWhite);
    } else if (equalsIgnoreCase(name, "question")) {
        disc(canvas, cx, cy, radius, colour::kInfoBlue, colour::kBlack);
        sign(canvas, cx, cy, '?', colour::kWhite);
    } else if (equalsIgnoreCase(name, "attention") || equalsIgnoreCase(name, "exclamation")) {
        triangle(canvas, cx, cy - radius, 2 * radius, colour::kAttentionYellow, colour::kBlack);
        // The mark sits a quarter of the radius below the middle, where the triangle is wider.
        sign(canvas, cx, cy + radius / 4, '!', colour::kBlack);
    } else if (equalsIgnoreCase(name, "hand")) {
        disc(canvas, cx, cy, radius, colour::kStopRed, colour::kBlack);
        canvas.fill({cx - radius / 2, cy - 1, radius, 3}, colour::kWhite);
    } else {
        return false;
    }
    return true;
}

}  // namespace pellam::platform::render
