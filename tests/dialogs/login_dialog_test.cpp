// The login dialog over templates registered here, answered by user scripts in-process: the
// accepted pairs' buffer is zeroed when PLLOGIN returns, the pairs are gone from the module
// state, and a dialog that cannot be created gives the empty text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

extern "C" const char* PLLOGIN(HWND parent, const char* caption, const char* acceptedPairs);

namespace pellam {
using LoginPairsObserver = void (*)(const char* storage, int bytes);
void setLoginPairsObserver(LoginPairsObserver observer);
const char* loginAcceptedPairs();
int16_t loginFailedTries();
}  // namespace pellam

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

const DialogItemTemplate kLoginItems[] = {
    {"", 101, "EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 60, 8, 132, 16},
    {"", 102, "EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 60, 32, 132,
     16},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 88, 64, 48, 16},
    {"Cancel", IDCANCEL, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 144, 64, 48, 16},
};
const DialogItemTemplate kAttentionItems[] = {
    {"", 101, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT, 48, 16, 176, 48},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 184, 80, 48, 16},
};
const DialogTemplate kDialogs[] = {
    {"LOGIN", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 200, 88, "Login", "", 0, kLoginItems, 4,
     __FILE__, __LINE__},
    {"MSGATTENTION", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 240, 104, "Warning", "", 0,
     kAttentionItems, 2, __FILE__, __LINE__},
};
const pellam::platform::ResourceTable kTable = {kDialogs, 2};
// Only the message template: LOGIN cannot be created.
const pellam::platform::ResourceTable kWithoutLogin = {kDialogs + 1, 1};

// What the observer saw at the last OK: where the pairs lay, and the bytes there then.
const char* observedStorage = nullptr;
std::string observedBytes;

void observe(const char* storage, int bytes)
{
    observedStorage = storage;
    observedBytes.assign(storage, static_cast<size_t>(bytes));
}

class LoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pellam::platform::registerResources("LOGIN_DIALOG_TESTS", &kTable);
        observedStorage = nullptr;
        observedBytes.clear();
        pellam::setLoginPairsObserver(observe);
    }
    void TearDown() override
    {
        pellam::setLoginPairsObserver(nullptr);
        pellam::platform::unregisterResources("LOGIN_DIALOG_TESTS");
    }

    std::string login(const std::string& script, const char* pairs)
    {
        std::string result = "(none)";
        auto run = pellam::platform::runScript(script, [&] { result = PLLOGIN(0, "Sign in", pairs); });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        return result;
    }
};

// A first wrong try, and another one typed over the selected password.
const char* const kWrong = "type \"ada\"\nkey Tab\ntype \"nope\"\nclick 1\nkey Enter\n";
const char* const kWrongAgain = "type \"nope\"\nclick 1\nkey Enter\n";

TEST_F(LoginDialogTest, PairsBufferIsZeroedWhenLoginReturns)
{
    struct Case {
        const char* name;
        std::string script;
        const char* pairs;
        const char* result;
    };
    const Case cases[] = {
        {"accepted", "type \"ada\"\nkey Tab\ntype \"secret\"\nclick 1\n", "bob\thunter2\nada\tsecret\n", "ada"},
        {"three wrong", std::string(kWrong) + "type \"x\"\nclick 1\nkey Enter\ntype \"y\"\nclick 1\nkey Enter\n",
         "ada\tsecret", ""},
        {"wrong then Cancel", std::string(kWrong) + "click 2\n", "ada\tsecret\ncyd\tswordfish", ""},
        // Longer than any list before: a new buffer, zeroed just the same.
        {"a long list",
         "type \"zed\"\nkey Tab\ntype \"last\"\nclick 1\n",
         "u1\tp1\nu2\tp2\nu3\tp3\nu4\tp4\nu5\tp5\nu6\tp6\nu7\tp7\nu8\tp8\nu9\tp9\nzed\tlast", "zed"},
        {"a short list again", "type \"a\"\nkey Tab\ntype \"b\"\nclick 1\n", "a\tb", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        observedStorage = nullptr;
        EXPECT_EQ(login(c.script, c.pairs), c.result);
        ASSERT_NE(observedStorage, nullptr);
        // While the dialog was up the buffer held the list.
        EXPECT_EQ(observedBytes.rfind(c.pairs, 0), 0u);
        // Now every byte of it is zero, and the state holds no list.
        for (size_t i = 0; i < observedBytes.size(); ++i) {
            SCOPED_TRACE("byte " + std::to_string(i));
            ASSERT_EQ(observedStorage[i], '\0');
        }
        EXPECT_STREQ(pellam::loginAcceptedPairs(), "");
    }
}

TEST_F(LoginDialogTest, FailedTriesStartAtZeroInEachCall)
{
    EXPECT_EQ(login(std::string(kWrong) + kWrongAgain + "click 2\n", "ada\tsecret"), "");
    EXPECT_EQ(pellam::loginFailedTries(), 2);
    // Two more wrong tries in the next call still leave the third one to succeed.
    EXPECT_EQ(login(std::string(kWrong) + kWrongAgain + "type \"secret\"\nclick 1\n", "ada\tsecret"), "ada");
    EXPECT_EQ(pellam::loginFailedTries(), 2);
}

TEST_F(LoginDialogTest, WithoutTheDialogTheResultIsEmpty)
{
    EXPECT_EQ(login("type \"ada\"\nkey Tab\ntype \"secret\"\nkey Enter\n", "ada\tsecret"), "ada");
    pellam::platform::unregisterResources("LOGIN_DIALOG_TESTS");
    pellam::platform::registerResources("LOGIN_DIALOG_TESTS", &kWithoutLogin);
    // Not the user of the earlier login; and the list is gone all the same.
    EXPECT_EQ(login("", "ada\tsecret"), "");
    EXPECT_STREQ(pellam::loginAcceptedPairs(), "");
}

TEST_F(LoginDialogTest, NullTextsCountAsEmpty)
{
    std::string result = "(none)";
    auto run = pellam::platform::runScript("expect dialog \"\"\n" + std::string(kWrong) + "click 2\n",
                                           [&] { result = PLLOGIN(0, nullptr, nullptr); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(result, "");
}

}  // namespace
