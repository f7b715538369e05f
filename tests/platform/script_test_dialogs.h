// Dialogs of real controls for the user-script and dump tests, and the log of what their
// procedure saw.
#pragma once

#include <string>
#include <vector>

#include "window_test_support.h"

#include "platform/headless/script_api.h"

namespace script_test {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

enum : int16_t {
    kLabel = 100,
    kName = 101,
    kPassword = 102,
    kList = 103,      // 30 items "Item 00" .. "Item 29", 5 rows shown
    kMulti = 104,     // extended selection: "a" "b" "c" "d"
    kCombo = 105,     // drop-down list: "Red" "Green" "Blue"
    kBold = 106,      // auto check box
    kManual = 107,    // check box that nobody checks
    kOne = 108,       // auto radio buttons
    kTwo = 109,
    kHiddenButton = 110,
    kDisabledButton = 111,
    kOpenNested = 112,
    kNestedEdit = 201,
};

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

inline const DialogItemTemplate kMainItems[] = {
    {"&Name:", kLabel, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 4, 30, 8},
    {"", kName, "EDIT", kTab | WS_BORDER | ES_AUTOHSCROLL, 40, 4, 80, 12},
    {"", kPassword, "EDIT", kTab | WS_BORDER | ES_PASSWORD, 40, 20, 80, 12},
    {"", kList, "LISTBOX", kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 4, 36, 80, 40},
    {"", kMulti, "LISTBOX", kTab | WS_BORDER | LBS_NOTIFY | LBS_EXTENDEDSEL, 90, 36, 60, 40},
    {"", kCombo, "COMBOBOX", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 4, 80, 80, 60},
    {"&Bold", kBold, "BUTTON", kTab | BS_AUTOCHECKBOX, 90, 80, 50, 10},
    {"&Manual", kManual, "BUTTON", kTab | BS_CHECKBOX, 90, 92, 50, 10},
    {"One", kOne, "BUTTON", kTab | WS_GROUP | BS_AUTORADIOBUTTON, 4, 100, 40, 10},
    {"Two", kTwo, "BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 4, 112, 40, 10},
    {"Hidden", kHiddenButton, "BUTTON", WS_CHILD | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 50, 100, 30, 14},
    {"Disabled", kDisabledButton, "BUTTON", kTab | WS_DISABLED | BS_PUSHBUTTON, 50, 116, 30, 14},
    {"Nested...", kOpenNested, "BUTTON", kTab | BS_PUSHBUTTON, 90, 104, 50, 14},
    {"OK", IDOK, "BUTTON", kTab | BS_DEFPUSHBUTTON, 150, 4, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kTab | BS_PUSHBUTTON, 150, 20, 40, 14},
};

inline const DialogItemTemplate kNestedItems[] = {
    {"", kNestedEdit, "EDIT", kTab | WS_BORDER, 4, 4, 80, 12},
    {"OK", IDOK, "BUTTON", kTab | BS_DEFPUSHBUTTON, 4, 20, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kTab | BS_PUSHBUTTON, 50, 20, 40, 14},
};

inline const DialogTemplate kTemplates[] = {
    {"ScriptMain", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 200, 140, "Script Test", "", 0,
     kMainItems, static_cast<int16_t>(std::size(kMainItems)), "script_test_dialogs.h", 1},
    {"ScriptNested", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 30, 30, 100, 40, "Nested", "", 0,
     kNestedItems, static_cast<int16_t>(std::size(kNestedItems)), "script_test_dialogs.h", 2},
};

// A notification as the dialog procedure saw it, with the modifier keys at that moment.
struct Notice {
    int id;
    int code;
    bool control = false;
    bool shift = false;
    bool operator==(const Notice&) const = default;
};

struct DialogLog {
    std::vector<Notice> notices;
    bool boldOpensNested = false;
    int nestedResult = 0;
    std::string nestedText;
};

inline DialogLog& dialogLog()
{
    static DialogLog log;
    return log;
}

inline BOOL nestedProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        char text[64] = {};
        GetDlgItemText(dialog, kNestedEdit, text, sizeof text);
        dialogLog().nestedText = text;
        EndDialog(dialog, wParam);
        return TRUE;
    }
    return FALSE;
}

// Fills the lists; OK and Cancel end the dialog, a double click in the long list ends it with
// 50, and kOpenNested runs the nested dialog.
inline BOOL mainProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        for (int i = 0; i < 30; ++i) {
            const std::string item = (i < 10 ? "Item 0" : "Item ") + std::to_string(i);
            SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        for (const char* item : {"a", "b", "c", "d"})
            SendDlgItemMessage(dialog, kMulti, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        for (const char* item : {"Red", "Green", "Blue"})
            SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return TRUE;
    case WM_COMMAND: {
        const int id = wParam;
        const int code = HIWORD(lParam);
        dialogLog().notices.push_back({id, code, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0});
        if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
        if (id == kList && code == LBN_DBLCLK) EndDialog(dialog, 50);
        if ((id == kOpenNested || (id == kBold && dialogLog().boldOpensNested)) && code == BN_CLICKED)
            dialogLog().nestedResult = DialogBoxParam(0, "ScriptNested", dialog, nestedProcedure, 0);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Registers the dialogs for a test and starts each test with an empty queue and log.
class ScriptDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_test::drainQueue();
        dialogLog() = {};
        pellam::platform::resetInputExhausted();
    }
    void TearDown() override
    {
        window_test::drainQueue();
        pellam::platform::resetInputExhausted();
    }

    // Runs the main dialog under `script`; its result goes to `result`.
    pellam::platform::ScriptResult play(const std::string& script, int* result = nullptr)
    {
        testing::internal::CaptureStderr();
        pellam::platform::ScriptResult run = pellam::platform::runScript(script, [&] {
            const int r = DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0);
            if (result != nullptr) *result = r;
        });
        stderrText = testing::internal::GetCapturedStderr();
        return run;
    }

    std::string stderrText;
    window_test::RegisteredTemplates templates_{"SCRIPT_TESTS", kTemplates, 2};
};

}  // namespace script_test
