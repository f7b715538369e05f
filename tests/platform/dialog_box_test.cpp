// DialogBoxParam: templates, creation, WM_INITDIALOG and focus, owners, fonts, the modal loop
// with host windows, nesting, running out of input, and the default button.
#include "window_test_support.h"

#include "platform/gdi/gdi.h"

namespace {

using namespace window_test;
using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

const DialogItemTemplate kItems[] = {
    {"", 100, kEdit, kTab | WS_DISABLED, 4, 4, 40, 12},  // not the first tab stop: disabled
    {"", 101, kEdit, WS_CHILD | WS_TABSTOP, 4, 20, 40, 12},  // nor this one: hidden
    {"", 102, kEdit, kTab, 10, 36, 40, 12},
    {"OK", IDOK, kButton, kTab | BS_DEFPUSHBUTTON, 4, 60, 40, 14},
    {"Cancel", IDCANCEL, kButton, kTab | BS_PUSHBUTTON, 50, 60, 40, 14},
};
const DialogItemTemplate kBadItems[] = {
    {"", 102, kEdit, kTab, 4, 4, 40, 12},
    {"", 103, "NoSuchControlClass", kTab, 4, 20, 40, 12},
};
const DialogItemTemplate kDefaultItems[] = {
    {"A", 7, kButton, kTab | BS_PUSHBUTTON, 0, 0, 10, 10},
    {"B", 8, "BorBtn", kTab | BS_DEFPUSHBUTTON, 0, 0, 10, 10},
    {"C", 9, kButton, kTab | BS_DEFPUSHBUTTON, 0, 0, 10, 10},
};
const DialogItemTemplate kNoDefaultItems[] = {{"A", 7, kButton, kTab | BS_PUSHBUTTON, 0, 0, 10, 10}};

const DialogTemplate kTemplates[] = {
    {"CoreBox", WS_POPUP | WS_CAPTION, 20, 10, 100, 80, "Box Caption", "", 0, kItems, 5, "t", 1},
    {"CoreFont", WS_POPUP, 0, 0, 100, 80, "Font", "Helv", 8, kItems, 5, "t", 2},
    {"CoreBad", WS_POPUP, 0, 0, 100, 80, "Bad", "", 0, kBadItems, 2, "t", 3},
    {"CoreDefault", WS_POPUP, 0, 0, 100, 80, "Default", "", 0, kDefaultItems, 3, "t", 4},
    {"CoreNoDefault", WS_POPUP, 0, 0, 100, 80, "NoDefault", "", 0, kNoDefaultItems, 1, "t", 5},
    {"CoreAbs", WS_POPUP | DS_ABSALIGN, 20, 10, 100, 80, "Abs", "", 0, kNoDefaultItems, 1, "t", 6},
};

// What the dialog procedure saw; its answer to WM_INITDIALOG.
struct DialogLog {
    BOOL initAnswer = TRUE;
    HWND initFocusParam = 0;
    LPARAM initParam = 0;
    BOOL visibleAtInit = TRUE;
    std::vector<int> commands;
    std::function<void(HWND, int)> onCommand;
};
DialogLog g_log;

BOOL loggingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_log.initFocusParam = wParam;
        g_log.initParam = lParam;
        g_log.visibleAtInit = IsWindowVisible(dialog);
        return g_log.initAnswer;
    case WM_COMMAND:
        g_log.commands.push_back(static_cast<int16_t>(wParam));
        if (g_log.onCommand) g_log.onCommand(dialog, static_cast<int16_t>(wParam));
        return TRUE;
    default: return FALSE;
    }
}

class DialogBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        drainQueue();
        SetFocus(0);
        g_log = DialogLog{};
        pellam::platform::resetInputExhausted();
        baseline_ = pellam::platform::windowCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(pellam::platform::windowCount(), baseline_);
        pellam::platform::resetInputExhausted();
    }

    RegisteredTemplates templates_{"CORETESTBOX", kTemplates, 6};
    int baseline_ = 0;
};

TEST_F(DialogBoxTest, MissingTemplateCreatesNothing)
{
    StepPresenter presenter({});
    EXPECT_EQ(DialogBoxParam(0, "NoSuchTemplate", 0, loggingDialog, 0), -1);
    EXPECT_EQ(DialogBoxParam(0, nullptr, 0, loggingDialog, 0), -1);
    EXPECT_EQ(DialogBoxParam(0, MAKEINTRESOURCE(42), 0, loggingDialog, 0), -1);
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0x7FFE, loggingDialog, 0), -1);  // bad parent
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(pellam::platform::inputExhausted());
}

TEST_F(DialogBoxTest, AControlThatCannotBeMadeFailsTheDialog)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxParam(0, "CoreBad", 0, loggingDialog, 0), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("CoreBad"), std::string::npos) << err;
    EXPECT_NE(err.find("NoSuchControlClass"), std::string::npos) << err;
}

TEST_F(DialogBoxTest, InitDialogFocusAndParameters)
{
    struct Case {
        BOOL answer;
        int expectedFocus;  // control id, or 0 for the dialog window itself
    } cases[] = {{TRUE, 102}, {FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        g_log = DialogLog{};
        g_log.initAnswer = c.answer;
        HWND focus = 0, dialog = 0;
        std::vector<Seen> log;
        seen().clear();
        StepPresenter presenter({[&](HWND d) {
            dialog = d;
            focus = GetFocus();
            log = seen();
            EndDialog(d, 3);
        }});
        EXPECT_EQ(DialogBoxParam(0, "COREBOX", 0, loggingDialog, 1234), 3);
        EXPECT_EQ(g_log.initParam, 1234);
        EXPECT_FALSE(g_log.visibleAtInit);  // shown after WM_INITDIALOG
        EXPECT_NE(g_log.initFocusParam, 0);
        EXPECT_EQ(presenter.shown, std::vector<HWND>{dialog});
        EXPECT_EQ(presenter.closed, std::vector<HWND>{dialog});
        // wParam named control 102 (the first visible, enabled tab stop); the window is gone now.
        bool selected = false;
        for (const Seen& s : log)
            if (s.message == WM_USER + 100 && s.window == g_log.initFocusParam) selected = true;
        if (c.expectedFocus == 0) {
            EXPECT_EQ(focus, dialog);
            EXPECT_FALSE(selected);
        } else {
            EXPECT_EQ(focus, g_log.initFocusParam);
            EXPECT_TRUE(selected);  // an edit given the focus has its text selected
        }
    }
}

TEST_F(DialogBoxTest, PlacementOwnerAndIntrospection)
{
    const HWND host = CreateWindow(kRecorder, "Host", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, 0, 0, 0, nullptr);
    const HWND hostChild = CreateWindow(kRecorder, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, 5, 0, nullptr);
    SetFocus(hostChild);
    RECT dialogRect{}, editRect{};
    HWND parent = 0, active = 0;
    BOOL hostEnabled = TRUE, hostVisible = FALSE;
    std::string caption, templateName, className;
    std::vector<int> ids;
    StepPresenter presenter({[&](HWND d) {
        GetWindowRect(d, &dialogRect);
        GetWindowRect(GetDlgItem(d, 102), &editRect);
        parent = GetParent(d);
        active = pellam::platform::activeDialog();
        hostEnabled = IsWindowEnabled(host);
        hostVisible = IsWindowVisible(d);
        caption = pellam::platform::dialogCaption(d);
        templateName = pellam::platform::dialogTemplateName(d);
        className = pellam::platform::windowClassName(d);
        for (HWND child : pellam::platform::childWindows(d)) ids.push_back(GetDlgCtrlID(child));
        EndDialog(d, IDOK);
    }});
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", host, loggingDialog, 0), IDOK);
    // Dialog units are two pixels each way; the position is relative to the owner.
    EXPECT_EQ(dialogRect.left, 100 + 40);
    EXPECT_EQ(dialogRect.top, 50 + 20);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 200);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 160);
    EXPECT_EQ(editRect.left, dialogRect.left + 20);
    EXPECT_EQ(editRect.top, dialogRect.top + 72);
    EXPECT_EQ(editRect.right - editRect.left, 80);
    EXPECT_EQ(parent, host);
    EXPECT_NE(active, 0);
    EXPECT_FALSE(hostEnabled);  // disabled while the dialog runs
    EXPECT_TRUE(hostVisible);
    EXPECT_EQ(caption, "Box Caption");
    EXPECT_EQ(templateName, "CoreBox");
    EXPECT_EQ(className, "#32770");
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, IDOK, IDCANCEL}));
    EXPECT_TRUE(IsWindowEnabled(host));        // and enabled again
    EXPECT_EQ(GetFocus(), hostChild);          // the focus came back
    EXPECT_EQ(pellam::platform::activeDialog(), 0);

    // An owner that was disabled before stays disabled; DS_ABSALIGN places on the screen.
    EnableWindow(host, FALSE);
    StepPresenter again({[&](HWND d) {
        GetWindowRect(d, &dialogRect);
        EndDialog(d, 1);
    }});
    DialogBoxParam(0, "CoreAbs", host, loggingDialog, 0);
    EXPECT_FALSE(IsWindowEnabled(host));
    EXPECT_EQ(dialogRect.left, 40);
    EXPECT_EQ(dialogRect.top, 20);
    DestroyWindow(host);
}

TEST_F(DialogBoxTest, TemplateFontGoesToEveryControlAndIsDeletedAfter)
{
    HFONT boxFont = 0, fontFont = 0;
    std::vector<HFONT> controlFonts;
    auto capture = [&](HFONT* dialogFont) {
        return [&, dialogFont](HWND d) {
            *dialogFont = static_cast<HFONT>(SendMessage(d, WM_GETFONT, 0, 0));
            for (HWND child : pellam::platform::childWindows(d))
                controlFonts.push_back(static_cast<HFONT>(SendMessage(child, WM_GETFONT, 0, 0)));
            EXPECT_EQ(pellam::platform::windowFontMetrics(GetDlgItem(d, 102)).height,
                      pellam::platform::fontMetrics(*dialogFont).height);
            EndDialog(d, 1);
        };
    };
    {
        StepPresenter presenter({capture(&boxFont)});
        DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0);
    }
    EXPECT_EQ(boxFont, pellam::platform::systemFont());
    for (HFONT f : controlFonts) EXPECT_EQ(f, boxFont);
    controlFonts.clear();
    pellam::platform::FontInfo info{};
    {
        StepPresenter presenter({[&](HWND d) {
            capture(&fontFont)(d);
            ASSERT_TRUE(pellam::platform::fontInfo(fontFont, &info));
        }});
        DialogBoxParam(0, "CoreFont", 0, loggingDialog, 0);
    }
    EXPECT_NE(fontFont, pellam::platform::systemFont());
    EXPECT_EQ(info.cell.height, 10);  // 8 points: -(8 * 4 / 3) pixels
    EXPECT_EQ(info.cell.width, 5);
    EXPECT_EQ(info.faceName, "Helv");
    ASSERT_EQ(controlFonts.size(), 5u);
    for (HFONT f : controlFonts) EXPECT_EQ(f, fontFont);
    EXPECT_FALSE(pellam::platform::fontInfo(fontFont, nullptr));  // deleted with the dialog
}

TEST_F(DialogBoxTest, CloseBoxBecomesCancel)
{
    g_log.onCommand = [](HWND d, int id) {
        if (id == IDCANCEL) EndDialog(d, 77);
    };
    StepPresenter presenter({[](HWND d) { PostMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0); }});
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), 77);
    EXPECT_EQ(g_log.commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogBoxTest, DefaultButtonIdentifier)
{
    struct Case {
        const char* templateName;
        LONG expected;
    } cases[] = {
        {"CoreDefault", MAKELONG(8, DC_HASDEFID)},  // the first default kind, BWCC's too
        {"CoreNoDefault", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        LONG answer = -1, afterSet = -1;
        StepPresenter presenter({[&](HWND d) {
            answer = static_cast<LONG>(SendMessage(d, DM_GETDEFID, 0, 0));
            SendMessage(d, DM_SETDEFID, 7, 0);
            afterSet = static_cast<LONG>(SendMessage(d, DM_GETDEFID, 0, 0));
            EndDialog(d, 1);
        }});
        DialogBoxParam(0, c.templateName, 0, loggingDialog, 0);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(afterSet, MAKELONG(7, DC_HASDEFID));
    }
}

TEST_F(DialogBoxTest, PostsToAHostWindowAreDispatchedByTheModalLoop)
{
    const HWND host = CreateWindow(kRecorder, "Host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    std::vector<Seen> hostSaw;
    StepPresenter presenter({
        [&](HWND d) {
            seen().clear();
            PostMessage(host, WM_COMMAND, 8888, MAKELPARAM(d, 0));
        },
        [&](HWND d) {
            for (const Seen& s : seen())
                if (s.window == host) hostSaw.push_back(s);
            EndDialog(d, 1);
        },
    });
    DialogBoxParam(0, "CoreBox", host, loggingDialog, 0);
    EXPECT_EQ(hostSaw, (std::vector<Seen>{{host, WM_COMMAND, 8888}}));
    DestroyWindow(host);
}

TEST_F(DialogBoxTest, InputRunningOutCancelsAndIsReported)
{
    StepPresenter presenter({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), IDCANCEL);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pellam::platform::inputExhausted());
    EXPECT_NE(err.find("no more input while dialog \"Box Caption\""), std::string::npos) << err;
    EXPECT_NE(err.find("CoreBox"), std::string::npos) << err;
    pellam::platform::resetInputExhausted();
    EXPECT_FALSE(pellam::platform::inputExhausted());
}

TEST_F(DialogBoxTest, APresenterThatNeverPostsCannotHang)
{
    class Idle : public pellam::platform::Presenter {
    public:
        bool supplyInput(HWND) override
        {
            ++calls;
            return true;
        }
        int calls = 0;
    } idle;
    auto installed = pellam::platform::installPresenter(idle);
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), IDCANCEL);
    testing::internal::GetCapturedStderr();
    installed.reset();
    EXPECT_EQ(idle.calls, pellam::platform::kMaxIdleRounds);
    EXPECT_TRUE(pellam::platform::inputExhausted());
}

// Calls `post(dialog, round)` at every round (counted from 1); true at every call.
class RoundPresenter : public pellam::platform::Presenter {
public:
    using Post = std::function<void(HWND dialog, int round)>;
    explicit RoundPresenter(Post post) : post_(std::move(post)) {}
    bool supplyInput(HWND dialog) override
    {
        post_(dialog, ++rounds);
        return true;
    }
    int rounds = 0;

private:
    Post post_;
    // Declared last: leaves the stack before the rest of the presenter goes.
    pellam::platform::PresenterToken installed_ = pellam::platform::installPresenter(*this);
};

TEST_F(DialogBoxTest, APresenterThatPostsOnlyNoiseIsStoppedAsWhenInputRunsOut)
{
    struct Case {
        const char* what;
        RoundPresenter::Post post;
    };
    const Case cases[] = {
        {"WM_NULL to the dialog", [](HWND d, int) { PostMessage(d, WM_NULL, 0, 0); }},
        {"WM_TIMER to a control", [](HWND d, int) { PostMessage(GetDlgItem(d, 102), WM_TIMER, 1, 0); }},
        {"a message to no window", [](HWND, int) { PostMessage(0, WM_USER + 7, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pellam::platform::resetInputExhausted();
        RoundPresenter noisy(c.post);
        testing::internal::CaptureStderr();
        EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), IDCANCEL);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(noisy.rounds, pellam::platform::kMaxIdleRounds);
        EXPECT_TRUE(pellam::platform::inputExhausted());
        EXPECT_NE(err.find("no more input while dialog \"Box Caption\" (template CoreBox) waits"), std::string::npos) << err;
    }
}

TEST_F(DialogBoxTest, InputAmongTheNoiseKeepsTheDialogGoing)
{
    // A key the dialog takes (and ignores) now and then; Enter long after the first
    // kMaxIdleRounds rounds.
    constexpr int kLimit = pellam::platform::kMaxIdleRounds;
    g_log.onCommand = [](HWND d, int id) {
        if (id == IDOK) EndDialog(d, IDOK);
    };
    RoundPresenter presenter([](HWND d, int round) {
        PostMessage(d, WM_NULL, 0, 0);
        if (round % (kLimit / 2) == 0) postKey(d, 0x78 /* VK_F9 */);
        if (round == kLimit * 3 / 2 + 1) postKey(d, VK_RETURN);
    });
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), IDOK);
    EXPECT_EQ(presenter.rounds, kLimit * 3 / 2 + 1);
    EXPECT_FALSE(pellam::platform::inputExhausted());
}

TEST_F(DialogBoxTest, NestedModalDialogs)
{
    int innerResult = 0;
    std::vector<HWND> stackDuringInner;
    BOOL outerEnabledDuringInner = TRUE;
    HWND outer = 0, innerParent = 0;
    g_log.onCommand = [&](HWND d, int id) {
        if (id != 500) return;
        outer = d;
        innerResult = DialogBoxParam(0, "CoreNoDefault", d, loggingDialog, 0);
    };
    StepPresenter presenter({
        [](HWND d) { PostMessage(d, WM_COMMAND, 500, 0); },  // the outer opens the inner
        [&](HWND d) {
            stackDuringInner = pellam::platform::modalDialogs();
            outerEnabledDuringInner = IsWindowEnabled(outer);
            innerParent = GetParent(d);
            EndDialog(d, 42);
        },
        [&](HWND d) {
            EXPECT_EQ(d, outer);
            EXPECT_TRUE(IsWindowEnabled(outer));
            EndDialog(d, 43);
        },
    });
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), 43);
    EXPECT_EQ(innerResult, 42);
    ASSERT_EQ(stackDuringInner.size(), 2u);
    EXPECT_EQ(stackDuringInner[0], outer);
    EXPECT_EQ(innerParent, outer);
    EXPECT_FALSE(outerEnabledDuringInner);
    EXPECT_TRUE(pellam::platform::modalDialogs().empty());
}

TEST_F(DialogBoxTest, EndingOrDestroyingEarly)
{
    // EndDialog inside WM_INITDIALOG: never shown, the value comes back.
    auto endAtInit = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) EndDialog(d, 9);
        return m == WM_INITDIALOG;
    };
    StepPresenter presenter({});
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, endAtInit, 0), 9);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(pellam::platform::inputExhausted());

    // Destroyed by someone else while it runs: -1, no hang.
    StepPresenter destroyer({[](HWND d) { DestroyWindow(d); }});
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), -1);

    // WM_QUIT ends the dialog and stays for the host's own loop.
    StepPresenter quitter({[](HWND) { PostQuitMessage(4); }});
    EXPECT_EQ(DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0), IDCANCEL);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4);
}

TEST_F(DialogBoxTest, MessageResultsAndDialogWords)
{
    LRESULT answered = 0;
    LONG user = 0;
    auto proc = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_USER + 7) {
            SetWindowLong(d, DWL_MSGRESULT, 1234567);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    StepPresenter presenter({[&](HWND d) {
        answered = SendMessage(d, WM_USER + 7, 0, 0);
        SetWindowLong(d, DWL_USER, 99);
        user = GetWindowLong(d, DWL_USER);
        EndDialog(d, 1);
    }});
    DialogBoxParam(0, "CoreBox", 0, proc, 0);
    EXPECT_EQ(answered, 1234567);
    EXPECT_EQ(user, 99);
    EXPECT_EQ(MakeProcInstance(reinterpret_cast<FARPROC>(&drainQueue), 0), reinterpret_cast<FARPROC>(&drainQueue));
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
}

TEST_F(DialogBoxTest, TheDialogGivesTheFocusBackToItsLastControl)
{
    int afterRefocus = 0;
    StepPresenter presenter({[&](HWND d) {
        SetFocus(GetDlgItem(d, IDCANCEL));
        SetFocus(0);
        SetFocus(d);  // the dialog passes it on
        afterRefocus = GetDlgCtrlID(GetFocus());
        EndDialog(d, 1);
    }});
    DialogBoxParam(0, "CoreBox", 0, loggingDialog, 0);
    EXPECT_EQ(afterRefocus, IDCANCEL);
}

TEST_F(DialogBoxTest, ModelessDialogs)
{
    const HWND dialog = CreateDialogParam(0, "CoreBox", 0, loggingDialog, 5);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(g_log.initParam, 5);
    EXPECT_FALSE(IsWindowVisible(dialog));  // the template has no WS_VISIBLE
    EXPECT_EQ(pellam::platform::activeDialog(), 0);  // no modal loop runs
    SetFocus(GetDlgItem(dialog, 102));
    // The host's own loop hands the dialog's messages to IsDialogMessage.
    PostMessage(0, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessage(0, WM_KEYDOWN, VK_TAB, 1);
    PostMessage(GetDesktopWindow(), WM_USER, 0, 0);
    MSG msg;
    int foreign = 0;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dialog, &msg)) ++foreign;
    EXPECT_EQ(foreign, 1);
    EXPECT_EQ(g_log.commands, std::vector<int>{IDCANCEL});
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    ShowWindow(dialog, SW_SHOW);
    EndDialog(dialog, 1);  // only hides a modeless dialog
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
    EXPECT_EQ(CreateDialogParam(0, "NoSuchTemplate", 0, loggingDialog, 0), 0);
}

}  // namespace
