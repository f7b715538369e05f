// Drawing a top-level window of the platform, its frame and its controls, into a picture
// (window_renderer.cpp; frame_painter.cpp draws the frame).
//
// The window system's windows have no non-client area: a dialog's rectangle is its client area.
// Its picture adds the frame the system would draw round it: a dialog frame (DS_MODALFRAME or
// WS_DLGFRAME) or a border, and with WS_CAPTION a caption bar with the close box at its left.
#pragma once

#include "platform/platform_api.h"
#include "platform/render/pixel_buffer.h"
#include "platform/win_user_types.h"

namespace pellam::platform::render {

// Where the parts of a top-level window lie in its picture.
struct FrameGeometry {
    int width = 0, height = 0;  // of the whole picture
    Rect client;                // the window's own rectangle
    Rect caption;               // empty without WS_CAPTION
    Rect closeBox;              // empty without WS_SYSMENU and a caption
};
PLATFORM_EXPORT FrameGeometry frameGeometry(HWND window);

// The whole picture of a top-level window; `active` draws the caption as the active window's.
// An empty picture for a bad handle.
PLATFORM_EXPORT PixelBuffer renderWindow(HWND window, bool active = true);
// Draws again only `damage` (picture coordinates) of a picture that renderWindow made for the
// same window at its current size.
PLATFORM_EXPORT void renderArea(PixelBuffer& picture, HWND window, const Rect& damage, bool active = true);
// The rectangle of a window (a control, or the top-level window itself) in the picture of the
// top-level window it belongs to.
PLATFORM_EXPORT Rect pictureRect(HWND topLevel, HWND window);
// The top-level window a window belongs to (itself for a top-level window); 0 for a bad handle.
PLATFORM_EXPORT HWND topLevelOf(HWND window);

}  // namespace pellam::platform::render
