// The "STATIC" control class: a text (left, centred or right aligned by its style), an icon name
// with SS_ICON, or a plain rectangle. It never takes the keyboard.
#include <string>

#include "platform/user/controls/control_internals.h"

namespace pellam::platform {
namespace {

// What a renderer reads: the text (WM_GETTEXT); the alignment and kind stay in the style.
struct StaticState {
    std::string text;
};

LRESULT setText(HWND window, StaticState& state, LPARAM lParam)
{
    state.text = textParameter(lParam);
    DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
    return TRUE;
}

}  // namespace

LRESULT staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        DefWindowProc(window, message, wParam, lParam);
        ensureControlState<StaticState>(window);
        return TRUE;
    case WM_CREATE:
        ensureControlState<StaticState>(window).text = creationText(window, lParam);
        return 0;
    case WM_NCDESTROY:
        return destroyControlState<StaticState>(window, wParam, lParam);
    default:
        break;
    }
    auto* state = controlState<StaticState>(window);
    if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT: return setText(window, *state, lParam);
    case WM_GETTEXT: return copyWindowText(state->text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state->text.size());
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

void registerStaticClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = staticProcedure;
    wc.lpszClassName = "STATIC";
    RegisterClass(&wc);
}

}  // namespace pellam::platform
