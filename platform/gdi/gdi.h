// GDI text measuring: device contexts, fonts and GetTextExtent over a character-cell model
// (gdi.cpp; GetDC and ReleaseDC, which check the window, are USER's: user/window_dc.cpp).
//
// Every font is a fixed cell: the system font (and every stock font) is 8 by 16 pixels;
// CreateFont(height, width, ...) makes a cell |height| pixels high and `width` wide, or
// |height| / 2 wide (at least 1) when width is 0; height 0 means the system font's cell.
// GetDC gives a context with the system font selected (not the window's WM_SETFONT font, as on
// the real system); SelectObject returns the font selected before, or 0 for a bad context or
// object. GetTextExtent = MAKELONG(count * cell width, cell height), reading at most `count`
// characters and stopping early at a terminating zero; a tab counts as 8 cells (no tab stops
// exist for GetTextExtent). DeleteObject refuses (FALSE) a font that is still selected into a
// context, and ignores stock objects (TRUE). A font handle is reused only after it was deleted,
// and the next one is taken cycling round the range of font handles, so reuse is as late as
// possible: a window that still names a deleted font measures with the system font until that
// handle is given to a new font. CreateFont gives 0 while every font handle is in use.
#pragma once

#include <string>

#include "platform/win_user.h"

namespace pellam::platform {

inline constexpr int kSystemFontWidth = 8;
inline constexpr int kSystemFontHeight = 16;
inline constexpr int kTabCells = 8;

// The character cell of a font: its average character width and its height, in pixels.
struct FontMetrics {
    int16_t width;   // average character width in pixels
    int16_t height;  // character height in pixels
};
// The cell of a font handle; the system font's for a bad handle.
PLATFORM_EXPORT FontMetrics fontMetrics(HFONT font);

// Details of a font handle for renderers; false for a bad handle.
struct FontInfo {
    FontMetrics cell;
    int weight;
    bool italic;
    bool underline;
    std::string faceName;
};
PLATFORM_EXPORT bool fontInfo(HFONT font, FontInfo* info);
PLATFORM_EXPORT HFONT systemFont();
// Number of device contexts handed out and not released.
PLATFORM_EXPORT int openDeviceContexts();

// The device context table behind USER's GetDC and ReleaseDC: a new context for `owner` with the
// system font selected (0 when the table is full), and its release (false unless `owner` has it).
HDC openDeviceContext(HWND owner);
bool closeDeviceContext(HDC dc, HWND owner);

}  // namespace pellam::platform
