// BWCC's "BorBtn" (a push button, or a picture button with BBS_BITMAP) and "BorShade" (a panel).
#include <gtest/gtest.h>

#include <vector>

#include "control_test_parent.h"
#include "platform/user/controls/control_internals.h"

namespace {

using pellam::platform::BM_CLICK_PRIVATE;
using pellam::platform::testing::click;
using pellam::platform::testing::ControlTestParent;
using pellam::platform::testing::textOf;

using Codes = std::vector<WORD>;

// The loop builds a fresh parent and button for each style, so clicks recorded and focus taken in
// one case cannot satisfy the checks of the next. The last case passes a check box style on
// purpose: the dialog code and the three clicks must come out as for a plain push button.
TEST(BwccControlsTest, BorBtnClicksAsAPushButtonWhateverItsPicture)
{
    struct Case {
        const char* what;
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {"push", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"default", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"picture", BS_PUSHBUTTON | BBS_BITMAP, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"default picture", BS_DEFPUSHBUTTON | BBS_BITMAP, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"another kind is still a push button", BS_AUTOCHECKBOX, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlTestParent parent;
        HWND button = parent.create("BorBtn", "&Help", c.style | WS_TABSTOP, 9, 64, 24);
        ASSERT_NE(button, 0);
        EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), c.code);
        EXPECT_EQ(textOf(button), "&Help");
        click(button, 10, 10);
        // This is the second of three ways to press the button: mouse, space bar, then
        // BM_CLICK_PRIVATE. Each must add exactly one BN_CLICKED, so a key that clicked on both
        // down and up would make four.
        SendMessage(button, WM_KEYDOWN, VK_SPACE, 1);
        // Bits 30 and 31 of lParam mark a key that was down and is now released, and the low word
        // is a repeat count of 1.
        SendMessage(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
        SendMessage(button, BM_CLICK_PRIVATE, 0, 0);
        EXPECT_EQ(parent.takeCodes(), (Codes{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
        // An automatic check box would be checked after three clicks, so 0 here shows that
        // BS_AUTOCHECKBOX is not acted on.
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(GetFocus(), button);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)) & BBS_BITMAP, c.style & BBS_BITMAP);
    }
}

TEST(BwccControlsTest, BorBtnSwitchesDefaultLikeAPushButton)
{
    ControlTestParent parent;
    HWND button = parent.create("BorBtn", "OK", BS_PUSHBUTTON | BBS_BITMAP, IDOK, 64, 24);
    // The new style is passed without BBS_BITMAP. The picture bit must survive all the same, which
    // the GWL_STYLE check below confirms.
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_NE(static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)) & BBS_BITMAP, 0u);
    // Released outside: no click.
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // The button is 64 wide, so x = 100 is outside it although the press at x = 10 was inside.
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
    EXPECT_EQ(parent.takeCodes(), Codes{});
}

TEST(BwccControlsTest, BorShadeIsAStaticPanel)
{
    ControlTestParent parent;
    for (DWORD style : {BSS_GROUP, BSS_HDIP, BSS_VDIP, BSS_HBUMP, BSS_VBUMP}) {
        SCOPED_TRACE(style);
        HWND shade = parent.create("BorShade", "Options", style, 20, 200, 100);
        ASSERT_NE(shade, 0);
        EXPECT_EQ(SendMessage(shade, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        EXPECT_EQ(textOf(shade), "Options");
        click(shade, 5, 5);
        EXPECT_NE(GetFocus(), shade);
        // The parent is shared by the whole loop and each panel uses id 20, so one panel goes
        // before the next is made.
        DestroyWindow(shade);
    }
    // Codes are read once after the loop, so a notification from any of the five styles fails
    // here.
    EXPECT_EQ(parent.takeCodes(), Codes{});
}

}  // namespace
