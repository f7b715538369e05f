// Message-filter hooks: installation, the chain's order, consuming and passing on, and what the
// modal loop offers them.
#include "window_test_support.h"

namespace {

using namespace window_test;
using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

const DialogItemTemplate kItems[] = {
    {"OK", IDOK, kButton, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 4, 40, 14},
};
const DialogTemplate kTemplates[] = {
    {"CoreHook", WS_POPUP, 0, 0, 100, 40, "Hooked", "", 0, kItems, 1, "t", 1},
};

struct Call {
    char hook;
    int code;
    UINT message;
    WPARAM wParam;
    bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;
HHOOK g_first = 0, g_second = 0;
LRESULT g_firstAnswer = 0;   // the oldest hook's own answer
bool g_secondPasses = true;  // the newest passes on (else consumes)

LRESULT firstHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message == WM_KEYDOWN) g_calls.push_back({'1', code, msg->message, msg->wParam});
    if (msg->message == WM_KEYDOWN && g_firstAnswer != 0) return g_firstAnswer;
    return CallNextHookEx(g_first, code, wParam, lParam);
}

LRESULT secondHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message == WM_KEYDOWN) g_calls.push_back({'2', code, msg->message, msg->wParam});
    if (msg->message == WM_KEYDOWN && !g_secondPasses) return 1;
    return CallNextHookEx(g_second, code, wParam, lParam);
}

std::vector<int> g_commands;

BOOL commandDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND) g_commands.push_back(static_cast<int16_t>(wParam));
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

class HookChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        drainQueue();
        g_calls.clear();
        g_commands.clear();
        g_firstAnswer = 0;
        g_secondPasses = true;
    }
    void TearDown() override
    {
        UnhookWindowsHookEx(g_first);
        UnhookWindowsHookEx(g_second);
        g_first = g_second = 0;
    }
    RegisteredTemplates templates_{"CORETESTHOOK", kTemplates, 1};
};

TEST_F(HookChainTest, Installation)
{
    EXPECT_EQ(SetWindowsHookEx(WH_MSGFILTER, nullptr, 0, 0), 0);
    EXPECT_EQ(SetWindowsHookEx(2 /* WH_KEYBOARD */, firstHook, 0, 0), 0);  // only message filters
    EXPECT_EQ(SetWindowsHookEx(WH_MSGFILTER, firstHook, 0, 0x4444), 0);   // no such task
    g_first = SetWindowsHookEx(WH_MSGFILTER, firstHook, 0, GetCurrentTask());
    g_second = SetWindowsHookEx(WH_MSGFILTER, secondHook, 0, 0);
    EXPECT_NE(g_first, 0);
    EXPECT_NE(g_second, 0);
    EXPECT_NE(g_first, g_second);
    EXPECT_TRUE(UnhookWindowsHookEx(g_first));
    EXPECT_FALSE(UnhookWindowsHookEx(g_first));
    EXPECT_EQ(CallNextHookEx(g_first, 0, 0, 0), 0);  // no longer installed
    EXPECT_FALSE(UnhookWindowsHookEx(0));
}

TEST_F(HookChainTest, NewestFirstConsumingStopsTheMessage)
{
    struct Case {
        const char* name;
        bool secondPasses;
        LRESULT firstAnswer;
        std::vector<char> expectedHooks;
        std::vector<int> expectedCommands;  // Enter reaches the dialog manager unless consumed
    } cases[] = {
        {"both pass on", true, 0, {'2', '1'}, {IDOK}},
        {"the oldest consumes", true, 1, {'2', '1'}, {}},
        {"the newest consumes", false, 0, {'2'}, {}},
    };
    g_first = SetWindowsHookEx(WH_MSGFILTER, firstHook, 0, 0);
    g_second = SetWindowsHookEx(WH_MSGFILTER, secondHook, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        g_commands.clear();
        g_secondPasses = c.secondPasses;
        g_firstAnswer = c.firstAnswer;
        StepPresenter presenter({
            [](HWND d) { PostMessage(0, WM_KEYDOWN, VK_RETURN, 1); },
            [](HWND d) { EndDialog(d, 1); },
        });
        DialogBoxParam(0, "CoreHook", 0, commandDialog, 0);
        std::vector<char> hooks;
        for (const Call& call : g_calls) {
            hooks.push_back(call.hook);
            EXPECT_EQ(call.code, MSGF_DIALOGBOX);
            EXPECT_EQ(call.wParam, VK_RETURN);
        }
        EXPECT_EQ(hooks, c.expectedHooks);
        EXPECT_EQ(g_commands, c.expectedCommands);
    }
}

TEST_F(HookChainTest, HooksSeeMessagesForOtherWindowsToo)
{
    const HWND host = CreateWindow(kRecorder, "Host", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    g_first = SetWindowsHookEx(WH_MSGFILTER, firstHook, 0, 0);
    StepPresenter presenter({
        [&](HWND) { PostMessage(host, WM_KEYDOWN, VK_F1, 1); },
        [](HWND d) { EndDialog(d, 1); },
    });
    DialogBoxParam(0, "CoreHook", 0, commandDialog, 0);
    EXPECT_EQ(g_calls, (std::vector<Call>{{'1', MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1}}));
    DestroyWindow(host);
}

HHOOK g_selfRemoving = 0;
int g_selfCalls = 0;

LRESULT selfRemovingHook(int code, WPARAM wParam, LPARAM lParam)
{
    ++g_selfCalls;
    UnhookWindowsHookEx(g_selfRemoving);
    return CallNextHookEx(g_selfRemoving, code, wParam, lParam);  // stale: answers 0
}

TEST_F(HookChainTest, AHookMayRemoveItselfWhileItRuns)
{
    g_first = SetWindowsHookEx(WH_MSGFILTER, firstHook, 0, 0);
    g_selfRemoving = SetWindowsHookEx(WH_MSGFILTER, selfRemovingHook, 0, 0);
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = 'X';
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(g_selfCalls, 1);
    EXPECT_TRUE(g_calls.empty());  // its stale CallNextHookEx reached nobody
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_MESSAGEBOX));
    EXPECT_EQ(g_selfCalls, 1);  // gone
    EXPECT_EQ(g_calls, (std::vector<Call>{{'1', MSGF_MESSAGEBOX, WM_KEYDOWN, 'X'}}));
    EXPECT_FALSE(CallMsgFilter(nullptr, 0));
}

}  // namespace
