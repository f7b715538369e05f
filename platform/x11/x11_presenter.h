// The X11 presenter (PELLAM_PRESENTER=x11; the default when DISPLAY is set and no script is):
// each modal dialog of the platform is a real X11 window at its desktop position (the desktop
// placed at the screen's corner), drawn by the renderer with XPutImage (x11_presenter.cpp).
//
// Keys through the keyboard's layout (XLookupString), with Shift, Ctrl and Alt; mouse presses and
// releases as the platform's button messages at control coordinates, a second press within the
// double-click time as WM_LBUTTONDBLCLK; a click on the close box, or the window manager's close
// button, closes the dialog (WM_CLOSE, which the dialog turns into IDCANCEL). The modal loop
// blocks on X events: nothing spins while a dialog waits. A lost display connection says so on
// standard error and ends the process with exit status 1.
#pragma once

#include "platform/platform_api.h"

namespace pellam::platform::x11 {

// Opens the display that DISPLAY names and makes the X11 presenter current; false (with a
// message on standard error) when it cannot be opened.
PLATFORM_EXPORT bool installX11Presenter();

}  // namespace pellam::platform::x11
