// USER's clipboard, kept in-process (no X11 selection is read or written), and a C++ API for
// tests that reads and sets its text directly.
//
// OpenClipboard(window) opens it for `window` (0 stands for the task itself); it fails with FALSE
// while another window has it open (a window destroyed while holding it open no longer counts)
// and for a bad window handle; the window that has it open may open it again. CloseClipboard
// gives FALSE when it is not open. EmptyClipboard (open only, else FALSE) frees every block held
// and makes the opener the owner.
//
// SetClipboardData(format, block) needs the clipboard open and a live global memory block that
// is not the clipboard's already under another format; it returns the block, or 0 (a null block
// too: delayed rendering is not supported). From then on the clipboard owns the block: GlobalFree
// and GlobalReAlloc of its old owner refuse it; it may still be locked to be read. A block set
// before in the same format is freed. Accepted formats are those whose data is global memory:
// CF_TEXT, CF_METAFILEPICT, CF_SYLK, CF_DIF, CF_TIFF, CF_OEMTEXT, CF_DIB, CF_PENDATA, CF_RIFF,
// CF_WAVE, CF_DSPTEXT, CF_DSPMETAFILEPICT and the registered range from 0xC000. The others
// (CF_BITMAP, CF_PALETTE, private and GDI-object formats) give 0: freeing their handles as global
// memory would free some other block. The byte after the block's end is made zero, so that a
// reader's strlen stops inside the block even when the text itself has no terminator;
// GetClipboardData does the same again before handing the block out.
//
// GetClipboardData(format) needs the clipboard open (else 0) and returns the block or 0.
// IsClipboardFormatAvailable and CountClipboardFormats work whether it is open or not; no format
// is synthesised from another (CF_TEXT does not imply CF_OEMTEXT here).
#pragma once

#include <string>
#include <string_view>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_SYLK = 4;
inline constexpr UINT CF_DIF = 5;
inline constexpr UINT CF_TIFF = 6;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_PALETTE = 9;
inline constexpr UINT CF_PENDATA = 10;
inline constexpr UINT CF_RIFF = 11;
inline constexpr UINT CF_WAVE = 12;
inline constexpr UINT CF_OWNERDISPLAY = 0x0080;
inline constexpr UINT CF_DSPTEXT = 0x0081;
inline constexpr UINT CF_DSPBITMAP = 0x0082;
inline constexpr UINT CF_DSPMETAFILEPICT = 0x0083;
inline constexpr UINT CF_PRIVATEFIRST = 0x0200;
inline constexpr UINT CF_GDIOBJFIRST = 0x0300;

PLATFORM_API BOOL OpenClipboard(HWND window);
PLATFORM_API BOOL CloseClipboard();
PLATFORM_API BOOL EmptyClipboard();
PLATFORM_API HANDLE SetClipboardData(UINT format, HANDLE block);
PLATFORM_API HANDLE GetClipboardData(UINT format);
PLATFORM_API BOOL IsClipboardFormatAvailable(UINT format);
PLATFORM_API int CountClipboardFormats();
PLATFORM_API HWND GetClipboardOwner();
PLATFORM_API HWND GetOpenClipboardWindow();

namespace pellam::platform {

// The CF_TEXT text: the block's bytes up to its first zero (or its end); "" when there is none.
PLATFORM_EXPORT std::string clipboardText();
// Replaces everything on the clipboard with `text` as CF_TEXT (a zero is added), as a program
// copying it would, owner 0; whether the clipboard is open is left as it was. False, with the
// clipboard unchanged, when no block that large can be had.
PLATFORM_EXPORT bool setClipboardText(std::string_view text);
// Empties and closes the clipboard (tests start from it).
PLATFORM_EXPORT void resetClipboard();

}  // namespace pellam::platform
