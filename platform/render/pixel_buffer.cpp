// Pixels in memory and clipped drawing into them.
#include "platform/render/pixel_buffer.h"

#include <cstdlib>

namespace pellam::platform::render {

// Holds a picture as one row-major vector and draws into it through canvases, which are small
// values with a buffer pointer, an origin and a clip. Narrowing a canvas returns a changed copy
// whose clip is cut by the old one, so it cannot reach beyond its parent. All drawing ends in
// pixel or fill, where local coordinates become buffer coordinates and are clipped. The buffer
// must outlive its canvases.
PixelBuffer::PixelBuffer(int width, int height, Colour fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill)
{
}

void PixelBuffer::copyFrom(const PixelBuffer& source, const Rect& area, int x, int y)
{
    const Rect from = area.intersect(source.bounds());
    for (int row = 0; row < from.height; ++row) {
        // Clipping may have moved the source corner, so the target moves equally: for an area
        // starting at column -3, the first real pixel lands at x + 3.
        const int ty = y + (from.y - area.y) + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < from.width; ++col) {
            const int tx = x + (from.x - area.x) + col;
            if (tx >= 0 && tx < width_) at(tx, ty) = source.at(from.x + col, from.y + row);
        }
    }
}

Canvas Canvas::within(const Rect& area) const
{
    // The clip is narrowed before the origin moves, because the area is given in this canvas's
    // coordinates.
    Canvas inner = clippedTo(area);
    inner.originX_ += area.x;
    inner.originY_ += area.y;
    return inner;
}

Canvas Canvas::clippedTo(const Rect& area) const
{
    Canvas inner = *this;
    inner.clip_ = clip_.intersect(area.moved(originX_, originY_));
    return inner;
}

void Canvas::pixel(int x, int y, Colour colour) const
{
    x += originX_;
    y += originY_;
    if (clip_.contains(x, y)) buffer_->at(x, y) = colour;
}

void Canvas::fill(const Rect& area, Colour colour) const
{
    const Rect r = clip_.intersect(area.moved(originX_, originY_));
    for (int y = r.y; y < r.bottom(); ++y) {
        Colour* row = &buffer_->at(r.x, y);
        std::fill(row, row + r.width, colour);
    }
}

void Canvas::frame(const Rect& area, Colour colour) const
{
    if (area.empty()) return;
    horizontal(area.x, area.y, area.width, colour);
    horizontal(area.x, area.bottom() - 1, area.width, colour);
    vertical(area.x, area.y, area.height, colour);
    vertical(area.right() - 1, area.y, area.height, colour);
}

void Canvas::dottedFrame(const Rect& area, Colour colour) const
{
    if (area.empty()) return;
    for (int x = area.x; x < area.right(); x += 2) {
        pixel(x, area.y, colour);
        pixel(x, area.bottom() - 1, colour);
    }
    for (int y = area.y; y < area.bottom(); y += 2) {
        pixel(area.x, y, colour);
        pixel(area.right() - 1, y, colour);
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, Colour colour) const
{
    // Bresenham's method: dy is kept negative so that one error term serves both axes. From (0, 0)
    // to (4, 2) it sets (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        pixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use this one value, so a single pass can step on both axes.
        const int twice = 2 * error;
        if (twice >= dy) error += dy, x0 += sx;
        if (twice <= dx) error += dx, y0 += sy;
    }
}

}  // namespace pellam::platform::render
