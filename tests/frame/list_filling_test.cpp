// List filling: items in the control's or numeric order, number cleaning and keys, the
// selection rules, and horizontal-extent tracking, on real list and combo boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/list_filling.h"
#include "frame/module_state.h"
#include "platform/gdi/gdi.h"
#include "platform/win_user.h"

namespace {

using pellam::CleanNumber;
using pellam::FillList;
using pellam::FillListWithExtent;
using pellam::moduleState;
using pellam::NumberValue;
using pellam::NumericKey;
using pellam::TrackExtentAdd;
using pellam::TrackExtentRemove;

// The list id is one above the combo id; tests that need a second list use kListId + 1, which is
// 106 and meets neither.
constexpr int kListId = 105;
constexpr int kComboId = 104;

// Reads the items back from the control by message, in the order it shows them, so the tests
// compare what the user would see and not what was passed in.
std::vector<std::string> listItems(HWND list)
{
    std::vector<std::string> items;
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes, so the buffer has
        // one character more; the resize below takes it off again.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.size() - 1);
        items.push_back(text);
    }
    return items;
}

// The selected item's text, or "(none)".
std::string listSelection(HWND list)
{
    const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected.
    if (index < 0) return "(none)";
    return listItems(list).at(static_cast<std::size_t>(index));
}

// The same steps as listItems, with the CB_ messages: a combo box does not answer the LB_ ones.
std::vector<std::string> comboItems(HWND combo)
{
    std::vector<std::string> items;
    const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.size() - 1);
        items.push_back(text);
    }
    return items;
}

// The combo box counterpart of listSelection, with the same "(none)" so that expectations read
// alike for both controls.
std::string comboSelection(HWND combo)
{
    const LRESULT index = SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (index < 0) return "(none)";
    return comboItems(combo).at(static_cast<std::size_t>(index));
}

// The brackets keep empty items and item limits visible in a comparison: {"a", ""} gives "[a][]",
// while no items at all give "".
std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += "[" + item + "]";
    return text;
}

// Gives the width set in the control, which is ten pixels more than the running extent the caller
// keeps.
uint16_t horizontalExtent(HWND list)
{
    return static_cast<uint16_t>(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0));
}

LRESULT parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// A parent window with list and combo children, and the module's separators saved and put
// back around each test.
class ListFilling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The class can be registered only once, so the static keeps the result for the later
        // tests.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = parentProcedure;
            wc.lpszClassName = "ListFillingTestParent";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        // Saved before the fixed "," and "." go in. Tests that set no separators of their own rely
        // on these two.
        savedSeparators_ = moduleState().separators;
        setSeparators(",", ".");
        parent_ = CreateWindow("ListFillingTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                               0, 0, 0, nullptr);
        ASSERT_NE(parent_, 0);
        // Counted after the window exists, so a difference in TearDown comes from the test itself.
        contextsBefore_ = pellam::platform::openDeviceContexts();
    }

    void TearDown() override
    {
        // Checked before the windows go, so that destroying them cannot change the count.
        EXPECT_EQ(pellam::platform::openDeviceContexts(), contextsBefore_) << "a device context was not released";
        // Destroying the parent also destroys the list and combo boxes that a test left open.
        if (IsWindow(parent_)) DestroyWindow(parent_);
        moduleState().separators = savedSeparators_;
    }

    // Only the first character of each argument is used. For "" that character is the terminating
    // zero, so the separator becomes an empty string.
    static void setSeparators(const char* thousands, const char* decimal)
    {
        pellam::NumberSeparators& s = moduleState().separators;
        s.thousands[0] = thousands[0];
        s.thousands[1] = '\0';
        s.decimal[0] = decimal[0];
        s.decimal[1] = '\0';
    }

    // Without LBS_SORT in the style the control keeps the order in which items arrive. The id,
    // passed in the menu parameter as for child windows generally, is how the filling functions
    // find the control.
    HWND addList(DWORD style, int id = kListId)
    {
        return CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | style, 10, 10,
                            200, 160, parent_, static_cast<HMENU>(id), 0, nullptr);
    }

    HWND addCombo(DWORD style, int id = kComboId)
    {
        return CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 220, 10, 200, 160,
                            parent_, static_cast<HMENU>(id), 0, nullptr);
    }

    HWND parent_ = 0;
    // Held by value, so changes a test makes to the module's separators do not reach the copy.
    pellam::NumberSeparators savedSeparators_;
    int contextsBefore_ = 0;
};

TEST_F(ListFilling, OtherSortTypesAddTheItemsAsGivenAndTheControlOrdersThem)
{
    // A run of newlines counts as one separator and a leading run is skipped, so "a\n\nb" has two
    // items. What follows the last run is an item even when empty: "a\nb\n\n\n" ends in exactly
    // one empty item. An empty text has no items at all.
    const struct {
        int16_t sortType;
        bool sortedControl;
        const char* items;
        std::vector<std::string> shown;
    } cases[] = {
        {0, false, "b\na", {"b", "a"}},
        {1, true, "b\na", {"a", "b"}},
        {1, false, "b\na", {"b", "a"}},  // the order is the control's, not the sort type's
        {0, true, "b\na", {"a", "b"}},
        {3, false, "10\n9", {"10", "9"}},
        {-1, false, "10\n9", {"10", "9"}},
        {0, false, "a\n\nb", {"a", "b"}},
        {0, false, "\n\na\nb", {"a", "b"}},
        {0, false, "a\nb\n", {"a", "b", ""}},
        {0, false, "a\nb\n\n\n", {"a", "b", ""}},
        {0, false, "", {}},
        {0, false, "one\ttwo\nthree", {"one\ttwo", "three"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("sort type " + std::to_string(c.sortType) + (c.sortedControl ? " sorted" : " unsorted") +
                     " items '" + c.items + "'");
        const HWND list = addList(LBS_NOTIFY | (c.sortedControl ? LBS_SORT : 0));
        ASSERT_NE(list, 0);
        FillList(parent_, c.sortType, c.items, kListId, LB_ADDSTRING, LB_SELECTSTRING, "");
        EXPECT_EQ(joined(listItems(list)), joined(c.shown));
        // The selection text is empty, and that must select nothing.
        EXPECT_EQ(listSelection(list), "(none)");
        // The next case makes its list with the same id under the same parent, so this one has to
        // go first.
        DestroyWindow(list);
    }
}

TEST_F(ListFilling, SelectionOutsideTheNumericSortIsTheFirstItemBeginningWithItIgnoringCase)
{
    // An empty selection picks nothing, although each item begins with it, and so does a select
    // message of 0. "1,000" is compared as written: cleaned to "1000" it would no longer match the
    // item.
    const struct {
        const char* items;
        const char* selection;
        UINT selectMessage;
        const char* selected;
    } cases[] = {
        {"Ohio\nOregon\nOklahoma", "ore", LB_SELECTSTRING, "Oregon"},
        {"Ohio\nOregon\nOklahoma", "O", LB_SELECTSTRING, "Ohio"},  // first in the sorted list
        {"Ohio\nOregon", "Texas", LB_SELECTSTRING, "(none)"},
        {"Ohio\nOregon", "", LB_SELECTSTRING, "(none)"},
        {"Ohio\nOregon", "Oregon", 0, "(none)"},
        {"1,000\n2,5", "1,000", LB_SELECTSTRING, "1,000"},  // no cleaning outside the numeric sort
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("items '") + c.items + "' selection '" + c.selection + "'");
        // The control sorts here, so "first" means first in alphabetical order: Ohio, Oklahoma,
        // Oregon.
        const HWND list = addList(LBS_NOTIFY | LBS_SORT);
        FillList(parent_, 1, c.items, kListId, LB_ADDSTRING, c.selectMessage, c.selection);
        EXPECT_EQ(listSelection(list), c.selected);
        DestroyWindow(list);
    }
}

TEST_F(ListFilling, NumericSortOrdersByTheFirstColumnAndShowsTheItemsUnchanged)
{
    // Only the key used for ordering is cleaned. With "." for thousands and "," for decimals,
    // "1.000,5" counts as 1000.5 and goes after "3", yet the list shows it as given. In the last
    // full row 1e400 overflows to infinity and so sorts after 1e308, with -1e400 before both.
    const struct {
        const char* thousands;
        const char* decimal;
        const char* items;
        std::vector<std::string> shown;
    } cases[] = {
        {",", ".", "10\tten\n9\tnine\n1,000\tthousand", {"9\tnine", "10\tten", "1,000\tthousand"}},
        {",", ".", "10\n9\n1,000", {"9", "10", "1,000"}},
        {",", ".", "1,000,000\n999,999.5\n-2\n-10\n0.5", {"-10", "-2", "0.5", "999,999.5", "1,000,000"}},
        {".", ",", "2,5\n2,25\n3\n1.000,5\n-0,5", {"-0,5", "2,25", "2,5", "3", "1.000,5"}},
        {",", ",", "2,5\n3\n10", {"3", "10", "2,5"}},  // the comma goes as thousands separator first
        {"'", ".", "1'000\n999\n1'000'000", {"999", "1'000", "1'000'000"}},
        {",", ".", "1e3\n  20\n+30\n.5\n7.", {".5", "7.", "  20", "+30", "1e3"}},
        {",", ".", "12abc\n3 4\n5x6", {"3 4", "5x6", "12abc"}},  // reading stops at the first other character
        {",", ".", "abc\n-1\n1", {"-1", "abc", "1"}},          // no number: 0
        {",", ".", "5\n-1\n", {"-1", "", "5"}},                // the last, empty item: 0
        {",", ".", "\t7\n3", {"3", "\t7"}},                   // a leading tab is skipped like any run
        {",", ".", "0x10\n2", {"0x10", "2"}},                  // no hexadecimal: 0x10 reads as 0
        {",", ".", "1e400\n1e308\n-1e400", {"-1e400", "1e308", "1e400"}},
        {",", ".", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("separators '") + c.thousands + "' '" + c.decimal + "' items '" + c.items + "'");
        setSeparators(c.thousands, c.decimal);
        // No LBS_SORT here: the control would put the items back into text order and hide the
        // numeric one.
        const HWND list = addList(LBS_NOTIFY);
        FillList(parent_, 2, c.items, kListId, LB_ADDSTRING, LB_SELECTSTRING, "");
        EXPECT_EQ(joined(listItems(list)), joined(c.shown));
        DestroyWindow(list);
    }
}

TEST_F(ListFilling, NumericSelectionIsTheLastItemWhoseKeyBeginsWithTheCleanedSelection)
{
    // The last match is the last in the text passed in, not in the sorted list. With selection
    // "15", both "15" and "150" begin with it: "150\n15" selects 15 and "15\n150" selects 150,
    // though both lists show 15 before 150. Items and selection are shortened alike, so "1.50"
    // finds "1.5".
    const struct {
        const char* thousands;
        const char* decimal;
        const char* items;
        const char* selection;
        const char* selected;
    } cases[] = {
        {",", ".", "150\tbig\n15\tsmall", "15", "15\tsmall"},
        {",", ".", "15\tsmall\n150\tbig", "15", "150\tbig"},
        {",", ".", "150\n15", "15", "15"},
        {",", ".", "15\n150", "15", "150"},
        {",", ".", "1.5\tone and a half\n2\ttwo", "1.50", "1.5\tone and a half"},
        {",", ".", "1.50\n2", "1.5", "1.50"},
        {",", ".", "3.\n2", "3", "3."},
        {",", ".", "1,000\tk\n10\tten", "1000", "1,000\tk"},
        {",", ".", "1,000\tk\n10\tten", "1,000", "1,000\tk"},
        {",", ".", "10\ta\n10\tb", "10\tb", "10\tb"},
        {",", ".", "10\ta\n10\tb", "10\tc", "(none)"},
        {",", ".", "5\n6", "7", "(none)"},
        {",", ".", "5\n6", "", "(none)"},
        {".", ",", "2,5\tx\n3\ty", "2,50", "2,5\tx"},
        {".", ",", "1.234,5\n25", "1234,50", "1.234,5"},
        {".", ",", "2,5\n25", "2,5", "2,5"},  // the decimal point that cleaning gives is kept
        {".", ",", "25\n2,5", "25", "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("separators '") + c.thousands + "' '" + c.decimal + "' items '" + c.items +
                     "' selection '" + c.selection + "'");
        setSeparators(c.thousands, c.decimal);
        const HWND list = addList(LBS_NOTIFY);
        FillList(parent_, 2, c.items, kListId, LB_ADDSTRING, LB_SELECTSTRING, c.selection);
        EXPECT_EQ(listSelection(list), c.selected);
        DestroyWindow(list);
    }
}

TEST_F(ListFilling, NumericFillWithoutSelectMessageSelectsNothing)
{
    const HWND list = addList(LBS_NOTIFY);
    // "15" would match both items; the select message of 0 alone keeps them unselected.
    FillList(parent_, 2, "15\n150", kListId, LB_ADDSTRING, 0, "15");
    EXPECT_EQ(joined(listItems(list)), "[15][150]");
    EXPECT_EQ(listSelection(list), "(none)");
}

TEST_F(ListFilling, EqualValuesAreAllShown)
{
    const HWND list = addList(LBS_NOTIFY | LBS_SORT);  // sorted, so the undefined order of equals does not matter
    FillList(parent_, 2, "1.0\tb\n1\ta\n1.00\tc\n0\tz", kListId, LB_ADDSTRING, 0, "");
    EXPECT_EQ(joined(listItems(list)), "[0\tz][1\ta][1.0\tb][1.00\tc]");
    // Without LBS_SORT the order among the three items worth 1 is not fixed, so only the count and
    // the place of the single smaller value are checked. The first list still exists, hence the
    // second id.
    const HWND unsorted = addList(LBS_NOTIFY, kListId + 1);
    FillList(parent_, 2, "1.0\tb\n1\ta\n1.00\tc\n0\tz", kListId + 1, LB_ADDSTRING, 0, "");
    const std::vector<std::string> shown = listItems(unsorted);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "0\tz");
}

TEST_F(ListFilling, ComboBoxesAreFilledAndSelectedLikeListBoxes)
{
    // Expectations follow the list box rules: sort type 1 matches "Fi" to "fig" by its beginning,
    // and type 2 cleans, so "1000" finds "1,000". The last match in the given text wins here too,
    // as the two rows with 15 and 150 show.
    const struct {
        int16_t sortType;
        DWORD style;
        const char* items;
        const char* selection;
        std::vector<std::string> shown;
        const char* selected;
    } cases[] = {
        {1, CBS_DROPDOWNLIST | CBS_SORT, "pear\napple\nfig", "Fi", {"apple", "fig", "pear"}, "fig"},
        {0, CBS_DROPDOWNLIST, "pear\napple\nfig", "apple", {"pear", "apple", "fig"}, "apple"},
        {2, CBS_DROPDOWNLIST, "10\n9\n1,000", "1000", {"9", "10", "1,000"}, "1,000"},
        {2, CBS_DROPDOWNLIST, "150\n15", "15", {"15", "150"}, "15"},
        {2, CBS_DROPDOWNLIST, "15\n150", "15", {"15", "150"}, "150"},
        {1, CBS_DROPDOWNLIST | CBS_SORT, "pear\napple", "kiwi", {"apple", "pear"}, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("sort type " + std::to_string(c.sortType) + " items '" + c.items + "' selection '" +
                     c.selection + "'");
        const HWND combo = addCombo(c.style);
        ASSERT_NE(combo, 0);
        // The caller's messages tell FillList which kind of control it has; LB_ messages would
        // mean nothing to a combo box.
        FillList(parent_, c.sortType, c.items, kComboId, CB_ADDSTRING, CB_SELECTSTRING, c.selection);
        EXPECT_EQ(joined(comboItems(combo)), joined(c.shown));
        EXPECT_EQ(comboSelection(combo), c.selected);
        DestroyWindow(combo);
    }
}

TEST_F(ListFilling, TenThousandNumericItemsComeOutInOrder)
{
    // Descending, with thousands separators and a decimal part on every other item; the text is
    // longer than a Str can hold, so nothing may be cut on the way.
    std::string items;
    for (int n = 10000; n >= 1; --n) {
        std::string number = std::to_string(n);
        // One comma is enough, as the largest number has five digits: 10000 becomes "10,000".
        if (number.size() > 3) number.insert(number.size() - 3, ",");
        // The added half never passes the next number: 5000.50 stays below 5001. The sorted order
        // is therefore the order of n.
        if (n % 2 == 0) number += ".50";
        // No newline after the last item, because it would add an empty one and make 10001.
        items += number + "\titem " + std::to_string(n) + (n > 1 ? "\n" : "");
    }
    ASSERT_GT(items.size(), 32767u);
    const HWND list = addList(LBS_NOTIFY);
    // The selection is cleaned to 5000.5. The item "5,000.50" has a key that begins with 5000.5,
    // and no other item does.
    FillList(parent_, 2, items.c_str(), kListId, LB_ADDSTRING, LB_SELECTSTRING, "5,000.5");
    const std::vector<std::string> shown = listItems(list);
    ASSERT_EQ(shown.size(), 10000u);
    for (int n = 1; n <= 10000; ++n) {
        const std::string& item = shown[static_cast<std::size_t>(n - 1)];
        // The tab in front makes the label cover the whole second column, so the check does not
        // depend on how the number is written.
        const std::string label = "\titem " + std::to_string(n);
        // Without this check a shorter item would make the subtraction below wrap round, and
        // substr would throw.
        ASSERT_GE(item.size(), label.size());
        // An ASSERT stops at the first item out of place; one wrong item near the start could
        // otherwise report thousands of failures.
        ASSERT_EQ(item.substr(item.size() - label.size()), label) << "at position " << n - 1;
    }
    EXPECT_EQ(listSelection(list), "5,000.50\titem 5000");
}

TEST_F(ListFilling, CleanNumberRemovesThousandsAndReplacesTheFirstDecimalSeparator)
{
    // Thousands separators go first and everywhere, then the first decimal separator becomes ".".
    // In "1.234.567,89" both points must be gone before the comma turns into one, or the new point
    // would be removed with them.
    const struct {
        const char* thousands;
        const char* decimal;
        const char* text;
        const char* cleaned;
    } cases[] = {
        {",", ".", "1,234,567.89", "1234567.89"},
        {",", ".", "1.2.3", "1.2.3"},
        {".", ",", "1.234.567,89", "1234567.89"},
        {".", ",", "1,2,3", "1.2,3"},  // only the first decimal separator
        {" ", ",", "1 234,5", "1234.5"},
        {",", ",", "1,5", "15"},       // thousands first: nothing is left for the decimal
        {"", ".", "1,234.5", "1,234.5"},  // an empty thousands separator removes nothing
        {"", ",", "1 234,5", "1 234.5"},
        {",", "", "1,234.5", "1234.5"},   // an empty decimal separator replaces nothing
        {".", "", "1.234,5", "1234,5"},
        {"", "", "1,234.5", "1,234.5"},
        {",", ".", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("separators '") + c.thousands + "' '" + c.decimal + "' text '" + c.text + "'");
        setSeparators(c.thousands, c.decimal);
        EXPECT_STREQ(CleanNumber(c.text).text(), c.cleaned);
    }
    // A null text cleans to an empty one, as "" does.
    EXPECT_STREQ(CleanNumber(nullptr).text(), "");
}

TEST_F(ListFilling, EmptySeparatorsInTheNumericSort)
{
    // The reader knows only "." as a decimal point, whatever the separators are. With no decimal
    // separator set, "2.5" is still 2.5. A comma that no separator covers ends the number, so in
    // the last row "2,5" counts as 2 and comes before 2.5.
    const struct {
        const char* thousands;
        const char* decimal;
        const char* items;
        std::vector<std::string> shown;
    } cases[] = {
        {"", ".", "1,5\n1.2\n0.9", {"0.9", "1,5", "1.2"}},  // 1,5 reads as 1
        {",", "", "2,5\n3\n2.5", {"2.5", "3", "2,5"}},      // 2,5 reads as 25; "." still reads
        {"", "", "2,5\n3\n2.5", {"2,5", "2.5", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("separators '") + c.thousands + "' '" + c.decimal + "' items '" + c.items + "'");
        setSeparators(c.thousands, c.decimal);
        const HWND list = addList(LBS_NOTIFY);
        FillList(parent_, 2, c.items, kListId, LB_ADDSTRING, LB_SELECTSTRING, "");
        EXPECT_EQ(joined(listItems(list)), joined(c.shown));
        DestroyWindow(list);
    }
}

TEST_F(ListFilling, NumericKeyCleansAndShortensTheFirstColumnAndKeepsTheSecond)
{
    // After cleaning, a first column with a "." loses its trailing zeros and then a "." left at
    // the end: "1,000.00" becomes "1000.00", then "1000". ".0" loses everything. The second column
    // is kept as written, so equal numbers can still be told apart; "5\t" keeps its tab because an
    // empty second column follows.
    const struct {
        const char* thousands;
        const char* decimal;
        const char* item;
        const char* key;
    } cases[] = {
        {",", ".", "1.50", "1.5"},
        {",", ".", "1.0", "1"},
        {",", ".", "1.", "1"},
        {",", ".", "100", "100"},  // no ".": zeros stay
        {",", ".", "100.", "100"},
        {",", ".", "100.00", "100"},
        {",", ".", "0.0", "0"},
        {",", ".", ".0", ""},
        {",", ".", "1,000.00\tthousand", "1000\tthousand"},
        {",", ".", "2.50\tx\ty", "2.5\tx"},  // further columns are dropped
        {",", ".", "5\t", "5\t"},
        {",", ".", "\t5\tx", "5\tx"},  // a leading tab is skipped like any run of separators
        {",", ".", "abc", "abc"},
        {",", ".", "", ""},
        {".", ",", "1.234,50", "1234.5"},
        {".", ",", "2,50\tx", "2.5\tx"},
        {".", ",", "2,5,0", "2.5,"},   // zeros go from the end only when a "." is in it
        {"", "", "1,50", "1,50"},
        {"", "", "1.50", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("separators '") + c.thousands + "' '" + c.decimal + "' item '" + c.item + "'");
        setSeparators(c.thousands, c.decimal);
        EXPECT_STREQ(NumericKey(c.item).text(), c.key);
    }
    // A null item gives an empty key, as "" does.
    EXPECT_STREQ(NumericKey(nullptr).text(), "");
}

TEST(NumberValue, ReadsTheLeadingNumberAsAtofDoes)
{
    // Reading skips leading white space and stops at the first character that does not fit. An
    // exponent without digits is left out, so "1e+" is 1. Hexadecimal, "inf" and "nan" give 0,
    // although a C99 atof would read them. A number too small for a double, such as "1e-400",
    // becomes 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"42", 42},           {"  -1.5e2x", -150}, {".5", 0.5},   {"5.", 5},     {".", 0},
        {"", 0},              {"abc", 0},          {"+3", 3},     {"-", 0},      {"1e", 1},
        {"1e+", 1},           {"2E-1", 0.2},       {"0x10", 0},   {"inf", 0},    {"nan", 0},
        {"\t\n 7", 7},        {"1,5", 1},          {"1 000", 1},  {"-0.25", -0.25},
        {"00012.5000", 12.5}, {"1e-400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value);
    }
    // Overflow is tested apart from the table: it gives an infinity that keeps its sign, which is
    // what puts such items at the ends of a numeric sort.
    EXPECT_TRUE(std::isinf(NumberValue("1e400")));
    EXPECT_GT(NumberValue("1e400"), 0);
    EXPECT_LT(NumberValue("-1e400"), 0);
    EXPECT_EQ(NumberValue(nullptr), 0);
}

TEST_F(ListFilling, FillingWithExtentTracksTheWidestItemPlusTen)
{
    const HWND list = addList(LBS_NOTIFY);
    // The caller owns the running extent, one for each list, and passes it by reference to each
    // call that changes the items.
    uint16_t extent = 0;
    FillListWithExtent(parent_, "ab\nabcdef\nabc", kListId, extent);
    EXPECT_EQ(joined(listItems(list)), "[ab][abcdef][abc]");
    EXPECT_EQ(extent, 6 * 8);  // the system font: 8 pixels a character
    // The ten pixels are added only in the control. The caller's extent stays the bare text width,
    // so repeated calls do not add them again.
    EXPECT_EQ(horizontalExtent(list), 6 * 8 + 10);

    // A narrower item leaves the extent; a wider one raises it.
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    // The message above adds the item and this call keeps the extent in step with it. "x" is 8
    // pixels wide against 48, so nothing changes.
    TrackExtentAdd(parent_, "x", kListId, extent);
    EXPECT_EQ(extent, 48);
    EXPECT_EQ(horizontalExtent(list), 58);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("0123456789"));
    TrackExtentAdd(parent_, "0123456789", kListId, extent);
    // Ten characters at 8 pixels are 80, more than 48, so both values rise.
    EXPECT_EQ(extent, 80);
    EXPECT_EQ(horizontalExtent(list), 90);
}

TEST_F(ListFilling, FillingWithExtentKeepsTheControlsOrderAndTheListTextRules)
{
    const HWND list = addList(LBS_NOTIFY | LBS_SORT);
    uint16_t extent = 5;  // the caller's running extent is only ever raised here
    // The text gives the items c, bb, ab and one empty item, by the same newline rules as
    // FillList. The widest has two characters, 16 pixels, which is more than the 5 passed in.
    FillListWithExtent(parent_, "\n\nc\nbb\n\nab\n", kListId, extent);
    EXPECT_EQ(joined(listItems(list)), "[][ab][bb][c]");
    EXPECT_EQ(extent, 16);
    EXPECT_EQ(horizontalExtent(list), 26);

    const HWND empty = addList(LBS_NOTIFY, kListId + 1);
    // With no items the extent keeps the value the caller gave it.
    uint16_t unchanged = 0;
    FillListWithExtent(parent_, "", kListId + 1, unchanged);
    EXPECT_EQ(unchanged, 0);
    EXPECT_TRUE(listItems(empty).empty());
}

TEST_F(ListFilling, RemovingTheWidestItemLowersTheExtentToTheWidestRemaining)
{
    const HWND list = addList(LBS_NOTIFY);
    uint16_t extent = 0;
    FillListWithExtent(parent_, "abcdefghij\nabcde\nabc\nabcdefghij", kListId, extent);
    ASSERT_EQ(extent, 80);

    // The steps build on each other, as each removes one more item from the same list. Two items
    // share the greatest width, so the first removal of that width measures again and still finds
    // 80, and only the second comes down to 5 * 8 = 40.
    const struct {
        const char* removed;
        uint16_t extent;
        uint16_t horizontal;
    } steps[] = {
        {"abc", 80, 90},         // narrower: nothing is measured again
        {"abcdefghij", 80, 90},  // as wide as the extent: the other one of that width remains
        {"abcdefghij", 40, 50},  // the widest is gone: abcde remains
        {"abcde", 0, 10},        // the list is empty
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string("removing '") + s.removed + "'");
        // Start index -1 searches from the top. The exact search is needed because a search by
        // beginning would find "abcdefghij" when "abc" is wanted.
        const LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.removed));
        ASSERT_GE(index, 0);
        // The item leaves the list before TrackExtentRemove measures what remains; still in the
        // list, the widest item would hold the extent up.
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
        TrackExtentRemove(parent_, s.removed, kListId, extent);
        EXPECT_EQ(extent, s.extent);
        EXPECT_EQ(horizontalExtent(list), s.horizontal);
    }
}

TEST_F(ListFilling, ExtentsAreMeasuredWithTheListBoxsFont)
{
    const HWND list = addList(LBS_NOTIFY);
    // Ten pixels a character instead of the system font's 8, so "abcd" must give 40. A result of
    // 32 would mean that the list's own font was not used.
    const HFONT font = CreateFont(20, 10, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Test");
    ASSERT_NE(font, 0);
    SendMessage(list, WM_SETFONT, font, FALSE);
    uint16_t extent = 0;
    FillListWithExtent(parent_, "abcd\nab\nabc", kListId, extent);
    EXPECT_EQ(extent, 40);
    EXPECT_EQ(horizontalExtent(list), 50);
    // The list is not sorted, so index 0 is "abcd", the widest. "abc" remains with 30 pixels.
    SendMessage(list, LB_DELETESTRING, 0, 0);
    TrackExtentRemove(parent_, "abcd", kListId, extent);
    EXPECT_EQ(extent, 30);
    EXPECT_EQ(horizontalExtent(list), 40);
    // The list is destroyed first so that the font is no longer in use when it is deleted.
    DestroyWindow(list);
    EXPECT_TRUE(DeleteObject(font)) << "the font was left selected into a device context";
}

TEST_F(ListFilling, TabsAndLongItemsAreMeasuredWhole)
{
    const HWND list = addList(LBS_NOTIFY);
    const std::string longItem(600, 'w');
    // The order in the list is the tabbed item, the 600 characters, then the 300, which is why
    // index 1 is deleted twice below.
    const std::string items = "a\tb\n" + longItem + "\n" + std::string(300, 'v');
    uint16_t extent = 0;
    FillListWithExtent(parent_, items.c_str(), kListId, extent);
    EXPECT_EQ(extent, 600 * 8);
    SendMessage(list, LB_DELETESTRING, 1, 0);
    TrackExtentRemove(parent_, longItem.c_str(), kListId, extent);
    EXPECT_EQ(extent, 300 * 8);  // a remaining item longer than 255 characters is measured whole
    SendMessage(list, LB_DELETESTRING, 1, 0);
    TrackExtentRemove(parent_, std::string(300, 'v').c_str(), kListId, extent);
    // The tab adds a fixed eight characters and does not run to a tab stop: "a\tb" counts as 10
    // characters, or 80 pixels, and the control gets 90.
    EXPECT_EQ(extent, (1 + 8 + 1) * 8);  // a tab counts as eight characters
    EXPECT_EQ(horizontalExtent(list), 90);
}

TEST_F(ListFilling, AMissingListBoxChangesNothing)
{
    // No list box is made in this test. The text of 29 characters would measure 232 pixels in the
    // system font, so an extent still at 30 shows that nothing was measured.
    uint16_t extent = 30;
    TrackExtentAdd(parent_, "a much wider item than thirty", kListId, extent);
    EXPECT_EQ(extent, 30);
    TrackExtentRemove(parent_, "a much wider item than thirty", kListId, extent);
    EXPECT_EQ(extent, 30);
    FillListWithExtent(parent_, "a\nb", kListId, extent);
    EXPECT_EQ(extent, 30);
    // These two calls have no result to compare. They only have to return, for the numeric and the
    // plain path, and TearDown still checks that no device context stayed open.
    FillList(parent_, 2, "1\n2", kListId, LB_ADDSTRING, LB_SELECTSTRING, "1");
    FillList(parent_, 1, "1\n2", kListId, LB_ADDSTRING, LB_SELECTSTRING, "1");
}

}  // namespace
