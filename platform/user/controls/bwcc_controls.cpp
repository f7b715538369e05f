// BWCC's "BorBtn" and "BorShade" control classes. A BorBtn is a push button (a default one with
// BS_DEFPUSHBUTTON), drawn as a picture when its style has BBS_BITMAP; its window text is its
// caption either way. A BorShade is a panel or group frame that never takes the keyboard.
#include "platform/user/controls/control_internals.h"

namespace pellam::platform {
namespace {

LRESULT borBtnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return buttonProcedure(window, message, wParam, lParam, true);
}

LRESULT borShadeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return staticProcedure(window, message, wParam, lParam);
}

}  // namespace

void registerBwccClasses()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = borBtnWindowProc;
    wc.lpszClassName = "BorBtn";
    RegisterClass(&wc);
    wc.lpfnWndProc = borShadeWindowProc;
    wc.lpszClassName = "BorShade";
    RegisterClass(&wc);
}

}  // namespace pellam::platform
