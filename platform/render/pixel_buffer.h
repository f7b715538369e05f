// An RGB picture in memory and the canvas that draws into part of it, clipped (pixel_buffer.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/platform_api.h"

namespace pellam::platform::render {

using Colour = uint32_t;  // 0xRRGGBB

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    Rect moved(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    Rect inset(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
    Rect intersect(const Rect& o) const
    {
        const int left = std::max(x, o.x), top = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {left, top, std::max(0, r - left), std::max(0, b - top)};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    Rect unite(const Rect& o) const
    {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int left = std::min(x, o.x), top = std::min(y, o.y);
        return {left, top, std::max(right(), o.right()) - left, std::max(bottom(), o.bottom()) - top};
    }
    bool operator==(const Rect&) const = default;
};

class PLATFORM_EXPORT PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, Colour fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    Colour at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const std::vector<Colour>& pixels() const { return pixels_; }
    // Copies `area` of `source` to (x, y), clipped to both pictures.
    void copyFrom(const PixelBuffer& source, const Rect& area, int x, int y);
    bool operator==(const PixelBuffer&) const = default;

private:
    int width_ = 0, height_ = 0;
    std::vector<Colour> pixels_;
};

// Draws into a buffer in local coordinates (0, 0 is `origin`), never outside `clip`.
class PLATFORM_EXPORT Canvas {
public:
    explicit Canvas(PixelBuffer& buffer) : buffer_(&buffer), clip_(buffer.bounds()) {}

    // A canvas for `area` (local coordinates) of this one: its origin is the area's corner, its
    // clip the area within this clip.
    Canvas within(const Rect& area) const;
    // The same origin with the clip narrowed to `area` (local coordinates).
    Canvas clippedTo(const Rect& area) const;
    // The clip in local coordinates.
    Rect clip() const { return clip_.moved(-originX_, -originY_); }
    bool visible(const Rect& area) const { return !clip_.intersect(area.moved(originX_, originY_)).empty(); }

    void pixel(int x, int y, Colour colour) const;
    void fill(const Rect& area, Colour colour) const;
    void horizontal(int x, int y, int length, Colour colour) const { fill({x, y, length, 1}, colour); }
    void vertical(int x, int y, int length, Colour colour) const { fill({x, y, 1, length}, colour); }
    void frame(const Rect& area, Colour colour) const;  // one pixel inside the edge
    void dottedFrame(const Rect& area, Colour colour) const;  // every other pixel: the focus mark
    void line(int x0, int y0, int x1, int y1, Colour colour) const;

private:
    PixelBuffer* buffer_;
    int originX_ = 0, originY_ = 0;  // of local (0, 0) in the buffer
    Rect clip_;                      // in buffer coordinates
};

}  // namespace pellam::platform::render
