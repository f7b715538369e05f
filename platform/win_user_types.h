// The window system's handle, message and geometry types, with the 16-bit packing macros.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

#define CALLBACK
#define WINAPI

using HANDLE = uint16_t;
using HWND = uint16_t;       // index into the platform's window table; 0 is "no window"
using HINSTANCE = uint16_t;
using HMODULE = uint16_t;
using HGLOBAL = uint16_t;
using HFONT = uint16_t;
using HGDIOBJ = uint16_t;
using HDC = uint16_t;
using HHOOK = uint16_t;
using HCURSOR = uint16_t;
using HICON = uint16_t;
using HMENU = uint16_t;
using HBITMAP = uint16_t;
using ATOM = uint16_t;

using WPARAM = uint16_t;   // 16 bits, as on the original system
using LPARAM = intptr_t;   // 32 bits there; wide enough for a pointer here
using LRESULT = intptr_t;

struct POINT {
    int16_t x;
    int16_t y;
};

struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCT {
    LPVOID lpCreateParams;  // CreateWindow's last argument
    HINSTANCE hInstance;
    HMENU hMenu;            // a child window's id
    HWND hwndParent;
    int16_t cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);
using FARPROC = void (*)();

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HGDIOBJ hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// 16-bit packing: a LONG holds two WORDs.
inline constexpr LONG MAKELONG(WORD low, WORD high)
{
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return MAKELONG(low, high); }
inline constexpr WORD LOWORD(LPARAM v) { return static_cast<WORD>(static_cast<DWORD>(v) & 0xFFFF); }
inline constexpr WORD HIWORD(LPARAM v) { return static_cast<WORD>((static_cast<DWORD>(v) >> 16) & 0xFFFF); }
