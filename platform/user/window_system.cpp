// Start-up of the window system.
#include "platform/user/window_system.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/user/controls/control_classes.h"
#include "platform/user/dialog_box.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

// Brings the window system up once, on demand: the desktop's class, then the desktop window, then
// the dialog and control classes. The desktop's handle is kept here for later callers.
HWND g_desktop = 0;

LRESULT desktopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

DesktopSize parseDesktopSize(const char* value)
{
    constexpr DesktopSize fallback{640, 480};
    if (value == nullptr || *value == '\0') return fallback;
    char* end = nullptr;
    const long width = std::strtol(value, &end, 10);
    // For "800x600" the first number stops at the x; a value without digits before it, or with
    // another separator, gives the default.
    if (end == value || (*end != 'x' && *end != 'X')) return fallback;
    const char* rest = end + 1;
    const long height = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return fallback;
    // The upper bound also catches numbers too large for a long, which strtol turns into its
    // limit.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return fallback;
    return {static_cast<int>(width), static_cast<int>(height)};
}

void startWindowSystem()
{
    static bool started = false;
    if (started) return;
    // Set before the work begins, so that a nested call, such as one through findWindow, returns
    // at once instead of starting again.
    started = true;

    WNDCLASS desktopClass{};
    desktopClass.lpfnWndProc = desktopProcedure;
    desktopClass.lpszClassName = "#32769";
    windowClasses().add(desktopClass);

    const DesktopSize size = parseDesktopSize(std::getenv("PELLAM_DESKTOP"));
    auto desktop = std::make_unique<Window>();
    // Needs the class added above; the record pointer stays valid while that class is registered.
    desktop->windowClass = windowClasses().find("#32769");
    desktop->procedure = desktopProcedure;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->width = size.width;
    desktop->height = size.height;
    g_desktop = windowTable().insert(std::move(desktop));

    registerDialogClass();
    registerStaticClass();
    registerButtonClass();
    registerEditClass();
    registerListBoxClass();
    registerComboBoxClass();
    registerScrollBarClass();
    registerBwccClasses();
}

HWND desktopWindow()
{
    startWindowSystem();
    return g_desktop;
}

}  // namespace pellam::platform
