// Top-level windows drawn with their frame and their visible controls in creation (z) order;
// the dropped list of a combo box is drawn last, over everything else.
#include "platform/render/window_renderer.h"

#include <string>
#include <vector>

#include "platform/kernel/ascii_case.h"
#include "platform/render/control_painters.h"
#include "platform/render/frame_painter.h"
#include "platform/render/look.h"
#include "platform/user/builtin_modules.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

namespace {

using Painter = void (*)(const Canvas&, const PaintContext&);

// Finds the painter by window class, ignoring case. For a class outside the table it returns null:
// one() then draws nothing for the window, but children() still visits the windows inside it.
Painter painterOf(HWND window)
{
    static constexpr struct {
        const char* className;
        Painter painter;
    } kPainters[] = {{"STATIC", paintStatic},       {"BUTTON", paintButton},
                     {"EDIT", paintEdit},           {"LISTBOX", paintListBox},
                     {"COMBOBOX", paintComboBox},   {"SCROLLBAR", paintScrollBarControl},
                     {"BorBtn", paintBorButton},    {"BorShade", paintBorShade}};
    const std::string name = windowClassName(window);
    for (const auto& p : kPainters)
        if (equalsIgnoreCase(name, p.className)) return p.painter;
    return nullptr;
}

bool isComboBox(HWND window) { return equalsIgnoreCase(windowClassName(window), "COMBOBOX"); }

Colour backgroundOf(HWND topLevel)
{
    return hasThreeDLook(topLevel) ? colour::kFace : colour::kWindow;
}

// One drawing pass over a client area. The canvas has its origin at the client area's corner while
// pictureRect answers in picture coordinates, so origin_ is subtracted from each control's
// rectangle. The focus is read once, so the whole pass agrees on it.
class Drawing {
public:
    Drawing(const Canvas& client, HWND topLevel, const Rect& clientInPicture)
        : client_(client), topLevel_(topLevel), origin_(clientInPicture), background_(backgroundOf(topLevel)),
          focus_(GetFocus())
    {
    }

    void all()
    {
        client_.fill(client_.clip(), background_);
        children(topLevel_);
        // The lists wait until all controls are drawn, so that a control created after the combo
        // box cannot cover its list. children() must have filled combos_ by now.
        for (HWND combo : combos_) {
            const HWND list = comboDroppedList(combo);
            if (list != 0 && IsWindowVisible(list)) one(list);
        }
    }

private:
    void children(HWND parent)
    {
        for (HWND child : childWindows(parent)) {
            if (!IsWindowVisible(child)) continue;
            one(child);
            // The windows inside a combo box are not visited, otherwise its list would be drawn in
            // its turn among the controls.
            if (isComboBox(child)) combos_.push_back(child);
            else children(child);
        }
    }

    void one(HWND window)
    {
        const Rect area = pictureRect(topLevel_, window).moved(-origin_.x, -origin_.y);
        // During renderArea this skips the controls that lie wholly outside the damage.
        if (!client_.visible(area)) return;
        const Painter painter = painterOf(window);
        if (painter == nullptr) return;
        PaintContext c;
        c.control = window;
        c.width = area.width;
        c.height = area.height;
        c.background = background_;
        c.font = windowTextFont(window);
        c.threeD = hasThreeDLook(window);
        c.focused = focus_ == window;
        c.enabled = IsWindowEnabled(window) != FALSE;
        // The painter's canvas starts at the control's own corner, so painters need only a width
        // and a height, not a position.
        painter(client_.within(area), c);
    }

    Canvas client_;
    HWND topLevel_;
    Rect origin_;
    Colour background_;
    HWND focus_;
    std::vector<HWND> combos_;
};

// Shared by full and partial drawing, which differ only in the damage given. The clip is set
// before the frame and client canvases are used, so neither can touch pixels outside it.
void draw(PixelBuffer& picture, HWND window, const Rect& damage, bool active)
{
    const FrameGeometry g = frameGeometry(window);
    const Canvas canvas = Canvas(picture).clippedTo(damage);
    paintFrame(canvas, window, g, active);
    Drawing(canvas.within(g.client), window, g.client).all();
}

}  // namespace

// Climbs only from windows with WS_CHILD. GetParent gives the owner of an owned popup, so without
// the style test a dialog would be taken for part of its owner.
HWND topLevelOf(HWND window)
{
    if (!IsWindow(window)) return 0;
    const HWND desktop = GetDesktopWindow();
    while (GetParent(window) != 0 && GetParent(window) != desktop && (windowStyle(window) & WS_CHILD))
        window = GetParent(window);
    return window;
}

// Takes the distance between the two windows on the screen and adds the client area's place in the
// picture. With the top-level window at (100, 80), a control at (110, 100) and the client area at
// (4, 24), the result starts at (14, 44). It is empty when either window has no rectangle.
Rect pictureRect(HWND topLevel, HWND window)
{
    RECT top{}, r{};
    if (!GetWindowRect(topLevel, &top) || !GetWindowRect(window, &r)) return {};
    const FrameGeometry g = frameGeometry(topLevel);
    return {g.client.x + r.left - top.left, g.client.y + r.top - top.top, r.right - r.left, r.bottom - r.top};
}

PixelBuffer renderWindow(HWND window, bool active)
{
    if (!IsWindow(window)) return {};
    const FrameGeometry g = frameGeometry(window);
    PixelBuffer picture(g.width, g.height, colour::kFace);
    draw(picture, window, picture.bounds(), active);
    return picture;
}

void renderArea(PixelBuffer& picture, HWND window, const Rect& damage, bool active)
{
    if (!IsWindow(window)) return;
    draw(picture, window, damage.intersect(picture.bounds()), active);
}

}  // namespace pellam::platform::render
