// A list box and a drop-down combo box inside a modal dialog: the dialog manager leaves them the
// keys they ask for (arrows; Enter while the combo's list is open) and Enter then reaches OK.
#include "platform/user/controls/combo_box_control.h"
#include "platform/kernel/resource_registry.h"
#include "platform/user/presenter.h"
#include "platform/win_user.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int ListId = 101;
constexpr int ComboId = 102;

// The order of the entries is the tab order: Tab leads from the list to the combo box. OK is the
// default button, which Enter presses when no control claims the key.
const pellam::platform::DialogItemTemplate items[] = {
    {"", ListId, "LISTBOX",
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 5, 5, 80, 60},
    {"", ComboId, "COMBOBOX",
     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 90, 5, 80, 60},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 70, 40, 14},
};

// The 3 is the number of entries in items and has to change with that array, as the 1 in the
// resource table has to match this one.
const pellam::platform::DialogTemplate dialogs[] = {
    {"LISTCOMBOKEYS", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 180, 90, "Keys", "", 0, items,
     3, __FILE__, __LINE__},
};

const pellam::platform::ResourceTable resources = {dialogs, 1};

// Collects what the dialog procedure sees, because the controls are gone once DialogBoxParam
// returns. The start value -5 is neither an index nor LB_ERR, so a field that was never filled in
// shows up in the checks.
struct Observed {
    std::vector<WORD> listCodes;
    std::vector<WORD> comboCodes;
    LRESULT listSelection = -5;
    LRESULT comboSelection = -5;
    LRESULT dropped = -5;
};
Observed observed;

// Puts a key into the queue and returns at once. The keys posted during WM_INITDIALOG therefore
// wait until the dialog runs its message loop and pass through the dialog manager like typed ones.
void post(HWND window, WPARAM key) { PostMessage(window, WM_KEYDOWN, key, 1); }

BOOL CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        HWND list = GetDlgItem(dialog, ListId);
        HWND combo = GetDlgItem(dialog, ComboId);
        for (const char* s : {"a", "b", "c"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        for (const char* s : {"x", "y", "z"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // The list starts with its caret at 0 and no selection, so two Downs select 1 and then 2.
        // Tab moves the focus to the combo box before its own keys arrive.
        post(list, VK_DOWN);
        post(list, VK_DOWN);
        post(list, VK_TAB);
        post(combo, VK_F4);
        // Nothing is selected in the combo box yet, so the first Down in the open list selects
        // item 0.
        post(combo, VK_DOWN);
        post(combo, VK_RETURN);  // closes the open list
        post(combo, VK_RETURN);  // the list is closed: the dialog's default button
        // TRUE leaves it to the dialog manager to give the first control the focus, which the list
        // reports as its LBN_SETFOCUS.
        return TRUE;
    }
    case WM_COMMAND:
        // The control id comes in wParam and the notification code in the high word of lParam.
        if (wParam == ListId) observed.listCodes.push_back(HIWORD(lParam));
        if (wParam == ComboId) observed.comboCodes.push_back(HIWORD(lParam));
        if (wParam == IDOK || wParam == IDCANCEL) {
            // The selections have to be read before EndDialog, while the controls still exist.
            observed.listSelection = SendDlgItemMessage(dialog, ListId, LB_GETCURSEL, 0, 0);
            observed.comboSelection = SendDlgItemMessage(dialog, ComboId, CB_GETCURSEL, 0, 0);
            observed.dropped = SendDlgItemMessage(dialog, ComboId, CB_GETDROPPEDSTATE, 0, 0);
            EndDialog(dialog, wParam);
        }
        return TRUE;
    default: return FALSE;
    }
}

TEST(ListBoxDialogTest, ListAndComboKeepTheirKeysInADialog)
{
    // The template is found by name, so its table has to be registered before DialogBoxParam asks
    // for it.
    pellam::platform::registerResources("CTLDIALOGTEST", &resources);
    // The record is a global that the callback fills, so it is reset before the dialog runs.
    observed = {};
    EXPECT_EQ(DialogBoxParam(0, "LISTCOMBOKEYS", 0, dialogProcedure, 0), IDOK);
    EXPECT_FALSE(pellam::platform::inputExhausted());
    pellam::platform::resetInputExhausted();
    EXPECT_EQ(observed.listSelection, 2);
    EXPECT_EQ(observed.comboSelection, 0);
    EXPECT_EQ(observed.dropped, 0);
    // Each Down is reported once, and Tab ends the sequence with the loss of focus. None of the
    // combo box's keys reached the list.
    EXPECT_EQ(observed.listCodes,
              (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_KILLFOCUS}));
    // The focus leaves the combo box when the dialog goes.
    EXPECT_EQ(observed.comboCodes, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE,
                                                       CBN_SELENDOK, CBN_CLOSEUP, CBN_KILLFOCUS}));
    // Takes the table out again, so that the dialog is not left registered for the tests that
    // follow.
    pellam::platform::unregisterResources("CTLDIALOGTEST");
}

}  // namespace
