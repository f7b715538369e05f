// COMMDLG, the system's common dialogs: GetOpenFileName, ChooseColor, ChooseFont and
// CommDlgExtendedError, with their structures (open_file_dialog.cpp, choose_color_dialog.cpp,
// choose_font_dialog.cpp, commdlg_error.cpp).
//
// Each dialog is a template of the platform, shown modally like any other dialog, so user scripts
// answer it and every presenter draws it; the control ids are listed with each function. The
// structures carry the pointers of this machine; lStructSize must still hold the 16-bit system's
// size of the structure (kOpenFileNameSize and the others), else the call fails with
// CDERR_STRUCTSIZE. Hooks and custom templates (the ENABLEHOOK and ENABLETEMPLATE flags) are not
// offered: a call that asks for one fails with CDERR_NOHOOK or CDERR_NOTEMPLATE.
#pragma once

#include <cstdint>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

using COLORREF = uint32_t;  // 0x00bbggrr

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// The structures' sizes on the 16-bit system, which lStructSize must hold.
inline constexpr DWORD kOpenFileNameSize = 72;
inline constexpr DWORD kChooseColorSize = 32;
inline constexpr DWORD kChooseFontSize = 46;
inline constexpr int kLogFontSize = 50;
inline constexpr int LF_FACESIZE = 32;

// LOGFONT with the 16-bit system's fields and widths: 50 bytes.
#pragma pack(push, 1)
struct LOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
#pragma pack(pop)
static_assert(sizeof(LOGFONT) == kLogFontSize);

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;        // pairs of zero-terminated texts, a description and its patterns
                               // (";"-separated), ended by an empty text
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // 1-based; 0 takes the first pair
    LPSTR lpstrFile;           // in: the initial file name; out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;      // out, when given: the file name without its directory
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;         // null: "Open"
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;    // 16 colours, read and written
    DWORD Flags;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont;
    int16_t iPointSize;        // out: tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    UINT nFontType;
    int16_t nSizeMin;
    int16_t nSizeMax;
};

// OPENFILENAME flags.
inline constexpr DWORD OFN_READONLY = 0x0001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x0004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x0008;
inline constexpr DWORD OFN_SHOWHELP = 0x0010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x0020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x0040;
inline constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x0080;
inline constexpr DWORD OFN_NOVALIDATE = 0x0100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x0200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x0400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x0800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

// CHOOSECOLOR flags.
inline constexpr DWORD CC_RGBINIT = 0x0001;
inline constexpr DWORD CC_FULLOPEN = 0x0002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
inline constexpr DWORD CC_SHOWHELP = 0x0008;
inline constexpr DWORD CC_ENABLEHOOK = 0x0010;
inline constexpr DWORD CC_ENABLETEMPLATE = 0x0020;

// CHOOSEFONT flags.
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_SHOWHELP = 0x00000004;
inline constexpr DWORD CF_ENABLEHOOK = 0x00000008;
inline constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_USESTYLE = 0x00000080;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;

// CommDlgExtendedError codes.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
inline constexpr DWORD CDERR_NOHOOK = 0x000B;
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CFERR_NOFONTS = 0x2001;
inline constexpr DWORD CFERR_MAXLESSTHANMIN = 0x2002;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Control ids of the dialogs (the system's own numbers).
inline constexpr int kOpenFileNameEdit = 1152;   // edt1
inline constexpr int kOpenFileList = 1120;       // lst1: files of the current type
inline constexpr int kOpenDirectoryList = 1121;  // lst2: "[..]" and the subdirectories
inline constexpr int kOpenTypesBox = 1136;       // cmb1: the filter's descriptions
inline constexpr int kOpenDrivesBox = 1137;      // cmb2
inline constexpr int kOpenDirectoryText = 1088;  // stc1: the current directory
inline constexpr int kColorBasicList = 720;      // the 16 basic colours, by name
inline constexpr int kColorCustomList = 721;     // the 16 custom colours, "r g b"
inline constexpr int kColorRedEdit = 706;
inline constexpr int kColorGreenEdit = 707;
inline constexpr int kColorBlueEdit = 708;
inline constexpr int kColorAddCustom = 712;      // "&Add to Custom Colors"
inline constexpr int kColorDefineCustom = 719;   // "&Define Custom Colors >>"
inline constexpr int kFontFaceBox = 1136;        // cmb1
inline constexpr int kFontStyleBox = 1137;       // cmb2
inline constexpr int kFontSizeBox = 1138;        // cmb3
inline constexpr int kFontColorBox = 1139;       // cmb4, with CF_EFFECTS
inline constexpr int kFontStrikeOut = 1040;      // chx1, with CF_EFFECTS
inline constexpr int kFontUnderline = 1041;      // chx2, with CF_EFFECTS

// The file-open dialog, in the directory lpstrInitialDir (the current one when null or empty)
// with lpstrFile in its name field. Its file list shows the files that the selected filter's
// patterns match, its directory list the subdirectories, its drives box the mapped drives.
// OK with a directory, a drive or a pattern in the name field goes there; with a file name it
// ends the dialog and writes the full path in the system's form, upper case as the names are
// found ("T:\DATA\A.DB"), into lpstrFile. With OFN_PATHMUSTEXIST a directory that does not
// exist, and with OFN_FILEMUSTEXIST a file that does not exist, keep the dialog open (a message
// box of the platform says why). TRUE on OK; FALSE on Cancel (CommDlgExtendedError 0) or failure.
PLATFORM_API BOOL GetOpenFileName(OPENFILENAME* ofn);

// The colour dialog: rgbResult selected at the start with CC_RGBINIT; the custom-colour part
// (the red, green and blue edits, "&Add to Custom Colors") shown from the start with
// CC_FULLOPEN, else after "&Define Custom Colors >>" (never with CC_PREVENTFULLOPEN). Choosing a
// basic or custom colour makes it current; the edits change the current colour; "&Add to Custom
// Colors" puts it into the selected custom slot (the first one when none is selected). TRUE on
// OK with rgbResult the current colour and lpCustColors the custom colours.
PLATFORM_API BOOL ChooseColor(CHOOSECOLOR* cc);

// The font dialog: the faces the platform offers (kFontFaces), the styles "Regular", "Italic",
// "Demibold", "Bold", "Bold Italic" (weights 400, 400, 600, 700, 700) and sizes 8 to 72 points;
// with CF_INITTOLOGFONTSTRUCT the LOGFONT's face, weight, italic byte and height (a positive
// height is a cell height: points = height x 3 / 4, rounded) are selected at the start; with
// CF_EFFECTS the strike-out and underline boxes and the colour box (rgbColors) are shown. OK
// without a face selected is refused with CF_FORCEFONTEXIST (a message box says so). TRUE on OK
// with the LOGFONT filled (lfHeight the negative character height, -points x 4 / 3), iPointSize
// in tenths of a point and rgbColors the chosen colour.
PLATFORM_API BOOL ChooseFont(CHOOSEFONT* cf);

// Why the last common dialog call returned FALSE: 0 for Cancel, else a CDERR_, CFERR_ or FNERR_
// code.
PLATFORM_API DWORD CommDlgExtendedError();

namespace pellam::platform {

// The faces ChooseFont lists.
inline constexpr const char* kFontFaces[] = {"Courier", "Fixedsys", "System", "Terminal"};

}  // namespace pellam::platform
