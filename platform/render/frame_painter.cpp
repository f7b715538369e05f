// Frames of top-level windows: a dialog frame four pixels wide (or a one-pixel border), the
// caption bar one system-font line high with the caption centred, and the close box at its left.
#include "platform/render/frame_painter.h"

#include <string>

#include "platform/render/look.h"
#include "platform/render/text_painter.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

namespace {

constexpr int kDialogFrame = 4;
constexpr int kCaptionHeight = 18;  // the system font's line and a pixel above and below

int frameWidth(DWORD style)
{
    if ((style & DS_MODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME || (style & WS_CAPTION) == WS_CAPTION)
        return kDialogFrame;
    return (style & WS_BORDER) ? 1 : 0;
}

}  // namespace

FrameGeometry frameGeometry(HWND window)
{
    FrameGeometry g;
    RECT r{};
    if (!GetWindowRect(window, &r)) return g;
    const DWORD style = windowStyle(window);
    const int frame = frameWidth(style);
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    const int top = frame + (caption ? kCaptionHeight + 1 : 0);
    g.client = {frame, top, r.right - r.left, r.bottom - r.top};
    g.width = g.client.right() + frame;
    g.height = g.client.bottom() + frame;
    if (caption) {
        g.caption = {frame, frame, g.client.width, kCaptionHeight};
        if (style & WS_SYSMENU) g.closeBox = {frame, frame, kCaptionHeight, kCaptionHeight};
    }
    return g;
}

void paintFrame(const Canvas& canvas, HWND window, const FrameGeometry& g, bool active)
{
    const int frame = g.client.x;
    const Rect all{0, 0, g.width, g.height};
    if (frame > 0) canvas.frame(all, colour::kBlack);
    if (frame == kDialogFrame) {
        const Colour band = active ? colour::kActiveCaption : colour::kFace;
        for (int i = 1; i < frame - 1; ++i) canvas.frame(all.inset(i), band);
        canvas.frame(all.inset(frame - 1), colour::kBlack);
    }
    if (g.caption.empty()) return;
    canvas.fill(g.caption, active ? colour::kActiveCaption : colour::kInactiveCaption);
    canvas.horizontal(g.caption.x, g.caption.bottom(), g.caption.width, colour::kBlack);
    const Rect textArea{g.closeBox.right(), g.caption.y, g.caption.right() - g.closeBox.right(), g.caption.height};
    const std::string caption = windowText(window);
    const TextFont font;
    const int x = textArea.x + std::max(0, (textArea.width - textWidth(caption, font)) / 2);
    drawText(canvas.clippedTo(textArea), x, g.caption.y + 1, caption, font,
             active ? colour::kActiveCaptionText : colour::kInactiveCaptionText);
    if (g.closeBox.empty()) return;
    // The close box: a grey square with a bar, a black line on its right.
    canvas.fill(g.closeBox, colour::kFace);
    canvas.vertical(g.closeBox.right() - 1, g.closeBox.y, g.closeBox.height, colour::kBlack);
    const int barWidth = g.closeBox.width - 8;
    const int barY = g.closeBox.y + g.closeBox.height / 2 - 1;
    canvas.fill({g.closeBox.x + 3, barY, barWidth, 3}, colour::kWhite);
    canvas.frame({g.closeBox.x + 3, barY, barWidth, 3}, colour::kBlack);
    canvas.horizontal(g.closeBox.x + 4, barY + 3, barWidth, colour::kShadow);
}

}  // namespace pellam::platform::render
