// The picture of one top-level window kept up to date by damage (window_picture.cpp): windows
// reported changed are drawn again, within their rectangles only, and the parts of the picture
// that really changed are handed back, so that a presenter sends only those to its screen.
#pragma once

#include <set>
#include <vector>

#include "platform/platform_api.h"
#include "platform/render/pixel_buffer.h"
#include "platform/win_user_types.h"

namespace pellam::platform::render {

class PLATFORM_EXPORT WindowPicture {
public:
    explicit WindowPicture(HWND window) : window_(window) {}

    HWND window() const { return window_; }
    const PixelBuffer& picture() const { return picture_; }

    // A window of this picture (a control, or the window itself) has changed.
    void invalidate(HWND changed);
    // The whole picture is to be drawn again (first showing, activation, exposure).
    void invalidateAll() { all_ = true; }
    bool needsUpdate() const { return all_ || !dirty_.empty(); }

    // Draws what was invalidated; returns the rectangles of pixels that changed (the whole
    // picture after invalidateAll or a change of size), row bands merged, top to bottom.
    std::vector<Rect> update(bool active);

    // Statistics of the updates so far, for benchmarks and tests.
    long pixelsDrawn() const { return pixelsDrawn_; }

private:
    Rect damageOf(HWND changed) const;

    HWND window_;
    PixelBuffer picture_;
    std::set<HWND> dirty_;
    bool all_ = true;
    bool active_ = true;
    long pixelsDrawn_ = 0;
};

}  // namespace pellam::platform::render
