// Services of the window system for the controls' window procedures.
#include "platform/controls/control_classes.h"
#include "platform/window_table.h"

namespace pellam::platform {

void setControlData(HWND window, void* data)
{
    if (Window* w = findWindow(window)) w->controlData = data;
}

void* controlData(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr ? w->controlData : nullptr;
}

void notifyParent(HWND control, WORD code)
{
    const Window* w = findWindow(control);
    if (w == nullptr || !(w->style & WS_CHILD)) return;
    SendMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(control, code));
}

}  // namespace pellam::platform
