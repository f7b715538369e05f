// BWCC's classes: "BorBtn" push buttons with the deeper bevel, or a picture with BBS_BITMAP
// (its text names it); "BorShade" panels, group frames and dividing lines.
#include "platform/render/control_painters.h"

#include "platform/render/look.h"
#include "platform/render/pictures.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

namespace {
constexpr LRESULT kStatePushed = 0x0004;  // BM_GETSTATE
}

void paintBorButton(const Canvas& canvas, const PaintContext& c)
{
    const DWORD style = windowStyle(c.control);
    if (style & BBS_BITMAP) {
        canvas.fill(c.area(), c.background);
        drawPicture(canvas, c.area(), windowText(c.control));
        return;
    }
    const bool pressed = (SendMessage(c.control, BM_GETSTATE, 0, 0) & kStatePushed) != 0;
    paintPushFace(canvas, c, (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON, pressed, true);
}

void paintBorShade(const Canvas& canvas, const PaintContext& c)
{
    const Rect all = c.area();
    switch (windowStyle(c.control) & 0x0F) {
    case BSS_GROUP: drawSunken(canvas, all, false); return;
    case BSS_HDIP:
        canvas.horizontal(0, c.height / 2 - 1, c.width, colour::kShadow);
        canvas.horizontal(0, c.height / 2, c.width, colour::kWhite);
        return;
    case BSS_VDIP:
        canvas.vertical(c.width / 2 - 1, 0, c.height, colour::kShadow);
        canvas.vertical(c.width / 2, 0, c.height, colour::kWhite);
        return;
    case BSS_HBUMP:
        canvas.horizontal(0, c.height / 2 - 1, c.width, colour::kWhite);
        canvas.horizontal(0, c.height / 2, c.width, colour::kShadow);
        return;
    case BSS_VBUMP:
        canvas.vertical(c.width / 2 - 1, 0, c.height, colour::kWhite);
        canvas.vertical(c.width / 2, 0, c.height, colour::kShadow);
        return;
    default:  // a raised grey panel
        canvas.fill(all, colour::kFace);
        drawRaised(canvas, all, false);
    }
}

}  // namespace pellam::platform::render
