// The frame of a top-level window in its picture: border, caption bar, close box (frame_painter.cpp).
#pragma once

#include "platform/render/pixel_buffer.h"
#include "platform/render/window_renderer.h"

namespace pellam::platform::render {

void paintFrame(const Canvas& canvas, HWND window, const FrameGeometry& geometry, bool active);

}  // namespace pellam::platform::render
