// The SCROLLBAR control class, and the scroll functions for it and for windows' own scroll bars.
//
// A click on an arrow sends SB_LINEUP or SB_LINEDOWN, a click on the track beside the thumb
// SB_PAGEUP or SB_PAGEDOWN; dragging the thumb sends SB_THUMBTRACK as it moves and
// SB_THUMBPOSITION at the release. Every action ends with SB_ENDSCROLL at the release (of the
// button, or of the key for the arrow, page, Home and End keys of a focused bar). They go
// to the parent as WM_VSCROLL (SBS_VERT) or WM_HSCROLL, wParam the code, lParam
// MAKELONG(position, scroll bar). The bar does not move itself: its owner calls SetScrollPos.
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_services.h"
#include "platform/kernel/ascii_case.h"
#include "platform/user/controls/scroll_bar_control.h"

#include <algorithm>
#include <map>
#include <utility>

namespace pellam::platform {
namespace {

struct Range {
    int minimum = 0;
    int maximum = 0;
    int position = 0;

    int low() const { return std::min(minimum, maximum); }
    int high() const { return std::max(minimum, maximum); }
    void clampPosition() { position = std::clamp(position, low(), high()); }
};

struct ScrollBarControl {
    Range range;                // a control's range starts empty
    bool vertical = false;
    bool actionPending = false;  // a click sent its code; the release sends SB_ENDSCROLL
    bool tracking = false;
    int grabOffset = 0;          // from the thumb's start to where it was taken
    int trackPosition = 0;
};

ScrollBarControl* stateOf(HWND window)
{
    return static_cast<ScrollBarControl*>(controlData(window));
}

bool isScrollBarControl(HWND window)
{
    char name[16] = {};
    return IsWindow(window) && GetClassName(window, name, sizeof name) > 0 &&
           equalsIgnoreCase(name, "SCROLLBAR") && stateOf(window) != nullptr;
}

// Windows' own bars (SB_VERT, SB_HORZ). A bar the window's style gives it starts at 0 to 100, as
// the system starts it; any other reads as 0 to 0 until a range is set.
std::map<std::pair<HWND, int>, Range>& windowBars()
{
    static std::map<std::pair<HWND, int>, Range> bars;
    return bars;
}

Range initialRange(HWND window, int bar)
{
    DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    bool styled = (style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
    return Range{0, styled ? 100 : 0, 0};
}

Range* windowBar(HWND window, int bar)
{
    if ((bar != SB_VERT && bar != SB_HORZ) || !IsWindow(window)) return nullptr;
    auto& bars = windowBars();
    auto found = bars.find({window, bar});
    if (found != bars.end()) return &found->second;
    return &bars.emplace(std::make_pair(window, bar), initialRange(window, bar)).first->second;
}

// Geometry along the bar: two square arrows at the ends, a square thumb on the track between.
struct Geometry {
    int length = 0;
    int arrow = 0;
    int thumb = 0;
    int trackStart() const { return arrow; }
    int trackLength() const { return std::max(0, length - 2 * arrow); }
    int travel() const { return std::max(0, trackLength() - thumb); }
};

Geometry geometryOf(HWND window, const ScrollBarControl& s)
{
    RECT client{};
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    Geometry g;
    g.length = s.vertical ? height : width;
    int breadth = s.vertical ? width : height;
    g.arrow = std::clamp(breadth, 0, g.length / 2);
    g.thumb = std::min(g.arrow, g.trackLength());
    return g;
}

int thumbStart(const Geometry& g, const Range& r, int position)
{
    int span = r.high() - r.low();
    if (span <= 0 || g.travel() <= 0) return g.trackStart();
    return g.trackStart() + (position - r.low()) * g.travel() / span;
}

int positionAt(const Geometry& g, const Range& r, int start)
{
    int span = r.high() - r.low();
    if (span <= 0 || g.travel() <= 0) return r.low();
    int offset = std::clamp(start - g.trackStart(), 0, g.travel());
    return r.low() + (offset * span + g.travel() / 2) / g.travel();
}

void sendScroll(HWND window, const ScrollBarControl& s, WORD code, int position)
{
    HWND parent = GetParent(window);
    if (parent == 0) return;
    SendMessage(parent, s.vertical ? WM_VSCROLL : WM_HSCROLL, code,
                MAKELONG(static_cast<WORD>(position), window));
}

int along(const ScrollBarControl& s, LPARAM lParam)
{
    return static_cast<int16_t>(s.vertical ? HIWORD(lParam) : LOWORD(lParam));
}

LRESULT onButtonDown(HWND window, ScrollBarControl& s, LPARAM lParam)
{
    if (s.range.high() == s.range.low()) return 0;  // an empty range takes no clicks
    Geometry g = geometryOf(window, s);
    int at = along(s, lParam);
    int start = thumbStart(g, s.range, s.range.position);
    WORD code;
    if (at < g.arrow) code = SB_LINEUP;
    else if (at >= g.length - g.arrow) code = SB_LINEDOWN;
    else if (g.thumb > 0 && at >= start && at < start + g.thumb) {
        s.tracking = true;
        s.grabOffset = at - start;
        s.trackPosition = s.range.position;
        return 0;
    } else code = at < start ? SB_PAGEUP : SB_PAGEDOWN;
    s.actionPending = true;
    sendScroll(window, s, code, s.range.position);
    return 0;
}

LRESULT onMouseMove(HWND window, ScrollBarControl& s, LPARAM lParam)
{
    if (!s.tracking) return 0;
    int position = positionAt(geometryOf(window, s), s.range, along(s, lParam) - s.grabOffset);
    if (position == s.trackPosition) return 0;
    s.trackPosition = position;
    InvalidateRect(window, nullptr, TRUE);
    sendScroll(window, s, SB_THUMBTRACK, position);
    return 0;
}

LRESULT onButtonUp(HWND window, ScrollBarControl& s, LPARAM lParam)
{
    if (s.tracking) {
        onMouseMove(window, s, lParam);
        s.tracking = false;
        InvalidateRect(window, nullptr, TRUE);
        sendScroll(window, s, SB_THUMBPOSITION, s.trackPosition);
        sendScroll(window, s, SB_ENDSCROLL, s.range.position);
    } else if (s.actionPending) {
        s.actionPending = false;
        sendScroll(window, s, SB_ENDSCROLL, s.range.position);
    }
    return 0;
}

// Keys of a focused bar: arrows a line, Page Up and Page Down a page, Home and End the ends;
// releasing the key ends the action.
WORD keyCode(WPARAM key)
{
    switch (key) {
    case VK_UP: case VK_LEFT: return SB_LINEUP;
    case VK_DOWN: case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return SB_ENDSCROLL;
    }
}

LRESULT onKey(HWND window, ScrollBarControl& s, WPARAM key, bool down)
{
    WORD code = keyCode(key);
    if (code == SB_ENDSCROLL || s.range.high() == s.range.low()) return 0;
    sendScroll(window, s, down ? code : SB_ENDSCROLL, s.range.position);
    return 0;
}

LRESULT setPosition(HWND window, ScrollBarControl& s, int position)
{
    int previous = s.range.position;
    s.range.position = position;
    s.range.clampPosition();
    InvalidateRect(window, nullptr, TRUE);
    return previous;
}

LRESULT scrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE || message == WM_CREATE) {
        if (stateOf(window) == nullptr) {
            auto* s = new ScrollBarControl;
            s->vertical = (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & SBS_VERT) != 0;
            setControlData(window, s);
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        delete stateOf(window);
        setControlData(window, nullptr);
        return DefWindowProc(window, message, wParam, lParam);
    }
    ScrollBarControl* s = stateOf(window);
    if (s == nullptr) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return onButtonDown(window, *s, lParam);
    case WM_MOUSEMOVE: return onMouseMove(window, *s, lParam);
    case WM_LBUTTONUP: return onButtonUp(window, *s, lParam);
    case WM_KEYDOWN: return onKey(window, *s, wParam, true);
    case WM_KEYUP: return onKey(window, *s, wParam, false);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: return setPosition(window, *s, static_cast<int16_t>(wParam));
    case SBM_GETPOS: return s->range.position;
    case SBM_SETRANGE:
        // wParam: redraw; lParam: MAKELONG(minimum, maximum).
        s->range.minimum = static_cast<int16_t>(LOWORD(lParam));
        s->range.maximum = static_cast<int16_t>(HIWORD(lParam));
        s->range.clampPosition();
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case SBM_GETRANGE:
        return MAKELONG(static_cast<WORD>(s->range.minimum), static_cast<WORD>(s->range.maximum));
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

ScrollBarState scrollBarState(HWND window, int bar)
{
    ScrollBarState state;
    if (bar == SB_CTL) {
        if (!isScrollBarControl(window)) return state;
        const ScrollBarControl& s = *stateOf(window);
        state = {s.range.minimum, s.range.maximum, s.range.position, s.tracking,
                 s.tracking ? s.trackPosition : s.range.position};
        return state;
    }
    if (const Range* r = windowBar(window, bar))
        state = {r->minimum, r->maximum, r->position, false, r->position};
    return state;
}

void forgetScrollBars(HWND window)
{
    windowBars().erase({window, SB_VERT});
    windowBars().erase({window, SB_HORZ});
}

void registerScrollBarClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = scrollBarProcedure;
    wc.lpszClassName = "SCROLLBAR";
    RegisterClass(&wc);
}

}  // namespace pellam::platform

using namespace pellam::platform;

PLATFORM_API void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw)
{
    if (bar == SB_CTL) {
        if (isScrollBarControl(window))
            SendMessage(window, SBM_SETRANGE, static_cast<WPARAM>(redraw),
                        MAKELONG(static_cast<WORD>(minimum), static_cast<WORD>(maximum)));
        return;
    }
    if (Range* r = windowBar(window, bar)) {
        r->minimum = static_cast<int16_t>(minimum);
        r->maximum = static_cast<int16_t>(maximum);
        r->clampPosition();
        if (redraw) InvalidateRect(window, nullptr, TRUE);
    }
}

PLATFORM_API void GetScrollRange(HWND window, int bar, int* minimum, int* maximum)
{
    ScrollBarState state = scrollBarState(window, bar);
    if (minimum != nullptr) *minimum = state.minimum;
    if (maximum != nullptr) *maximum = state.maximum;
}

PLATFORM_API int SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    if (bar == SB_CTL) {
        if (!isScrollBarControl(window)) return 0;
        return static_cast<int>(SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(position),
                                            static_cast<LPARAM>(redraw)));
    }
    Range* r = windowBar(window, bar);
    if (r == nullptr) return 0;
    int previous = r->position;
    r->position = static_cast<int16_t>(position);
    r->clampPosition();
    if (redraw) InvalidateRect(window, nullptr, TRUE);
    return previous;
}

PLATFORM_API int GetScrollPos(HWND window, int bar)
{
    return scrollBarState(window, bar).position;
}
