// The renderer's drawing of each control kind in its states, flat and with the 3D look, each
// picture compared with its golden; and the text model: what GetTextExtent measures is what is
// drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/golden_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/render/look.h"
#include "platform/render/text_painter.h"
#include "platform/render/window_renderer.h"
#include "platform/user/builtin_modules.h"
#include "platform/user/controls/scroll_bar_control.h"
#include "platform/win_user.h"

namespace {

namespace render = pellam::platform::render;

LPARAM text(const char* s) { return reinterpret_cast<LPARAM>(s); }

struct ControlCase {
    const char* name;  // the golden's name under tests/golden/controls/
    const char* className;
    const char* text;
    DWORD style;
    int width, height;
    std::function<void(HWND)> setUp;
};

void addItems(HWND window, UINT message, int count, const char* prefix = "Item ")
{
    for (int i = 0; i < count; ++i) {
        const std::string item = prefix + std::to_string(i);
        SendMessage(window, message, 0, text(item.c_str()));
    }
}

const ControlCase kCases[] = {
    {"static_left", "STATIC", "&Name:", SS_LEFT, 120, 16, nullptr},
    {"static_center", "STATIC", "Centred", SS_CENTER, 120, 16, nullptr},
    {"static_right", "STATIC", "Right", SS_RIGHT, 120, 16, nullptr},
    {"static_wrapped", "STATIC", "A text that wraps at its blanks", SS_LEFT, 120, 48, nullptr},
    {"static_no_prefix", "STATIC", "R&D", SS_LEFT | SS_NOPREFIX, 120, 16, nullptr},
    {"static_disabled", "STATIC", "&Disabled", SS_LEFT | WS_DISABLED, 120, 16, nullptr},
    {"static_icon", "STATIC", "exclamation", SS_ICON, 32, 32, nullptr},
    {"push", "BUTTON", "&Cancel", BS_PUSHBUTTON, 80, 28, nullptr},
    {"push_default", "BUTTON", "OK", BS_DEFPUSHBUTTON, 80, 28, nullptr},
    {"push_focused", "BUTTON", "OK", BS_DEFPUSHBUTTON, 80, 28, [](HWND b) { SetFocus(b); }},
    {"push_pressed", "BUTTON", "OK", BS_PUSHBUTTON, 80, 28, [](HWND b) { SendMessage(b, BM_SETSTATE, 1, 0); }},
    {"push_disabled", "BUTTON", "OK", BS_PUSHBUTTON | WS_DISABLED, 80, 28, nullptr},
    {"check", "BUTTON", "&Bold", BS_AUTOCHECKBOX, 100, 20, nullptr},
    {"check_checked", "BUTTON", "&Bold", BS_AUTOCHECKBOX, 100, 20, [](HWND b) { SendMessage(b, BM_SETCHECK, 1, 0); }},
    {"check_indeterminate", "BUTTON", "Mixed", BS_AUTO3STATE, 100, 20,
     [](HWND b) { SendMessage(b, BM_SETCHECK, 2, 0); }},
    {"check_focused", "BUTTON", "&Bold", BS_AUTOCHECKBOX, 100, 20, [](HWND b) { SetFocus(b); }},
    {"check_disabled", "BUTTON", "&Bold", BS_AUTOCHECKBOX | WS_DISABLED, 100, 20,
     [](HWND b) { SendMessage(b, BM_SETCHECK, 1, 0); }},
    {"radio", "BUTTON", "One", BS_AUTORADIOBUTTON, 100, 20, nullptr},
    {"radio_checked", "BUTTON", "Two", BS_AUTORADIOBUTTON, 100, 20, [](HWND b) { SendMessage(b, BM_SETCHECK, 1, 0); }},
    {"group", "BUTTON", "&Size", BS_GROUPBOX, 120, 60, nullptr},
    {"edit", "EDIT", "some text", ES_AUTOHSCROLL | WS_BORDER, 160, 24, nullptr},
    {"edit_focused_selected", "EDIT", "some text", ES_AUTOHSCROLL | WS_BORDER, 160, 24,
     [](HWND e) { SetFocus(e); SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 9)); }},
    {"edit_caret", "EDIT", "some text", ES_AUTOHSCROLL | WS_BORDER, 160, 24,
     [](HWND e) { SetFocus(e); SendMessage(e, EM_SETSEL, 0, MAKELPARAM(4, 4)); }},
    {"edit_scrolled", "EDIT", "", ES_AUTOHSCROLL | WS_BORDER, 80, 24, [](HWND e) {
         SetFocus(e);
         for (const char c : std::string("abcdefghijklmnop")) SendMessage(e, WM_CHAR, c, 0);
     }},
    {"edit_password", "EDIT", "secret", ES_PASSWORD | WS_BORDER, 160, 24, nullptr},
    {"edit_disabled", "EDIT", "some text", WS_BORDER | WS_DISABLED, 160, 24, nullptr},
    {"edit_multiline", "EDIT", "first line\r\nsecond line\r\nthird", ES_MULTILINE | WS_BORDER | WS_VSCROLL, 160, 56,
     nullptr},
    {"list", "LISTBOX", "", WS_BORDER | WS_VSCROLL, 120, 80, [](HWND l) { addItems(l, LB_ADDSTRING, 3); }},
    {"list_selected_focused", "LISTBOX", "", WS_BORDER | WS_VSCROLL, 120, 80, [](HWND l) {
         addItems(l, LB_ADDSTRING, 3);
         SendMessage(l, LB_SETCURSEL, 1, 0);
         SetFocus(l);
     }},
    {"list_scrolled", "LISTBOX", "", WS_BORDER | WS_VSCROLL, 120, 80, [](HWND l) {
         addItems(l, LB_ADDSTRING, 40);
         SendMessage(l, LB_SETCURSEL, 20, 0);
     }},
    {"list_multiple", "LISTBOX", "", WS_BORDER | LBS_MULTIPLESEL, 120, 80, [](HWND l) {
         addItems(l, LB_ADDSTRING, 4);
         SendMessage(l, LB_SETSEL, TRUE, 0);
         SendMessage(l, LB_SETSEL, TRUE, 2);
     }},
    {"list_tab_stops", "LISTBOX", "", WS_BORDER | LBS_USETABSTOPS, 160, 48, [](HWND l) {
         const int stops[] = {40};
         SendMessage(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
         SendMessage(l, LB_ADDSTRING, 0, text("a\tb\tc"));
         SendMessage(l, LB_ADDSTRING, 0, text("long one\tx"));
     }},
    {"list_horizontal_extent", "LISTBOX", "", WS_BORDER | WS_HSCROLL, 120, 64, [](HWND l) {
         SendMessage(l, LB_ADDSTRING, 0, text("a very long item that needs scrolling"));
         SendMessage(l, LB_SETHORIZONTALEXTENT, 300, 0);
         SendMessage(l, WM_HSCROLL, SB_LINEDOWN, 0);
     }},
    {"list_disabled", "LISTBOX", "", WS_BORDER | WS_DISABLED, 120, 48, [](HWND l) { addItems(l, LB_ADDSTRING, 2); }},
    {"combo", "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 120, 80, [](HWND c) {
         addItems(c, CB_ADDSTRING, 3, "Colour ");
         SendMessage(c, CB_SETCURSEL, 1, 0);
     }},
    {"combo_focused", "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 120, 80, [](HWND c) {
         addItems(c, CB_ADDSTRING, 3, "Colour ");
         SendMessage(c, CB_SETCURSEL, 1, 0);
         SetFocus(c);
     }},
    {"combo_dropped", "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 120, 80, [](HWND c) {
         addItems(c, CB_ADDSTRING, 3, "Colour ");
         SendMessage(c, CB_SETCURSEL, 1, 0);
         SetFocus(c);
         SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
     }},
    {"scroll_bar", "SCROLLBAR", "", SBS_HORZ, 120, 16, [](HWND s) {
         SetScrollRange(s, SB_CTL, 0, 10, FALSE);
         SetScrollPos(s, SB_CTL, 7, FALSE);
     }},
    {"scroll_bar_vertical", "SCROLLBAR", "", SBS_VERT, 16, 80, [](HWND s) {
         SetScrollRange(s, SB_CTL, 0, 10, FALSE);
         SetScrollPos(s, SB_CTL, 3, FALSE);
     }},
    {"borbtn", "BorBtn", "&Yes", BS_PUSHBUTTON, 80, 28, nullptr},
    {"borbtn_default_focused", "BorBtn", "OK", BS_DEFPUSHBUTTON, 80, 28, [](HWND b) { SetFocus(b); }},
    {"borbtn_info", "BorBtn", "info", BBS_BITMAP, 48, 48, nullptr},
    {"borbtn_attention", "BorBtn", "attention", BBS_BITMAP, 48, 48, nullptr},
    {"borshade_group", "BorShade", "", BSS_GROUP, 120, 40, nullptr},
    {"borshade_hdip", "BorShade", "", BSS_HDIP, 120, 8, nullptr},
};

// The control alone on a window of its own, the space below it left for a dropped list.
render::PixelBuffer picture(const ControlCase& c, bool threeD)
{
    const HWND parent = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, c.width + 16,
                                     c.height + 16 + (std::string(c.className) == "COMBOBOX" ? 64 : 0), 0, 0, 0,
                                     nullptr);
    const HWND control = CreateWindow(c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, 8, 8, c.width, c.height,
                                      parent, static_cast<HMENU>(10), 0, nullptr);
    EXPECT_NE(control, 0) << c.name;
    if (threeD) {
        Ctl3dRegister(0);
        Ctl3dSubclassDlgEx(parent, CTL3D_ALL);
    }
    if (c.setUp) c.setUp(control);
    render::PixelBuffer out = render::renderWindow(parent);
    SetFocus(0);
    DestroyWindow(parent);
    if (threeD) Ctl3dUnregister(0);
    return out;
}

TEST(RenderControlsTest, EachKindInEachStateMatchesItsGolden)
{
    for (const ControlCase& c : kCases)
        for (const bool threeD : {false, true}) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(golden::matchesGolden(picture(c, threeD),
                                              std::string("controls/") + c.name + (threeD ? "_3d" : "")));
        }
}

// Frames of top-level windows: dialog frame with caption and close box, active and inactive; a
// caption without the close box; a plain border; no frame at all.
TEST(RenderControlsTest, FramesMatchTheirGoldens)
{
    struct FrameCase {
        const char* name;
        DWORD style;
        bool active;
    } cases[] = {
        {"dialog_active", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, true},
        {"dialog_inactive", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, false},
        {"caption_without_close_box", WS_POPUP | WS_CAPTION, true},
        {"border", WS_POPUP | WS_BORDER, true},
        {"none", WS_POPUP, true},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND window = CreateWindow("STATIC", "A Caption", c.style | WS_VISIBLE, 10, 10, 160, 48, 0, 0, 0, nullptr);
        CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 40, 10, 80, 28, window,
                     static_cast<HMENU>(1), 0, nullptr);
        const render::PixelBuffer picture = render::renderWindow(window, c.active);
        const render::FrameGeometry g = render::frameGeometry(window);
        DestroyWindow(window);
        EXPECT_EQ(picture.width(), g.width);
        EXPECT_EQ(picture.height(), g.height);
        EXPECT_EQ(g.client.width, 160);
        EXPECT_EQ(g.client.height, 48);
        EXPECT_TRUE(golden::matchesGolden(picture, std::string("frames/") + c.name));
    }
}

// A password edit shows one mask character per character: its picture is that of an edit
// holding the mask characters, whatever the text.
TEST(RenderControlsTest, APasswordEditShowsOnlyMaskCharacters)
{
    const ControlCase password{"", "EDIT", "secret", ES_PASSWORD | WS_BORDER, 160, 24, nullptr};
    const ControlCase other{"", "EDIT", "public", ES_PASSWORD | WS_BORDER, 160, 24, nullptr};
    const ControlCase masks{"", "EDIT", "******", WS_BORDER, 160, 24, nullptr};
    EXPECT_EQ(picture(password, false), picture(masks, false));
    EXPECT_EQ(picture(other, false), picture(masks, false));
}

// States that must show: each differs from the plain control's picture.
TEST(RenderControlsTest, StatesChangeThePicture)
{
    const auto differs = [](const char* plain, const char* changed) {
        const ControlCase* a = nullptr;
        const ControlCase* b = nullptr;
        for (const ControlCase& c : kCases) {
            if (std::string(c.name) == plain) a = &c;
            if (std::string(c.name) == changed) b = &c;
        }
        EXPECT_TRUE(a != nullptr && b != nullptr);
        EXPECT_NE(picture(*a, false), picture(*b, false)) << changed;
    };
    differs("push", "push_disabled");
    differs("push_default", "push_focused");
    differs("push_default", "push_pressed");
    differs("check", "check_checked");
    differs("check_checked", "check_indeterminate");
    differs("check", "check_focused");
    differs("radio", "radio_checked");
    differs("edit", "edit_focused_selected");
    differs("edit", "edit_caret");
    differs("list", "list_selected_focused");
    differs("combo", "combo_focused");
    differs("combo_focused", "combo_dropped");
}

// For fonts of several cells, a text is drawn within the width GetTextExtent gives it, and its
// last character reaches into its last cell.
TEST(RenderControlsTest, DrawnTextFitsTheMeasuredExtent)
{
    struct FontCase {
        int height, width;
    } fonts[] = {{0, 0}, {-16, 0}, {-24, 12}, {-12, 6}, {-32, 0}};
    const char* const texts[] = {"W", "MMMM", "a\tb", "Mixed Case 123"};
    for (const FontCase& f : fonts)
        for (const char* t : texts) {
            const HFONT font = f.height == 0 ? pellam::platform::systemFont()
                                             : CreateFont(f.height, f.width, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Fixed");
            const HDC dc = GetDC(0);
            const HGDIOBJ before = SelectObject(dc, font);
            const DWORD extent = GetTextExtent(dc, t, static_cast<int>(std::string(t).size()));
            SelectObject(dc, before);
            ReleaseDC(0, dc);
            const render::TextFont textFont = render::textFontOf(font);
            const int width = LOWORD(extent), height = HIWORD(extent);
            EXPECT_EQ(render::textWidth(t, textFont), width) << t;
            EXPECT_EQ(textFont.cellHeight, height) << t;
            render::PixelBuffer buffer(width + 20, height + 20, render::colour::kWhite);
            render::Canvas canvas(buffer);
            EXPECT_EQ(render::drawText(canvas, 10, 10, t, textFont, render::colour::kBlack), width);
            int left = buffer.width(), right = -1, top = buffer.height(), bottom = -1;
            for (int y = 0; y < buffer.height(); ++y)
                for (int x = 0; x < buffer.width(); ++x)
                    if (buffer.at(x, y) != render::colour::kWhite) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            SCOPED_TRACE(std::string(t) + " in a cell of " + std::to_string(textFont.cellWidth) + "x" +
                         std::to_string(textFont.cellHeight));
            EXPECT_GE(left, 10);
            EXPECT_LT(right, 10 + width);
            EXPECT_GT(right, 10 + width - textFont.cellWidth);
            EXPECT_GE(top, 10);
            EXPECT_LT(bottom, 10 + height);
            if (f.height != 0) DeleteObject(font);
        }
}

TEST(RenderControlsTest, MnemonicsAreMarkedAndDoubledAmpersandsKept)
{
    struct Case {
        const char* in;
        const char* shown;
        int underlined;
    } cases[] = {{"&Name:", "Name:", 0}, {"Sa&ve", "Save", 2}, {"R&&D", "R&D", -1}, {"&&&x", "&x", 1},
                 {"end&", "end&", -1}, {"", "", -1}};
    for (const Case& c : cases) {
        const render::MnemonicText m = render::mnemonicText(c.in);
        EXPECT_EQ(m.text, c.shown) << c.in;
        EXPECT_EQ(m.underlined, c.underlined) << c.in;
    }
}

TEST(RenderControlsTest, ABadHandleGivesAnEmptyPicture)
{
    EXPECT_EQ(render::renderWindow(0).width(), 0);
    EXPECT_EQ(render::renderWindow(0x7FFF).width(), 0);
}

}  // namespace
