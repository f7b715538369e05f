// MessageBox: each kind answered by user scripts, Escape and the close box, the default button,
// the icon, the layout, owners, modality, hooks, beeps, bad arguments and input running out.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "window_test_support.h"

#include "platform/user/cursor_sound.h"
#include "platform/headless/script_api.h"
#include "platform/user/message_box.h"

namespace {

using pellam::platform::ScriptResult;
using window_test::StepPresenter;

// A control of a running box as a test sees it.
struct ControlView {
    int id;
    std::string className;
    std::string text;
    DWORD style;
    RECT rect;
};

struct BoxView {
    std::string caption;
    std::string templateName;
    RECT rect{};
    std::vector<ControlView> controls;
    int focusId = 0;
    bool ownerEnabled = true;

    const ControlView* control(int id) const
    {
        for (const ControlView& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
    std::vector<std::pair<int, std::string>> buttons() const
    {
        std::vector<std::pair<int, std::string>> out;
        for (const ControlView& c : controls)
            if (c.className == "BUTTON") out.emplace_back(c.id, c.text);
        return out;
    }
};

BoxView viewOf(HWND dialog, HWND owner = 0)
{
    BoxView view;
    view.caption = pellam::platform::dialogCaption(dialog);
    view.templateName = pellam::platform::dialogTemplateName(dialog);
    GetWindowRect(dialog, &view.rect);
    for (HWND child : pellam::platform::childWindows(dialog)) {
        ControlView c{GetDlgCtrlID(child), pellam::platform::windowClassName(child),
                      pellam::platform::windowText(child), pellam::platform::windowStyle(child), {}};
        GetWindowRect(child, &c.rect);
        view.controls.push_back(c);
    }
    view.focusId = GetFocus() != 0 ? GetDlgCtrlID(GetFocus()) : 0;
    if (owner != 0) view.ownerEnabled = IsWindowEnabled(owner);
    return view;
}

RECT desktopRect()
{
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    return r;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_test::registerTestClasses();
        window_test::drainQueue();
        pellam::platform::resetInputExhausted();
        pellam::platform::clearBeeps();
        windowsBefore_ = pellam::platform::windowCount();
    }
    void TearDown() override
    {
        window_test::drainQueue();
        pellam::platform::resetInputExhausted();
        EXPECT_EQ(pellam::platform::windowCount(), windowsBefore_) << "windows left behind";
    }

    // Runs a box of `type` under `script`; its result.
    int play(const std::string& script, UINT type, LPCSTR text = "Hello", LPCSTR caption = "Title")
    {
        int result = -100;
        testing::internal::CaptureStderr();
        run_ = pellam::platform::runScript(script, [&] { result = MessageBox(0, text, caption, type); });
        stderrText_ = testing::internal::GetCapturedStderr();
        return result;
    }

    // Runs a box and looks at it once while it waits; the box is then ended with IDOK.
    BoxView inspect(LPCSTR text, LPCSTR caption, UINT type, HWND owner = 0)
    {
        BoxView view;
        StepPresenter presenter({[&](HWND dialog) {
            view = viewOf(dialog, owner);
            EndDialog(dialog, IDOK);
        }});
        EXPECT_EQ(MessageBox(owner, text, caption, type), IDOK);
        EXPECT_EQ(presenter.shown.size(), 1u);
        return view;
    }

    ScriptResult run_;
    std::string stderrText_;
    int windowsBefore_ = 0;
};

// Every kind, answered by clicks, keys and mnemonics, with Escape where the kind has an answer
// for it and does nothing where it has none.
TEST_F(MessageBoxTest, ScriptsAnswerEveryKind)
{
    struct Case {
        const char* name;
        UINT type;
        const char* script;
        int result;
    };
    const Case cases[] = {
        {"OK clicked", MB_OK, "expect dialog \"Title\"\nexpect template \"MessageBox\"\nexpect text 101 \"Hello\"\nclick 1\n", IDOK},
        {"OK by Enter", MB_OK, "key Enter\n", IDOK},
        {"OK by Escape", MB_OK, "key Escape\n", IDOK},
        {"OK Cancel: OK", MB_OKCANCEL, "expect text 1 \"OK\"\nexpect text 2 \"Cancel\"\nclick 1\n", IDOK},
        {"OK Cancel: Cancel", MB_OKCANCEL, "click 2\n", IDCANCEL},
        {"OK Cancel: Escape", MB_OKCANCEL, "key Escape\n", IDCANCEL},
        {"OK Cancel: Enter", MB_OKCANCEL, "key Enter\n", IDOK},
        {"Abort", MB_ABORTRETRYIGNORE, "click 3\n", IDABORT},
        {"Retry", MB_ABORTRETRYIGNORE, "click 4\n", IDRETRY},
        {"Ignore after an Escape that does nothing", MB_ABORTRETRYIGNORE,
         "key Escape\nexpect dialog \"Title\"\nexpect text 5 \"&Ignore\"\nclick 5\n", IDIGNORE},
        {"Abort by Enter", MB_ABORTRETRYIGNORE, "key Enter\n", IDABORT},
        {"Yes No Cancel: Yes", MB_YESNOCANCEL, "click 6\n", IDYES},
        {"Yes No Cancel: No", MB_YESNOCANCEL, "click 7\n", IDNO},
        {"Yes No Cancel: Escape", MB_YESNOCANCEL, "key Escape\n", IDCANCEL},
        {"Yes No: Escape does nothing", MB_YESNO, "key Escape\nexpect dialog \"Title\"\nclick 7\n", IDNO},
        {"Yes No: the mnemonic of Yes", MB_YESNO, "key Y\n", IDYES},
        {"Yes No: the mnemonic of No", MB_YESNO, "key n\n", IDNO},
        {"Yes No: Tab then Enter", MB_YESNO, "key Tab\nkey Enter\n", IDNO},
        {"Retry Cancel: Enter", MB_RETRYCANCEL, "expect text 4 \"&Retry\"\nkey Enter\n", IDRETRY},
        {"Retry Cancel: Escape", MB_RETRYCANCEL, "key Escape\n", IDCANCEL},
        {"second default", MB_YESNO | MB_DEFBUTTON2, "key Enter\n", IDNO},
        {"third default", MB_YESNOCANCEL | MB_DEFBUTTON3, "key Enter\n", IDCANCEL},
        {"second default of three", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, "key Enter\n", IDRETRY},
        {"a default beyond the buttons is the first", MB_OKCANCEL | MB_DEFBUTTON3, "key Enter\n", IDOK},
        {"system modal", MB_OKCANCEL | MB_SYSTEMMODAL | MB_ICONHAND, "click 2\n", IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.script, c.type), c.result);
        EXPECT_FALSE(run_.failed) << (run_.messages.empty() ? "" : run_.messages.front());
        EXPECT_EQ(run_.stepsLeft, 0);
        EXPECT_EQ(stderrText_, "");
    }
}

TEST_F(MessageBoxTest, IconsAreNamedInControl100)
{
    struct Case {
        UINT type;
        const char* name;
    };
    const Case cases[] = {{MB_ICONHAND, "hand"}, {MB_ICONSTOP, "hand"}, {MB_ICONQUESTION, "question"},
                          {MB_ICONEXCLAMATION, "exclamation"}, {MB_ICONASTERISK, "asterisk"},
                          {MB_ICONINFORMATION, "asterisk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = std::string("expect text 100 \"") + c.name + "\"\nexpect visible 100\nclick 1\n";
        EXPECT_EQ(play(script, MB_OK | c.type), IDOK);
        EXPECT_FALSE(run_.failed) << (run_.messages.empty() ? "" : run_.messages.front());
        const BoxView view = inspect("Text", "Icon", MB_YESNO | c.type);
        const ControlView* icon = view.control(pellam::platform::kMessageBoxIconId);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->className, "STATIC");
        EXPECT_EQ(icon->style & 0x0F, SS_ICON);
        EXPECT_EQ(icon->text, c.name);
    }
    for (UINT none : {UINT{0}, UINT{0x50}, UINT{0xF0}})
        EXPECT_EQ(inspect("Text", "No icon", MB_OK | none).control(100), nullptr) << none;
}

// Caption and text defaults: a null caption is "Error", a null or empty text shows as empty.
TEST_F(MessageBoxTest, NullCaptionAndTextShowTheDefaults)
{
    EXPECT_EQ(play("expect dialog \"Error\"\nexpect text 101 \"\"\nkey Enter\n", MB_OK, nullptr, nullptr), IDOK);
    EXPECT_FALSE(run_.failed) << (run_.messages.empty() ? "" : run_.messages.front());
    EXPECT_EQ(play("expect dialog \"\"\nexpect text 101 \"\"\nkey Enter\n", MB_OK, "", ""), IDOK);
    EXPECT_FALSE(run_.failed) << (run_.messages.empty() ? "" : run_.messages.front());
    // The text is shown as given: ampersands are no mnemonics there.
    EXPECT_EQ(play("expect text 101 \"Fish & Chips\"\nkey Enter\n", MB_OK, "Fish & Chips"), IDOK);
    EXPECT_FALSE(run_.failed) << (run_.messages.empty() ? "" : run_.messages.front());
}

// The controls of each kind in order, with the default button marked and focused.
TEST_F(MessageBoxTest, ButtonsOfEachKindInOrder)
{
    using Buttons = std::vector<std::pair<int, std::string>>;
    struct Case {
        UINT type;
        Buttons buttons;
        int defaultId;
    };
    const Case cases[] = {
        {MB_OK, {{IDOK, "OK"}}, IDOK},
        {MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, IDOK},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}, IDIGNORE},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}, IDNO},
        {MB_YESNO, {{IDYES, "&Yes"}, {IDNO, "&No"}}, IDYES},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const BoxView view = inspect("Some text", "Kinds", c.type);
        EXPECT_EQ(view.templateName, "MessageBox");
        EXPECT_EQ(view.caption, "Kinds");
        EXPECT_EQ(view.buttons(), c.buttons);
        EXPECT_EQ(view.focusId, c.defaultId);
        for (const ControlView& b : view.controls) {
            if (b.className != "BUTTON") continue;
            EXPECT_EQ(b.style & 0x0F, b.id == c.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) << b.id;
            EXPECT_TRUE(b.style & WS_TABSTOP);
        }
        const ControlView* text = view.control(pellam::platform::kMessageBoxTextId);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->className, "STATIC");
        EXPECT_EQ(text->text, "Some text");
        EXPECT_TRUE(text->style & SS_NOPREFIX);
    }
}

// Escape and the close box: IDCANCEL with a Cancel button, IDOK for MB_OK, nothing otherwise.
TEST_F(MessageBoxTest, TheCloseBoxAnswersLikeEscape)
{
    struct Case {
        UINT type;
        int result;  // 0: the close box does nothing, so the No button is clicked after it
    };
    const Case cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
                          {MB_RETRYCANCEL, IDCANCEL}, {MB_YESNO, 0}, {MB_ABORTRETRYIGNORE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        bool stillOpen = false;
        StepPresenter presenter({
            [](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); },
            [&](HWND dialog) {
                stillOpen = true;
                const HWND button = GetDlgItem(dialog, IDNO) != 0 ? GetDlgItem(dialog, IDNO) : GetDlgItem(dialog, IDABORT);
                PostMessage(dialog, WM_COMMAND, GetDlgCtrlID(button), MAKELPARAM(button, BN_CLICKED));
            },
        });
        const int result = MessageBox(0, "Close me", "Close", c.type);
        if (c.result != 0) {
            EXPECT_EQ(result, c.result);
            EXPECT_FALSE(stillOpen);
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_TRUE(result == IDNO || result == IDABORT) << result;
        }
    }
}

// Input running out ends the box with IDCANCEL, as every modal dialog, and fails the run.
TEST_F(MessageBoxTest, RunningOutOfInputCancelsAndFails)
{
    for (UINT type : {MB_OK, MB_YESNO, MB_OKCANCEL}) {
        SCOPED_TRACE(type);
        pellam::platform::resetInputExhausted();
        EXPECT_EQ(play("expect dialog \"Title\"\n", type), IDCANCEL);
        EXPECT_TRUE(run_.failed);
        EXPECT_NE(stderrText_.find("no more input while dialog \"Title\" (template MessageBox) waits"), std::string::npos)
            << stderrText_;
    }
    pellam::platform::resetInputExhausted();
    EXPECT_EQ(play("expect text 101 \"Other\"\n", MB_OK), IDCANCEL);
    EXPECT_TRUE(run_.failed);
    ASSERT_FALSE(run_.messages.empty());
    EXPECT_NE(run_.messages.front().find("expected \"Other\", found \"Hello\""), std::string::npos) << run_.messages.front();
}

TEST_F(MessageBoxTest, BadArgumentsGiveZeroAndShowNothing)
{
    StepPresenter presenter({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0x7EED, "text", "caption", MB_OK), 0);
    for (UINT kind = 6; kind <= 15; ++kind) EXPECT_EQ(MessageBox(0, "text", "caption", kind), 0) << kind;
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_NE(written.find("MessageBox: button kind 6 is not one of MB_OK to MB_RETRYCANCEL"), std::string::npos);
    EXPECT_TRUE(pellam::platform::beeps().empty());
}

TEST_F(MessageBoxTest, BeepsWithTheIconType)
{
    inspect("a", "b", MB_OK);
    inspect("a", "b", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    inspect("a", "b", MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
    EXPECT_EQ(pellam::platform::beeps(), (std::vector<UINT>{0, MB_ICONEXCLAMATION, MB_ICONQUESTION}));
}

// The owner (a child's top-level window) is disabled while the box runs, the hooks see the box's
// messages as MSGF_MESSAGEBOX, and afterwards the owner is enabled and the focus back.
std::vector<int>& hookCodes()
{
    static std::vector<int> codes;
    return codes;
}

LRESULT recordingHook(int code, WPARAM wParam, LPARAM lParam)
{
    hookCodes().push_back(code);
    return CallNextHookEx(0, code, wParam, lParam);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledAndTheFocusComesBack)
{
    const HWND owner = CreateWindow(window_test::kRecorder, "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    const HWND child = CreateWindow(window_test::kRecorder, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, owner, 5, 0, nullptr);
    ASSERT_NE(child, 0);
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    hookCodes().clear();
    const HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, recordingHook, 0, 0);
    ASSERT_NE(hook, 0);

    bool ownerEnabled = true;
    HWND boxOwner = 0;
    StepPresenter presenter({[&](HWND dialog) {
        ownerEnabled = IsWindowEnabled(owner);
        boxOwner = GetParent(dialog);
        window_test::postKey(dialog, VK_ESCAPE);
    }});
    EXPECT_EQ(MessageBox(child, "Owned", "Owned", MB_OKCANCEL), IDCANCEL);
    UnhookWindowsHookEx(hook);

    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(boxOwner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), child);
    ASSERT_FALSE(hookCodes().empty());
    EXPECT_TRUE(std::all_of(hookCodes().begin(), hookCodes().end(), [](int code) { return code == MSGF_MESSAGEBOX; }));
    DestroyWindow(owner);
}

// MB_TASKMODAL without an owner disables every top-level window meanwhile, and enables again
// only those it disabled.
TEST_F(MessageBoxTest, TaskModalDisablesTheTopLevelWindows)
{
    const HWND one = CreateWindow(window_test::kRecorder, "One", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
    const HWND two = CreateWindow(window_test::kRecorder, "Two", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    const HWND off = CreateWindow(window_test::kRecorder, "Off", WS_POPUP | WS_DISABLED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    bool anyEnabled = true;
    StepPresenter presenter({[&](HWND dialog) {
        anyEnabled = IsWindowEnabled(one) || IsWindowEnabled(two) || IsWindowEnabled(off);
        EndDialog(dialog, IDYES);
    }});
    EXPECT_EQ(MessageBox(0, "Task", "Task", MB_YESNO | MB_TASKMODAL), IDYES);
    EXPECT_FALSE(anyEnabled);
    EXPECT_TRUE(IsWindowEnabled(one));
    EXPECT_TRUE(IsWindowEnabled(two));
    EXPECT_FALSE(IsWindowEnabled(off));
    // Application modal (the default) leaves windows other than the owner alone.
    StepPresenter second({[&](HWND dialog) {
        anyEnabled = IsWindowEnabled(one) && IsWindowEnabled(two);
        EndDialog(dialog, IDOK);
    }});
    EXPECT_EQ(MessageBox(0, "Appl", "Appl", MB_OK), IDOK);
    EXPECT_TRUE(anyEnabled);
    for (HWND w : {one, two, off}) DestroyWindow(w);
}

TEST(MessageBoxLines, SplitAtNewlinesAndWrapAtSpaces)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        int columns;
        Lines lines;
    };
    const Case cases[] = {
        {"", 10, {""}},
        {"one line", 10, {"one line"}},
        {"a\nb", 10, {"a", "b"}},
        {"a\r\nb\r\n", 10, {"a", "b", ""}},
        {"\n\n", 10, {"", "", ""}},
        {"hello world foo", 11, {"hello world", "foo"}},
        {"hello world foo", 10, {"hello", "world foo"}},
        {"aaa bbb", 3, {"aaa", "bbb"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab verylongword", 4, {"ab", "very", "long", "word"}},
        {"word   ", 4, {"word"}},
        {"a  b  c", 2, {"a", "b", "c"}},
        {"a\tb", 20, {"a       b"}},
        {"xy", 0, {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pellam::platform::messageBoxLines(c.text, c.columns), c.lines);
    }
}

// The box fits its text in cells: one row a line, wrapped at 5/8 of the desktop, centred.
TEST_F(MessageBoxTest, TheBoxIsSizedToItsTextAndCentred)
{
    const RECT desktop = desktopRect();
    const int desktopWidth = desktop.right - desktop.left, desktopHeight = desktop.bottom - desktop.top;
    const int maxTextWidth = desktopWidth * 5 / 8;
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word" + std::to_string(i) + " ";
    struct Case {
        std::string text;
        UINT type;
        int rows;
    };
    const Case cases[] = {
        {"Short", MB_OK, 1},
        {"Line one\nLine two is longer\r\nthree", MB_YESNOCANCEL | MB_ICONQUESTION, 3},
        {longText, MB_OKCANCEL, static_cast<int>(pellam::platform::messageBoxLines(longText, maxTextWidth / 8).size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoxView view = inspect(c.text.c_str(), "Layout", c.type);
        const ControlView* text = view.control(pellam::platform::kMessageBoxTextId);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->rect.bottom - text->rect.top, c.rows * 16);
        EXPECT_LE(text->rect.right - text->rect.left, maxTextWidth);
        size_t longest = 0;
        for (const std::string& line : pellam::platform::messageBoxLines(c.text, maxTextWidth / 8))
            longest = std::max(longest, line.size());
        EXPECT_EQ(text->rect.right - text->rect.left, static_cast<int>(longest) * 8);

        const int width = view.rect.right - view.rect.left, height = view.rect.bottom - view.rect.top;
        EXPECT_LE(std::abs(view.rect.left - (desktopWidth - width) / 2), 8);
        EXPECT_LE(std::abs(view.rect.top - (desktopHeight - height) / 2), 16);
        EXPECT_EQ(view.rect.left % 8, 0);
        EXPECT_EQ(view.rect.top % 16, 0);
        // Every control inside the box, on whole cells, and no two overlapping.
        for (size_t i = 0; i < view.controls.size(); ++i) {
            const RECT& r = view.controls[i].rect;
            EXPECT_GE(r.left, view.rect.left);
            EXPECT_LE(r.right, view.rect.right);
            EXPECT_GE(r.top, view.rect.top);
            EXPECT_LE(r.bottom, view.rect.bottom);
            EXPECT_EQ((r.left - view.rect.left) % 8, 0);
            EXPECT_EQ((r.top - view.rect.top) % 16, 0);
            for (size_t j = i + 1; j < view.controls.size(); ++j) {
                const RECT& o = view.controls[j].rect;
                const bool apart = r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top;
                EXPECT_TRUE(apart) << view.controls[i].id << " and " << view.controls[j].id;
            }
        }
        // The buttons sit below the text (and the icon).
        for (const ControlView& b : view.controls) {
            if (b.className == "BUTTON") {
                EXPECT_GE(b.rect.top, text->rect.bottom);
            }
        }
    }
}

// A long caption widens the box; a huge text still fits the desktop's height.
TEST_F(MessageBoxTest, LongCaptionsWidenAndHugeTextsStayOnTheDesktop)
{
    const RECT desktop = desktopRect();
    const std::string caption(40, 'C');
    const BoxView wide = inspect("x", caption.c_str(), MB_OK);
    EXPECT_GE(wide.rect.right - wide.rect.left, 40 * 8);

    std::string huge;
    for (int i = 0; i < 3000; ++i) huge += "line " + std::to_string(i) + "\n";
    huge += std::string(20000, 'z');
    const BoxView tall = inspect(huge.c_str(), std::string(5000, 'c').c_str(), MB_YESNOCANCEL | MB_ICONHAND);
    EXPECT_GE(tall.rect.top, desktop.top);
    EXPECT_LE(tall.rect.bottom, desktop.bottom);
    EXPECT_GE(tall.rect.left, desktop.left);
    EXPECT_LE(tall.rect.right, desktop.right);
    ASSERT_NE(tall.control(101), nullptr);
    EXPECT_EQ(tall.control(101)->text.size(), huge.size());
}

}  // namespace
