// The check-box dialog: PLGETCHECKBOXES on a freshly loaded libpellam.so, answered by user scripts
// in-process, and the layout of its two templates.
#include <cstdint>
#include <string>

#include "fresh_library.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

class CheckBoxesExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(getCheckBoxes, "PLGETCHECKBOXES");
        bind(useWideList, "PLUSEWIDELIST");
        bind(setDialogPos, "SETDIALOGPOS");
    }

    // Shows the dialog while `script` answers it; the run must succeed. The result is copied.
    std::string show(const std::string& script, const char* title, const char* items, HWND parent = 0)
    {
        std::string result = "(not called)";
        ScriptResult run = pellam::platform::runScript(script, [&] {
            const char* text = getCheckBoxes(parent, title, items);
            result = text != nullptr ? text : "(null)";
        });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        return result;
    }

    decltype(&::PLGETCHECKBOXES) getCheckBoxes = nullptr;
    decltype(&::PLUSEWIDELIST) useWideList = nullptr;
    decltype(&::SETDIALOGPOS) setDialogPos = nullptr;
};

// A hook handle given out now (installed and removed at once). Handles are given out in rising
// order and never again, so the hooks made between two probes lie strictly between them.
HHOOK probeHookHandle()
{
    const HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM w, LPARAM l) -> LRESULT {
        return CallNextHookEx(0, code, w, l);
    }, 0, 0);
    UnhookWindowsHookEx(hook);
    return hook;
}

// Every hook made between the two probes has been removed again (and at least `made` were made).
void expectHooksRemoved(HHOOK before, HHOOK after, int made)
{
    EXPECT_GE(after - before - 1, made);
    for (HHOOK h = static_cast<HHOOK>(before + 1); h < after; ++h) EXPECT_FALSE(UnhookWindowsHookEx(h)) << h;
}

// "Item 1,0\nItem 2,0\n..." with `count` items, the ones listed in `checked` (1-based) set.
std::string numberedItems(int count, std::initializer_list<int> checked = {})
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        bool on = false;
        for (int c : checked) on = on || c == i;
        if (i > 1) text += '\n';
        text += "Item " + std::to_string(i) + (on ? ",1" : ",0");
    }
    return text;
}

// Script lines that expect boxes first..last visible and the rest of the page hidden.
std::string expectBoxes(int visibleCount)
{
    std::string s;
    for (int j = 0; j < 14; ++j)
        s += (j < visibleCount ? "expect visible " : "expect hidden ") + std::to_string(201 + j) + "\n";
    return s;
}

TEST_F(CheckBoxesExportsTest, OkReturnsEveryLabelWithItsState)
{
    struct Case {
        const char* name;
        const char* items;
        const char* script;
        const char* result;
    };
    const Case cases[] = {
        {"unchanged", "Red,1\nGreen,0\nBlue,1",
         "expect text 201 \"Red\"\nexpect checked 201\nexpect unchecked 202\nexpect checked 203\nclick 1\n",
         "Red,1\nGreen,0\nBlue,1"},
        {"toggled", "Red,1\nGreen,0", "check 201 off\ncheck 202 on\nclick 1\n", "Red,0\nGreen,1"},
        {"Enter is OK", "Red,1", "key Enter\n", "Red,1"},
        // Only the last comma separates the state; the label keeps the others.
        {"comma in label", "Smith, John,1\nA,B,C,0", "expect text 201 \"Smith, John\"\nexpect text 202 \"A,B,C\"\nclick 1\n",
         "Smith, John,1\nA,B,C,0"},
        // Checked only when the last character is the digit 1.
        {"states", "a,0\nb,yes\nc,true\nd,01\ne,1 \nf,", "click 1\n", "a,0\nb,0\nc,0\nd,1\ne,0\nf,0"},
        // Without a comma: no label, unchecked.
        {"no comma", "plain1\nx,1", "expect text 201 \"\"\nexpect unchecked 201\nclick 1\n", ",0\nx,1"},
        // A trailing line feed gives one more, empty item.
        {"trailing line feed", "a,1\n", "expect visible 202\nexpect unchecked 202\nclick 1\n", "a,1\n,0"},
        {"runs of line feeds", "\n\na,1\n\n\nb,0", "expect hidden 203\nclick 1\n", "a,1\nb,0"},
        {"empty", "", "expect hidden 201\nexpect hidden 101\nexpect hidden 102\nclick 1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.script, "Colours", c.items), c.result);
    }
}

TEST_F(CheckBoxesExportsTest, CancelGivesAStarWhateverWasChanged)
{
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"Cancel button", "click 2\n"},
        {"Escape", "key Escape\n"},
        {"after changes", "check 201 off\nclick 104\nclick 101\ncheck 202 on\nclick 2\n"},
    };
    const std::string items = numberedItems(15, {1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.script, "Pick", items.c_str()), "*");
    }
    // OK after a cancelled call gives the states again, not the star.
    EXPECT_EQ(show("click 1\n", "Pick", "a,1"), "a,1");
}

TEST_F(CheckBoxesExportsTest, TitleTemplateAndWideListOption)
{
    EXPECT_EQ(show("expect template \"CHECKBOXES\"\nexpect dialog \"Options\"\nclick 1\n", "Options", "a,1"), "a,1");
    useWideList();
    EXPECT_EQ(show("expect template \"CHECKBOXESWIDE\"\nexpect dialog \"Wide\"\nclick 1\n", "Wide", "a,0"), "a,0");
    // The option is used once.
    EXPECT_EQ(show("expect template \"CHECKBOXES\"\nclick 1\n", "Again", "a,0"), "a,0");
}

TEST_F(CheckBoxesExportsTest, FifteenItemsMakeTwoPages)
{
    const std::string items = numberedItems(15);
    const std::string script = expectBoxes(14) +
                               "expect visible 101\nexpect hidden 102\n"
                               "expect text 201 \"Item 1\"\nexpect text 214 \"Item 14\"\n"
                               "click 101\n" +
                               expectBoxes(1) +
                               "expect text 201 \"Item 15\"\nexpect visible 102\nexpect hidden 101\n"
                               "click 102\n" +
                               expectBoxes(14) + "expect text 201 \"Item 1\"\nexpect hidden 102\nclick 1\n";
    EXPECT_EQ(show(script, "Pages", items.c_str()), items);
}

TEST_F(CheckBoxesExportsTest, PageSizesAndButtons)
{
    struct Case {
        int count;
        int pages;
    };
    const Case cases[] = {{1, 1}, {13, 1}, {14, 1}, {15, 2}, {28, 2}, {29, 3}, {42, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items");
        std::string script;
        for (int page = 0; page < c.pages; ++page) {
            const int shown = page < c.pages - 1 ? 14 : c.count - page * 14;
            script += expectBoxes(shown);
            script += page > 0 ? "expect visible 102\n" : "expect hidden 102\n";
            script += page < c.pages - 1 ? "expect visible 101\nkey PageDown\n" : "expect hidden 101\n";
        }
        script += "click 1\n";
        const std::string items = numberedItems(c.count);
        EXPECT_EQ(show(script, "Pages", items.c_str()), items);
    }
}

TEST_F(CheckBoxesExportsTest, PagingKeepsTheStatesOfEveryPage)
{
    struct Case {
        const char* name;
        const char* script;
        std::initializer_list<int> checked;  // 1-based items checked in the result
    };
    const Case cases[] = {
        {"change then Next then OK", "check 201 on\nclick 101\nclick 1\n", {1}},
        {"change on the page of OK", "click 101\ncheck 201 on\nclick 1\n", {15}},
        {"both pages by buttons", "check 203 on\nclick 101\ncheck 201 on\nclick 102\nexpect checked 203\n"
                                  "check 214 on\nclick 101\nexpect checked 201\nclick 1\n",
         {3, 14, 15}},
        {"both pages by keys", "check 202 on\nkey PageDown\nexpect text 201 \"Item 15\"\ncheck 201 on\nkey PageUp\n"
                               "expect text 201 \"Item 1\"\nexpect checked 202\nkey PageDown\nexpect checked 201\n"
                               "click 1\n",
         {2, 15}},
        // Page Down on the last page and Page Up on the first change nothing.
        {"keys at the ends", "key PageUp\nexpect text 201 \"Item 1\"\nexpect hidden 102\ncheck 201 on\n"
                             "key PageDown\nkey PageDown\nexpect text 201 \"Item 15\"\nexpect hidden 101\n"
                             "check 201 on\nkey PageDown\nexpect text 201 \"Item 15\"\nexpect checked 201\n"
                             "click 1\n",
         {1, 15}},
        {"unchecking a preset state", "check 201 off\nkey PageDown\nkey PageUp\nexpect unchecked 201\nclick 1\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string items = std::string(c.name) == "unchecking a preset state" ? numberedItems(15, {1})
                                                                                       : numberedItems(15);
        EXPECT_EQ(show(c.script, "Pages", items.c_str()), numberedItems(15, c.checked));
    }
}

TEST_F(CheckBoxesExportsTest, SelectAllAndUnselectAllCoverEveryPage)
{
    struct Case {
        const char* name;
        const char* items;
        const char* script;
        bool allChecked;
    };
    const std::string none = numberedItems(15);
    const std::string all = numberedItems(15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    const Case cases[] = {
        {"Select All on page 0", none.c_str(), "click 104\nexpect checked 214\nclick 1\n", true},
        {"Select All on page 1", none.c_str(), "click 101\nclick 104\nclick 102\nexpect checked 201\nclick 1\n", true},
        {"Select All then Next", none.c_str(), "click 104\nclick 101\nexpect checked 201\nclick 1\n", true},
        {"Unselect All on page 0", all.c_str(), "click 105\nexpect unchecked 201\nclick 1\n", false},
        {"Unselect All then Next", all.c_str(), "click 105\nkey PageDown\nexpect unchecked 201\nclick 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.script, "All", c.items), c.allChecked ? all : none);
    }
    // A box changed after Select All keeps its change.
    EXPECT_EQ(show("click 104\ncheck 202 off\nclick 1\n", "All", "a,0\nb,0\nc,0"), "a,1\nb,0\nc,1");
}

TEST_F(CheckBoxesExportsTest, KeyHookIsInstalledOnlyWhileTheDialogIsOpen)
{
    HHOOK before = probeHookHandle();
    EXPECT_EQ(show("key PageDown\nexpect text 201 \"Item 15\"\nclick 1\n", "Hook", numberedItems(15).c_str()),
              numberedItems(15));
    HHOOK after = probeHookHandle();
    expectHooksRemoved(before, after, 1);
    before = after;
    EXPECT_EQ(show("key Escape\n", "Hook", "a,1"), "*");
    expectHooksRemoved(before, probeHookHandle(), 1);
}

TEST_F(CheckBoxesExportsTest, InputTextsAreCopiedAtEntry)
{
    char title[] = "Title";
    char items[] = "a,1\nb,0";
    const std::string result = show("expect dialog \"Title\"\nclick 1\n", title, items);
    EXPECT_EQ(result, "a,1\nb,0");
    EXPECT_EQ(show("click 1\n", nullptr, nullptr), "");
}

TEST_F(CheckBoxesExportsTest, TemplatesHaveTheirControls)
{
    struct Control {
        int id;
        const char* text;
        DWORD type;
    };
    const Control controls[] = {
        {1, "OK", BS_DEFPUSHBUTTON},           {2, "Cancel", BS_PUSHBUTTON},
        {101, "&Next", BS_PUSHBUTTON},         {102, "&Prev", BS_PUSHBUTTON},
        {103, "", BS_GROUPBOX},                {104, "&Select All", BS_PUSHBUTTON},
        {105, "&Unselect All", BS_PUSHBUTTON},
    };
    for (const char* name : {"CHECKBOXES", "CHECKBOXESWIDE"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, name);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, "");
        EXPECT_EQ(t->itemCount, 21);
        for (const Control& c : controls) {
            SCOPED_TRACE(c.id);
            const DialogItemTemplate* item = findItem(*t, c.id);
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(item->className, "BUTTON");
            EXPECT_STREQ(item->text, c.text);
            EXPECT_EQ(item->style & BS_TYPEMASK, c.type);
        }
        const DialogItemTemplate* frame = findItem(*t, 103);
        for (int id = 201; id <= 214; ++id) {
            SCOPED_TRACE(id);
            const DialogItemTemplate* box = findItem(*t, id);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
            EXPECT_TRUE(inside(*box, *frame));
            // A column, in order.
            if (id > 201) {
                EXPECT_GT(box->y, findItem(*t, id - 1)->y);
            }
        }
    }
    const DialogTemplate* plain = pellam::platform::findDialogTemplate(0, "CHECKBOXES");
    const DialogTemplate* wide = pellam::platform::findDialogTemplate(0, "CHECKBOXESWIDE");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_GT(wide->cx, plain->cx);
    EXPECT_GT(findItem(*wide, 201)->cx, findItem(*plain, 201)->cx);
}

TEST_F(CheckBoxesExportsTest, TemplateLayoutsDoNotOverlap)
{
    for (const char* name : {"CHECKBOXES", "CHECKBOXESWIDE"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, name);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate& a = t->items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(a.id));
            expectInsideOnCells(*t, a);
            if (std::string(a.className) == "BUTTON" && (a.style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
                EXPECT_GE(a.cy, 12);
                EXPECT_GE(a.cx, static_cast<int16_t>(4 * std::string(a.text).size()));  // the text fits
            }
            for (int j = i + 1; j < t->itemCount; ++j) {
                const DialogItemTemplate& b = t->items[j];
                SCOPED_TRACE("with item " + std::to_string(j) + " id " + std::to_string(b.id));
                if (isGroupBox(a) || isGroupBox(b)) {
                    const DialogItemTemplate& box = isGroupBox(a) ? a : b;
                    const DialogItemTemplate& other = isGroupBox(a) ? b : a;
                    EXPECT_TRUE(inside(other, box) || !overlaps(other, box));
                } else {
                    EXPECT_FALSE(overlaps(a, b));
                }
            }
        }
    }
}

}  // namespace
