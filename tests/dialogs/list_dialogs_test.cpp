// GETTWOCOLUMNLIST over templates registered here: the field viewer (ViewOnly), a template that
// is missing, and the result cleaning with the module's separators, answered by user scripts.
#include <gtest/gtest.h>

#include <string>

#include "frame/module_state.h"
#include "include/pellam.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;

constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

const DialogItemTemplate kViewerItems[] = {
    {"", 200, "STATIC", WS_CHILD | WS_VISIBLE, 8, 8, 84, 8},
    {"", 201, "STATIC", WS_CHILD | WS_VISIBLE, 96, 8, 216, 8},
    {"", 105, "LISTBOX", kList | LBS_SORT, 8, 24, 304, 112},
    {"OK", IDOK, "BUTTON", kButton | BS_DEFPUSHBUTTON, 136, 144, 48, 16},
};
const DialogItemTemplate kIntItems[] = {
    {"", 105, "LISTBOX", kList, 8, 8, 96, 112},
    {"OK", IDOK, "BUTTON", kButton | BS_DEFPUSHBUTTON, 12, 128, 44, 16},
    {"Cancel", IDCANCEL, "BUTTON", kButton | BS_PUSHBUTTON, 60, 128, 44, 16},
};
// Only these two: every other list template is missing here.
const DialogTemplate kDialogs[] = {
    {"VIEWTABLEFIELDS", kDialog, 20, 20, 320, 168, "Please Select", "", 0, kViewerItems, 4, __FILE__, __LINE__},
    {"LISTINT", kDialog, 20, 20, 112, 152, "Please Select", "", 0, kIntItems, 3, __FILE__, __LINE__},
};
const pellam::platform::ResourceTable kTable = {kDialogs, 2};

class ListDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pellam::platform::registerResources("LIST_DIALOG_TESTS", &kTable);
        saved_ = pellam::moduleState();
    }
    void TearDown() override
    {
        pellam::moduleState() = saved_;
        pellam::platform::unregisterResources("LIST_DIALOG_TESTS");
    }

    std::string show(const std::string& script, const char* items, const char* selection, const char* headings)
    {
        const char* result = nullptr;
        auto run = pellam::platform::runScript(
            script, [&] { result = GETTWOCOLUMNLIST(0, "Fields", items, selection, headings); });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        EXPECT_NE(result, nullptr);
        return result ? result : "<null>";
    }

    void expectOptionsReset()
    {
        EXPECT_EQ(pellam::moduleState().sortType, 1);
        EXPECT_EQ(pellam::moduleState().wideList, 0);
        EXPECT_EQ(pellam::moduleState().viewOnly, 0);
    }

private:
    pellam::ModuleState saved_;
};

TEST_F(ListDialogsTest, FieldViewerReturnsTheCallersText)
{
    struct Case {
        const char* script;
        const char* result;
    };
    const Case cases[] = {
        {"expect template \"VIEWTABLEFIELDS\"\nexpect dialog \"Fields\"\nexpect text 200 \"Field\"\n"
         "expect text 201 \"Value\"\nkey Enter\n",
         "Ohio"},
        // The user's pick does not replace the caller's text.
        {"select 105 #1\nclick 1\n", "Ohio"},
        {"dblclick 105 #0\n", "Ohio"},
        {"select 105 #1\nkey Escape\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        pellam::moduleState().viewOnly = 1;
        pellam::moduleState().wideList = 1;
        pellam::moduleState().sortType = 0;
        EXPECT_EQ(show(c.script, "City\tColumbus\nState\tOhio", "Ohio", "Field\tValue"), c.result);
        expectOptionsReset();
    }
}

TEST_F(ListDialogsTest, MissingTemplateShowsNothingAndReturnsNothing)
{
    struct Case {
        int16_t sortType;
        int16_t wide;
        const char* headings;
    };
    const Case cases[] = {{1, 0, ""}, {0, 1, ""}, {1, 1, "A\tB"}, {2, 0, "A\tB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sortType) + " " + c.headings);
        pellam::moduleState().sortType = c.sortType;
        pellam::moduleState().wideList = c.wide;
        EXPECT_EQ(show("", "a\nb", "b", c.headings), "");
        expectOptionsReset();
    }
}

TEST_F(ListDialogsTest, NumericResultIsCleanedWithTheModulesSeparators)
{
    struct Case {
        const char* thousands;
        const char* decimal;
        const char* item;
        const char* result;
    };
    const Case cases[] = {
        {",", ".", "1,234,567.50", "1234567.50"},
        {"'", ",", "12'345,5", "12345.5"},
        {" ", ",", "1 000,25", "1000.25"},
        {"", ",", "1,5", "1.5"},  // no thousands separator: only the decimal comma changes
        {".", ",", "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        pellam::NumberSeparators& separators = pellam::moduleState().separators;
        separators.thousands[0] = c.thousands[0];
        separators.decimal[0] = c.decimal[0];
        pellam::moduleState().sortType = 2;
        EXPECT_EQ(show("expect template \"LISTINT\"\nselect 105 #0\nkey Enter\n", c.item, "", ""), c.result);
        expectOptionsReset();
    }
}

}  // namespace
