// GDI text measuring, cursors and the recorded beeps.
#include <gtest/gtest.h>

#include "platform/user/cursor_sound.h"
#include "platform/gdi/gdi.h"
#include "platform/win_user.h"

namespace {

using pellam::platform::fontMetrics;

TEST(GdiText, FontCells)
{
    struct Case {
        int height, width;
        int cellWidth, cellHeight;
    } cases[] = {
        {0, 0, 8, 16}, {16, 0, 8, 16}, {-16, 0, 8, 16}, {-10, 0, 5, 10}, {13, 0, 6, 13},
        {1, 0, 1, 1}, {-24, 7, 7, 24}, {0, 4, 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << "," << c.width);
        const HFONT font = CreateFont(c.height, c.width, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
        ASSERT_NE(font, 0);
        EXPECT_EQ(fontMetrics(font).width, c.cellWidth);
        EXPECT_EQ(fontMetrics(font).height, c.cellHeight);
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_FALSE(DeleteObject(font));
    }
    for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT, SYSTEM_FIXED_FONT}) {
        const HGDIOBJ font = GetStockObject(stock);
        ASSERT_NE(font, 0);
        EXPECT_EQ(fontMetrics(font).width, 8);
        EXPECT_EQ(fontMetrics(font).height, 16);
        EXPECT_TRUE(DeleteObject(font));  // ignored
        EXPECT_EQ(GetStockObject(stock), font);
    }
    EXPECT_EQ(GetStockObject(-1), 0);
    EXPECT_EQ(GetStockObject(99), 0);
    EXPECT_EQ(fontMetrics(0).width, 8);  // no font: the system font
}

TEST(GdiText, ExtentsWithTheSelectedFont)
{
    const HDC dc = GetDC(GetDesktopWindow());
    ASSERT_NE(dc, 0);
    const HFONT font = CreateFont(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "X");
    struct Case {
        const char* text;
        int count;
        bool scaled;
        int width, height;
    } cases[] = {
        {"abc", 3, false, 24, 16}, {"abc", 2, false, 16, 16}, {"", 0, false, 0, 16},
        {"abc", 10, false, 24, 16},  // stops at the terminating zero
        {"a\tb", 3, false, 80, 16},  // a tab is 8 cells
        {"abc", 3, true, 30, 20}, {"abc", -1, false, 0, 16}, {nullptr, 3, false, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? c.text : "(null)") << " " << c.count << " " << c.scaled);
        const HGDIOBJ previous = SelectObject(dc, c.scaled ? font : GetStockObject(SYSTEM_FONT));
        EXPECT_NE(previous, 0);
        const DWORD extent = GetTextExtent(dc, c.text, c.count);
        EXPECT_EQ(LOWORD(extent), c.width);
        EXPECT_EQ(HIWORD(extent), c.height);
    }
    // SelectObject gives back what was selected; a selected font cannot be deleted.
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, font), font);
    EXPECT_FALSE(DeleteObject(font));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, font), 0);  // a deleted font
    EXPECT_EQ(ReleaseDC(0, dc), 0);        // not the window it came from
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), dc), 1);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), dc), 0);
    EXPECT_EQ(GetTextExtent(dc, "abc", 3), 0u);  // released
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), 0);
    EXPECT_EQ(GetDC(0x7FFE), 0);
    EXPECT_EQ(pellam::platform::openDeviceContexts(), 0);
}

TEST(GdiText, AFreshContextHasTheSystemFontWhateverTheWindowsFont)
{
    const HFONT font = CreateFont(30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "X");
    SendMessage(GetDesktopWindow(), WM_SETFONT, font, FALSE);
    const HDC dc = GetDC(GetDesktopWindow());
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "ab", 2)), 16);
    ReleaseDC(GetDesktopWindow(), dc);
    SendMessage(GetDesktopWindow(), WM_SETFONT, 0, FALSE);
    DeleteObject(font);
}

TEST(Cursors, SystemCursorsAndSetCursor)
{
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    const HCURSOR beam = LoadCursor(0, IDC_IBEAM);
    EXPECT_NE(arrow, 0);
    EXPECT_NE(wait, 0);
    EXPECT_NE(arrow, wait);
    EXPECT_NE(beam, wait);
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadCursor(5, IDC_WAIT), 0);  // no module cursors here
    EXPECT_EQ(pellam::platform::cursorResourceId(wait), 32514);

    const HCURSOR before = SetCursor(wait);
    EXPECT_EQ(pellam::platform::currentCursor(), wait);
    EXPECT_EQ(SetCursor(before), wait);
    EXPECT_EQ(pellam::platform::currentCursor(), before);
    EXPECT_EQ(SetCursor(0x1234), before);  // not a cursor: nothing changes
    EXPECT_EQ(pellam::platform::currentCursor(), before);
}

TEST(Sound, BeepsAreRecorded)
{
    pellam::platform::clearBeeps();
    MessageBeep(0);
    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(pellam::platform::beeps(), (std::vector<UINT>{0, MB_ICONEXCLAMATION}));
    pellam::platform::clearBeeps();
    EXPECT_TRUE(pellam::platform::beeps().empty());
}

}  // namespace
