// The search dialog: PLSEARCHFOR on a freshly loaded libpellam.so, answered by user scripts
// in-process, and the layout of its two templates.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fresh_library.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::DialogItemTemplate;
using pellam::platform::DialogTemplate;
using pellam::platform::ScriptResult;

constexpr const char* kFields = "Name\nCity\nPhone";

class SearchDialogExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(searchFor, "PLSEARCHFOR");
        bind(getSearchInfo, "GETSEARCHINFO");
        bind(setListSortType, "PLSETLISTSORTTYPE");
        bind(setDialogPos, "SETDIALOGPOS");
        bind(showMsgInfo, "SHOWMSGINFO");
    }

    // Runs the dialog while `script` answers it; the run must succeed. The result is copied, as
    // the host copies it before its next call.
    std::string search(const std::string& script, const char* fields, const char* options, const char* initial,
                       const char* preselect, ScriptResult* result = nullptr, HWND parent = 0)
    {
        std::string text = "<none>";
        ScriptResult run = pellam::platform::runScript(script, [&] {
            const char* answer = searchFor(parent, fields, options, initial, preselect);
            text = answer != nullptr ? answer : "<null>";
        });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        if (result) *result = run;
        return text;
    }

    decltype(&::PLSEARCHFOR) searchFor = nullptr;
    decltype(&::GETSEARCHINFO) getSearchInfo = nullptr;
    decltype(&::PLSETLISTSORTTYPE) setListSortType = nullptr;
    decltype(&::SETDIALOGPOS) setDialogPos = nullptr;
    decltype(&::SHOWMSGINFO) showMsgInfo = nullptr;
};

TEST_F(SearchDialogExportsTest, OptionsPreselectionAndTheUsersChoices)
{
    // Each case on a fresh library, so nothing is remembered from an earlier case.
    struct Case {
        const char* name;
        const char* fields;
        const char* options;
        const char* initial;
        const char* preselect;
        const char* script;
        const char* result;
    };
    const Case cases[] = {
        {"options Y: case-sensitive and pattern match", kFields, "Y", "Bo", "Ci",
         "expect dialog \"Locate Value\"\nexpect checked 516\nexpect unchecked 517\nexpect checked 518\n"
         "expect selected 513 \"City\"\nexpect text 514 \"Bo\"\nclick 1\n",
         "YNY\nCity\nBo"},
        {"no options and no earlier call: nothing checked", kFields, "", "x", "",
         "expect unchecked 516\nexpect unchecked 517\nexpect unchecked 518\nclick 1\n", "NNN\nCity\nx"},
        {"options NY: exact match", kFields, "NY", "", "Ph",
         "expect unchecked 516\nexpect checked 517\nexpect unchecked 518\nclick 1\n", "NYN\nPhone\n"},
        {"only a capital Y counts", kFields, "yy", "", "", "click 1\n", "NNY\nCity\n"},
        {"options YN", kFields, "YN", "", "", "click 1\n", "YNY\nCity\n"},
        {"options longer than two letters", kFields, "YYY", "", "", "click 1\n", "YYN\nCity\n"},
        {"preselection ignores case", kFields, "", "", "pH", "expect selected 513 \"Phone\"\nkey Enter\n",
         "NNN\nPhone\n"},
        {"no field begins with the preselection: the first one", kFields, "", "", "Zip",
         "expect selected 513 #0\nexpect selected 513 \"City\"\nclick 1\n", "NNN\nCity\n"},
        {"the user sets everything", kFields, "", "old", "",
         "type \"555\"\ncheck 516 on\ncheck 517 on\nselect 513 \"Phone\"\nclick 1\n", "YYN\nPhone\n555"},
        {"the user switches to pattern match", kFields, "NY", "", "",
         "check 518 on\nexpect unchecked 517\nclick 1\n", "NNY\nCity\n"},
        {"typing replaces the initial value", kFields, "", "Bonn", "",
         "expect text 514 \"Bonn\"\ntype \"Köln\"\nkey Enter\n", "NNN\nCity\nKöln"},
        {"empty field list: an empty field name", "", "", "v", "", "expect items 513\nclick 1\n", "NNN\n\nv"},
        {"null texts count as empty", nullptr, nullptr, nullptr, nullptr, "expect text 514 \"\"\nclick 1\n",
         "NNN\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        EXPECT_EQ(search(c.script, c.fields, c.options, c.initial, c.preselect), c.result);
    }
}

TEST_F(SearchDialogExportsTest, CancelReturnsTheEmptyTextAndKeepsTheLastChoices)
{
    struct Case {
        const char* script;
    };
    const Case cases[] = {{"type \"typed\"\nselect 513 \"Phone\"\ncheck 516 on\nclick 2\n"},
                          {"type \"typed\"\nkey Escape\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        reload();
        EXPECT_EQ(search("type \"Ann\"\ncheck 517 on\nselect 513 \"Name\"\nclick 1\n", kFields, "", "", ""),
                  "NYN\nName\nAnn");
        EXPECT_EQ(search(c.script, kFields, "", "", ""), "");
        // The field and the flags of the last OK are offered again; the value box takes the new
        // initial value.
        EXPECT_EQ(search("expect selected 513 \"Name\"\nexpect checked 517\nexpect unchecked 516\n"
                         "expect text 514 \"new\"\nclick 1\n",
                         kFields, "", "new", ""),
                  "NYN\nName\nnew");
    }
}

TEST_F(SearchDialogExportsTest, ChoicesAreRememberedAcrossCalls)
{
    EXPECT_EQ(search("type \"Bonn\"\nselect 513 \"City\"\nclick 1\n", kFields, "NY", "", ""), "NYN\nCity\nBonn");
    // No options and no preselection: the flags and the field of the last OK.
    EXPECT_EQ(search("expect checked 517\nexpect unchecked 518\nexpect selected 513 \"City\"\n"
                     "expect text 514 \"\"\nclick 1\n",
                     "Name\nCity\nPhone\nCountry", "", "", ""),
              "NYN\nCity\n");
    // A preselection wins over the remembered field, options over the remembered flags.
    EXPECT_EQ(search("expect selected 513 \"Phone\"\nexpect checked 516\nexpect checked 518\nclick 1\n", kFields, "Y",
                     "", "Ph"),
              "YNY\nPhone\n");
    // The remembered field need not be in the new list: the first field is selected.
    EXPECT_EQ(search("expect selected 513 \"Alpha\"\nclick 1\n", "Beta\nAlpha", "", "", ""), "YNY\nAlpha\n");
}

TEST_F(SearchDialogExportsTest, SortTypeChoosesTheTemplateAndIsNotReset)
{
    // Sort type 1 at load: the sorted list.
    EXPECT_EQ(search("expect template \"SEARCHSORT\"\nexpect items 513 \"City\" \"Name\" \"Phone\"\nclick 1\n",
                     kFields, "", "", ""),
              "NNN\nCity\n");
    EXPECT_EQ(setListSortType(0), 0);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(search("expect template \"SEARCH\"\nexpect dialog \"Locate Value\"\n"
                         "expect items 513 \"Phone\" \"Name\" \"City\"\nclick 1\n",
                         "Phone\nName\nCity", "", "", "Zz"),
                  "NNN\nPhone\n");
    }
    EXPECT_EQ(setListSortType(2), 2);
    EXPECT_EQ(search("expect template \"SEARCHSORT\"\nclick 2\n", kFields, "", "", ""), "");
    EXPECT_EQ(search("expect template \"SEARCHSORT\"\nclick 2\n", kFields, "", "", ""), "");
}

// The dialog's screen rectangle from the first line of a dump:
// dialog NAME "caption" at X,Y size WxH
RECT dumpedFrame(const std::string& dump)
{
    RECT r{};
    const size_t at = dump.find(" at ");
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_NE(at, std::string::npos) << dump;
    if (at == std::string::npos) return r;
    EXPECT_EQ(std::sscanf(dump.c_str() + at, " at %d,%d size %dx%d", &x, &y, &w, &h), 4) << dump;
    r.left = x;
    r.top = y;
    r.right = x + w;
    r.bottom = y + h;
    return r;
}

TEST_F(SearchDialogExportsTest, CentredAndThePendingPositionIsLeftForTheNextDialog)
{
    const HWND parent = CreateWindow("STATIC", "Host", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(parent, 0);
    RECT parentRect{};
    GetWindowRect(parent, &parentRect);
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);

    EXPECT_EQ(setDialogPos(10, 20), 20);
    ScriptResult searched;
    EXPECT_EQ(search("dump\nclick 1\n", kFields, "", "", "", &searched, parent), "NNN\nCity\n");
    ASSERT_EQ(searched.dumps.size(), 1u);
    const RECT centred = dumpedFrame(searched.dumps[0]);
    EXPECT_EQ(centred.left, (screen.right - (centred.right - centred.left)) / 2);
    EXPECT_EQ(centred.top, (screen.bottom - (centred.bottom - centred.top)) / 2);

    // The next dialog that places itself still finds the position, and uses it up.
    ScriptResult placed =
        pellam::platform::runScript("dump\nkey Enter\n", [&] { showMsgInfo(parent, "Placed", "Here", "MSGINFO"); });
    EXPECT_FALSE(placed.failed);
    ASSERT_EQ(placed.dumps.size(), 1u);
    const RECT frame = dumpedFrame(placed.dumps[0]);
    EXPECT_EQ(frame.left, parentRect.left + 10);
    EXPECT_EQ(frame.top, parentRect.top + 20);
    EXPECT_NE(frame.left, centred.left);

    ScriptResult again =
        pellam::platform::runScript("dump\nkey Enter\n", [&] { showMsgInfo(parent, "Again", "Here", "MSGINFO"); });
    ASSERT_EQ(again.dumps.size(), 1u);
    const RECT last = dumpedFrame(again.dumps[0]);
    EXPECT_EQ(last.left, (screen.right - (last.right - last.left)) / 2);
    EXPECT_TRUE(IsWindowEnabled(parent));
    DestroyWindow(parent);
}

TEST_F(SearchDialogExportsTest, PendingPositionPlacesTheDialogAfterTheSearch)
{
    const HWND parent = CreateWindow("STATIC", "Host", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(parent, 0);
    RECT parentRect{};
    GetWindowRect(parent, &parentRect);

    EXPECT_EQ(setDialogPos(10, 20), 20);
    EXPECT_EQ(search("click 2\n", kFields, "", "", "", nullptr, parent), "");
    EXPECT_EQ(search("click 2\n", kFields, "", "", "", nullptr, parent), "");
    ScriptResult placed =
        pellam::platform::runScript("dump\nkey Enter\n", [&] { showMsgInfo(parent, "Placed", "Here", "MSGINFO"); });
    EXPECT_FALSE(placed.failed);
    ASSERT_EQ(placed.dumps.size(), 1u);
    const RECT frame = dumpedFrame(placed.dumps[0]);
    EXPECT_EQ(frame.left, parentRect.left + 10);
    EXPECT_EQ(frame.top, parentRect.top + 20);
    EXPECT_TRUE(IsWindowEnabled(parent));
    DestroyWindow(parent);
}

TEST_F(SearchDialogExportsTest, NoDialogGivesTheEmptyText)
{
    // A successful OK first, so that a stale outcome would show.
    EXPECT_EQ(search("click 1\n", kFields, "", "v", ""), "NNN\nCity\nv");
    const HWND noWindow = 0x7777;
    ASSERT_FALSE(IsWindow(noWindow));
    EXPECT_EQ(search("", kFields, "", "v", "", nullptr, noWindow), "");
    // A dialog that the platform ends itself (a failed script) is not an OK either.
    std::string text = "<none>";
    ScriptResult run = pellam::platform::runScript("expect dialog \"Other\"\n", [&] {
        text = searchFor(0, kFields, "", "v", "");
    });
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(text, "");
    // The choices of the last OK are still offered.
    EXPECT_EQ(search("expect selected 513 \"City\"\nclick 1\n", kFields, "", "w", ""), "NNN\nCity\nw");
}

TEST_F(SearchDialogExportsTest, DialogProcedureIgnoresOtherMessages)
{
    const HWND window = CreateWindow("STATIC", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    EXPECT_EQ(getSearchInfo(window, WM_COMMAND, 513, 0), 0);
    EXPECT_EQ(getSearchInfo(window, WM_COMMAND, 516, 0), 0);
    EXPECT_EQ(getSearchInfo(window, WM_SETTEXT, 0, 0), 0);
    DestroyWindow(window);
}

// Templates, as the library registers them.

const DialogItemTemplate* firstItem(const DialogTemplate& t, int id)
{
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id) return &t.items[i];
    return nullptr;
}

const DialogItemTemplate* groupBox(const DialogTemplate& t, const char* text)
{
    for (int i = 0; i < t.itemCount; ++i)
        if (isGroupBox(t.items[i]) && std::string(t.items[i].text) == text) return &t.items[i];
    return nullptr;
}

// What a person sees of a control: a drop-down list shows its field (one line) until it opens.
DialogItemTemplate visiblePart(const DialogItemTemplate& item)
{
    DialogItemTemplate shown = item;
    if (std::string(item.className) == "COMBOBOX" && (item.style & 0x3) != CBS_SIMPLE) shown.cy = 16;
    return shown;
}

TEST_F(SearchDialogExportsTest, TemplatesHaveTheirControls)
{
    for (const char* name : {"SEARCH", "SEARCHSORT"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, name);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, "Locate Value");
        EXPECT_TRUE(t->style & WS_CAPTION);

        const DialogItemTemplate* value = firstItem(*t, 514);
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value->className, "EDIT");
        EXPECT_TRUE(value->style & ES_AUTOHSCROLL);
        EXPECT_TRUE(value->style & WS_TABSTOP);
        const DialogItemTemplate* valueGroup = groupBox(*t, "&Value");
        ASSERT_NE(valueGroup, nullptr);
        EXPECT_TRUE(inside(*value, *valueGroup));

        const DialogItemTemplate* fields = firstItem(*t, 513);
        ASSERT_NE(fields, nullptr);
        EXPECT_STREQ(fields->className, "COMBOBOX");
        EXPECT_EQ(fields->style & 0x3, CBS_DROPDOWNLIST);
        EXPECT_EQ((fields->style & CBS_SORT) != 0, std::string(name) == "SEARCHSORT");
        EXPECT_GE(fields->cy, 48);  // room for a few fields in the dropped list
        const DialogItemTemplate* fieldGroup = groupBox(*t, "&Fields");
        ASSERT_NE(fieldGroup, nullptr);
        EXPECT_TRUE(inside(visiblePart(*fields), *fieldGroup));

        struct Button {
            int id;
            const char* className;
            DWORD kind;
            const char* text;
        };
        const Button buttons[] = {
            {516, "BUTTON", BS_AUTOCHECKBOX, "&Case-sensitive"},
            {517, "BUTTON", BS_AUTORADIOBUTTON, "&Exact Match"},
            {518, "BUTTON", BS_AUTORADIOBUTTON, "Pattern Match (..)"},
            {IDOK, "BorBtn", BS_DEFPUSHBUTTON, "OK"},
            {IDCANCEL, "BorBtn", BS_PUSHBUTTON, "Cancel"},
        };
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.id);
            const DialogItemTemplate* item = firstItem(*t, b.id);
            ASSERT_NE(item, nullptr);
            EXPECT_STREQ(item->className, b.className);
            EXPECT_EQ(item->style & BS_TYPEMASK, b.kind);
            EXPECT_STREQ(item->text, b.text);
        }
        // The value box is the first tab stop, so the dialog opens in it.
        for (int i = 0; i < t->itemCount; ++i) {
            if (!(t->items[i].style & WS_TABSTOP)) continue;
            EXPECT_EQ(t->items[i].id, 514);
            break;
        }
        // OK and Cancel side by side at the bottom right, OK first.
        const DialogItemTemplate* ok = firstItem(*t, IDOK);
        const DialogItemTemplate* cancel = firstItem(*t, IDCANCEL);
        EXPECT_EQ(ok->y, cancel->y);
        EXPECT_LT(ok->x, cancel->x);
        EXPECT_GE(cancel->x + cancel->cx, t->cx - 16);
        EXPECT_GE(ok->y + ok->cy, t->cy - 16);
    }
}

TEST_F(SearchDialogExportsTest, TemplateLayoutsDoNotOverlap)
{
    for (const char* name : {"SEARCH", "SEARCHSORT"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = pellam::platform::findDialogTemplate(0, name);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->itemCount; ++i) {
            const DialogItemTemplate& a = t->items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(a.id));
            // Even the dropped list stays inside the dialog.
            expectInsideOnCells(*t, a);
            if (std::string(a.className) == "BorBtn") {
                EXPECT_GE(a.cy, 12);  // room for a line of text
            }
            const DialogItemTemplate shownA = visiblePart(a);
            for (int j = i + 1; j < t->itemCount; ++j) {
                const DialogItemTemplate shownB = visiblePart(t->items[j]);
                SCOPED_TRACE("with item " + std::to_string(j) + " id " + std::to_string(shownB.id));
                if (isGroupBox(shownA) || isGroupBox(shownB)) {
                    // A frame holds a control wholly or not at all.
                    const DialogItemTemplate& box = isGroupBox(shownA) ? shownA : shownB;
                    const DialogItemTemplate& other = isGroupBox(shownA) ? shownB : shownA;
                    EXPECT_TRUE(inside(other, box) || !overlaps(other, box));
                } else {
                    EXPECT_FALSE(overlaps(shownA, shownB));
                }
            }
        }
    }
}

}  // namespace
