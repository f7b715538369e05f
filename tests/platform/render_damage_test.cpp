// Damage: every change of a control's state reaches the presenter, so that a picture kept up
// to date by drawing only the changed windows equals a picture drawn afresh; and a key that
// moves a list's selection by one row changes only those two rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/window_picture.h"
#include "platform/render/window_renderer.h"
#include "platform/user/controls/scroll_bar_control.h"
#include "platform/user/presenter.h"
#include "platform/win_user.h"

namespace {

namespace render = pellam::platform::render;

// Hands every change to the picture, as an interactive presenter does.
class DamagePresenter final : public pellam::platform::Presenter {
public:
    explicit DamagePresenter(render::WindowPicture& picture) : picture_(picture)
    {
    }
    bool supplyInput(HWND) override { return false; }
    void windowChanged(HWND window) override
    {
        if (render::topLevelOf(window) == picture_.window()) picture_.invalidate(window);
    }

private:
    render::WindowPicture& picture_;
    // Declared last: leaves the stack before the rest of the presenter goes.
    pellam::platform::PresenterToken installed_ = pellam::platform::installPresenter(*this);
};

LPARAM text(const char* s) { return reinterpret_cast<LPARAM>(s); }

enum Id { kList = 10, kEdit, kCheck, kCombo, kButton, kScroll, kLabel };

class DamageTest : public testing::Test {
public:
    void SetUp() override
    {
        parent = CreateWindow("STATIC", "Damage", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 400, 300, 0,
                              0, 0, nullptr);
        make("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, kList, 8, 8, 160, 160);
        make("EDIT", "text", WS_BORDER | ES_AUTOHSCROLL, kEdit, 184, 8, 160, 24);
        make("BUTTON", "&Check", BS_AUTOCHECKBOX, kCheck, 184, 40, 120, 20);
        make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, kCombo, 184, 72, 160, 100);
        make("BUTTON", "OK", BS_DEFPUSHBUTTON, kButton, 184, 200, 80, 28);
        make("SCROLLBAR", "", SBS_HORZ, kScroll, 8, 240, 160, 16);
        make("STATIC", "Label", SS_LEFT, kLabel, 8, 176, 160, 16);
        for (int i = 0; i < 200; ++i) {
            const std::string row = "Row " + std::to_string(i);
            SendMessage(item(kList), LB_ADDSTRING, 0, text(row.c_str()));
        }
        for (const char* c : {"Red", "Green", "Blue"}) SendMessage(item(kCombo), CB_ADDSTRING, 0, text(c));
        SetScrollRange(item(kScroll), SB_CTL, 0, 10, FALSE);
        SendMessage(item(kList), LB_SETCURSEL, 3, 0);
        SetFocus(item(kList));
    }
    void TearDown() override
    {
        SetFocus(0);
        DestroyWindow(parent);
    }

    void make(const char* cls, const char* caption, DWORD style, int id, int x, int y, int w, int h)
    {
        CreateWindow(cls, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, w, h, parent,
                     static_cast<HMENU>(id), 0, nullptr);
    }
    HWND item(int id) const { return GetDlgItem(parent, id); }

    HWND parent = 0;
};

void press(HWND window, WPARAM key)
{
    SendMessage(window, WM_KEYDOWN, key, 1);
    SendMessage(window, WM_KEYUP, key, 0xC0000001);
}

TEST_F(DamageTest, EveryStateChangeReachesThePicture)
{
    struct Case {
        const char* name;
        std::function<void(DamageTest&)> change;
        bool shows = true;  // the change alters the picture
    } cases[] = {
        {"list selection by key", [](DamageTest& t) { press(t.item(kList), VK_DOWN); }},
        {"list scrolled by PageDown", [](DamageTest& t) { press(t.item(kList), VK_NEXT); }},
        {"list selection by message", [](DamageTest& t) { SendMessage(t.item(kList), LB_SETCURSEL, 150, 0); }},
        {"list item added", [](DamageTest& t) { SendMessage(t.item(kList), LB_INSERTSTRING, 0, text("First")); }},
        {"edit text", [](DamageTest& t) { SetWindowText(t.item(kEdit), "other"); }},
        {"edit typed into", [](DamageTest& t) {
             SetFocus(t.item(kEdit));
             SendMessage(t.item(kEdit), WM_CHAR, 'x', 1);
         }},
        // An edit without the focus shows no selection.
        {"edit selection unfocused", [](DamageTest& t) { SendMessage(t.item(kEdit), EM_SETSEL, 0, MAKELPARAM(1, 3)); },
         false},
        {"edit selection focused", [](DamageTest& t) {
             SetFocus(t.item(kEdit));
             SendMessage(t.item(kEdit), EM_SETSEL, 0, MAKELPARAM(1, 3));
         }},
        {"focus moved", [](DamageTest& t) { SetFocus(t.item(kButton)); }},
        {"check state", [](DamageTest& t) { SendMessage(t.item(kCheck), BM_SETCHECK, 1, 0); }},
        {"check clicked", [](DamageTest& t) { SendMessage(t.item(kCheck), WM_LBUTTONDOWN, MK_LBUTTON, 0); }},
        {"combo selection", [](DamageTest& t) { SendMessage(t.item(kCombo), CB_SETCURSEL, 2, 0); }},
        {"combo dropped", [](DamageTest& t) { SendMessage(t.item(kCombo), CB_SHOWDROPDOWN, TRUE, 0); }},
        {"combo dropped and closed", [](DamageTest& t) {
             SendMessage(t.item(kCombo), CB_SHOWDROPDOWN, TRUE, 0);
             SendMessage(t.item(kCombo), CB_SHOWDROPDOWN, FALSE, 0);
         }, false},
        {"button disabled", [](DamageTest& t) { EnableWindow(t.item(kButton), FALSE); }},
        {"list hidden", [](DamageTest& t) { ShowWindow(t.item(kList), SW_HIDE); }},
        {"label text", [](DamageTest& t) { SetWindowText(t.item(kLabel), "Changed"); }},
        {"scroll position", [](DamageTest& t) { SetScrollPos(t.item(kScroll), SB_CTL, 8, TRUE); }},
        {"caption", [](DamageTest& t) { SetWindowText(t.parent, "Renamed"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        render::WindowPicture picture(parent);
        DamagePresenter presenter(picture);
        picture.update(true);
        c.change(*this);
        ASSERT_TRUE(picture.needsUpdate());
        const std::vector<render::Rect> changed = picture.update(true);
        EXPECT_EQ(!changed.empty(), c.shows);
        EXPECT_TRUE(picture.picture() == render::renderWindow(parent, true));
    }
}

TEST_F(DamageTest, MovingTheSelectionOneRowChangesOnlyTwoRows)
{
    render::WindowPicture picture(parent);
    DamagePresenter presenter(picture);
    picture.update(true);
    const long before = picture.pixelsDrawn();
    press(item(kList), VK_DOWN);
    const std::vector<render::Rect> changed = picture.update(true);
    int rows = 0;
    for (const render::Rect& r : changed) rows += r.height;
    EXPECT_GT(rows, 0);
    EXPECT_LE(rows, 2 * 16);
    // Only the list was drawn again, not the dialog.
    EXPECT_LE(picture.pixelsDrawn() - before, 160L * 160);
    EXPECT_TRUE(picture.picture() == render::renderWindow(parent, true));
    // Nothing changed: nothing to draw.
    EXPECT_FALSE(picture.needsUpdate());
    EXPECT_TRUE(picture.update(true).empty());
}

}  // namespace
