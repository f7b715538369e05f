// The dialog manager's keyboard handling inside a running modal dialog: Enter, Escape, Tab and
// Shift+Tab, arrows in a radio group, mnemonics, default buttons and controls that keep keys.
#include "window_test_support.h"

namespace {

using namespace window_test;
using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

const DialogItemTemplate kKeyItems[] = {
    {"", 101, kEdit, kTab, 4, 4, 80, 12},
    {"&Name:", 301, kButton, kVisible | BS_GROUPBOX, 4, 20, 40, 10},
    {"", 102, kEdit, kTab | ES_MULTILINE | ES_WANTRETURN, 4, 32, 80, 30},
    {"One", 201, kButton, kTab | WS_GROUP | BS_AUTORADIOBUTTON, 4, 70, 40, 10},
    {"Two", 202, kButton, kVisible | BS_AUTORADIOBUTTON, 4, 80, 40, 10},
    {"Three", 203, kButton, kVisible | BS_AUTORADIOBUTTON, 4, 90, 40, 10},
    {"&Apply", 401, kButton, kTab | WS_GROUP | BS_PUSHBUTTON, 4, 104, 40, 14},
    {"OK", IDOK, kButton, kTab | BS_DEFPUSHBUTTON, 50, 104, 40, 14},
    {"Cancel", IDCANCEL, kButton, kTab | BS_PUSHBUTTON, 96, 104, 40, 14},
};
const DialogItemTemplate kPlainItems[] = {
    {"", 101, kEdit, kTab, 4, 4, 80, 12},
    {"Skip", 150, kButton, kTab | WS_DISABLED | BS_PUSHBUTTON, 4, 20, 40, 14},
    {"Hidden", 151, kButton, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 4, 40, 40, 14},
    {"Other", 152, kButton, kTab | BS_PUSHBUTTON, 4, 60, 40, 14},
};
const DialogTemplate kTemplates[] = {
    {"CoreKeys", WS_POPUP | WS_CAPTION, 10, 10, 160, 130, "Keys", "", 0, kKeyItems, 9, "test", 1},
    {"CorePlain", WS_POPUP | WS_CAPTION, 10, 10, 100, 80, "Plain", "", 0, kPlainItems, 4, "test", 2},
};

struct Command {
    int id;
    WORD code;
    bool operator==(const Command&) const = default;
};
std::vector<Command> g_commands;

BOOL recordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND) {
        g_commands.push_back({static_cast<int16_t>(wParam), HIWORD(lParam)});
        return TRUE;
    }
    return FALSE;
}

enum class Key { Enter, Escape, Tab, ShiftTab, Up, Down, CharA, AltN, CharZ };

struct Case {
    const char* name;
    const char* templateName;
    int startFocus;            // control id given the focus first (0: leave it)
    std::vector<Key> keys;
    std::function<void(HWND)> setup;  // before the keys (may be empty)
    std::vector<Command> expectedCommands;
    int expectedFocus;         // control id with the focus afterwards
};

void post(HWND dialog, Key key)
{
    const HWND target = 0;  // the queue routes keys to the focus
    switch (key) {
    case Key::Enter: postKey(dialog, VK_RETURN); break;
    case Key::Escape: postKey(dialog, VK_ESCAPE); break;
    case Key::Tab: postKey(dialog, VK_TAB); break;
    case Key::ShiftTab: postShiftKey(dialog, VK_TAB); break;
    case Key::Up: postKey(dialog, VK_UP); break;
    case Key::Down: postKey(dialog, VK_DOWN); break;
    case Key::CharA: PostMessage(target, WM_CHAR, 'a', 1); break;
    case Key::CharZ: PostMessage(target, WM_CHAR, 'z', 1); break;
    case Key::AltN:
        PostMessage(target, WM_SYSKEYDOWN, 'N', 1 | KF_ALTDOWN_BIT);
        PostMessage(target, WM_SYSKEYUP, 'N', 1 | KF_ALTDOWN_BIT | KF_PREVDOWN_BIT | KF_UP_BIT);
        break;
    }
}

class DialogKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        drainQueue();
        SetFocus(0);
        g_commands.clear();
    }
    RegisteredTemplates templates_{"CORETESTKEYS", kTemplates, 2};
};

TEST_F(DialogKeyboardTest, KeysDoWhatTheDialogManagerPromises)
{
    const std::vector<Case> cases = {
        {"Enter in an edit presses the default button", "CoreKeys", 101, {Key::Enter}, {}, {{IDOK, BN_CLICKED}}, 101},
        {"Escape sends IDCANCEL", "CoreKeys", 101, {Key::Escape}, {}, {{IDCANCEL, BN_CLICKED}}, 101},
        {"Tab moves to the next tab stop", "CoreKeys", 101, {Key::Tab}, {}, {}, 102},
        {"Tab from the last wraps", "CoreKeys", IDCANCEL, {Key::Tab}, {}, {}, 101},
        {"Shift+Tab from the first wraps back", "CoreKeys", 101, {Key::ShiftTab}, {}, {}, IDCANCEL},
        {"Shift+Tab goes back", "CoreKeys", 401, {Key::ShiftTab, Key::ShiftTab}, {}, {}, 102},
        {"Tab skips group members without a tab stop", "CoreKeys", 201, {Key::Tab}, {}, {}, 401},
        {"Enter on a focused push button presses it", "CoreKeys", IDCANCEL, {Key::Enter}, {}, {{IDCANCEL, BN_CLICKED}}, IDCANCEL},
        {"Enter on another push button", "CoreKeys", 401, {Key::Enter}, {}, {{401, BN_CLICKED}}, 401},
        {"Enter in a multi-line edit with ES_WANTRETURN stays there", "CoreKeys", 102, {Key::Enter}, {}, {}, 102},
        {"Down in a radio group clicks the next", "CoreKeys", 201, {Key::Down}, {}, {{202, BN_CLICKED}}, 202},
        {"Up in a radio group wraps inside it", "CoreKeys", 201, {Key::Up}, {}, {{203, BN_CLICKED}}, 203},
        {"Arrows stay inside the group", "CoreKeys", 203, {Key::Down}, {}, {{201, BN_CLICKED}}, 201},
        {"An edit keeps its arrows", "CoreKeys", 101, {Key::Down}, {}, {}, 101},
        {"A mnemonic on a button clicks it", "CoreKeys", IDCANCEL, {Key::CharA}, {}, {{401, BN_CLICKED}}, 401},
        {"An edit keeps its characters", "CoreKeys", 101, {Key::CharA}, {}, {}, 101},
        {"Alt with a group box's mnemonic goes to the next tab stop", "CoreKeys", 101, {Key::AltN}, {}, {}, 102},
        {"A character without a mnemonic does nothing", "CoreKeys", IDCANCEL, {Key::CharZ}, {}, {}, IDCANCEL},
        {"A disabled default button takes no Enter", "CoreKeys", 101, {Key::Enter},
         [](HWND d) { EnableWindow(GetDlgItem(d, IDOK), FALSE); }, {}, 101},
        {"DM_SETDEFID changes the default", "CoreKeys", 101, {Key::Enter},
         [](HWND d) { SendMessage(d, DM_SETDEFID, 401, 0); }, {{401, BN_CLICKED}}, 101},
        {"Without a default button Enter sends IDOK", "CorePlain", 101, {Key::Enter}, {}, {{IDOK, BN_CLICKED}}, 101},
        {"Tab skips disabled and hidden tab stops", "CorePlain", 101, {Key::Tab}, {}, {}, 152},
        {"Tab with no focus goes to the first tab stop", "CorePlain", 0, {Key::Tab},
         [](HWND) { SetFocus(0); }, {}, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_commands.clear();
        int focusAfter = -1;
        StepPresenter presenter({
            [&](HWND d) {
                if (c.startFocus != 0) SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, c.startFocus), TRUE);
                if (c.setup) c.setup(d);
                g_commands.clear();
            },
            [&](HWND d) {
                for (Key k : c.keys) post(d, k);
            },
            [&](HWND d) {
                focusAfter = GetDlgCtrlID(GetFocus());
                EndDialog(d, 55);
            },
        });
        EXPECT_EQ(DialogBoxParam(0, c.templateName, 0, recordingDialog, 0), 55);
        EXPECT_EQ(g_commands, c.expectedCommands);
        EXPECT_EQ(focusAfter, c.expectedFocus);
        EXPECT_FALSE(pellam::platform::inputExhausted());
    }
}

TEST_F(DialogKeyboardTest, TabIntoAnEditSelectsItsText)
{
    std::vector<Seen> log;
    StepPresenter presenter({
        [&](HWND d) {
            seen().clear();
            postKey(d, VK_TAB);
        },
        [&](HWND d) {
            log = seen();
            EndDialog(d, 1);
        },
    });
    DialogBoxParam(0, "corekeys", 0, recordingDialog, 0);  // any case of the name
    const HWND none = 0;
    std::vector<Seen> selections;
    for (const Seen& s : log)
        if (s.message == WM_USER + 100) selections.push_back(s);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_NE(selections[0].window, none);
    EXPECT_EQ(selections[0].wParam, 0xFFFF);  // EM_SETSEL 0 to -1
}

TEST_F(DialogKeyboardTest, TheFocusedPushButtonLooksLikeTheDefault)
{
    struct Look {
        DWORD ok, cancel, apply;
    };
    std::vector<Look> looks;
    auto look = [&](HWND d) {
        looks.push_back({pellam::platform::windowStyle(GetDlgItem(d, IDOK)) & BS_TYPEMASK,
                         pellam::platform::windowStyle(GetDlgItem(d, IDCANCEL)) & BS_TYPEMASK,
                         pellam::platform::windowStyle(GetDlgItem(d, 401)) & BS_TYPEMASK});
    };
    DWORD defId = 0;
    StepPresenter presenter({
        [&](HWND d) { look(d); SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, IDCANCEL), TRUE); },
        [&](HWND d) { look(d); SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, 401), TRUE); },
        [&](HWND d) { look(d); SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, 101), TRUE); },
        [&](HWND d) { look(d); defId = static_cast<DWORD>(SendMessage(d, DM_GETDEFID, 0, 0)); EndDialog(d, 1); },
    });
    DialogBoxParam(0, "CoreKeys", 0, recordingDialog, 0);
    const DWORD P = BS_PUSHBUTTON, D = BS_DEFPUSHBUTTON;
    ASSERT_EQ(looks.size(), 4u);
    const Look expected[] = {{D, P, P}, {P, D, P}, {P, P, D}, {D, P, P}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(looks[i].ok, expected[i].ok);
        EXPECT_EQ(looks[i].cancel, expected[i].cancel);
        EXPECT_EQ(looks[i].apply, expected[i].apply);
    }
    EXPECT_EQ(defId, static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));  // the dialog's own default stays
}

TEST_F(DialogKeyboardTest, NavigationFunctionsOnTheirOwn)
{
    int tabs[4] = {}, groups[3] = {};
    StepPresenter presenter({[&](HWND d) {
        const HWND e101 = GetDlgItem(d, 101), cancel = GetDlgItem(d, IDCANCEL);
        tabs[0] = GetDlgCtrlID(GetNextDlgTabItem(d, e101, FALSE));
        tabs[1] = GetDlgCtrlID(GetNextDlgTabItem(d, e101, TRUE));
        tabs[2] = GetDlgCtrlID(GetNextDlgTabItem(d, 0, FALSE));
        tabs[3] = GetDlgCtrlID(GetNextDlgTabItem(d, 0, TRUE));
        groups[0] = GetDlgCtrlID(GetNextDlgGroupItem(d, GetDlgItem(d, 202), FALSE));
        groups[1] = GetDlgCtrlID(GetNextDlgGroupItem(d, GetDlgItem(d, 202), TRUE));
        groups[2] = GetDlgCtrlID(GetNextDlgGroupItem(d, GetDlgItem(d, 401), FALSE));  // Apply, OK, Cancel
        EXPECT_EQ(GetNextDlgTabItem(d, e101, TRUE), cancel);
        EndDialog(d, 1);
    }});
    DialogBoxParam(0, "CoreKeys", 0, recordingDialog, 0);
    EXPECT_EQ(tabs[0], 102);
    EXPECT_EQ(tabs[1], IDCANCEL);
    EXPECT_EQ(tabs[2], 101);
    EXPECT_EQ(tabs[3], IDCANCEL);
    EXPECT_EQ(groups[0], 203);
    EXPECT_EQ(groups[1], 201);
    EXPECT_EQ(groups[2], IDOK);
}

}  // namespace
