// Damage-driven drawing of a window's picture, and the changed bands found by comparing it.
#include "platform/render/window_picture.h"

#include "platform/render/window_renderer.h"
#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::platform::render {

// Only notes the damage; nothing is drawn until update. The set keeps one entry however often a
// control is reported, and a change of the top-level window itself covers everything, so it sets
// the flag instead.
void WindowPicture::invalidate(HWND changed)
{
    if (changed == window_) all_ = true;
    else dirty_.insert(changed);
}

// The rectangles are looked up when update runs, not when the change was reported. A window
// destroyed in between gives an empty rectangle and adds no damage.
Rect WindowPicture::damageOf(HWND changed) const
{
    if (!IsWindow(changed)) return {};
    Rect area = pictureRect(window_, changed);
    // A combo box's dropped list lies outside it, and goes when the list closes.
    if (const HWND list = comboDroppedList(changed); list != 0) area = area.unite(pictureRect(window_, list));
    // The reverse case: a change reported for the dropped list draws its combo box again too.
    if (const HWND parent = GetParent(changed); parent != 0 && comboDroppedList(parent) == changed)
        area = area.unite(pictureRect(window_, parent));
    return area;
}

std::vector<Rect> WindowPicture::update(bool active)
{
    std::vector<Rect> changed;
    if (!IsWindow(window_)) return changed;
    // The caption looks different for an active window, so a change of activation draws everything
    // again.
    if (active != active_) all_ = true;
    active_ = active;
    const FrameGeometry g = frameGeometry(window_);
    if (all_ || picture_.width() != g.width || picture_.height() != g.height) {
        picture_ = renderWindow(window_, active);
        all_ = false;
        dirty_.clear();
        pixelsDrawn_ += static_cast<long>(picture_.width()) * picture_.height();
        changed.push_back(picture_.bounds());
        return changed;
    }
    Rect damage;
    for (HWND w : dirty_) damage = damage.unite(damageOf(w));
    dirty_.clear();
    // Clipping keeps the copy and the comparison below inside the picture, even for a control that
    // reaches past its edge.
    damage = damage.intersect(picture_.bounds());
    if (damage.empty()) return changed;
    // renderArea draws over picture_ in place, so the old pixels must be saved first. The copy has
    // its origin at the damage's corner, hence the offsets in the comparison.
    PixelBuffer before(damage.width, damage.height);
    before.copyFrom(picture_, damage, 0, 0);
    renderArea(picture_, window_, damage, active);
    pixelsDrawn_ += static_cast<long>(damage.width) * damage.height;
    // Rows that differ, merged into bands with the horizontal span of their changes.
    for (int y = 0; y < damage.height; ++y) {
        int left = damage.width, right = -1;
        for (int x = 0; x < damage.width; ++x)
            if (before.at(x, y) != picture_.at(damage.x + x, damage.y + y)) {
                left = std::min(left, x);
                right = x;
            }
        if (right < 0) continue;
        const Rect row{damage.x + left, damage.y + y, right - left + 1, 1};
        // A row joins the last band only when it touches it. Changes at x 5 to 8 in row 10 and 7
        // to 12 in row 11 give one band, x 5 to 12 and two rows high; an unchanged row 12 makes
        // row 13 start a new band.
        if (!changed.empty() && changed.back().bottom() == row.y) changed.back() = changed.back().unite(row);
        else changed.push_back(row);
    }
    return changed;
}

}  // namespace pellam::platform::render
