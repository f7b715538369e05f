// The STATIC control: its text, its alignment kept in the style, and its dialog code.
#include <gtest/gtest.h>

#include "control_test_parent.h"

namespace {

using pellam::platform::testing::ControlTestParent;
using pellam::platform::testing::textOf;

TEST(StaticControlTest, KindsKeepTextStyleAndAnswerStatic)
{
    struct Case {
        const char* what;
        DWORD style;
        const char* text;
    };
    const Case cases[] = {
        {"left", SS_LEFT, "Name:"},
        {"centred", SS_CENTER, "Title"},
        {"right", SS_RIGHT, "Total"},
        {"no prefix", SS_LEFT | SS_NOPREFIX, "A & B"},
        {"icon: the text is the icon's name", SS_ICON, "APPICON"},
        {"black rectangle", SS_BLACKRECT, ""},
    };
    ControlTestParent parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND label = parent.create("STATIC", c.text, c.style, 300, 120, 16);
        ASSERT_NE(label, 0);
        EXPECT_EQ(textOf(label), c.text);
        EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(label, GWL_STYLE)) & 0xFF, c.style);
        DestroyWindow(label);
    }
    EXPECT_TRUE(ControlTestParent::log().empty());
}

TEST(StaticControlTest, TextChangesAndIsCutToTheBuffer)
{
    ControlTestParent parent;
    HWND label = parent.create("STATIC", "first", SS_LEFT, 300);
    EXPECT_EQ(SendMessage(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("second text")), TRUE);
    EXPECT_EQ(textOf(label), "second text");
    EXPECT_EQ(SendMessage(label, WM_GETTEXTLENGTH, 0, 0), 11);
    SetDlgItemText(parent.handle(), 300, "third");
    char buffer[4];
    EXPECT_EQ(GetDlgItemText(parent.handle(), 300, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "thi");
    EXPECT_EQ(GetWindowTextLength(label), 5);
    SendMessage(label, WM_SETTEXT, 0, 0);
    EXPECT_EQ(textOf(label), "");
    EXPECT_EQ(SendMessage(label, WM_GETTEXT, sizeof buffer, 0), 0);
    // Clicks and keys do nothing and notify nothing.
    SendMessage(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessage(label, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    SendMessage(label, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(ControlTestParent::log().empty());
}

}  // namespace
