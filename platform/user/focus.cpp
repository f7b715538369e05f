// The keyboard focus and the active window.
#include "platform/user/focus.h"

#include "platform/user/dialog_box.h"
#include "platform/user/presenter.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

// Either handle may outlive its window; GetFocus and GetActiveWindow clear a stale one when asked.
HWND g_focus = 0;
HWND g_active = 0;

// Records the window in its nearest enclosing dialog only. The climb starts at the parent, so a
// focused dialog is not recorded in itself. The depth limit ends the walk even if the parent links
// formed a loop.
void rememberInDialog(HWND window)
{
    const Window* w = windowTable().find(window);
    for (int depth = 0; w != nullptr && depth < 0x10000; ++depth) {
        const Window* parent = windowTable().find(w->parent);
        if (parent == nullptr) return;
        if (parent->dialog) {
            parent->dialog->lastFocus = window;
            return;
        }
        w = parent;
    }
}

}  // namespace

// The handles are compared before the lookup, so a window counts as itself even when it is no
// longer in the table.
bool isSelfOrDescendant(HWND window, HWND ancestor)
{
    for (int depth = 0; window != 0 && depth < 0x10000; ++depth) {
        if (window == ancestor) return true;
        const Window* w = windowTable().find(window);
        if (w == nullptr) return false;
        window = w->parent;
    }
    return false;
}

void takeFocusFrom(HWND window)
{
    // Goes through SetFocus so that WM_KILLFOCUS is sent, which needs the window to be still in
    // the table.
    if (g_focus != 0 && isSelfOrDescendant(g_focus, window)) SetFocus(0);
}

void forgetWindow(HWND window)
{
    if (g_focus == window) g_focus = 0;
    if (g_active == window) g_active = 0;
}

void setActiveWindow(HWND window)
{
    g_active = window;
}

}  // namespace pellam::platform

using namespace pellam::platform;

HWND SetFocus(HWND window)
{
    if (window != 0 && findWindow(window) == nullptr) return 0;
    const HWND old = g_focus;
    if (window == old) return old;
    // g_focus still names the old window while it handles WM_KILLFOCUS.
    if (old != 0 && windowTable().find(old) != nullptr)
        SendMessage(old, WM_KILLFOCUS, window, 0);
    if (window != 0 && windowTable().find(window) == nullptr) window = 0;  // gone meanwhile
    g_focus = window;
    if (window != 0) {
        // Recorded before WM_SETFOCUS, so if the handler moves the focus on, the later record
        // stands.
        rememberInDialog(window);
        SendMessage(window, WM_SETFOCUS, old, 0);
    }
    // Both windows show the focus (or its loss): the presenter draws them again.
    if (old != 0 && findWindow(old) != nullptr) currentPresenter().windowChanged(old);
    // Looked up again because the WM_SETFOCUS handler may have destroyed the window.
    if (window != 0 && findWindow(window) != nullptr) currentPresenter().windowChanged(window);
    return old;
}

HWND GetFocus()
{
    if (g_focus != 0 && findWindow(g_focus) == nullptr) g_focus = 0;
    return g_focus;
}

HWND GetActiveWindow()
{
    if (g_active != 0 && findWindow(g_active) == nullptr) g_active = 0;
    return g_active;
}
