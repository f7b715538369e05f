// The common dialog wrappers' exports.
#include <cstdint>

#include "files/common_dialogs.h"
#include "include/pellam.h"
#include "strings/export.h"

// Forwards the three exported calls to the wrappers, gathering the font pointers into a
// FontChoice; the returned text belongs to the wrappers and is overwritten by the next call of the
// same export.
PELLAM_EXPORT const char* COMMDLG_GETOPENFILENAME(HWND owner, const char* title, const char* filter,
                                                  const char* initialPath)
{
    return pellam::chooseFileName(owner, title, filter, initialPath);
}

// The second argument is ignored and only keeps the later ones in their places.
PELLAM_EXPORT const char* COMMDLG_CHOOSECOLOR(HWND owner, const char* unused, int32_t* colour,
                                              const char* customColours)
{
    return pellam::chooseColor(owner, colour, customColours);
}

PELLAM_EXPORT const char* COMMDLG_CHOOSEFONT(HWND owner, const char* unused, const char* faceName, int16_t* bold,
                                             int16_t* italic, int16_t* underline, int16_t* strikeOut,
                                             int16_t* pointSize, int32_t* colour)
{
    return pellam::chooseFont(owner, faceName, pellam::FontChoice{bold, italic, underline, strikeOut, pointSize, colour});
}
