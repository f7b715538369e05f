// The wrappers of the system's common dialogs: COMMDLG_GETOPENFILENAME, COMMDLG_CHOOSECOLOR and
// COMMDLG_CHOOSEFONT with plain values in place of the system's structures (common_dialogs.cpp).
#pragma once

#include <cstdint>

#include "platform/win_user_types.h"

namespace pellam {

// The chosen full path as the system gives it, or empty. The initial path splits at its last
// "\" into directory and file name (the name cut at 255 characters); filter is lines in pairs,
// a description and its patterns.
const char* chooseFileName(HWND owner, const char* title, const char* filter, const char* initialPath);

// The 16 custom colours after the dialog (decimal, "\n"-separated) when customColours was given,
// a single blank when not, and empty after Cancel; *colour (read, and written on OK) is 32-bit
// RGB. customColours: up to 16 decimal lines (more are cut); colours it does not supply are white.
const char* chooseColor(HWND owner, int32_t* colour, const char* customColours);

struct FontChoice {
    int16_t* bold;
    int16_t* italic;
    int16_t* underline;
    int16_t* strikeOut;
    int16_t* pointSize;
    int32_t* colour;
};
// The chosen face name (the given one is cut at 31 characters), or empty after Cancel; on OK
// the variables of choice are written (a null pointer is read as 0 and not written).
const char* chooseFont(HWND owner, const char* faceName, const FontChoice& choice);

}  // namespace pellam
