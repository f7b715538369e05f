// The check-box dialog over a template registered here, answered by user scripts in-process: the
// one-shot options and the key hook after each call, the wait cursor, the hooks installed before
// it, and a dialog that cannot be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/module_state.h"
#include "platform/user/cursor_sound.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

extern "C" const char* PLGETCHECKBOXES(HWND parent, const char* title, const char* items);

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

constexpr DWORD kBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

const DialogItemTemplate kItems[] = {
    {"", 103, "BUTTON", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 8, 8, 160, 128},
    {"", 201, "BUTTON", kBox, 16, 16, 144, 8},
    {"", 202, "BUTTON", kBox, 16, 24, 144, 8},
    {"", 203, "BUTTON", kBox, 16, 32, 144, 8},
    {"", 204, "BUTTON", kBox, 16, 40, 144, 8},
    {"", 205, "BUTTON", kBox, 16, 48, 144, 8},
    {"", 206, "BUTTON", kBox, 16, 56, 144, 8},
    {"", 207, "BUTTON", kBox, 16, 64, 144, 8},
    {"", 208, "BUTTON", kBox, 16, 72, 144, 8},
    {"", 209, "BUTTON", kBox, 16, 80, 144, 8},
    {"", 210, "BUTTON", kBox, 16, 88, 144, 8},
    {"", 211, "BUTTON", kBox, 16, 96, 144, 8},
    {"", 212, "BUTTON", kBox, 16, 104, 144, 8},
    {"", 213, "BUTTON", kBox, 16, 112, 144, 8},
    {"", 214, "BUTTON", kBox, 16, 120, 144, 8},
    {"&Prev", 102, "BUTTON", kButton, 8, 144, 48, 16},
    {"&Next", 101, "BUTTON", kButton, 120, 144, 48, 16},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 180, 8, 64, 16},
    {"Cancel", IDCANCEL, "BUTTON", kButton, 180, 32, 64, 16},
    {"&Select All", 104, "BUTTON", kButton, 180, 72, 64, 16},
    {"&Unselect All", 105, "BUTTON", kButton, 180, 96, 64, 16},
};
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const DialogTemplate kDialogs[] = {
    {"CHECKBOXES", kDialogStyle, 20, 20, 252, 168, "", "", 0, kItems, 21, __FILE__, __LINE__},
    {"CHECKBOXESWIDE", kDialogStyle, 20, 20, 252, 168, "", "", 0, kItems, 21, __FILE__, __LINE__},
};
const pellam::platform::ResourceTable kTable = {kDialogs, 2};
// Only the wide template: the plain one cannot be made.
const pellam::platform::ResourceTable kOnlyWide = {kDialogs + 1, 1};

constexpr const char* kModule = "CHECK_BOXES_TESTS";

// A hook handle given out now (installed and removed at once). Handles are given out in rising
// order and never again, so the hooks made between two probes lie strictly between them.
HHOOK probeHookHandle()
{
    const HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM w, LPARAM l) -> LRESULT {
        return CallNextHookEx(0, code, w, l);
    }, 0, 0);
    UnhookWindowsHookEx(hook);
    return hook;
}

// Every hook made between the two probes has been removed again (and at least `made` were made).
void expectHooksRemoved(HHOOK before, HHOOK after, int made)
{
    EXPECT_GE(after - before - 1, made);
    for (HHOOK h = static_cast<HHOOK>(before + 1); h < after; ++h) EXPECT_FALSE(UnhookWindowsHookEx(h)) << h;
}

class CheckBoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pellam::platform::registerResources(kModule, &kTable);
        pellam::resetListOptions();
    }
    void TearDown() override
    {
        pellam::platform::unregisterResources(kModule);
        pellam::resetListOptions();
    }

    std::string show(const std::string& script, const char* items, bool expectFailure = false)
    {
        std::string result = "(not called)";
        ScriptResult run = pellam::platform::runScript(script, [&] {
            const char* text = PLGETCHECKBOXES(0, "Title", items);
            result = text != nullptr ? text : "(null)";
        });
        if (!expectFailure) {
            EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        }
        return result;
    }
};

TEST_F(CheckBoxesTest, OptionsAreResetWhenTheCallReturns)
{
    struct Case {
        const char* name;
        int16_t sortType;
        int16_t wideList;
        const char* script;
        const char* result;
    };
    const Case cases[] = {
        {"OK", 2, 1, "expect template \"CHECKBOXESWIDE\"\nclick 1\n", "a,1"},
        {"Cancel", 0, 1, "click 2\n", "*"},
        {"plain", 3, 0, "expect template \"CHECKBOXES\"\nclick 1\n", "a,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pellam::ModuleState& state = pellam::moduleState();
        state.sortType = c.sortType;
        state.wideList = c.wideList;
        EXPECT_EQ(show(c.script, "a,1"), c.result);
        EXPECT_EQ(state.sortType, 1);
        EXPECT_EQ(state.wideList, 0);
    }
}

TEST_F(CheckBoxesTest, PendingPositionIsConsumed)
{
    pellam::setPendingPosition(0, 0);
    EXPECT_EQ(show("click 1\n", "a,0"), "a,0");
    EXPECT_EQ(pellam::moduleState().pendingX, -1);
    EXPECT_EQ(pellam::moduleState().pendingY, -1);
}

TEST_F(CheckBoxesTest, WaitCursorIsPutBackAfterPagingAndOk)
{
    const HCURSOR before = pellam::platform::currentCursor();
    std::string items;
    for (int i = 1; i <= 30; ++i) items += "x" + std::to_string(i) + ",0\n";
    items.pop_back();
    const std::string result = show("key PageDown\nkey PageDown\nkey PageUp\nclick 1\n", items.c_str());
    EXPECT_EQ(result.substr(0, 8), "x1,0\nx2,");
    EXPECT_EQ(pellam::platform::currentCursor(), before);
    EXPECT_NE(pellam::platform::cursorResourceId(pellam::platform::currentCursor()), 32514);
}

// Hooks installed before the dialog still see Page Up and Page Down, and the dialog's own hook is
// gone afterwards.
int keyDownsSeen = 0;
HHOOK outerHook = 0;
LRESULT countKeyDowns(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg != nullptr && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR))
        ++keyDownsSeen;
    return CallNextHookEx(outerHook, code, wParam, lParam);
}

TEST_F(CheckBoxesTest, KeyHookPassesEventsOnAndIsRemoved)
{
    keyDownsSeen = 0;
    outerHook = SetWindowsHookEx(WH_MSGFILTER, countKeyDowns, 0, 0);
    ASSERT_NE(outerHook, 0);
    const HHOOK before = probeHookHandle();
    std::string items;
    for (int i = 1; i <= 15; ++i) items += (i > 1 ? "\ni" : "i") + std::to_string(i) + ",0";
    const std::string result =
        show("key PageDown\nexpect text 201 \"i15\"\ncheck 201 on\nkey PageUp\nexpect text 201 \"i1\"\nclick 1\n",
             items.c_str());
    EXPECT_EQ(result.substr(result.rfind('\n') + 1), "i15,1");
    EXPECT_EQ(keyDownsSeen, 2);
    expectHooksRemoved(before, probeHookHandle(), 1);
    EXPECT_TRUE(UnhookWindowsHookEx(outerHook));
    outerHook = 0;

    // With no dialog open, Page Down posts nothing anywhere: a later call starts on page 0.
    EXPECT_EQ(show("expect text 201 \"i1\"\nexpect hidden 102\nclick 2\n", items.c_str()), "*");
}

TEST_F(CheckBoxesTest, DialogThatCannotBeMadeCountsAsCancelled)
{
    EXPECT_EQ(show("click 1\n", "a,1"), "a,1");
    pellam::platform::registerResources(kModule, &kOnlyWide);
    const HHOOK before = probeHookHandle();
    EXPECT_EQ(show("", "a,1"), "*");
    expectHooksRemoved(before, probeHookHandle(), 1);
    EXPECT_EQ(pellam::moduleState().sortType, 1);
    // The wide template is still there.
    pellam::moduleState().wideList = 1;
    EXPECT_EQ(show("click 104\nclick 1\n", "a,0\nb,0"), "a,1\nb,1");
}

TEST_F(CheckBoxesTest, DialogEndedByThePlatformCountsAsCancelled)
{
    EXPECT_EQ(show("click 1\n", "a,1"), "a,1");
    // The script fails; the platform ends the dialog itself, past its buttons.
    EXPECT_EQ(show("expect dialog \"Other\"\n", "b,1", true), "*");
}

TEST_F(CheckBoxesTest, ManyItemsReachTheLastPage)
{
    // Hundreds of pages, paged through with Next to the last.
    std::string items;
    const int count = 5000;
    for (int i = 0; i < count; ++i) items += "n,1\n";
    items.pop_back();
    std::string script;
    for (int page = 0; page < (count - 1) / 14; ++page) script += "click 101\n";
    script += "expect hidden 101\nexpect visible 102\nclick 105\nclick 1\n";
    const std::string result = show(script, items.c_str());
    std::string expected;
    for (int i = 0; i < count; ++i) expected += i > 0 ? "\nn,0" : "n,0";
    EXPECT_EQ(result, expected);
}

}  // namespace
