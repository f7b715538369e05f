// The list box's state model alone: sorted order, searches, selection rules and user actions.
#include "platform/user/controls/list_box_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pellam::platform::compareListItems;
using pellam::platform::ListBoxModel;
using pellam::platform::SelectionMode;

constexpr int Err = ListBoxModel::Error;

std::vector<std::string> itemsOf(const ListBoxModel& model)
{
    std::vector<std::string> result;
    for (int i = 0; i < model.count(); ++i) result.push_back(model.text(i));
    return result;
}

ListBoxModel filled(bool sorted, SelectionMode mode, std::vector<std::string> texts)
{
    ListBoxModel model(sorted, mode);
    for (auto& t : texts) model.add(t);
    return model;
}

TEST(ListBoxModelTest, SortedInsertionIgnoresCaseAndPutsEqualTextsFirst)
{
    ListBoxModel model(true, SelectionMode::Single);
    struct Step {
        const char* text;
        int index;
    };
    const Step steps[] = {
        {"Ohio", 0}, {"alabama", 0}, {"Texas", 2}, {"ohio", 1}, {"OHIO", 1}, {"", 0},
        {"[sub]", 6}, {"[-c-]", 7}, {"[..]", 6}, {"zeta", 6}, {"b", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(model.add(s.text), s.index);
    }
    EXPECT_EQ(itemsOf(model),
              (std::vector<std::string>{"", "alabama", "b", "OHIO", "ohio", "Ohio", "Texas", "zeta",
                                        "[..]", "[sub]", "[-c-]"}));
}

TEST(ListBoxModelTest, CompareOrdersPlainThenDirectoriesThenDrives)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},      {"abc", "abd", -1},   {"ab", "abc", -1},
        {"zzz", "[aaa]", -1},   {"[zzz]", "[-a-]", -1}, {"[..]", "[a]", -1},
        {"[-a-]", "[-b-]", -1}, {"a.txt", "ab.txt", -1}, {"\xe9", "z", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        int r = compareListItems(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        int back = compareListItems(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(ListBoxModelTest, InsertAndRemoveBounds)
{
    ListBoxModel model(false, SelectionMode::Single);
    EXPECT_EQ(model.insert(-1, "a"), 0);
    EXPECT_EQ(model.insert(0, "b"), 0);
    EXPECT_EQ(model.insert(2, "c"), 2);
    EXPECT_EQ(model.insert(4, "x"), Err);
    EXPECT_EQ(model.insert(-2, "x"), Err);
    EXPECT_EQ(itemsOf(model), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(model.remove(3), Err);
    EXPECT_EQ(model.remove(-1), Err);
    EXPECT_EQ(model.remove(1), 2);
    EXPECT_EQ(itemsOf(model), (std::vector<std::string>{"b", "c"}));
}

TEST(ListBoxModelTest, HoldsAtMost32767Items)
{
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        ListBoxModel model(sorted, SelectionMode::Single);
        for (int i = 0; i < ListBoxModel::kMaxItems; ++i) ASSERT_GE(model.add("item " + std::to_string(i)), 0);
        EXPECT_EQ(model.count(), 32767);
        EXPECT_EQ(model.add("one more"), ListBoxModel::ErrorSpace);
        EXPECT_EQ(model.insert(0, "one more"), ListBoxModel::ErrorSpace);
        EXPECT_EQ(model.count(), 32767);
        EXPECT_EQ(model.remove(0), 32766);
        EXPECT_GE(model.add("one more"), 0);
    }
}

TEST(ListBoxModelTest, FindStringPrefixWrapAndBracketedItems)
{
    // The conformance facts: a sorted box of "abc", "[abc]", "[-abc-]".
    ListBoxModel model = filled(true, SelectionMode::Single, {"[-abc-]", "abc", "[abc]"});
    ASSERT_EQ(itemsOf(model), (std::vector<std::string>{"abc", "[abc]", "[-abc-]"}));
    struct Case {
        int start;
        const char* text;
        int prefix;
        int exact;
    };
    const Case cases[] = {
        {-1, "abc", 0, 0}, {0, "abc", 1, 0}, {1, "abc", 2, 0}, {2, "abc", 0, 0},
        {7, "ABC", 0, 0},  {-5, "aB", 0, Err}, {0, "[a", 1, Err}, {0, "[-", 2, Err},
        {-1, "[abc]", 1, 1}, {-1, "x", Err, Err}, {-1, "", Err, Err}, {1, "-abc", 2, Err},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.text);
        EXPECT_EQ(model.findPrefix(c.start, c.text), c.prefix);
        EXPECT_EQ(model.findExact(c.start, c.text), c.exact);
    }
    ListBoxModel empty(false, SelectionMode::Single);
    EXPECT_EQ(empty.findPrefix(-1, "a"), Err);
    EXPECT_EQ(empty.findExact(-1, ""), Err);
}

TEST(ListBoxModelTest, PrefixSearchWrapsFromAfterTheStart)
{
    ListBoxModel model = filled(false, SelectionMode::Single, {"Ohio", "Oregon", "Utah", "ohio"});
    const int expected[][2] = {{-1, 0}, {0, 1}, {1, 3}, {2, 3}, {3, 0}, {4, 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e[0]);
        EXPECT_EQ(model.findPrefix(e[0], "o"), e[1]);
    }
    EXPECT_EQ(model.findExact(0, "OHIO"), 3);
    EXPECT_EQ(model.findExact(3, "OHIO"), 0);
}

// The conformance table: 4 unsorted items; state = cursel, anchor, caret, selcount.
TEST(ListBoxModelTest, ConformanceStatesAfterClickAndDown)
{
    struct State {
        int cursel, anchor, caret, selcount;
    };
    struct Case {
        const char* name;
        SelectionMode mode;
        State fresh, afterClick, afterDown;
    };
    const Case cases[] = {
        {"single", SelectionMode::Single, {Err, Err, 0, Err}, {1, 1, 1, Err}, {2, 2, 2, Err}},
        {"multiple", SelectionMode::Multiple, {0, Err, 0, 0}, {1, 1, 1, 1}, {2, 1, 2, 1}},
        {"extended", SelectionMode::Extended, {0, Err, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 1}},
    };
    auto expectState = [](const ListBoxModel& m, const State& s) {
        EXPECT_EQ(m.currentSelection(), s.cursel);
        EXPECT_EQ(m.anchor(), s.anchor);
        EXPECT_EQ(m.caret(), s.caret);
        EXPECT_EQ(m.selectedCount(), s.selcount);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBoxModel model = filled(false, c.mode, {"a", "b", "c", "d"});
        expectState(model, c.fresh);
        model.click(1, false, false);
        expectState(model, c.afterClick);
        EXPECT_TRUE(model.pressKey(ListBoxModel::Key::Down, false, false));
        expectState(model, c.afterDown);
    }
}

TEST(ListBoxModelTest, DeletingKeepsTheSelectedItemOrClearsIt)
{
    struct Case {
        int selected;
        int deleted;
        int selectedAfter;
    };
    const Case cases[] = {{2, 0, 1}, {2, 2, -1}, {2, 3, 2}, {0, 0, -1}, {3, 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " del " + std::to_string(c.deleted));
        ListBoxModel model = filled(false, SelectionMode::Single, {"a", "b", "c", "d"});
        ASSERT_EQ(model.setCurrentSelection(c.selected), c.selected);
        EXPECT_EQ(model.remove(c.deleted), 3);
        EXPECT_EQ(model.currentSelection(), c.selectedAfter);
        EXPECT_GE(model.caret(), 0);
        EXPECT_LT(model.caret(), 3);
    }
    ListBoxModel model = filled(false, SelectionMode::Multiple, {"a", "b", "c", "d"});
    model.setSelected(true, 1);
    model.setSelected(true, 3);
    model.remove(0);
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{0, 2}));
    EXPECT_EQ(model.anchor(), 2);
    model.remove(2);
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{0}));
    EXPECT_EQ(model.anchor(), -1);
}

TEST(ListBoxModelTest, InsertingBeforeTheSelectionMovesIt)
{
    ListBoxModel model = filled(true, SelectionMode::Single, {"b", "d"});
    model.setCurrentSelection(1);
    model.add("a");
    EXPECT_EQ(model.currentSelection(), 2);
    EXPECT_EQ(model.text(model.currentSelection()), "d");
    model.add("e");
    EXPECT_EQ(model.currentSelection(), 2);
}

TEST(ListBoxModelTest, SetCurSelAndSetSel)
{
    ListBoxModel single = filled(false, SelectionMode::Single, {"a", "b", "c"});
    EXPECT_EQ(single.setCurrentSelection(3), Err);
    EXPECT_EQ(single.setCurrentSelection(-2), Err);
    EXPECT_EQ(single.setCurrentSelection(2), 2);
    EXPECT_EQ(single.setCurrentSelection(-1), -1);
    EXPECT_EQ(single.currentSelection(), -1);
    EXPECT_EQ(single.setSelected(true, 1), 0);
    EXPECT_EQ(single.currentSelection(), 1);
    EXPECT_EQ(single.setSelected(false, -1), 0);
    EXPECT_EQ(single.currentSelection(), -1);
    EXPECT_EQ(single.setSelected(true, 5), Err);

    ListBoxModel multi = filled(false, SelectionMode::Multiple, {"a", "b", "c"});
    EXPECT_EQ(multi.setCurrentSelection(1), Err);
    EXPECT_EQ(multi.setSelected(true, -1), 0);
    EXPECT_EQ(multi.selectedCount(), 3);
    EXPECT_EQ(multi.setSelected(false, 1), 0);
    EXPECT_EQ(multi.selectedItems(), (std::vector<int>{0, 2}));
    EXPECT_EQ(multi.anchor(), 1);
    EXPECT_EQ(multi.caret(), 1);
    EXPECT_EQ(multi.setSelected(false, -1), 0);
    EXPECT_EQ(multi.selectedCount(), 0);
}

TEST(ListBoxModelTest, ExtendedShiftAndControlClicks)
{
    ListBoxModel model = filled(false, SelectionMode::Extended, {"a", "b", "c", "d", "e", "f"});
    struct Step {
        int index;
        bool shift, control;
        std::vector<int> selected;
        int anchor, caret;
    };
    const Step steps[] = {
        {1, false, false, {1}, 1, 1},
        {3, true, false, {1, 2, 3}, 1, 3},
        {0, true, false, {0, 1}, 1, 0},
        {4, false, true, {0, 1, 4}, 4, 4},
        {5, true, true, {0, 1, 4, 5}, 4, 5},
        {1, false, true, {0, 4, 5}, 1, 1},
        {2, false, false, {2}, 2, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        model.click(s.index, s.shift, s.control);
        EXPECT_EQ(model.selectedItems(), s.selected);
        EXPECT_EQ(model.anchor(), s.anchor);
        EXPECT_EQ(model.caret(), s.caret);
    }
}

TEST(ListBoxModelTest, KeysMoveByRowsAndClamp)
{
    ListBoxModel model(false, SelectionMode::Single);
    for (int i = 0; i < 20; ++i) model.add("item" + std::to_string(i));
    model.setVisibleRows(5);
    using K = ListBoxModel::Key;
    struct Step {
        K key;
        int selection;
        int top;
        bool changed;
    };
    const Step steps[] = {
        {K::Down, 1, 0, true},     {K::PageDown, 6, 2, true}, {K::PageDown, 11, 7, true},
        {K::End, 19, 15, true},    {K::Down, 19, 15, false},  {K::PageUp, 14, 14, true},
        {K::Home, 0, 0, true},     {K::Up, 0, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.key));
        EXPECT_EQ(model.pressKey(s.key, false, false), s.changed);
        EXPECT_EQ(model.currentSelection(), s.selection);
        EXPECT_EQ(model.topIndex(), s.top);
    }
    ListBoxModel empty(false, SelectionMode::Single);
    EXPECT_FALSE(empty.pressKey(K::Down, false, false));
}

TEST(ListBoxModelTest, ExtendedShiftArrowsExtendFromTheAnchor)
{
    ListBoxModel model = filled(false, SelectionMode::Extended, {"a", "b", "c", "d"});
    using K = ListBoxModel::Key;
    model.click(1, false, false);
    model.pressKey(K::Down, true, false);
    model.pressKey(K::Down, true, false);
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{1, 2, 3}));
    model.pressKey(K::Home, true, false);
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{0, 1}));
    model.pressKey(K::End, false, true);  // Ctrl moves only the caret
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{0, 1}));
    EXPECT_EQ(model.caret(), 3);
}

TEST(ListBoxModelTest, SpaceTogglesInMultipleSelection)
{
    ListBoxModel model = filled(false, SelectionMode::Multiple, {"a", "b", "c"});
    model.pressKey(ListBoxModel::Key::Down, false, false);
    EXPECT_TRUE(model.pressSpace());
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{1}));
    model.pressKey(ListBoxModel::Key::Down, false, false);
    model.pressSpace();
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{1, 2}));
    model.pressSpace();
    EXPECT_EQ(model.selectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(model.anchor(), 2);
}

TEST(ListBoxModelTest, LetterJumpsToTheNextItemWithThatInitial)
{
    ListBoxModel model = filled(false, SelectionMode::Single,
                                {"apple", "Banana", "avocado", "[bin]", "cherry"});
    struct Step {
        char c;
        int selection;
    };
    const Step steps[] = {{'a', 0}, {'A', 2}, {'a', 0}, {'b', 1}, {'B', 3}, {'b', 1}, {'z', 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.c);
        model.typeCharacter(s.c);
        EXPECT_EQ(model.currentSelection(), s.selection);
    }
}

TEST(ListBoxModelTest, TopIndexStaysWithinTheItems)
{
    ListBoxModel model(false, SelectionMode::Single);
    for (int i = 0; i < 10; ++i) model.add(std::to_string(i));
    model.setVisibleRows(4);
    EXPECT_EQ(model.setTopIndex(10), Err);
    EXPECT_EQ(model.setTopIndex(3), 0);
    EXPECT_EQ(model.topIndex(), 3);
    EXPECT_EQ(model.setTopIndex(9), 0);
    EXPECT_EQ(model.topIndex(), 6);
    model.setCurrentSelection(1);
    EXPECT_EQ(model.topIndex(), 1);
    while (model.count() > 2) model.remove(model.count() - 1);
    EXPECT_EQ(model.topIndex(), 0);
}

TEST(ListBoxModelTest, TabStopsInDialogUnits)
{
    ListBoxModel model(false, SelectionMode::Single);
    // Average width 8: one dialog unit is two pixels.
    EXPECT_EQ(model.nextTabStop(0, 8), 64);
    EXPECT_EQ(model.nextTabStop(64, 8), 128);
    model.setTabStops({10});
    EXPECT_EQ(model.nextTabStop(5, 8), 20);
    EXPECT_EQ(model.nextTabStop(20, 8), 40);
    model.setTabStops({10, 50});
    EXPECT_EQ(model.nextTabStop(0, 8), 20);
    EXPECT_EQ(model.nextTabStop(20, 8), 100);
    EXPECT_EQ(model.nextTabStop(100, 8), 108);
}

}  // namespace
