// ChooseFont: the font dialog of the platform: faces, styles, sizes and, with CF_EFFECTS, the
// effects and the colour.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/commdlg_error.h"
#include "platform/user/message_box.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace pellam::platform {

namespace {

// Lets the user pick a face, style and size from drop-down lists and writes the choice into the
// caller's LOGFONT. ChooseFont checks the call and works out the permitted sizes, openDialog fills
// the boxes from the tables and selects the starting values, and acceptFont reads the boxes back
// on OK. Nothing is tracked in between, so the controls themselves hold the choice. Box positions
// are used as indexes into kFontFaces, kStyles, run.sizes and kColors, so boxes and tables must
// keep the same order.
constexpr int kEffectsFrame = 1072;  // grp1
constexpr int kColorLabel = 1093;

struct FontStyle {
    const char* name;
    int16_t weight;
    BYTE italic;
};
// styleIndex returns positions in this table as plain numbers, and acceptFont tests against a
// literal 5; a reordered or longer table needs both changed.
constexpr FontStyle kStyles[] = {
    {"Regular", 400, 0}, {"Italic", 400, 1}, {"Demibold", 600, 0}, {"Bold", 700, 0}, {"Bold Italic", 700, 1},
};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColor {
    const char* name;
    COLORREF color;
};
constexpr NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},        {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},    {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},     {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},        {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},       {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

struct FontRun {
    CHOOSEFONT* cf = nullptr;
    std::vector<int> sizes;  // the sizes listed, in points
};

LRESULT send(HWND dialog, int id, UINT message, WPARAM wParam, const void* text)
{
    return SendDlgItemMessage(dialog, id, message, wParam, reinterpret_cast<LPARAM>(text));
}

// Maps a weight to the nearest style at or below it: 650 gives Demibold, 500 gives Regular. Italic
// has only two styles, split at 700, so an italic font of weight 600 is shown as Italic and gets
// weight 400 on OK.
int styleIndex(int16_t weight, BYTE italic)
{
    if (italic != 0) return weight >= 700 ? 4 : 1;
    if (weight >= 700) return 3;
    if (weight >= 600) return 2;
    return 0;
}

// A positive height is a cell height, a negative one a character height: points x 4 / 3 pixels
// either way here.
int pointsOf(int16_t height)
{
    // A height of 0 names no size, so it counts as 10 points, the same as the default in
    // openDialog.
    if (height == 0) return 10;
    const int pixels = height > 0 ? height : -height;
    // Adding 2 before dividing by 4 rounds to the nearest point: 13 pixels give 41 / 4 = 10, and
    // 16 give 50 / 4 = 12.
    return (pixels * 3 + 2) / 4;
}

void openDialog(HWND dialog, FontRun& run)
{
    const CHOOSEFONT& cf = *run.cf;
    // The face box is created with CBS_SORT, yet acceptFont uses its index in kFontFaces, so that
    // table has to stay in alphabetical order. The other boxes are unsorted and keep the order of
    // adding.
    for (const char* face : kFontFaces) send(dialog, kFontFaceBox, CB_ADDSTRING, 0, face);
    for (const FontStyle& style : kStyles) send(dialog, kFontStyleBox, CB_ADDSTRING, 0, style.name);
    for (int size : run.sizes) send(dialog, kFontSizeBox, CB_ADDSTRING, 0, std::to_string(size).c_str());
    for (const NamedColor& color : kColors) send(dialog, kFontColorBox, CB_ADDSTRING, 0, color.name);

    int style = 0;
    int points = 10;
    if (cf.Flags & CF_INITTOLOGFONTSTRUCT) {
        const LOGFONT& font = *cf.lpLogFont;
        // One byte longer than the field and zeroed, so the copy is terminated even when the name
        // fills all 32 bytes.
        char face[LF_FACESIZE + 1] = "";
        std::memcpy(face, font.lfFaceName, LF_FACESIZE);
        const LRESULT found = send(dialog, kFontFaceBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), face);
        if (face[0] != '\0' && found >= 0) SendDlgItemMessage(dialog, kFontFaceBox, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        style = styleIndex(font.lfWeight, font.lfItalic);
        points = pointsOf(font.lfHeight);
        CheckDlgButton(dialog, kFontStrikeOut, font.lfStrikeOut ? 1 : 0);
        CheckDlgButton(dialog, kFontUnderline, font.lfUnderline ? 1 : 0);
    }
    SendDlgItemMessage(dialog, kFontStyleBox, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
    // A size outside the list leaves the box without a selection. A height of -17, for example, is
    // 13 points, which kSizes lacks; acceptFont then works from the height again.
    for (std::size_t i = 0; i < run.sizes.size(); ++i)
        if (run.sizes[i] == points) SendDlgItemMessage(dialog, kFontSizeBox, CB_SETCURSEL, i, 0);
    for (int i = 0; i < 16; ++i)
        if (kColors[i].color == (cf.rgbColors & 0xFFFFFF))
            SendDlgItemMessage(dialog, kFontColorBox, CB_SETCURSEL, static_cast<WPARAM>(i), 0);

    // The effects controls are filled in either way and only hidden here; acceptFont skips them
    // without CF_EFFECTS, so the caller's strike-out, underline and colour stay unchanged.
    if (!(cf.Flags & CF_EFFECTS))
        for (int id : {kEffectsFrame, kFontStrikeOut, kFontUnderline, kColorLabel, static_cast<int>(kFontColorBox)})
            if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SW_HIDE);
}

// Reads the boxes into the caller's structures and ends the dialog. The refusal comes before the
// first write, so a refused OK changes nothing and leaves the dialog open.
void acceptFont(HWND dialog, FontRun& run)
{
    CHOOSEFONT& cf = *run.cf;
    LOGFONT& font = *cf.lpLogFont;
    const LRESULT face = SendDlgItemMessage(dialog, kFontFaceBox, CB_GETCURSEL, 0, 0);
    if (face < 0 && (cf.Flags & CF_FORCEFONTEXIST)) {
        char caption[64] = "";
        GetWindowText(dialog, caption, sizeof caption);
        MessageBox(dialog, "There is no font with that name.\nChoose a font from the list of fonts.", caption,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const LRESULT styleChosen = SendDlgItemMessage(dialog, kFontStyleBox, CB_GETCURSEL, 0, 0);
    const FontStyle& style = kStyles[styleChosen >= 0 && styleChosen < 5 ? styleChosen : 0];
    const LRESULT size = SendDlgItemMessage(dialog, kFontSizeBox, CB_GETCURSEL, 0, 0);
    // Has to be read before lfHeight is overwritten below, as the caller's height stands in when
    // no size is selected.
    const int points = size >= 0 ? run.sizes[static_cast<std::size_t>(size)] : pointsOf(font.lfHeight);

    // Without a selected face the caller's face name is kept. Clearing the field first and copying
    // at most 31 characters leaves a terminating zero.
    if (face >= 0) {
        std::memset(font.lfFaceName, 0, LF_FACESIZE);
        std::strncpy(font.lfFaceName, kFontFaces[face], LF_FACESIZE - 1);
    }
    // Adding 1 before dividing by 3 rounds to the nearest pixel: 10 points give 41 / 3 = 13,
    // stored as -13, and pointsOf turns that back into 10.
    font.lfHeight = static_cast<int16_t>(-((points * 4 + 1) / 3));
    font.lfWeight = style.weight;
    font.lfItalic = style.italic;
    if (cf.Flags & CF_EFFECTS) {
        font.lfStrikeOut = IsDlgButtonChecked(dialog, kFontStrikeOut) ? 1 : 0;
        font.lfUnderline = IsDlgButtonChecked(dialog, kFontUnderline) ? 1 : 0;
        const LRESULT color = SendDlgItemMessage(dialog, kFontColorBox, CB_GETCURSEL, 0, 0);
        // A starting colour that is not in kColors leaves nothing selected, and rgbColors then
        // keeps its value.
        if (color >= 0 && color < 16) cf.rgbColors = kColors[color].color;
    }
    cf.iPointSize = static_cast<int16_t>(points * 10);
    EndDialog(dialog, 1);
}

// Changes in the boxes need no handling, because acceptFont reads them all on OK.
void onCommand(HWND dialog, FontRun& run, WORD id, WORD)
{
    if (id == IDOK) acceptFont(dialog, run);
    else if (id == IDCANCEL) EndDialog(dialog, 0);
}

std::vector<DialogItemTemplate> chooseFontItems()
{
    const DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    return {
        commonItem("&Font:", -1, "STATIC", SS_LEFT, 8, 8, 88, 8),
        commonItem("", kFontFaceBox, "COMBOBOX", combo | CBS_SORT, 8, 16, 88, 72),
        commonItem("Font St&yle:", -1, "STATIC", SS_LEFT, 104, 8, 64, 8),
        commonItem("", kFontStyleBox, "COMBOBOX", combo, 104, 16, 64, 72),
        commonItem("&Size:", -1, "STATIC", SS_LEFT, 176, 8, 32, 8),
        commonItem("", kFontSizeBox, "COMBOBOX", combo, 176, 16, 32, 72),
        commonItem("Effects", kEffectsFrame, "BUTTON", BS_GROUPBOX, 8, 40, 88, 72),
        commonItem("Stri&keout", kFontStrikeOut, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 56, 72, 8),
        commonItem("&Underline", kFontUnderline, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 72, 72, 8),
        commonItem("&Color:", kColorLabel, "STATIC", SS_LEFT, 16, 88, 24, 8),
        commonItem("", kFontColorBox, "COMBOBOX", combo, 44, 86, 48, 72),
        commonItem("OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 216, 16, 48, 16),
        commonItem("Cancel", IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 216, 40, 48, 16),
    };
}

}  // namespace

}  // namespace pellam::platform

PLATFORM_API BOOL ChooseFont(CHOOSEFONT* cf)
{
    using namespace pellam::platform;
    if (!acceptCommonDialogCall(cf != nullptr, cf ? cf->lStructSize : 0, kChooseFontSize, cf ? cf->Flags : 0,
                                CF_ENABLEHOOK, CF_ENABLETEMPLATE))
        return FALSE;
    // acceptFont writes through this pointer whatever the flags say, so it is required even
    // without CF_INITTOLOGFONTSTRUCT.
    if (cf->lpLogFont == nullptr) {
        setCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        setCommDlgError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    FontRun run;
    run.cf = cf;
    // Both limits are inclusive and count only with CF_LIMITSIZE: 12 to 16 leaves 12, 14 and 16.
    // The list must be complete before the dialog runs, since openDialog fills the size box from
    // it.
    for (int size : kSizes)
        if (!(cf->Flags & CF_LIMITSIZE) || (size >= cf->nSizeMin && size <= cf->nSizeMax)) run.sizes.push_back(size);
    // Limits in the right order can still fall between two entries: 29 to 35 matches no size.
    if (run.sizes.empty()) {
        setCommDlgError(CFERR_NOFONTS);
        return FALSE;
    }
    return runCommonDialog("ChooseFont", "Font", 272, 120, chooseFontItems(), cf->hwndOwner,
                           commonDialogProcedure<FontRun>, reinterpret_cast<LPARAM>(&run));
}
