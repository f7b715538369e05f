// GetDC and ReleaseDC: USER checks the window, GDI keeps the context.
#include "platform/gdi/gdi.h"
#include "platform/user/window_table.h"

using namespace pellam::platform;

HDC GetDC(HWND window)
{
    if (window != 0 && findWindow(window) == nullptr) return 0;
    return openDeviceContext(window);
}

int ReleaseDC(HWND window, HDC dc)
{
    return closeDeviceContext(dc, window) ? 1 : 0;
}
