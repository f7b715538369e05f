// Window text and the dialog-item conveniences built on messages.
//
// GetWindowText and GetDlgItemText copy at most size - 1 characters and a terminating zero and
// return the count copied (0, with an empty buffer, for a bad handle or id). GetDlgItemInt skips
// blanks around the number, takes a leading '-' only when signed, and fails (translated FALSE,
// result 0) on anything else or a value outside 16 bits.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win_user.h"

void SetWindowText(HWND window, LPCSTR text)
{
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetWindowText(HWND window, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    if (!IsWindow(window)) return 0;
    const auto clipped = static_cast<WPARAM>(size > 0xFFFF ? 0xFFFF : size);
    const LRESULT copied = SendMessage(window, WM_GETTEXT, clipped, reinterpret_cast<LPARAM>(buffer));
    // Whatever the procedure answered, the buffer ends within its size.
    const int count = copied <= 0 ? 0 : static_cast<int>(copied < size ? copied : size - 1);
    buffer[count] = '\0';
    return count;
}

int GetWindowTextLength(HWND window)
{
    const LRESULT length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
    return length > 0 ? static_cast<int>(length) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND item = GetDlgItem(dialog, id)) SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    const HWND item = GetDlgItem(dialog, id);
    return item != 0 ? GetWindowText(item, buffer, size) : 0;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated != nullptr) *translated = FALSE;
    char text[64];
    if (GetDlgItem(dialog, id) == 0) return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (isSigned && *p == '-') negative = true, ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        if (value > 65535) return 0;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '\0') return 0;
    if (negative) value = -value;
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated != nullptr) *translated = TRUE;
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    if (GetDlgItem(dialog, id) == 0) return 0;
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        if (GetDlgItem(dialog, id) != 0)
            SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId ? 1 : 0, 0);
}
