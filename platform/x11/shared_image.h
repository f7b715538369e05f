// A picture's pixels in memory shared with the X server (MIT-SHM), so that sending a changed
// band copies it once, into the segment, and the server reads it from there (shared_image.cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/render/pixel_buffer.h"

// After the platform's headers: Xlib defines names (None, Bool, Status) as macros.
#include <X11/Xlib.h>

namespace pellam::platform::x11 {

class SharedImage {
public:
    // A shared image of that size, or null when the server has no MIT-SHM, is not on this
    // machine, or refuses the segment: the caller then sends with plain XPutImage.
    static std::unique_ptr<SharedImage> create(Display* display, int width, int height);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    int width() const;
    int height() const;
    // Copies the areas of the picture into the segment and has the server draw them; returns
    // when the server has read them, so the segment may be written again.
    void put(Window window, GC gc, const render::PixelBuffer& picture, const std::vector<render::Rect>& areas);

private:
    struct Parts;
    explicit SharedImage(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace pellam::platform::x11
