// The table lookup: PLTABLELOOKUP on a freshly loaded libpellam.so against a fake host window,
// answered by user scripts in-process: the field table, the template choice, the fonts, the
// requests the search box, the chooser, the keys and the scroll bar raise, the replies, View
// Current, the user buttons and the one-shot options.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fresh_library.h"
#include "lookup_test_host.h"
#include "platform/gdi/gdi.h"
#include "platform/headless/script_api.h"
#include "platform/user/controls/scroll_bar_control.h"
#include "platform/user/presenter.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "tests/support/template_geometry.h"

namespace {

using pellam::platform::ScriptResult;

// Each line holds four parts split by tabs: field name, width, index and label. A field with an
// empty index still gets a column but is not offered in the chooser; both fields here have one, so
// a lookup can sort by either.
constexpr const char* kFields = "Key\t50\tPrimaryKey\tKey\nName\t50\tByName\tName";

// Rows "k01\tItem 01" ... in key order.
std::vector<std::string> numberedRows(int n)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= n; ++i) {
        char row[32];
        // The zero padding keeps text order equal to number order up to row 99. Without it a
        // search for "k3" would stop at k3 and not at k30, and the page positions the tests expect
        // would shift.
        std::snprintf(row, sizeof row, "k%02d\tItem %02d", i, i);
        rows.push_back(row);
    }
    return rows;
}

// The dialog's column headers: statics with id -1 below the search box (the template's labels sit
// above it), in the order they were made.
std::vector<HWND> headerWindows(HWND dialog)
{
    RECT box{};
    GetWindowRect(GetDlgItem(dialog, 101), &box);
    std::vector<HWND> windows;
    for (HWND w = GetWindow(dialog, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(w, &r);
        // An id of -1 reads back as 0xFFFF, the same 16 bits unsigned. The template's own labels
        // carry that id too, so it takes the position below the search box to tell a header from a
        // label.
        if (GetDlgCtrlID(w) == 0xFFFF && r.top >= box.bottom) windows.push_back(w);
    }
    return windows;
}

// The order is that of headerWindows, so the first text is the leftmost column, the one of the
// sort field. Texts longer than 63 characters would come back cut.
std::vector<std::string> headers(HWND dialog)
{
    std::vector<std::string> texts;
    for (HWND w : headerWindows(dialog)) {
        char text[64] = {};
        GetWindowText(w, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> comboItems(HWND dialog, int id)
{
    std::vector<std::string> items;
    const LRESULT n = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[128] = {};
        // CB_GETLBTEXT is given no buffer size, so an item has to fit in 128 bytes with its
        // terminator.
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Runs one action each time the waiting dialog asks for input: for what a script cannot do
// (mouse actions at given points of the scroll bar).
class ActionPresenter : public pellam::platform::Presenter {
public:
    std::vector<std::function<void(HWND)>> actions;
    bool supplyInput(HWND dialog) override
    {
        if (next_ >= actions.size()) return false;
        // The index moves on before the action runs, so a request for input raised from within an
        // action gets the next action and not the same one again.
        actions[next_++](dialog);
        return true;
    }

private:
    size_t next_ = 0;
};

// A left click at a point of a control, in its client pixels.
void clickAt(HWND control, int x, int y)
{
    // Posted, not sent: both messages wait in the queue until the action has returned. A control
    // that follows the mouse in a loop of its own after the press then finds the release already
    // waiting.
    PostMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

class TableLookupExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(tableLookup, "PLTABLELOOKUP");
        bind(setLookupFont, "PLSETTABLELOOKUPFONT");
        // The host's accessors come from the same library as the lookup, so the options a test
        // sets and the results it reads are the variables the lookup itself works on.
        bind(host.setString, "PLSETSTRINGVAR");
        bind(host.getString, "PLGETSTRINGVAR");
        bind(host.setLong, "PLSETLONGVAR");
        bind(host.getLong, "PLGETLONGVAR");
        bind(host.getInt, "PLGETINTVAR");
    }

    // Runs the lookup while `script` answers it; the run must succeed. Returns the chosen row.
    int16_t lookup(const std::string& script, const char* fields = kFields, const char* sortField = "Key",
                   bool expectFailure = false)
    {
        // The tests here expect a row from 0 up or -1, so -2 left in the result means the call
        // never got as far as returning.
        int16_t row = -2;
        ScriptResult run = pellam::platform::runScript(
            script, [&] { row = tableLookup(host.window, "Stock", "", fields, sortField); });
        if (!expectFailure) {
            std::string messages;
            for (const std::string& m : run.messages) messages += m + "\n";
            EXPECT_FALSE(run.failed) << messages;
        }
        return row;
    }

    int16_t lookupWithActions(ActionPresenter& actions, const char* fields = kFields)
    {
        // The returned object is held until the function ends, so the presenter stays in place for
        // the whole lookup. No script runs here; the tests judge the run by what their actions
        // recorded.
        auto installed = pellam::platform::installPresenter(actions);
        return tableLookup(host.window, "Stock", "", fields, "Key");
    }

    std::string var(const char* name) { return host.getString(name); }

    // Tests set rows, top and onRequest before a lookup and read log and top after it. The log
    // grows from one lookup to the next, so a test that compares it after several lookups has to
    // clear it in between.
    LookupTestHost host;
    decltype(&::PLTABLELOOKUP) tableLookup = nullptr;
    decltype(&::PLSETTABLELOOKUPFONT) setLookupFont = nullptr;
};

TEST_F(TableLookupExportsTest, FieldLinesGiveChooserHeadersAndOrder)
{
    struct Case {
        const char* name;
        const char* fields;
        const char* sortField;
        std::vector<std::string> chooser;  // sorted by the combo box
        std::vector<std::string> headers;  // display order
        const char* chosenLabel;
    };
    // The last case keeps a pointer to this text, so it must be complete before the table is built
    // and must outlive it.
    std::string thirteen;
    for (int i = 1; i <= 13; ++i) thirteen += "F" + std::to_string(i) + "\t\tIx\tL" + std::to_string(i) + "\n";
    // A line feed at the end would count as one more, empty field, as the case before the last
    // shows; this text is to hold exactly 13 lines.
    thirteen.pop_back();
    // In the display order the sort field moves to the front and the others keep theirs: F2 gives
    // L2, L1, L3 and so on. The chooser sorts as text, which puts L10 to L12 between L1 and L2.
    // L13 is missing from both. With the unknown field Zed the columns stay as given, while the
    // chooser and the first request name Beta.
    const Case cases[] = {
        {"sort field first", kFields, "Name", {"Key", "Name"}, {"Name", "Key"}, "Name"},
        {"sort field ignores case", kFields, "nAmE", {"Key", "Name"}, {"Name", "Key"}, "Name"},
        {"no index, not offered", "A\t\t\tAlpha\nB\t\tIx\tBeta\nC\t\tIy\tGamma", "B", {"Beta", "Gamma"},
         {"Beta", "Alpha", "Gamma"}, "Beta"},
        {"unknown sort field falls back to field 1", "A\t\tIa\tAlpha\nB\t\tIb\tBeta", "Zed", {"Alpha", "Beta"},
         {"Alpha", "Beta"}, "Beta"},
        {"trailing line feed adds an empty field", "A\t\tIa\tAlpha\n", "A", {"Alpha"}, {"Alpha", ""}, "Alpha"},
        {"more than 12 lines keep 12", thirteen.c_str(), "F2", {"L1", "L10", "L11", "L12", "L2", "L3", "L4", "L5",
         "L6", "L7", "L8", "L9"}, {"L2", "L1", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11", "L12"}, "L2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh load for each case keeps anything the library remembers from reaching the next
        // one.
        reload();
        host.rows = numberedRows(3);
        std::vector<std::string> seenChooser;
        std::vector<std::string> seenHeaders;
        std::string seenLabel;
        // The controls can be read only while the dialog exists, so the hook copies them during a
        // request; by the time lookup() returns they are gone.
        host.onRequest = [&](HWND dialog, const std::string&) {
            seenChooser = comboItems(dialog, 102);
            seenHeaders = headers(dialog);
            char label[64] = {};
            GetDlgItemText(dialog, 102, label, sizeof label);
            seenLabel = label;
        };
        host.log.clear();
        EXPECT_EQ(lookup("click 2\n", c.fields, c.sortField), -1);
        EXPECT_EQ(seenChooser, c.chooser);
        EXPECT_EQ(seenHeaders, c.headers);
        EXPECT_EQ(seenLabel, c.chosenLabel);
        ASSERT_FALSE(host.log.empty());
        // The request names the field by its label, not by its field name: for "B\t\tIx\tBeta" it
        // reads "FindFirst Beta=". The text after the equals sign is empty because nothing has
        // been typed yet.
        EXPECT_EQ(host.log.front(), std::string("FindFirst ") + c.chosenLabel + "=");
    }
}

TEST_F(TableLookupExportsTest, WidthsPlaceTheHeaders)
{
    // The list is 298 units (596 pixels) wide: one unit of the header row is 596 / 301 pixels.
    struct Case {
        const char* name;
        const char* fields;
        std::vector<int> lefts;
    };
    // A width is a share of 100: the field with 25 takes 148 pixels, from 19 to 167, about a
    // quarter of the list. Three fields without widths get 100 / 3 = 33 each, so their columns
    // start 195 pixels apart.
    const Case cases[] = {
        {"given widths", "A\t25\tIa\tA\nB\t75\t\tB", {19, 167}},
        {"no widths: 100 / count each", "A\t\tIa\tA\nB\t\t\tB\nC\t\t\tC", {19, 214, 409}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> lefts;
        host.onRequest = [&](HWND dialog, const std::string&) {
            // The hook runs at each request; starting over keeps one set of positions and not a
            // growing list.
            lefts.clear();
            // This holds the rectangle of the list, control 105. Taking 16 pixels off its left
            // edge gives the left edge of the dialog's client area, from which the expected
            // positions count.
            RECT dialogRect{};
            GetWindowRect(GetDlgItem(dialog, 105), &dialogRect);
            for (HWND w : headerWindows(dialog)) {
                RECT r{};
                GetWindowRect(w, &r);
                lefts.push_back(r.left - (dialogRect.left - 16));  // the list starts 8 units (16 pixels) in
            }
        };
        lookup("click 2\n", c.fields, "A");
        EXPECT_EQ(lefts, c.lefts);
    }
}

TEST_F(TableLookupExportsTest, TemplateFollowsTheButtonCaptionsAndOptionsLastOneLookup)
{
    struct Case {
        const char* name;
        const char* noDetail;
        std::vector<const char*> captions;  // buttons 1 to 4
        const char* templateName;
        const char* visible;  // the user buttons shown, by id
    };
    const Case cases[] = {
        {"detail", "", {"", "", "", ""}, "TABLELOOKUPDETAIL", ""},
        {"no detail", "1", {"", "", "", ""}, "TABLELOOKUP", ""},
        {"no detail, button 1", "1", {"Edit", "", "", ""}, "TABLELOOKUPUSER", "115"},
        {"detail, buttons 1 and 2", "", {"Edit", "Copy", "", ""}, "TABLELOOKUPUSERDETAIL", "115 116"},
        {"detail, three buttons", "", {"Edit", "Copy", "Print", ""}, "TABLELOOKUPUSERDETAIL3", "115 116 117"},
        {"button 4 wins over detail", "", {"", "", "", "Four"}, "TABLELOOKUPUSER4", "118"},
        {"button 2 alone with detail shows none", "", {"", "Copy", "", ""}, "TABLELOOKUPDETAIL", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.rows = numberedRows(3);
        host.setString("TableLookupNoDetail", c.noDetail);
        for (int k = 0; k < 4; ++k)
            host.setString(("TableLookupUserButton" + std::to_string(k + 1)).c_str(), c.captions[k]);
        // Set for the check at the end of the case, which expects the lookup to have emptied it
        // along with the captions and the detail switch.
        host.setString("AlwaysSearch", "1");
        std::string script = std::string("expect dialog \"Stock\"\nexpect template \"") + c.templateName + "\"\n";
        const std::string shown = c.visible;
        for (int id = 115; id <= 118; ++id) {
            // All ids have three digits and are parted by spaces, so a plain text search cannot
            // hit a part of another id. Id 115 is button 1, which makes id - 115 the index of its
            // caption.
            if (shown.find(std::to_string(id)) != std::string::npos) {
                script += "expect visible " + std::to_string(id) + "\n";
                script += "expect text " + std::to_string(id) + " \"" + c.captions[id - 115] + "\"\n";
            }
        }
        script += "click 2\n";
        EXPECT_EQ(lookup(script), -1);
        EXPECT_EQ(var("TableLookupNoDetail"), "");
        // The options hold for one lookup only. That is why each case sets all of them again, the
        // empty ones included.
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(var(("TableLookupUserButton" + std::to_string(k)).c_str()), "");
        EXPECT_EQ(var("AlwaysSearch"), "");
    }
}

TEST_F(TableLookupExportsTest, FontsAreMadePerCallAndTheFaceReturnsToMsSansSerif)
{
    host.rows = numberedRows(3);
    struct Seen {
        pellam::platform::FontInfo list{};
        pellam::platform::FontInfo header{};
        HFONT listFont = 0;
        HFONT headerFont = 0;
        int16_t rows = 0;
    };
    Seen seen;
    host.onRequest = [&](HWND dialog, const std::string&) {
        seen.listFont = static_cast<HFONT>(SendDlgItemMessage(dialog, 105, WM_GETFONT, 0, 0));
        // The details are copied while the font exists. After the lookup the handle is dead, and
        // only the copies can still be compared.
        pellam::platform::fontInfo(seen.listFont, &seen.list);
        // Each header overwrites the one before, so the font of the last header is the one that is
        // kept.
        for (HWND w : headerWindows(dialog)) seen.headerFont = static_cast<HFONT>(SendMessage(w, WM_GETFONT, 0, 0));
        pellam::platform::fontInfo(seen.headerFont, &seen.header);
        seen.rows = host.getInt("SizeListBox");
    };
    setLookupFont("Courier New", 12, 0);
    lookup("click 2\n");
    EXPECT_EQ(seen.list.faceName, "Courier New");
    EXPECT_EQ(seen.list.cell.height, 15);  // -(12 x 1.33) truncated
    EXPECT_EQ(seen.list.weight, 400);
    // The setting reaches only the list: the header row keeps its own face, a height of 10 and the
    // bold weight 700.
    EXPECT_EQ(seen.header.faceName, "MS Sans Serif");
    EXPECT_EQ(seen.header.cell.height, 10);
    EXPECT_EQ(seen.header.weight, 700);
    // Whole rows only: 256 / 15 gives 17, and the pixel left over does not count as a row.
    EXPECT_EQ(seen.rows, 256 / 15);  // the list's 128 units are 256 pixels
    // Both fonts are gone after the call.
    pellam::platform::FontInfo info{};
    // fontInfo fails for a handle that names no font any more, which shows that the lookup deleted
    // both fonts it made.
    EXPECT_FALSE(pellam::platform::fontInfo(seen.listFont, &info));
    EXPECT_FALSE(pellam::platform::fontInfo(seen.headerFont, &info));

    // The next lookup: the face is back, size and weight stay.
    lookup("click 2\n");
    EXPECT_EQ(seen.list.faceName, "MS Sans Serif");
    EXPECT_EQ(seen.list.cell.height, 15);
    EXPECT_EQ(seen.list.weight, 400);
}

TEST_F(TableLookupExportsTest, SearchBoxPostsFindFirstForLongerTexts)
{
    struct Case {
        const char* name;
        const char* alwaysSearch;
        const char* script;
        std::vector<std::string> log;
    };
    // Every log begins with the request made on opening. After that a search goes out when the
    // text has grown: Backspace takes "ab" back to "a", which is shorter, so it is sent only with
    // AlwaysSearch. A dot counts as growth but is not passed on, so "a." asks for "a" a second
    // time, while a dot alone sends nothing.
    const Case cases[] = {
        {"ab then a: no search", "", "type \"a\"\ntype \"b\"\nkey Backspace\n", {"FindFirst Key=", "FindFirst Key=a", "FindFirst Key=ab"}},
        {"ab then a with AlwaysSearch", "1", "type \"a\"\ntype \"b\"\nkey Backspace\n",
         {"FindFirst Key=", "FindFirst Key=a", "FindFirst Key=ab", "FindFirst Key=a"}},
        {"a. searches for a", "", "type \"a\"\ntype \".\"\n", {"FindFirst Key=", "FindFirst Key=a", "FindFirst Key=a"}},
        {"only a dot: nothing", "", "type \".\"\n", {"FindFirst Key="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.rows = {"a1\tx", "ab\ty", "b\tz"};
        host.log.clear();
        // Has to be set for each case, the empty value too, since every lookup resets it.
        host.setString("AlwaysSearch", c.alwaysSearch);
        lookup(std::string(c.script) + "click 2\n");
        EXPECT_EQ(host.log, c.log);
    }
}

TEST_F(TableLookupExportsTest, FindFirstShowsThePageOrTheHostsMessage)
{
    host.rows = numberedRows(40);
    // Typing "k3" finds k30, but only 11 rows are left from there on. The page moves back to stay
    // full, to record 16, and its first row is selected, not k30. The "x" makes the text "k3x",
    // which matches nothing: the message appears and the page stays, so Down then reaches its
    // second row.
    const int16_t row = lookup("expect selected 105 \"k01\tItem 01\"\nexpect text 113 \"Record 1 of 40\"\n"
                               "type \"k3\"\nexpect selected 105 \"k16\tItem 16\"\nexpect text 113 \"Record 16 of 40\"\n"
                               "type \"x\"\nexpect dialog \"Lookup\"\nexpect text 101 \"No matches found\"\nkey Enter\n"
                               "expect dialog \"Stock\"\nkey Down\nkey Enter\n");
    // 40 rows, 25 to a page: k30 is in the last page, which starts at record 16.
    EXPECT_EQ(row, 1);
    // The host counts its top from 0, so record 16 is 15. The lookup returns a row within the
    // page, not within the table; the record is top + row + 1, here 15 + 1 + 1 = 17.
    EXPECT_EQ(host.top, 15);
}

TEST_F(TableLookupExportsTest, ChangingTheSortFieldMovesItsColumnAndSearchesAfresh)
{
    host.rows = numberedRows(3);
    std::vector<std::string> lastHeaders;
    host.onRequest = [&](HWND dialog, const std::string&) { lastHeaders = headers(dialog); };
    // Tab goes from the search box to the chooser, the two Downs open its list and reach Name, and
    // Enter takes it. The typed "k" is dropped with the change, so the new search starts with an
    // empty text.
    lookup("type \"k\"\nkey Tab\nkey Down\nkey Down\nkey Enter\nexpect text 101 \"\"\nexpect text 102 \"Name\"\nclick 2\n");
    EXPECT_EQ(host.log, (std::vector<std::string>{"FindFirst Key=", "FindFirst Key=k", "FindFirst Name="}));
    // These were read at the last request, so the columns were already in their new order when
    // "FindFirst Name=" went out.
    EXPECT_EQ(lastHeaders, (std::vector<std::string>{"Name", "Key"}));

    // Escape in the open list keeps the sort field.
    host.log.clear();
    lookup("key Tab\nkey Down\nkey Down\nkey Escape\nexpect text 102 \"Key\"\nclick 2\n");
    EXPECT_EQ(host.log, (std::vector<std::string>{"FindFirst Key="}));
}

TEST_F(TableLookupExportsTest, KeysMoveInsideThePageOrAskTheHost)
{
    host.rows = numberedRows(60);
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> requests;  // after the first FindFirst
        int16_t row;
    };
    // A page holds 25 of the 60 rows. Page Down therefore starts at k26, and the last page at
    // record 60 - 25 + 1 = 36. A new page selects its first row, so Ctrl+End stops at record 36
    // and not at 60. Up on the first row asks the host even at record 1; it has nothing before it,
    // and the selection stays on row 0.
    const Case cases[] = {
        {"Down inside the page", "key Down\nkey Down\nexpect text 113 \"Record 3 of 60\"\nkey Up\nkey Enter\n", {}, 1},
        {"Page Down, Page Up", "key PageDown\nexpect selected 105 \"k26\tItem 26\"\nkey PageUp\nkey Enter\n",
         {"NextPage", "PriorPage"}, 0},
        {"Ctrl+End, Ctrl+Home", "key Ctrl+End\nexpect selected 105 \"k36\tItem 36\"\nexpect text 113 \"Record 36 of 60\"\n"
         "key Ctrl+Home\nexpect text 113 \"Record 1 of 60\"\nkey Enter\n", {"LastPage", "FirstPage"}, 0},
        {"Up on the first row", "key Up\nkey Enter\n", {"PriorRecord"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log.clear();
        // The host keeps its place between lookups, so each case puts it back to the start of the
        // table.
        host.top = 0;
        EXPECT_EQ(lookup(c.script), c.row);
        // Leaves out the opening FindFirst. The log must hold at least that entry, or begin() + 1
        // would pass the end.
        std::vector<std::string> requests(host.log.begin() + 1, host.log.end());
        EXPECT_EQ(requests, c.requests);
    }
}

TEST_F(TableLookupExportsTest, DownOnTheLastRowOfAFullPageFromTheKeyboard)
{
    host.rows = numberedRows(30);
    std::string script;
    // Row 0 is selected on opening, so 24 Downs reach row 24, the last of the 25 on the page. The
    // next Down has no row to go to and must ask the host for one.
    for (int i = 0; i < 24; ++i) script += "key Down\n";
    script += "expect text 113 \"Record 25 of 30\"\nkey Down\n"
              "expect selected 105 \"k26\tItem 26\"\nexpect text 113 \"Record 26 of 30\"\n"
              "expect items 105";
    // The page keeps its 25 rows: k01 has left at the top and k26 has come in at the bottom, so
    // the list runs from 2 to 26.
    for (int i = 2; i <= 26; ++i) {
        char item[24];
        std::snprintf(item, sizeof item, " \"k%02d\tItem %02d\"", i, i);
        script += item;
    }
    script += "\nkey Up\nexpect text 113 \"Record 25 of 30\"\nkey Enter\n";
    // The page now starts at record 2. Up goes from row 24 to row 23, which is record 25, without
    // a further request; the last log entry is still NextRecord.
    EXPECT_EQ(lookup(script), 23);
    EXPECT_EQ(host.log.back(), "NextRecord");
    EXPECT_EQ(var("RecordNo"), "25");
}

TEST_F(TableLookupExportsTest, ScrollBarLineDownSelectsRowZeroAndTheThumbAtTheTopAsksForRecordOne)
{
    host.rows = numberedRows(30);
    std::string counter;
    std::string selected;
    int thumb = -1;
    ActionPresenter actions;
    const auto bar = [](HWND dialog) { return GetDlgItem(dialog, 103); };
    const auto read = [&](HWND dialog) {
        char text[64] = {};
        GetDlgItemText(dialog, 113, text, sizeof text);
        counter = text;
        const LRESULT sel = SendDlgItemMessage(dialog, 105, LB_GETCURSEL, 0, 0);
        char item[64] = {};
        SendDlgItemMessage(dialog, 105, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(item));
        selected = item;
        thumb = GetScrollPos(bar(dialog), SB_CTL);
    };
    std::vector<std::string> afterLineDown;
    // Each action runs when the dialog next waits for input, after it has dealt with what the
    // action before posted. The effect of a click is therefore read one action later than the
    // click itself.
    actions.actions = {
        // The bottom arrow: a line down.
        [&](HWND dialog) {
            RECT r{};
            GetClientRect(bar(dialog), &r);
            clickAt(bar(dialog), r.right / 2, r.bottom - 2);
        },
        [&](HWND dialog) {
            read(dialog);
            // Saved here because the last action calls read again and overwrites all three values.
            afterLineDown = {counter, selected, std::to_string(thumb)};
            // Drag the thumb from where it is to the very top.
            RECT r{};
            GetClientRect(bar(dialog), &r);
            const int arrow = r.right;
            const int travel = r.bottom - 3 * arrow;
            // Both arrows and the thumb are taken to be as high as the bar is wide, which leaves
            // the height less three arrows for travel. Positions run from 1 to 1000, hence the 999
            // steps. For a bar 16 wide and 256 high with the thumb at 66: travel is 208, 65 * 208
            // / 999 gives 13, and 16 + 13 + 8 = 37 is the middle of the thumb.
            const int at = arrow + (thumb - 1) * travel / 999 + arrow / 2;
            PostMessage(bar(dialog), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, at));
            PostMessage(bar(dialog), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right / 2, 0));
            PostMessage(bar(dialog), WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, 0));
        },
        [&](HWND dialog) {
            read(dialog);
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        },
    };
    EXPECT_EQ(lookupWithActions(actions), 0);
    // Row 0 is selected and the counter names its record, the second of the table.
    EXPECT_EQ(afterLineDown, (std::vector<std::string>{"Record 2 of 30", "k02\tItem 02", std::to_string(2 * 1000 / 30)}));
    // The whole drag brings one request, and its record number counts from 1.
    EXPECT_EQ(host.log, (std::vector<std::string>{"FindFirst Key=", "NextRecord", "SetNewTop 1"}));
    EXPECT_EQ(counter, "Record 1 of 30");
    EXPECT_EQ(selected, "k01\tItem 01");
}

TEST_F(TableLookupExportsTest, ThumbPositionOfAnEmptyTableIsAtTheTop)
{
    host.rows = {};
    int thumb = -1;
    std::string counter;
    ActionPresenter actions;
    // The second action is reached only if the dialog is still waiting after OK, so it also shows
    // that OK without a row does not close it.
    actions.actions = {[&](HWND dialog) {
        thumb = GetScrollPos(GetDlgItem(dialog, 103), SB_CTL);
        char text[64] = {};
        GetDlgItemText(dialog, 113, text, sizeof text);
        counter = text;
        // OK without a row keeps the dialog open; Cancel ends it.
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    },
                       [&](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); }};
    EXPECT_EQ(lookupWithActions(actions), -1);
    // 1 is the top of the bar's range; there is no position 0, even for a table without records.
    EXPECT_EQ(thumb, 1);
    EXPECT_EQ(counter, "Record 0 of 0");
}

TEST_F(TableLookupExportsTest, ViewCurrentShowsTheHostsFields)
{
    host.rows = numberedRows(5);
    // Down selects the second row, and its fields are the ones shown. Closing the inner dialog
    // leaves that selection alone, so one more Down gives row 2.
    const int16_t row = lookup("key Down\nclick 114\nexpect dialog \"Current Record\"\nexpect template \"VIEWTABLEFIELDS\"\n"
                               "expect items 105 \"Row\tk02\tItem 02\"\nexpect text 200 \"Field Name\"\n"
                               "expect text 201 \"Field Value\"\nkey Enter\n"
                               "expect dialog \"Stock\"\nkey Down\nkey Enter\n");
    EXPECT_EQ(row, 2);
    EXPECT_EQ(host.log.back(), "ViewCurrent");
}

TEST_F(TableLookupExportsTest, UserButtonsAreSentWithTheDialogDisabledAndMayAskForARedraw)
{
    host.rows = numberedRows(5);
    // The host asks for a redraw after the first button only. CurrentPage must follow that one and
    // not the second, which also shows that the request for a redraw is used up once.
    host.redrawFor = "UserButton1";
    host.setString("TableLookupUserButton1", "Edit");
    host.setString("TableLookupUserButton2", "Copy");
    lookup("click 115\nclick 116\nexpect enabled 115\nclick 2\n");
    EXPECT_EQ(host.log, (std::vector<std::string>{"FindFirst Key=", "UserButton1 disabled", "CurrentPage",
                                                  "UserButton2 disabled"}));
    EXPECT_EQ(var("UserRedraw"), "");
}

TEST_F(TableLookupExportsTest, RowsAreTrimmedAndPrependedOrAppendedInPlace)
{
    host.rows = numberedRows(30);
    // Blanks around each column go, but the tab at the end stays: it stands for a third, empty
    // column and not for blank space.
    host.rows[0] = "  k01 \t  Item 01\t";
    // Page Down shows k06 to k30; Up on its first row brings k05 in at the top and drops k30.
    EXPECT_EQ(lookup("expect selected 105 \"k01\tItem 01\t\"\nkey PageDown\nkey Up\nexpect selected 105 \"k05\tItem 05\"\n"
                     "expect text 113 \"Record 5 of 30\"\nkey Down\nexpect text 113 \"Record 6 of 30\"\nkey Enter\n"),
              1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"FindFirst Key=", "NextPage", "PriorRecord"}));
}

TEST_F(TableLookupExportsTest, OkAndDoubleClickChooseTheSelectedRow)
{
    host.rows = numberedRows(5);
    // Selecting a row with the mouse updates the counter as the keys do. Button 1 is OK; the
    // result 2 is the row counted from 0, while RecordNo counts from 1.
    EXPECT_EQ(lookup("select 105 \"k03\tItem 03\"\nexpect text 113 \"Record 3 of 5\"\nclick 1\n"), 2);
    EXPECT_EQ(var("RecordNo"), "3");
    EXPECT_EQ(lookup("dblclick 105 \"k04\tItem 04\"\n"), 3);
    EXPECT_EQ(lookup("key Escape\n"), -1);
}

TEST_F(TableLookupExportsTest, ListOptionsAreResetAfterTheLookup)
{
    decltype(&::PLUSEWIDELIST) useWideList = nullptr;
    decltype(&::PLSETLISTSORTTYPE) setSortType = nullptr;
    decltype(&::GETTWOCOLUMNLIST) list = nullptr;
    bind(useWideList, "PLUSEWIDELIST");
    bind(setSortType, "PLSETLISTSORTTYPE");
    bind(list, "GETTWOCOLUMNLIST");
    host.rows = numberedRows(3);
    // Both options are meant for the next list dialog, but a lookup runs in between. It must use
    // them up, or the list call below would not show the template LIST.
    useWideList();
    setSortType(0);
    lookup("click 2\n");
    // The next list dialog is the plain sorted one again.
    ScriptResult run = pellam::platform::runScript("expect template \"LIST\"\nkey Escape\n",
                                                   [&] { list(0, "T", "a\nb", "", ""); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
}

TEST_F(TableLookupExportsTest, ALookupStartedWhileOneRunsShowsNothing)
{
    host.rows = numberedRows(3);
    int16_t nested = 0;
    // The host calls back while the outer lookup waits for its reply, so the inner call comes in
    // the middle of a running one. nested starts at 0 so that the -1 can only come from that call.
    host.onRequest = [&](HWND, const std::string& operation) {
        if (operation == "UserButton1") nested = tableLookup(host.window, "Inner", "", kFields, "Key");
    };
    host.setString("TableLookupUserButton1", "Again");
    // The outer lookup goes on as before: its keys and replies still work. (The clicked button
    // keeps the focus, so Enter would press it again; OK is clicked.)
    EXPECT_EQ(lookup("click 115\nexpect dialog \"Stock\"\nkey Down\nexpect text 113 \"Record 2 of 3\"\nclick 1\n"), 1);
    EXPECT_EQ(nested, -1);
}

TEST_F(TableLookupExportsTest, NoTemplateOrNoWindowReturnsMinusOne)
{
    // A host that is no window: the dialog cannot be made.
    int16_t row = 0;
    ScriptResult run = pellam::platform::runScript("", [&] { row = tableLookup(9999, "T", "", kFields, "Key"); });
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(row, -1);
}

TEST_F(TableLookupExportsTest, TemplatesHoldTheirButtonsAndDoNotOverlap)
{
    using pellam::platform::DialogItemTemplate;
    struct Case {
        const char* name;
        bool viewCurrent;
        std::vector<int> userButtons;
    };
    const Case cases[] = {
        {"TABLELOOKUP", false, {}},
        {"TABLELOOKUPDETAIL", true, {}},
        {"TABLELOOKUPUSER", false, {115, 116, 117}},
        {"TABLELOOKUPUSER4", false, {115, 116, 117, 118}},
        {"TABLELOOKUPUSERDETAIL", true, {115, 116}},
        {"TABLELOOKUPUSERDETAIL3", true, {115, 116, 117}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pellam::platform::DialogTemplate* t = pellam::platform::findDialogTemplate(0, c.name);
        // Ends the test at a missing template, since everything below reads through the pointer.
        ASSERT_NE(t, nullptr);
        for (int id : {101, 102, 103, 105, 111, 112, 113, IDOK, IDCANCEL}) EXPECT_NE(findItem(*t, id), nullptr) << id;
        EXPECT_EQ(findItem(*t, 105)->cx, 298);  // the width the column layout counts on
        EXPECT_EQ(findItem(*t, 114) != nullptr, c.viewCurrent);
        for (int id = 115; id <= 118; ++id) {
            const DialogItemTemplate* button = findItem(*t, id);
            const bool wanted = std::find(c.userButtons.begin(), c.userButtons.end(), id) != c.userButtons.end();
            EXPECT_EQ(button != nullptr, wanted) << id;
            if (button != nullptr) {
                // The buttons are made hidden, and the lookup shows those that have a caption.
                // This is how TABLELOOKUPUSER, with room for three, can serve a single button.
                EXPECT_EQ(button->style & WS_VISIBLE, 0u) << id;
            }
        }
        for (int i = 0; i < t->itemCount; ++i) {
            // A copy, so that the height of a combo box can be changed for the check without
            // touching the template itself.
            DialogItemTemplate a = t->items[i];
            if (std::string(a.className) == "COMBOBOX") a.cy = 16;  // closed; its list drops over the page
            SCOPED_TRACE("id " + std::to_string(a.id));
            if (a.id != 105) expectInsideOnCells(*t, a);
            // Starting after i compares each pair once and no item with itself. The list takes
            // part here, though it is left out of the check above.
            for (int j = i + 1; j < t->itemCount; ++j) {
                DialogItemTemplate b = t->items[j];
                if (std::string(b.className) == "COMBOBOX") b.cy = 16;
                EXPECT_FALSE(overlaps(a, b)) << "with id " << b.id;
            }
        }
    }
}

}  // namespace
