// Services of the window system for the controls' window procedures.
#include "platform/user/controls/control_services.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

void setControlData(HWND window, void* data)
{
    // A stale handle is ignored. The old pointer is overwritten, not freed, so the control must
    // delete its state before storing null.
    if (Window* w = findWindow(window)) w->controlData = data;
}

void* controlData(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr ? w->controlData : nullptr;
}

FontMetrics windowFontMetrics(HWND window)
{
    const Window* w = findWindow(window);
    return fontMetrics(w != nullptr ? w->font : 0);
}

void notifyParent(HWND control, WORD code)
{
    const Window* w = findWindow(control);
    if (w == nullptr || !(w->style & WS_CHILD)) return;
    // The send is synchronous, so the parent's handler can destroy the control before this
    // returns; callers recheck IsWindow before going on.
    SendMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(control, code));
}

}  // namespace pellam::platform
