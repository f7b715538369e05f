// ShowAttention and the message dialog procedure over a template registered here, answered by
// user scripts in-process.
#include <gtest/gtest.h>

#include "frame/message_dialogs.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

const DialogItemTemplate kAttentionItems[] = {
    {"attention", 903, "BorBtn", WS_CHILD | WS_VISIBLE | BBS_BITMAP, 16, 18, 24, 24},
    {"", 101, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT, 48, 14, 178, 48},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 184, 74, 50, 14},
};
const DialogTemplate kDialogs[] = {
    {"MSGATTENTION", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 240, 96, "Warning", "", 0,
     kAttentionItems, 3, __FILE__, __LINE__},
};
const pellam::platform::ResourceTable kTable = {kDialogs, 1};

class MessageDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { pellam::platform::registerResources("MESSAGE_DIALOG_TESTS", &kTable); }
    void TearDown() override { pellam::platform::unregisterResources("MESSAGE_DIALOG_TESTS"); }
};

TEST_F(MessageDialogsTest, ShowAttentionUsesTheAttentionTemplate)
{
    struct Case {
        const char* key;
        int16_t result;
        int16_t cancelled;
    };
    const Case cases[] = {{"Escape", 0, 1}, {"Enter", 1, 0}, {"Escape", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int16_t result = -1;
        auto run = pellam::platform::runScript(
            std::string("expect template \"MSGATTENTION\"\nexpect dialog \"Invalid Number\"\n"
                        "expect text 101 \"abc is not a number\"\nkey ") +
                c.key + "\n",
            [&] { result = pellam::ShowAttention(0, "Invalid Number", "abc is not a number"); });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(pellam::messageCancelled(), c.cancelled);
    }
}

TEST_F(MessageDialogsTest, NullTextsCountAsEmpty)
{
    int16_t result = -1;
    auto run = pellam::platform::runScript("expect dialog \"\"\nexpect text 101 \"\"\nkey Enter\n",
                                           [&] { result = pellam::ShowMessage(0, nullptr, nullptr, "MSGATTENTION"); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(result, 1);
    // A null template name names no template: nothing is shown, and that is no OK.
    auto none = pellam::platform::runScript("", [&] { result = pellam::ShowMessage(0, "a", "b", nullptr); });
    EXPECT_FALSE(none.failed);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pellam::messageCancelled(), 1);
}

TEST_F(MessageDialogsTest, CommandsOtherThanOkAndCancelLeaveTheOutcome)
{
    const HWND window = CreateWindow("STATIC", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    const int16_t before = pellam::messageCancelled();
    EXPECT_EQ(pellam::MessageDialogProc(window, WM_COMMAND, 903, 0), 0);
    EXPECT_EQ(pellam::MessageDialogProc(window, WM_COMMAND, 101, 0), 0);
    EXPECT_EQ(pellam::MessageDialogProc(window, WM_TIMER, 1, 0), 0);
    EXPECT_EQ(pellam::messageCancelled(), before);
    DestroyWindow(window);
}

}  // namespace
