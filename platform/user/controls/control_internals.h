// Platform-private parts of the STATIC, BUTTON and EDIT controls: the procedures the BWCC classes
// reuse, the window-text helpers they share, and the edit queries renderers and the dump use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_services.h"

namespace pellam::platform {

// The STATIC procedure (also BWCC's "BorShade").
LRESULT staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The BUTTON procedure; with `pushOnly` every kind behaves as a push button (BWCC's "BorBtn").
LRESULT buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool pushOnly);

// Clicks a button as a mouse click or Space would (state change, then BN_CLICKED). Buttons
// answer this message number, BM_CLICK's on later systems, so the dialog manager can use it.
inline constexpr UINT BM_CLICK_PRIVATE = 0x00F5;

// Per-window state of a control, kept through setControlData: made at WM_NCCREATE (or at
// WM_CREATE when the window system sends no WM_NCCREATE), deleted at WM_NCDESTROY.
template <class State>
State* controlState(HWND window)
{
    return static_cast<State*>(controlData(window));
}

template <class State>
State& ensureControlState(HWND window)
{
    auto* state = controlState<State>(window);
    if (state == nullptr) {
        state = new State{};
        setControlData(window, state);
    }
    return *state;
}

template <class State>
LRESULT destroyControlState(HWND window, WPARAM wParam, LPARAM lParam)
{
    delete controlState<State>(window);
    setControlData(window, nullptr);
    return DefWindowProc(window, WM_NCDESTROY, wParam, lParam);
}

// The window text the window system holds for a window (set by CreateWindow).
inline std::string defaultWindowText(HWND window)
{
    const auto length = DefWindowProc(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const auto copied = DefWindowProc(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                      reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

// The creation text: CREATESTRUCT's name at WM_CREATE, else what the window system holds.
inline std::string creationText(HWND window, LPARAM createStruct)
{
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(createStruct);
    if (cs != nullptr && cs->lpszName != nullptr) return cs->lpszName;
    return defaultWindowText(window);
}

// WM_GETTEXT's answer: at most size - 1 characters and a terminating zero; the count copied.
inline LRESULT copyWindowText(std::string_view text, WPARAM size, LPARAM buffer)
{
    auto* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

inline const char* textParameter(LPARAM lParam)
{
    const auto* text = reinterpret_cast<const char*>(lParam);
    return text != nullptr ? text : "";
}

// Edit queries for renderers and the dump; no edit of the real system uses these numbers.
// EMX_GETDISPLAYTEXT: wParam = buffer size, lParam = buffer; copies the text as shown (one mask
// character per character in a password edit, never the text itself) like WM_GETTEXT.
inline constexpr UINT EMX_GETDISPLAYTEXT = WM_USER + 0x70;
// EMX_GETVIEWSTATE: lParam = EditViewState*; fills it and returns TRUE.
inline constexpr UINT EMX_GETVIEWSTATE = WM_USER + 0x71;

struct EditViewState {
    int32_t length;            // characters of text
    int32_t anchor;            // fixed end of the selection
    int32_t caret;             // moving end of the selection, where the caret is
    int32_t scrollColumn;      // first visible character column
    int32_t firstVisibleLine;  // first visible line (0 in a single-line edit)
    int32_t limit;             // EM_LIMITTEXT's value in force
    BOOL modified;             // EM_GETMODIFY
    BOOL password;             // shown masked
    BOOL focused;
    char passwordChar;         // mask character
};

}  // namespace pellam::platform
