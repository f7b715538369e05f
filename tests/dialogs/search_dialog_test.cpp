// The search dialog's procedure on a window made by hand with its five controls, and
// PLSEARCHFOR where no template can be found (this test program registers none).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

extern "C" const char* PLSEARCHFOR(HWND parent, const char* fieldList, const char* options, const char* initialValue,
                                   const char* preselectField);
extern "C" BOOL GETSEARCHINFO(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// A window with the search dialog's controls, to send the procedure its messages.
class SearchControls {
public:
    SearchControls()
    {
        window_ = CreateWindow("STATIC", "Locate Value", WS_POPUP, 0, 0, 480, 272, 0, 0, 0, nullptr);
        CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 32, 32, 416, 32, window_, 514, 0, nullptr);
        CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 32, 112, 416, 160, window_, 513, 0,
                     nullptr);
        CreateWindow("BUTTON", "&Case-sensitive", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 32, 176, 192, 16, window_,
                     516, 0, nullptr);
        CreateWindow("BUTTON", "&Exact Match", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, 32, 208, 192, 16,
                     window_, 517, 0, nullptr);
        CreateWindow("BUTTON", "Pattern Match (..)", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 32, 224, 192, 16,
                     window_, 518, 0, nullptr);
    }
    ~SearchControls() { DestroyWindow(window_); }

    HWND window() const { return window_; }
    BOOL send(UINT message, WPARAM wParam = 0) { return GETSEARCHINFO(window_, message, wParam, 0); }

    int checked(int id) const { return static_cast<int>(SendDlgItemMessage(window_, id, BM_GETCHECK, 0, 0)); }
    void setCheck(int id, int state) { SendDlgItemMessage(window_, id, BM_SETCHECK, state, 0); }
    std::string text(int id) const
    {
        char buffer[256] = {};
        GetDlgItemText(window_, id, buffer, sizeof buffer);
        return buffer;
    }
    int fieldCount() const { return static_cast<int>(SendDlgItemMessage(window_, 513, CB_GETCOUNT, 0, 0)); }
    std::string field(int index) const
    {
        char buffer[256] = {};
        SendDlgItemMessage(window_, 513, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    void selectField(int index) { SendDlgItemMessage(window_, 513, CB_SETCURSEL, index, 0); }
    void setValue(const char* value) { SetDlgItemText(window_, 514, value); }

private:
    HWND window_ = 0;
};

// Sets the state for the next dialog the way a call does; without a template no dialog opens.
void prepare(const char* fields, const char* options, const char* initial, const char* preselect)
{
    EXPECT_STREQ(PLSEARCHFOR(0, fields, options, initial, preselect), "");
}

TEST(SearchDialog, StartFillsTheControlsFromTheCall)
{
    struct Case {
        const char* fields;
        const char* options;
        const char* initial;
        const char* preselect;
        int caseSensitive, exact, pattern;
        int fieldCount;
        const char* selected;
    };
    const Case cases[] = {
        {"Name\nCity\nPhone", "Y", "Bo", "Ci", 1, 0, 1, 3, "City"},
        {"Name\nCity\nPhone", "NY", "", "PHONE", 0, 1, 0, 3, "Phone"},
        {"Name\nCity\nPhone", "YYes", "x", "Zip", 1, 1, 0, 3, "Name"},
        {"Name\n\nCity\n", "N", "", "C", 0, 0, 1, 3, "City"},  // a trailing line feed gives an empty field
        {"", "Y", "", "Name", 1, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.preselect);
        prepare(c.fields, c.options, c.initial, c.preselect);
        SearchControls dialog;
        EXPECT_EQ(dialog.send(WM_INITDIALOG), 1);
        EXPECT_EQ(dialog.checked(516), c.caseSensitive);
        EXPECT_EQ(dialog.checked(517), c.exact);
        EXPECT_EQ(dialog.checked(518), c.pattern);
        EXPECT_EQ(dialog.fieldCount(), c.fieldCount);
        EXPECT_EQ(dialog.text(513), c.selected);
        EXPECT_EQ(dialog.text(514), c.initial);
    }
}

TEST(SearchDialog, FieldsKeepTheirOrderInAnUnsortedList)
{
    prepare("Phone\nName\nCity", "", "", "");
    SearchControls dialog;
    dialog.send(WM_INITDIALOG);
    ASSERT_EQ(dialog.fieldCount(), 3);
    EXPECT_EQ(dialog.field(0), "Phone");
    EXPECT_EQ(dialog.field(1), "Name");
    EXPECT_EQ(dialog.field(2), "City");
}

TEST(SearchDialog, OkRemembersTheChoicesAndCancelDoesNot)
{
    prepare("Name\nCity\nPhone", "NY", "", "");
    {
        SearchControls dialog;
        dialog.send(WM_INITDIALOG);
        dialog.setCheck(516, 1);
        dialog.setCheck(517, 0);
        dialog.setCheck(518, 1);
        dialog.selectField(1);
        dialog.setValue("Bonn");
        EXPECT_EQ(dialog.send(WM_COMMAND, IDOK), 1);
    }
    // No options, no preselection: what the last OK chose.
    prepare("Name\nCity\nPhone", "", "", "");
    {
        SearchControls dialog;
        dialog.send(WM_INITDIALOG);
        EXPECT_EQ(dialog.checked(516), 1);
        EXPECT_EQ(dialog.checked(517), 0);
        EXPECT_EQ(dialog.checked(518), 1);
        EXPECT_EQ(dialog.text(513), "City");
        EXPECT_EQ(dialog.text(514), "");  // the value box takes each call's initial value
        dialog.selectField(2);
        dialog.setCheck(516, 0);
        EXPECT_EQ(dialog.send(WM_COMMAND, IDCANCEL), 1);
    }
    prepare("Name\nCity\nPhone", "", "", "");
    {
        SearchControls dialog;
        dialog.send(WM_INITDIALOG);
        EXPECT_EQ(dialog.checked(516), 1);
        EXPECT_EQ(dialog.text(513), "City");
    }
}

TEST(SearchDialog, OtherMessagesAndControlsAreLeftAlone)
{
    SearchControls dialog;
    EXPECT_EQ(dialog.send(WM_COMMAND, 513), 0);
    EXPECT_EQ(dialog.send(WM_COMMAND, 514), 0);
    EXPECT_EQ(dialog.send(WM_COMMAND, 518), 0);
    EXPECT_EQ(dialog.send(WM_PAINT), 0);
}

}  // namespace
