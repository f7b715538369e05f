// The window system's API: windows, messages, dialogs, hooks, focus, text, GDI text measuring,
// cursors and sound, implemented under platform/user/ (USER) and platform/gdi/ (GDI). All
// functions use the system's names and 16-bit conventions. Where the behaviour is described: windows and geometry window_api.cpp, handles window_table.h,
// messages and DefWindowProc message_api.cpp, the queue message_queue.h, focus focus.h,
// dialogs dialog_box.h, keyboard navigation dialog_manager.h, hooks hooks.h, GDI gdi.h, cursors
// and beeps cursor_sound.h, input and presenters presenter.h, PELLAM_TRACE trace.h.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"

// Classes and windows.
PLATFORM_API ATOM RegisterClass(const WNDCLASS* wc);
PLATFORM_API BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
PLATFORM_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                               int width, int height, HWND parent, HMENU menuOrId,
                               HINSTANCE instance, void* param);
PLATFORM_API BOOL DestroyWindow(HWND window);
PLATFORM_API BOOL IsWindow(HWND window);
PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
PLATFORM_API int GetDlgCtrlID(HWND window);
PLATFORM_API HWND GetParent(HWND window);
PLATFORM_API HWND GetDesktopWindow();
PLATFORM_API HWND GetWindow(HWND window, UINT relation);  // GW_CHILD, GW_HWNDNEXT, ...
PLATFORM_API int GetClassName(HWND window, LPSTR buffer, int size);
PLATFORM_API LONG GetWindowLong(HWND window, int index);
PLATFORM_API LONG SetWindowLong(HWND window, int index, LONG value);
PLATFORM_API WORD GetWindowWord(HWND window, int index);
PLATFORM_API WORD SetWindowWord(HWND window, int index, WORD value);
PLATFORM_API BOOL GetWindowRect(HWND window, RECT* rect);   // screen pixels
PLATFORM_API BOOL GetClientRect(HWND window, RECT* rect);   // (0, 0, width, height)
PLATFORM_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
PLATFORM_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
PLATFORM_API BOOL ShowWindow(HWND window, int command);  // previous visibility
PLATFORM_API BOOL IsWindowVisible(HWND window);
PLATFORM_API BOOL EnableWindow(HWND window, BOOL enable);  // nonzero when it was disabled before
PLATFORM_API BOOL IsWindowEnabled(HWND window);
PLATFORM_API HWND SetFocus(HWND window);  // the window that had the focus
PLATFORM_API HWND GetFocus();
PLATFORM_API HWND GetActiveWindow();
PLATFORM_API void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
PLATFORM_API void UpdateWindow(HWND window);

// Window text.
PLATFORM_API void SetWindowText(HWND window, LPCSTR text);
PLATFORM_API int GetWindowText(HWND window, LPSTR buffer, int size);
PLATFORM_API int GetWindowTextLength(HWND window);
PLATFORM_API void SetDlgItemText(HWND dialog, int id, LPCSTR text);
PLATFORM_API int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
PLATFORM_API void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
PLATFORM_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
PLATFORM_API void CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_API void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// Messages.
PLATFORM_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API void PostQuitMessage(int exitCode);
PLATFORM_API BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
PLATFORM_API BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
PLATFORM_API LONG DispatchMessage(const MSG* msg);
PLATFORM_API BOOL TranslateMessage(const MSG* msg);
PLATFORM_API LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API int GetKeyState(int virtualKey);  // high bit set while the key is down

// Dialogs.
PLATFORM_API int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent,
                                DLGPROC dialogProc, LPARAM initParam);
PLATFORM_API int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc);
PLATFORM_API HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent,
                                    DLGPROC dialogProc, LPARAM initParam);
PLATFORM_API void EndDialog(HWND dialog, int result);
PLATFORM_API LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL IsDialogMessage(HWND dialog, MSG* msg);
PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_API void MapDialogRect(HWND dialog, RECT* rect);
PLATFORM_API LONG GetDialogBaseUnits();  // MAKELONG(8, 16)
PLATFORM_API FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
PLATFORM_API void FreeProcInstance(FARPROC proc);

// Message-filter hooks.
PLATFORM_API HHOOK SetWindowsHookEx(int hookId, HOOKPROC proc, HINSTANCE instance, HANDLE task);
PLATFORM_API BOOL UnhookWindowsHookEx(HHOOK hook);
PLATFORM_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
PLATFORM_API HANDLE GetCurrentTask();
PLATFORM_API BOOL CallMsgFilter(MSG* msg, int code);  // nonzero when a hook consumed it

// GDI: the 8-by-16 system font and fonts scaled by their height.
PLATFORM_API HDC GetDC(HWND window);
PLATFORM_API int ReleaseDC(HWND window, HDC dc);
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
PLATFORM_API HGDIOBJ GetStockObject(int object);  // SYSTEM_FONT, ANSI_VAR_FONT, ...
PLATFORM_API DWORD GetTextExtent(HDC dc, LPCSTR text, int count);  // MAKELONG(width, height)
PLATFORM_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                              BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                              BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                              BYTE pitchAndFamily, LPCSTR faceName);

// Cursors and sound.
PLATFORM_API HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName);
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);  // the previous cursor
PLATFORM_API void MessageBeep(UINT type);

// GetWindow relations and stock objects.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;
