// ChooseColor: the colour dialog of the platform, its basic colours, the 16 custom colours and
// the custom-colour part with the red, green and blue edits.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/commdlg_error.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace pellam::platform {

namespace {

// Fills in a colour dialog, holds the choice in a ColorRun while it is open and copies it to the
// caller's CHOOSECOLOR on OK. ChooseColor checks the call, then hands a ColorRun on its own stack
// to runCommonDialog. openDialog loads the lists and the starting colour; after that onCommand
// turns notifications into changes of run.current, and showCurrent puts that colour on the screen.
// Both lists are unsorted, so a list index is also the index into kBasicColors or run.custom.
constexpr int kCurrentColorText = 709;
constexpr int kCustomColorCount = 16;

struct NamedColor {
    const char* name;
    COLORREF color;
};

// List positions serve as indexes into this table, and openDialog and onCommand test against a
// literal 16, so adding or removing an entry means changing those places too.
constexpr NamedColor kBasicColors[] = {
    {"Black", RGB(0, 0, 0)},        {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},    {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},     {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},        {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},       {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

struct ColorRun {
    CHOOSECOLOR* cc = nullptr;
    COLORREF current = 0;
    // Working copies: the caller's array is written only on OK, so Cancel leaves it as it was.
    COLORREF custom[kCustomColorCount] = {};
    // The slot that the next add overwrites, kept within 0 to 15. Choosing a custom colour sets
    // it, and each add moves it on.
    int nextSlot = 0;
    bool updating = false;  // the edits are being set: their EN_CHANGE is ours
};

std::string rgbText(COLORREF color)
{
    return std::to_string(GetRValue(color)) + " " + std::to_string(GetGValue(color)) + " " +
           std::to_string(GetBValue(color));
}

// Shows run.current as text and, with setEdits, in the three edits. The edit handler passes false
// so that the field being typed in is not rewritten: after "300" the edit keeps its text while the
// colour text shows 255.
void showCurrent(HWND dialog, ColorRun& run, bool setEdits)
{
    SetDlgItemText(dialog, kCurrentColorText, rgbText(run.current).c_str());
    if (!setEdits) return;
    // Without this flag, setting red could run the EN_CHANGE branch of onCommand while green and
    // blue still hold the old numbers. Going from black to Aqua (0, 255, 255), that branch would
    // put run.current back to 0, and the next lines would write 0 for green and blue.
    run.updating = true;
    SetDlgItemInt(dialog, kColorRedEdit, GetRValue(run.current), FALSE);
    SetDlgItemInt(dialog, kColorGreenEdit, GetGValue(run.current), FALSE);
    SetDlgItemInt(dialog, kColorBlueEdit, GetBValue(run.current), FALSE);
    run.updating = false;
}

// List boxes have no message that changes an item's text, so the old line is deleted and the new
// one inserted at the same index, which keeps the lines in step with run.custom.
void setCustomItem(HWND dialog, const ColorRun& run, int slot)
{
    const std::string text = rgbText(run.custom[slot]);
    SendDlgItemMessage(dialog, kColorCustomList, LB_DELETESTRING, static_cast<WPARAM>(slot), 0);
    SendDlgItemMessage(dialog, kColorCustomList, LB_INSERTSTRING, static_cast<WPARAM>(slot),
                       reinterpret_cast<LPARAM>(text.c_str()));
}

// 730 to 732 are the labels of the three edits, listed so that they appear and vanish with them.
const int kFullOpenIds[] = {kColorRedEdit, kColorGreenEdit, kColorBlueEdit, kColorAddCustom, 730, 731, 732};

void showFullOpen(HWND dialog, bool show)
{
    for (int id : kFullOpenIds)
        if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
    // The button has nothing left to open once the part is shown, so it is enabled only while the
    // part is hidden.
    if (HWND define = GetDlgItem(dialog, kColorDefineCustom)) EnableWindow(define, show ? FALSE : TRUE);
}

void openDialog(HWND dialog, ColorRun& run)
{
    const CHOOSECOLOR& cc = *run.cc;
    for (const NamedColor& basic : kBasicColors)
        SendDlgItemMessage(dialog, kColorBasicList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(basic.name));
    for (int i = 0; i < kCustomColorCount; ++i) {
        run.custom[i] = cc.lpCustColors[i] & 0xFFFFFF;
        const std::string text = rgbText(run.custom[i]);
        SendDlgItemMessage(dialog, kColorCustomList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Without CC_RGBINIT the start is 0, which the loop below finds as Black at index 0. The mask
    // drops the top byte, which would otherwise keep a colour from equalling its table entry.
    run.current = (cc.Flags & CC_RGBINIT) ? (cc.rgbResult & 0xFFFFFF) : 0;
    for (int i = 0; i < 16; ++i)
        if (kBasicColors[i].color == run.current) {
            SendDlgItemMessage(dialog, kColorBasicList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            break;
        }
    showCurrent(dialog, run, true);
    const bool full = (cc.Flags & CC_FULLOPEN) && !(cc.Flags & CC_PREVENTFULLOPEN);
    showFullOpen(dialog, full);
    // Has to follow showFullOpen, which has just enabled the button because the part is hidden.
    if (cc.Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dialog, kColorDefineCustom), FALSE);
}

// Limits an edit's number to 0 to 255 before the caller casts it to BYTE: "300" gives 255, where
// the cast alone would give 44, and "-5" gives 0. An empty edit also gives 0, since atoi finds no
// digits.
int editValue(HWND dialog, int id)
{
    const int value = std::atoi(controlText(dialog, id).c_str());
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

void onCommand(HWND dialog, ColorRun& run, WORD id, WORD notification)
{
    switch (id) {
    case kColorBasicList:
        if (notification == LBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessage(dialog, kColorBasicList, LB_GETCURSEL, 0, 0);
            // With nothing selected the index is negative, and the current colour stays.
            if (index >= 0 && index < 16) run.current = kBasicColors[index].color;
            SendDlgItemMessage(dialog, kColorCustomList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            showCurrent(dialog, run, true);
        }
        break;
    case kColorCustomList:
        if (notification == LBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessage(dialog, kColorCustomList, LB_GETCURSEL, 0, 0);
            if (index >= 0 && index < kCustomColorCount) {
                run.current = run.custom[index];
                run.nextSlot = static_cast<int>(index);
            }
            SendDlgItemMessage(dialog, kColorBasicList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            showCurrent(dialog, run, true);
        }
        break;
    case kColorRedEdit:
    case kColorGreenEdit:
    case kColorBlueEdit:
        if (notification == EN_CHANGE && !run.updating) {
            run.current = RGB(static_cast<BYTE>(editValue(dialog, kColorRedEdit)),
                              static_cast<BYTE>(editValue(dialog, kColorGreenEdit)),
                              static_cast<BYTE>(editValue(dialog, kColorBlueEdit)));
            showCurrent(dialog, run, false);
        }
        break;
    case kColorAddCustom: {
        const int slot = run.nextSlot;
        run.custom[slot] = run.current;
        setCustomItem(dialog, run, slot);
        // Repeated adds fill successive slots; after slot 15 comes slot 0 again.
        run.nextSlot = (slot + 1) % kCustomColorCount;
        break;
    }
    case kColorDefineCustom: showFullOpen(dialog, true); break;
    case IDOK:
        // Results are stored before the dialog ends. runCommonDialog turns the end value 1 into
        // TRUE and the 0 of Cancel into FALSE.
        run.cc->rgbResult = run.current;
        for (int i = 0; i < kCustomColorCount; ++i) run.cc->lpCustColors[i] = run.custom[i];
        EndDialog(dialog, 1);
        break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
    }
}

std::vector<DialogItemTemplate> chooseColorItems()
{
    const DWORD list = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    return {
        commonItem("&Basic Colors:", -1, "STATIC", SS_LEFT, 8, 8, 72, 8),
        commonItem("", kColorBasicList, "LISTBOX", list, 8, 16, 72, 96),
        commonItem("&Custom Colors:", -1, "STATIC", SS_LEFT, 88, 8, 72, 8),
        commonItem("", kColorCustomList, "LISTBOX", list, 88, 16, 72, 96),
        commonItem("&Red:", 730, "STATIC", SS_LEFT, 176, 16, 32, 8),
        commonItem("", kColorRedEdit, "EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 212, 16, 24, 12),
        commonItem("&Green:", 731, "STATIC", SS_LEFT, 176, 32, 32, 8),
        commonItem("", kColorGreenEdit, "EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 212, 32, 24, 12),
        commonItem("Bl&ue:", 732, "STATIC", SS_LEFT, 176, 48, 32, 8),
        commonItem("", kColorBlueEdit, "EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 212, 48, 24, 12),
        commonItem("&Add to Custom Colors", kColorAddCustom, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 176, 72, 88, 16),
        commonItem("Color:", -1, "STATIC", SS_LEFT, 8, 120, 28, 8),
        commonItem("", kCurrentColorText, "STATIC", SS_LEFT | SS_NOPREFIX, 40, 120, 48, 8),
        commonItem("&Define Custom Colors >>", kColorDefineCustom, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 8, 136, 152, 16),
        commonItem("OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 160, 48, 16),
        commonItem("Cancel", IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 64, 160, 48, 16),
    };
}

}  // namespace

}  // namespace pellam::platform

PLATFORM_API BOOL ChooseColor(CHOOSECOLOR* cc)
{
    using namespace pellam::platform;
    // Arguments are evaluated before the call, so each read through cc needs its own null test.
    if (!acceptCommonDialogCall(cc != nullptr, cc ? cc->lStructSize : 0, kChooseColorSize, cc ? cc->Flags : 0,
                                CC_ENABLEHOOK, CC_ENABLETEMPLATE))
        return FALSE;
    // openDialog reads and IDOK writes 16 entries through this pointer without testing it. The
    // code is set after acceptCommonDialogCall, which stores its own result over any earlier one.
    if (cc->lpCustColors == nullptr) {
        setCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    ColorRun run;
    run.cc = cc;
    return runCommonDialog("ChooseColor", "Color", 272, 184, chooseColorItems(), cc->hwndOwner,
                           commonDialogProcedure<ColorRun>, reinterpret_cast<LPARAM>(&run));
}
