// The "Locate Value" dialog: PLSEARCHFOR and its dialog procedure GETSEARCHINFO. The dialog only
// gathers what to look for (the value, the field and the search type); the host does the search.
// The search type, the field and the value chosen at the last OK are remembered for the next call.
#include <cstdint>

#include "frame/dialog_services.h"
#include "frame/text_argument.h"
#include "frame/list_text.h"
#include "frame/module_state.h"
#include "include/pellam.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/str.h"

namespace {

using pellam::Str;

constexpr int kFieldControl = 513;
constexpr int kValueControl = 514;
constexpr int kCaseSensitiveControl = 516;
constexpr int kExactMatchControl = 517;
constexpr int kPatternMatchControl = 518;

struct SearchState {
    Str fieldList;         // the fields offered, as a ListText
    Str initialValue;      // put into the value box when the dialog opens
    Str preselectedField;  // selected by prefix when the dialog opens
    Str chosenField;       // at the last OK
    Str chosenValue;       // at the last OK
    int16_t caseSensitive = 0;
    int16_t exactMatch = 0;
    int16_t patternMatch = 0;
    int16_t cancelled = 0;  // 1 after Cancel, 0 after OK
    Str searchResult;       // what PLSEARCHFOR returns
};

SearchState& searchState()
{
    static SearchState state;
    return state;
}


int16_t checked(HWND dialog, int controlId) { return pellam::GetCheck(dialog, controlId) != 0 ? 1 : 0; }

void startDialog(HWND dialog)
{
    SearchState& s = searchState();
    pellam::Apply3DLook(dialog);
    pellam::SetCheck(dialog, kCaseSensitiveControl, s.caseSensitive);
    pellam::SetCheck(dialog, kExactMatchControl, s.exactMatch);
    pellam::SetCheck(dialog, kPatternMatchControl, s.patternMatch);

    // The list text is the state's own copy, which stays unchanged while the reader runs.
    pellam::ListTextReader fields(s.fieldList.text());
    Str field;
    while (fields.next(field))
        SendDlgItemMessage(dialog, kFieldControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(field.text()));
    // The first field that begins with the preselected one, ignoring case; else the first in view.
    const LRESULT selected = SendDlgItemMessage(dialog, kFieldControl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(s.preselectedField.text()));
    if (selected == CB_ERR) SendDlgItemMessage(dialog, kFieldControl, CB_SETCURSEL, 0, 0);

    SetDlgItemText(dialog, kValueControl, s.initialValue.text());
    // Always centred: a position set with SETDIALOGPOS is kept for the next dialog.
    pellam::CentreOnScreen(dialog);
}

void acceptChoices(HWND dialog)
{
    SearchState& s = searchState();
    s.caseSensitive = checked(dialog, kCaseSensitiveControl);
    s.exactMatch = checked(dialog, kExactMatchControl);
    s.patternMatch = checked(dialog, kPatternMatchControl);
    s.chosenField = pellam::ReadItemText(dialog, kFieldControl);
    s.chosenValue = pellam::ReadItemText(dialog, kValueControl);
    s.cancelled = 0;
}

char flagLetter(int16_t flag) { return flag != 0 ? 'Y' : 'N'; }

}  // namespace

PELLAM_EXPORT const char* PLSEARCHFOR(HWND parent, const char* fieldList, const char* options,
                                      const char* initialValue, const char* preselectField)
{
    SearchState& s = searchState();
    s.fieldList = pellam::orEmpty(fieldList);
    s.initialValue = pellam::orEmpty(initialValue);
    const char* preselect = pellam::orEmpty(preselectField);
    if (*preselect != 0) s.preselectedField = preselect;
    else s.preselectedField = s.chosenField;

    const char* flags = pellam::orEmpty(options);
    if (flags[0] != 0) {
        s.caseSensitive = flags[0] == 'Y' ? 1 : 0;
        s.exactMatch = flags[1] == 'Y' ? 1 : 0;  // a one-letter text ends at flags[1]
        s.patternMatch = s.exactMatch != 0 ? 0 : 1;
    }

    // Only an OK in this very dialog gives choices back: when no dialog could be made, or it was
    // ended other than by its buttons, the result is empty rather than the previous outcome.
    const char* templateName = pellam::moduleState().sortType != 0 ? "SEARCHSORT" : "SEARCH";
    s.cancelled = pellam::RunConfirmed(templateName, parent, GETSEARCHINFO) ? 0 : 1;

    s.searchResult = "";
    if (s.cancelled == 0) {
        s.searchResult << flagLetter(s.caseSensitive) << flagLetter(s.exactMatch) << flagLetter(s.patternMatch)
                       << '\n'
                       << s.chosenField << '\n'
                       << s.chosenValue;
    }
    return s.searchResult.text();
}

PELLAM_EXPORT BOOL GETSEARCHINFO(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        startDialog(dialog);
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK) {
            acceptChoices(dialog);
            pellam::ConfirmDialog(dialog);
            return 1;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            searchState().cancelled = 1;
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}
