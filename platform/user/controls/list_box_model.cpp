// The state of a list box and the operations of its messages, keys and clicks.
#include "platform/user/controls/list_box_model.h"

#include "platform/kernel/ascii_case.h"

#include <algorithm>

namespace pellam::platform {
namespace {

// 0 a plain text, 1 a directory entry "[name]", 2 a drive entry "[-x-]".
int itemKind(std::string_view s)
{
    // Drives are tested first because "[-c-]" also fits the directory form. The minimum of 4 keeps
    // the two markers from sharing a dash: "[-]" has 3 characters, so it counts as a directory
    // named "-".
    if (s.size() >= 4 && s.substr(0, 2) == "[-" && s.substr(s.size() - 2) == "-]") return 2;
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') return 1;
    return 0;
}

std::string_view itemName(std::string_view s, int kind)
{
    // The kind must come from itemKind for this same text, or the length subtraction could wrap.
    // "[-c-]" has 5 characters, so 1 is kept from offset 2, giving "c".
    if (kind == 2) return s.substr(2, s.size() - 4);
    if (kind == 1) return s.substr(1, s.size() - 2);
    return s;
}

int compareFolded(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        auto x = static_cast<unsigned char>(foldCase(a[i]));
        auto y = static_cast<unsigned char>(foldCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // One text is a prefix of the other here; the shorter goes first, "ab" before "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

int compareListItems(std::string_view a, std::string_view b)
{
    int kindA = itemKind(a);
    int kindB = itemKind(b);
    // The kind outranks the name: "zoo" comes before "[abc]", and "[abc]" before "[-a-]".
    if (kindA != kindB) return kindA < kindB ? -1 : 1;
    return compareFolded(itemName(a, kindA), itemName(b, kindB));
}

bool itemHasPrefix(std::string_view item, std::string_view prefix)
{
    // The three tests together let "[-c-]" answer to "[-c", "-c" and "c".
    if (startsWithIgnoreCase(item, prefix)) return true;
    if (item.size() >= 1 && item[0] == '[' && startsWithIgnoreCase(item.substr(1), prefix))
        return true;
    return item.size() >= 2 && item.substr(0, 2) == "[-" &&
           startsWithIgnoreCase(item.substr(2), prefix);
}

// Items.

int ListBoxModel::add(std::string text)
{
    if (!sorted_) return insert(-1, std::move(text));
    // Binary search: the first item not below the new one, so an equal item stays after it.
    const std::size_t place = items_.lowerBound(text, [](const Item& item, const std::string& t) {
        // The search relies on the items already being in this order; insert at an explicit index
        // does not check it.
        return compareListItems(item.text, t) < 0;
    });
    return insert(static_cast<int>(place), std::move(text));
}

int ListBoxModel::insert(int index, std::string text)
{
    if (index == -1) index = count();
    if (index < 0 || index > count()) return Error;
    // An empty list keeps its caret at 0 with no item there. Without this flag the first insertion
    // would push the caret to 1, past the only item.
    bool wasEmpty = items_.empty();
    if (count() >= kMaxItems) return ErrorSpace;
    items_.insert(static_cast<std::size_t>(index), Item{std::move(text), false});
    // Indices at or after the new place move up to stay with their items: a selection at 3 becomes
    // 4 after an insertion at 3. A value of -1 is never shifted, since index is at least 0 here.
    if (selected_ >= index) ++selected_;
    if (anchor_ >= index) ++anchor_;
    if (!wasEmpty && caret_ >= index) ++caret_;
    return index;
}

int ListBoxModel::remove(int index)
{
    if (!valid(index)) return Error;
    items_.erase(static_cast<std::size_t>(index));
    if (selected_ == index) selected_ = -1;
    else if (selected_ > index) --selected_;
    if (anchor_ == index) anchor_ = -1;
    else if (anchor_ > index) --anchor_;
    // A caret on the removed item keeps its index and so lands on the item that followed. If that
    // was the last one, the clamp steps back: removing item 4 of 5 leaves the caret at 3. An
    // emptied list gives 0.
    if (caret_ > index) --caret_;
    caret_ = std::clamp(caret_, 0, std::max(0, count() - 1));
    clampTop();
    return count();
}

void ListBoxModel::clear()
{
    items_.clear();
    selected_ = -1;
    anchor_ = -1;
    caret_ = 0;
    top_ = 0;
}

template <typename Match>
int ListBoxModel::search(int start, Match match) const
{
    int n = count();
    if (n == 0) return Error;
    // With 5 items and start 3 the order is 4, 0, 1, 2, 3, so the start item is tried last and can
    // still be found. A start of n - 1 gives n, which the modulo turns into 0.
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (match(text(i))) return i;
    }
    return Error;
}

int ListBoxModel::findPrefix(int start, std::string_view text) const
{
    // An empty prefix would match every item.
    if (text.empty()) return Error;
    return search(start, [text](const std::string& item) { return itemHasPrefix(item, text); });
}

int ListBoxModel::findExact(int start, std::string_view text) const
{
    return search(start, [text](const std::string& item) { return equalsIgnoreCase(item, text); });
}

// Selection.

int ListBoxModel::currentSelection() const
{
    if (items_.empty()) return Error;
    // A multiple-selection box answers with its caret item, as the system does.
    return multiple() ? caret_ : selected_;
}

bool ListBoxModel::isSelected(int index) const
{
    if (!valid(index)) return false;
    // The multiple modes keep a flag in each item, single mode one index; selected_ has no say in
    // the multiple modes.
    return multiple() ? items_[static_cast<size_t>(index)].selected : index == selected_;
}

int ListBoxModel::selectedCount() const
{
    if (!multiple()) return Error;
    int selected = 0;
    items_.forEach([&](const Item& item) { selected += item.selected ? 1 : 0; });
    return selected;
}

std::vector<int> ListBoxModel::selectedItems() const
{
    std::vector<int> result;
    for (int i = 0; i < count(); ++i)
        if (isSelected(i)) result.push_back(i);
    return result;
}

int ListBoxModel::setCurrentSelection(int index)
{
    if (multiple()) return Error;
    // Clearing returns -1, the same value as Error, and leaves the anchor and caret where they
    // were.
    if (index == -1) {
        selected_ = -1;
        return -1;
    }
    if (!valid(index)) return Error;
    selectOnly(index);
    return index;
}

int ListBoxModel::setSelected(bool selected, int index)
{
    if (index != -1 && !valid(index)) return Error;
    if (!multiple()) {
        // A single-selection box takes the message too (the system does not say): selecting an
        // item makes it the selection; deselecting it, or every item, leaves none.
        if (selected && index != -1) selectOnly(index);
        else if (!selected && (index == -1 || index == selected_)) selected_ = -1;
        return 0;
    }
    // Applying to every item leaves the anchor and caret alone; a single item takes both, without
    // scrolling to it.
    if (index == -1) {
        items_.forEach([&](Item& item) { item.selected = selected; });
        return 0;
    }
    items_[static_cast<size_t>(index)].selected = selected;
    anchor_ = index;
    caret_ = index;
    return 0;
}

int ListBoxModel::setCaret(int index)
{
    if (!valid(index)) return Error;
    caret_ = index;
    ensureVisible(index);
    return 0;
}

void ListBoxModel::selectOnly(int index)
{
    // The index must be valid, as it is used unchecked. Anchor and caret follow it, so a later
    // Shift action extends from this item.
    if (multiple()) {
        items_.forEach([&](Item& item) { item.selected = false; });
        items_[static_cast<size_t>(index)].selected = true;
    } else {
        selected_ = index;
    }
    anchor_ = index;
    caret_ = index;
    ensureVisible(index);
}

void ListBoxModel::selectRange(int from, int to, bool keepOthers)
{
    // Clearing first lets a range shrink: with anchor 2, extending to 5 and then to 3 leaves 2 to
    // 3. With keepOthers, 4 and 5 would stay selected.
    if (!keepOthers)
        items_.forEach([&](Item& item) { item.selected = false; });
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        items_[static_cast<size_t>(i)].selected = true;
}

// Scrolling.

void ListBoxModel::clampTop()
{
    // With 10 items and 4 rows the top can reach 6. The inner max keeps the upper bound from going
    // below 0 when the items do not fill the rows.
    top_ = std::clamp(top_, 0, std::max(0, count() - rows_));
}

int ListBoxModel::setTopIndex(int index)
{
    if (!valid(index)) return Error;
    top_ = index;
    clampTop();  // the last page stays full, as far as the items reach
    return 0;
}

void ListBoxModel::ensureVisible(int index)
{
    // Scrolls no further than needed: with top 0 and 4 rows, item 5 gives top 2, showing 2 to 5.
    if (index < top_) top_ = index;
    else if (index >= top_ + rows_) top_ = index - rows_ + 1;
    clampTop();
}

int ListBoxModel::nextTabStop(int x, int averageWidth) const
{
    auto pixels = [averageWidth](int units) { return units * averageWidth / 4; };
    int interval = 32;
    if (tabStops_.size() == 1 && tabStops_[0] > 0) interval = tabStops_[0];
    if (tabStops_.size() <= 1) {
        // Units are quarters of the average width: 32 units at width 8 make 64 pixels. The minimum
        // of 1 prevents a division by zero.
        int step = std::max(1, pixels(interval));
        // A position already on a stop moves to the next one: with step 64, x = 64 gives 128.
        return (x / step + 1) * step;
    }
    // Stops are tried in stored order, so they are expected to ascend.
    for (int stop : tabStops_)
        if (pixels(stop) > x) return pixels(stop);
    // Past the last stop the system does not say; a tab then advances by one character.
    return x + std::max(1, averageWidth);
}

// User actions.

bool ListBoxModel::pressKey(Key key, bool shift, bool control)
{
    // Keys move from the caret, which starts at 0: in a fresh single-selection box Down selects
    // item 1 (the system's facts cover only boxes that already have a selection).
    if (items_.empty()) return false;
    int target = caret_;
    switch (key) {
    case Key::Up: target = caret_ - 1; break;
    case Key::Down: target = caret_ + 1; break;
    case Key::PageUp: target = caret_ - rows_; break;
    case Key::PageDown: target = caret_ + rows_; break;
    case Key::Home: target = 0; break;
    case Key::End: target = count() - 1; break;
    }
    // Moves past either end stop at the first or last item: PageDown from 8 with 4 rows and 10
    // items aims at 12 and lands on 9.
    return moveCaret(std::clamp(target, 0, count() - 1), shift, control);
}

bool ListBoxModel::moveCaret(int index, bool shift, bool control)
{
    // Taken before the move because the selection can change while the caret stays, as when Up
    // selects item 0 in a fresh box.
    std::vector<int> before = selectedItems();
    int caretBefore = caret_;
    switch (mode_) {
    case SelectionMode::Single:
        selectOnly(index);
        break;
    case SelectionMode::Multiple:
        // Keys move just the caret in this mode; pressSpace or a click toggles items.
        caret_ = index;
        ensureVisible(index);
        break;
    case SelectionMode::Extended:
        if (shift) {
            // Without an anchor the range starts where the caret stood. Shift then leaves the
            // anchor in place, so repeated moves pivot on it.
            if (anchor_ < 0) anchor_ = caretBefore;
            selectRange(anchor_, index, control);
            caret_ = index;
            ensureVisible(index);
        } else if (control) {
            caret_ = index;
            ensureVisible(index);
        } else {
            selectOnly(index);
        }
        break;
    }
    return caret_ != caretBefore || selectedItems() != before;
}

bool ListBoxModel::pressSpace()
{
    if (items_.empty()) return false;
    if (mode_ == SelectionMode::Multiple) {
        // The caret is a valid index whenever the list has items, because insert and remove keep
        // it so.
        Item& item = items_[static_cast<size_t>(caret_)];
        item.selected = !item.selected;
        anchor_ = caret_;
        return true;
    }
    std::vector<int> before = selectedItems();
    selectOnly(caret_);
    return selectedItems() != before;
}

bool ListBoxModel::typeCharacter(char c)
{
    // With nothing selected yet the search begins at the top; otherwise after the caret.
    int start = (mode_ == SelectionMode::Single && selected_ < 0) ? -1 : caret_;
    int found = findPrefix(start, std::string_view(&c, 1));
    if (found == Error) return false;
    return moveCaret(found, false, false);
}

void ListBoxModel::click(int index, bool shift, bool control)
{
    if (!valid(index)) return;
    Item& item = items_[static_cast<size_t>(index)];
    switch (mode_) {
    case SelectionMode::Single:
        selectOnly(index);
        return;
    case SelectionMode::Multiple:
        item.selected = !item.selected;
        break;
    case SelectionMode::Extended:
        if (shift) {
            if (anchor_ < 0) anchor_ = caret_;
            selectRange(anchor_, index, control);
            caret_ = index;
            ensureVisible(index);
            return;
        }
        if (!control) {
            selectOnly(index);
            return;
        }
        item.selected = !item.selected;
        break;
    }
    // Reached by the clicks that toggle one item. The anchor moves here even when the item was
    // switched off, so a later Shift click in extended mode starts from it.
    anchor_ = index;
    caret_ = index;
    ensureVisible(index);
}

}  // namespace pellam::platform
