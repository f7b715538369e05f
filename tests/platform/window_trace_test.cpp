// PELLAM_TRACE lines: what they show, and that a password never appears.
#include "window_test_support.h"

#include "platform/user/trace.h"

namespace {

using namespace window_test;
using pellam::platform::traceLine;

// Checks the line that traceLine builds for a window and a message, and what reaches stderr while
// tracing is on. SetUp makes a host with a plain edit, a password edit and a list box; their
// class, id and style decide how a message is named and whether its text may show. The first test
// calls traceLine directly and searches the result, while the second delivers messages through the
// window functions and searches the captured stderr. The trace switch belongs to no window, so it
// outlasts a test unless TearDown turns it off.
class WindowTraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestClasses();
        host_ = CreateWindow(kRecorder, "host", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
        plain_ = CreateWindow("EDIT", "", WS_CHILD, 0, 0, 50, 12, host_, 101, 0, nullptr);
        secret_ = CreateWindow("EDIT", "", WS_CHILD | ES_PASSWORD, 0, 20, 50, 12, host_, 102, 0, nullptr);
        list_ = CreateWindow("LISTBOX", "", WS_CHILD, 0, 40, 50, 40, host_, 103, 0, nullptr);
        // A failed assertion here ends SetUp, and the test body is then skipped, but TearDown
        // still runs.
        ASSERT_NE(plain_, 0);
        ASSERT_NE(secret_, 0);
        ASSERT_NE(list_, 0);
    }
    void TearDown() override
    {
        pellam::platform::setTraceEnabled(false);
        // The three controls are WS_CHILD windows of the host, so destroying it destroys them too.
        DestroyWindow(host_);
    }
    HWND host_ = 0, plain_ = 0, secret_ = 0, list_ = 0;
};

LPARAM text(const char* s)
{
    return reinterpret_cast<LPARAM>(s);
}

TEST_F(WindowTraceTest, LinesNameWindowMessageAndParameters)
{
    struct Case {
        const char* name;
        HWND* window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // In the password edit, "hunter2" may show only as its length, 7, and 'q' (0x0071) only as
    // "*", while VK_LEFT (0x0025) stays readable because it types nothing. Message numbers from
    // WM_USER up depend on the class: WM_USER + 1 sent to an edit must read EM_SETSEL. The lParam
    // of WM_GETTEXT is a buffer to be filled, so its present bytes must not be printed as text.
    const Case cases[] = {
        {"text of a plain edit", &plain_, WM_SETTEXT, 0, text("hello"), {"EDIT #101 WM_SETTEXT", "\"hello\""}, {}},
        {"text of a password", &secret_, WM_SETTEXT, 0, text("hunter2"), {"WM_SETTEXT", "<7 characters>"}, {"hunter2"}},
        {"replacing in a password", &secret_, EM_REPLACESEL, 0, text("pw"), {"EM_REPLACESEL", "<2 characters>"}, {"\"pw\""}},
        {"a password's character", &secret_, WM_CHAR, 'q', 1, {"WM_CHAR wParam=*"}, {"0x0071"}},
        {"a password's key", &secret_, WM_KEYDOWN, 'Q', 1, {"WM_KEYDOWN wParam=*"}, {"0x0051"}},
        {"a password's arrow key stays", &secret_, WM_KEYDOWN, VK_LEFT, 1, {"wParam=0x0025"}, {}},
        {"a plain character", &plain_, WM_CHAR, 'q', 1, {"WM_CHAR wParam=0x0071"}, {}},
        {"messages by class", &list_, LB_ADDSTRING, 0, text("item"), {"LISTBOX #103 LB_ADDSTRING", "\"item\""}, {}},
        {"the same number for an edit", &plain_, WM_USER + 1, 0, 5, {"EM_SETSEL"}, {}},
        {"unknown numbers", &plain_, 0x0777, 3, 4, {"0x0777 wParam=0x0003 lParam=0x00000004"}, {}},
        {"a buffer is no text", &secret_, WM_GETTEXT, 10, text("hunter2"), {"WM_GETTEXT wParam=0x000A lParam=(pointer)"}, {"hunter2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = traceLine(*c.window, c.message, c.wParam, c.lParam);
        for (const char* p : c.present) EXPECT_NE(line.find(p), std::string::npos) << line << " lacks " << p;
        for (const char* a : c.absent) EXPECT_EQ(line.find(a), std::string::npos) << line << " has " << a;
    }
    EXPECT_EQ(traceLine(host_, WM_SETTEXT, 0, text("x")), "");  // neither dialog nor control

    // Dialogs are traced, with the dialog messages by name.
    const pellam::platform::DialogTemplate dialogs[] = {
        {"CoreTraced", WS_POPUP, 0, 0, 10, 10, "Traced", "", 0, nullptr, 0, "t", 1}};
    // The dialog is created by template name, so this registration has to come first and stay in
    // scope.
    RegisteredTemplates templates("CORETESTTRACE", dialogs, 1);
    const HWND dialog = CreateDialogParam(0, "CoreTraced", 0, nullptr, 0);
    ASSERT_NE(dialog, 0);
    const std::string line = traceLine(dialog, DM_GETDEFID, 0, 0);
    EXPECT_NE(line.find("#32770 #0 DM_GETDEFID"), std::string::npos) << line;
    DestroyWindow(dialog);
    EXPECT_EQ(traceLine(0x7FFE, WM_SETTEXT, 0, text("x")), "");
}

TEST_F(WindowTraceTest, TracingWritesEveryDeliveredMessageWithoutPasswords)
{
    pellam::platform::setTraceEnabled(true);
    // Capture starts before the first message, and the switch goes off before "after" is sent, so
    // that word in the output would mean a message was traced with tracing off.
    testing::internal::CaptureStderr();
    SetWindowText(secret_, "topsecret");
    SendMessage(secret_, WM_CHAR, 'x', 1);
    char buffer[32];
    // Reading the password back must leave a WM_GETTEXT line without the text.
    GetWindowText(secret_, buffer, sizeof buffer);
    SetWindowText(plain_, "visible");
    pellam::platform::setTraceEnabled(false);
    SetWindowText(plain_, "after");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("topsecret"), std::string::npos) << err;
    EXPECT_NE(err.find("<9 characters>"), std::string::npos) << err;
    EXPECT_NE(err.find("\"visible\""), std::string::npos) << err;
    EXPECT_EQ(err.find("after"), std::string::npos) << err;
    EXPECT_NE(err.find("WM_GETTEXT"), std::string::npos) << err;
}

}  // namespace
