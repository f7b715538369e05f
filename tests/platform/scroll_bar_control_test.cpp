// The SCROLLBAR control and the scroll functions: ranges, positions, and the scroll messages of
// clicks and thumb drags.
#include "list_box_test_window.h"

#include "platform/user/controls/scroll_bar_control.h"

#include <vector>

namespace {

using control_test::ControlTest;
using control_test::Event;
using control_test::events;

// Drives a SCROLLBAR control with mouse and key messages and compares the scroll messages that its
// parent logs in events() with a list built by scrolls(). makeBar gives most tests the same start,
// position 5 in a range of 0 to 10, with an empty log. The parent here never answers a scroll
// message by moving the bar, so the stored position stays at 5 whatever is clicked, pressed or
// dragged. The remaining tests call the scroll functions directly and check how positions are kept
// inside the range.
class ScrollBarTest : public ControlTest {
protected:
    // A vertical bar 16 wide and 100 high: arrows 0-15 and 84-99, track 16-83, thumb 16 long.
    HWND makeBar(DWORD style = SBS_VERT)
    {
        // SBS_HORZ has no bit of its own, so the test is for SBS_VERT, and its absence swaps width
        // and height.
        HWND bar = child("SCROLLBAR", style, 30, style & SBS_VERT ? 16 : 100,
                         style & SBS_VERT ? 100 : 16);
        // The range has to come first. A new control's range is 0 to 0, and a position of 5 set
        // before it would be limited to 0.
        SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
        SetScrollPos(bar, SB_CTL, 5, FALSE);
        events().clear();
        return bar;
    }

    // The fixed 8 is the middle of the bar's 16 pixel thickness, so only the distance along the
    // bar decides which part is hit.
    static LPARAM at(int along, bool vertical = true)
    {
        return vertical ? MAKELPARAM(8, along) : MAKELPARAM(along, 8);
    }

    // Each pair is a scroll code and the position sent with it.
    std::vector<Event> scrolls(UINT message, std::vector<std::pair<WORD, WORD>> codes, HWND bar)
    {
        std::vector<Event> result;
        for (auto [code, position] : codes) result.push_back({message, 0, code, position, bar});
        return result;
    }
};

TEST_F(ScrollBarTest, RangeAndPosition)
{
    HWND bar = child("SCROLLBAR", SBS_VERT, 30, 16, 100);
    // Starting from -1 shows that the zeros were really written by the call.
    int minimum = -1, maximum = -1;
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);  // a control's range starts empty
    EXPECT_EQ(maximum, 0);
    SetScrollRange(bar, SB_CTL, -5, 20, TRUE);
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, -5);
    EXPECT_EQ(maximum, 20);
    struct Step {
        int set;
        int previous;
        int position;
    };
    // The previous position returned is the limited one, not the one asked for: setting 25 stores
    // 20, and the next call returns 20 while -9 becomes -5.
    const Step steps[] = {{7, 0, 7}, {25, 7, 20}, {-9, 20, -5}, {0, -5, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, s.set, TRUE), s.previous);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), s.position);
        EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), s.position);
    }
    SetScrollPos(bar, SB_CTL, 15, FALSE);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);  // the position stays inside a new range
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
    // The minimum is in the low word and the maximum in the high word, for setting as well as for
    // reading.
    EXPECT_EQ(SendMessage(bar, SBM_GETRANGE, 0, 0), MAKELONG(0, 10));
    // The new range 2 to 4 pulls the position from 10 down to 4, which SBM_SETPOS then returns as
    // the previous one.
    EXPECT_EQ(SendMessage(bar, SBM_SETRANGE, TRUE, MAKELONG(2, 4)), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
    EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 3, TRUE), 4);
    EXPECT_TRUE(events().empty());  // setting never notifies
}

TEST_F(ScrollBarTest, ClicksSendTheirCodeThenEndScroll)
{
    HWND bar = makeBar();
    struct Case {
        const char* what;
        int along;
        WORD code;
    };
    // Position 5 of 0-10 puts the thumb at 16 + 5 * (68 - 16) / 10 = 42, to 57.
    const Case cases[] = {
        {"top arrow", 3, SB_LINEUP},
        {"bottom arrow", 95, SB_LINEDOWN},
        {"track above the thumb", 30, SB_PAGEUP},
        {"track below the thumb", 70, SB_PAGEDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events().clear();
        SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(c.along));
        // The code is sent on the press already. The release adds only SB_ENDSCROLL, as the second
        // comparison of the whole log shows.
        EXPECT_EQ(events(), scrolls(WM_VSCROLL, {{c.code, 5}}, bar));
        SendMessage(bar, WM_LBUTTONUP, 0, at(c.along));
        EXPECT_EQ(events(), scrolls(WM_VSCROLL, {{c.code, 5}, {SB_ENDSCROLL, 5}}, bar));
    }
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);  // the owner moves the bar, not the click
}

TEST_F(ScrollBarTest, ThumbDragTracksThenSetsThePosition)
{
    HWND bar = makeBar();
    // The grip of 3 pixels (45 - 42) is kept during the drag and is subtracted from each later
    // mouse position.
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(45));  // 3 pixels into the thumb
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(pellam::platform::scrollBarState(bar, SB_CTL).tracking);
    // The thumb's travel is 52 pixels and starts at 16. 21 - 16 = 5 pixels make 50 / 52, about
    // 0.96, which is rounded to 1 where cutting off would give 0.
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, at(24));   // thumb at 21: 5 * 10 / 52 -> 1
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, at(24));   // no move, no message
    SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, at(200));  // beyond the end: the maximum
    EXPECT_EQ(pellam::platform::scrollBarState(bar, SB_CTL).trackPosition, 10);
    SendMessage(bar, WM_LBUTTONUP, 0, at(200));
    // The thumb messages carry the dragged position, but SB_ENDSCROLL carries the stored one. That
    // is still 5, because nobody called SetScrollPos on SB_THUMBPOSITION.
    EXPECT_EQ(events(), scrolls(WM_VSCROLL,
                                {{SB_THUMBTRACK, 1}, {SB_THUMBTRACK, 10}, {SB_THUMBPOSITION, 10},
                                 {SB_ENDSCROLL, 5}},
                                bar));
    EXPECT_FALSE(pellam::platform::scrollBarState(bar, SB_CTL).tracking);
}

TEST_F(ScrollBarTest, KeysOfAFocusedBar)
{
    HWND bar = makeBar();
    // The bar asks for the arrow keys only, so a dialog keeps Tab for moving the focus.
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    const std::pair<WPARAM, WORD> keys[] = {
        {VK_UP, SB_LINEUP},   {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
        {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},    {VK_END, SB_BOTTOM},
    };
    for (auto [virtualKey, code] : keys) {
        SCOPED_TRACE(virtualKey);
        events().clear();
        key(bar, virtualKey);
        EXPECT_EQ(events(), scrolls(WM_VSCROLL, {{code, 5}, {SB_ENDSCROLL, 5}}, bar));
    }
    events().clear();
    key(bar, VK_TAB);
    EXPECT_TRUE(events().empty());
}

TEST_F(ScrollBarTest, HorizontalBarSendsHorizontalScroll)
{
    // The codes are the same as for a vertical bar, so SB_LINEUP here means left. Only the message
    // tells the direction.
    HWND bar = makeBar(SBS_HORZ);
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(3, false));
    SendMessage(bar, WM_LBUTTONUP, 0, at(3, false));
    EXPECT_EQ(events(), scrolls(WM_HSCROLL, {{SB_LINEUP, 5}, {SB_ENDSCROLL, 5}}, bar));
}

TEST_F(ScrollBarTest, AnEmptyRangeTakesNoClicks)
{
    HWND bar = makeBar();
    // With minimum and maximum equal there is nowhere to scroll to, so neither the arrow at 3 nor
    // the track at 50 sends anything, not even SB_ENDSCROLL.
    SetScrollRange(bar, SB_CTL, 0, 0, FALSE);
    click(bar, 8, 3);
    click(bar, 8, 50);
    EXPECT_TRUE(events().empty());
}

TEST_F(ScrollBarTest, WindowBarsAndBadArguments)
{
    HWND styled = child("ControlTestParent", WS_VSCROLL, 40, 50, 50);
    int minimum = -1, maximum = -1;
    GetScrollRange(styled, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 100);  // a bar of the window's style starts at 0 to 100
    GetScrollRange(styled, SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(maximum, 0);
    // Each bar of a window has its own state: the vertical one limits 70 to 50, while the
    // horizontal one stays at 0.
    SetScrollRange(styled, SB_VERT, 0, 50, FALSE);
    EXPECT_EQ(SetScrollPos(styled, SB_VERT, 70, FALSE), 0);
    EXPECT_EQ(GetScrollPos(styled, SB_VERT), 50);
    EXPECT_EQ(GetScrollPos(styled, SB_HORZ), 0);
    // SB_CTL on a window that is no scroll bar, a bad bar and a bad window do nothing.
    HWND list = child("LISTBOX", 0, 41, 50, 50);
    SendMessage(list, LB_ADDSTRING, 0, text("x"));
    SetScrollRange(list, SB_CTL, 0, 5, FALSE);
    EXPECT_EQ(SetScrollPos(list, SB_CTL, 1, FALSE), 0);
    // The item count shows that the refused SB_CTL calls left the list box's own content alone.
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
    SetScrollRange(styled, 7, 0, 5, FALSE);
    EXPECT_EQ(GetScrollPos(styled, 7), 0);
    SetScrollRange(0, SB_VERT, 0, 5, FALSE);
    EXPECT_EQ(GetScrollPos(0, SB_VERT), 0);
    // Either result pointer may be null.
    GetScrollRange(styled, SB_VERT, nullptr, nullptr);
    DestroyWindow(styled);
    // The vertical position was 50 until here. Reading 0 afterwards shows that nothing of it is
    // kept under the old handle.
    pellam::platform::forgetScrollBars(styled);
    EXPECT_EQ(GetScrollPos(styled, SB_VERT), 0);
}

}  // namespace
