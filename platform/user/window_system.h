// Start-up of the window system: the desktop window and the classes every process has.
//
// The window system starts by itself at the first call that needs it: it makes the desktop
// window (the first handle; PELLAM_DESKTOP = "WxH" sets its size, 640x480 by default), registers
// the dialog class and calls the control classes' registration functions.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform {

void startWindowSystem();
HWND desktopWindow();

// The desktop size a PELLAM_DESKTOP value asks for; the default for a missing or bad value.
struct DesktopSize {
    int width;
    int height;
};
PLATFORM_EXPORT DesktopSize parseDesktopSize(const char* value);

}  // namespace pellam::platform
