// The dialog manager with the standard control classes: the keys a person presses in a dialog
// made of EDIT and BUTTON controls reach the right place.
#include "window_test_support.h"

namespace {

using namespace window_test;
using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

const DialogItemTemplate kItems[] = {
    {"abc", 101, "EDIT", kTab | ES_AUTOHSCROLL, 4, 4, 80, 12},
    {"", 102, "EDIT", kTab | ES_MULTILINE | ES_WANTRETURN, 4, 20, 80, 30},
    {"One", 201, "BUTTON", kTab | WS_GROUP | BS_AUTORADIOBUTTON, 4, 54, 40, 10},
    {"Two", 202, "BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 4, 64, 40, 10},
    {"&Check", 301, "BUTTON", kTab | WS_GROUP | BS_AUTOCHECKBOX, 4, 76, 40, 10},
    {"OK", IDOK, "BUTTON", kTab | BS_DEFPUSHBUTTON, 4, 90, 40, 14},
    {"Cancel", IDCANCEL, "BUTTON", kTab | BS_PUSHBUTTON, 50, 90, 40, 14},
};
const DialogTemplate kTemplates[] = {
    {"CoreStandard", WS_POPUP | WS_CAPTION, 0, 0, 100, 110, "Standard", "", 0, kItems, 7, "t", 1},
};

std::vector<int> g_commands;

BOOL buttonsDialog(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) g_commands.push_back(static_cast<int16_t>(wParam));
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

struct Result {
    std::vector<int> commands;
    int focus = 0;
    std::string text101, text102;
    UINT radio201 = 0, radio202 = 0, check301 = 0;
    LONG selection101 = 0;
};

Result run(int startFocus, const std::function<void()>& input)
{
    g_commands.clear();
    Result r;
    StepPresenter presenter({
        [&](HWND d) {
            SendMessage(d, WM_NEXTDLGCTL, GetDlgItem(d, startFocus), TRUE);
            g_commands.clear();
        },
        [&](HWND) { input(); },
        [&](HWND d) {
            r.commands = g_commands;
            r.focus = GetDlgCtrlID(GetFocus());
            r.text101 = pellam::platform::windowText(GetDlgItem(d, 101));
            r.text102 = pellam::platform::windowText(GetDlgItem(d, 102));
            r.radio201 = IsDlgButtonChecked(d, 201);
            r.radio202 = IsDlgButtonChecked(d, 202);
            r.check301 = IsDlgButtonChecked(d, 301);
            r.selection101 = static_cast<LONG>(SendDlgItemMessage(d, 101, EM_GETSEL, 0, 0));
            EndDialog(d, 1);
        },
    });
    EXPECT_EQ(DialogBoxParam(0, "CoreStandard", 0, buttonsDialog, 0), 1);
    return r;
}

void key(WPARAM vk) { postKey(0, vk); }
void type(const char* text)
{
    for (const char* p = text; *p; ++p) PostMessage(0, WM_CHAR, static_cast<unsigned char>(*p), 1);
}

class DialogStandardControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        drainQueue();
        SetFocus(0);
    }
    RegisteredTemplates templates_{"CORETESTSTANDARD", kTemplates, 1};
};

TEST_F(DialogStandardControlsTest, EnterEscapeAndTyping)
{
    Result r = run(101, [] { key(VK_RETURN); });
    EXPECT_EQ(r.commands, std::vector<int>{IDOK});
    r = run(101, [] { key(VK_ESCAPE); });
    EXPECT_EQ(r.commands, std::vector<int>{IDCANCEL});
    r = run(101, [] { type("xy"); });  // the focus came with the whole text selected
    EXPECT_EQ(r.text101, "xy");
    EXPECT_TRUE(r.commands.empty());
    r = run(102, [] {
        type("a");
        key(VK_RETURN);
        type("b");
    });
    EXPECT_EQ(r.text102, "a\r\nb");  // ES_WANTRETURN keeps Enter
    EXPECT_TRUE(r.commands.empty());
    r = run(IDCANCEL, [] { key(VK_RETURN); });
    EXPECT_EQ(r.commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogStandardControlsTest, TabSelectsTheEditsText)
{
    const Result r = run(IDCANCEL, [] { key(VK_TAB); });
    EXPECT_EQ(r.focus, 101);
    EXPECT_EQ(r.selection101, MAKELONG(0, 3));
}

TEST_F(DialogStandardControlsTest, ArrowsAndMnemonicsClickButtons)
{
    Result r = run(201, [] { key(VK_DOWN); });
    EXPECT_EQ(r.focus, 202);
    EXPECT_EQ(r.radio201, 0u);
    EXPECT_EQ(r.radio202, 1u);
    EXPECT_EQ(r.commands, std::vector<int>{202});

    r = run(101, [] {
        PostMessage(0, WM_SYSKEYDOWN, 'C', 1 | KF_ALTDOWN_BIT);
        PostMessage(0, WM_SYSKEYUP, 'C', 1 | KF_ALTDOWN_BIT | KF_PREVDOWN_BIT | KF_UP_BIT);
    });
    EXPECT_EQ(r.focus, 301);
    EXPECT_EQ(r.check301, 1u);
    EXPECT_EQ(r.commands, std::vector<int>{301});

    r = run(IDOK, [] { type("c"); });  // a button wants no characters: the mnemonic works alone
    EXPECT_EQ(r.check301, 1u);
}

}  // namespace
