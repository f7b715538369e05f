// List-to-list selection: GETMULTSELECTIONLIST and its dialog procedure GETMULTSELLIST. The
// available items are on the left (list box 101), the chosen ones on the right (102); double
// clicks and the two buttons move items between them, keeping both horizontal extents.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "frame/dialog_services.h"
#include "frame/text_argument.h"
#include "frame/list_filling.h"
#include "frame/list_text.h"
#include "frame/module_state.h"
#include "include/pellam.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/str.h"

namespace {

using pellam::Str;

constexpr int kAvailableList = 101;
constexpr int kChosenList = 102;
constexpr int kMoveRight = 105;
constexpr int kMoveLeft = 106;
constexpr int kTextBufferSize = 1024;

struct ListToListState {
    Str title;
    Str available;
    Str chosen;  // on entry the chosen items; on return the result
    int16_t cancelled = 0;
    uint16_t leftExtent = 0;
    uint16_t rightExtent = 0;
};

ListToListState& state()
{
    static ListToListState s;
    return s;
}

uint16_t& extentOf(int listBoxId)
{
    return listBoxId == kAvailableList ? state().leftExtent : state().rightExtent;
}

// An entry's whole text.
std::string wholeText(HWND listBox, int index)
{
    const LRESULT length = SendMessage(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())) < 0)
        return {};
    text.resize(std::strlen(text.c_str()));
    return text;
}

// An entry's text as read through a 1024-byte buffer: at most 1023 characters.
std::string entryText(HWND listBox, int index)
{
    std::string text = wholeText(listBox, index);
    if (text.size() > kTextBufferSize - 1) text.resize(kTextBufferSize - 1);
    return text;
}

std::vector<std::string> allEntries(HWND listBox, bool whole)
{
    const LRESULT count = SendMessage(listBox, LB_GETCOUNT, 0, 0);
    std::vector<std::string> entries;
    if (count <= 0) return entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (LRESULT i = 0; i < count; ++i)
        entries.push_back(whole ? wholeText(listBox, static_cast<int>(i)) : entryText(listBox, static_cast<int>(i)));
    return entries;
}

char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = fold(c);
    return out;
}

// Which entries a run of LB_FINDSTRING (from the start) and LB_DELETESTRING, one pair for each
// of `items` in order, would delete: the first remaining entry that begins with the item,
// ignoring case, as the list box matches (directory entries also match after "[" or "[-").
// The keys of all entries are sorted once, so that the entries beginning with an item form a
// range; a tree of minima over that order gives the first remaining entry of a range. The cost
// is O((n + k) log n) for n entries and k items, where deleting one by one would scan the list
// for every item.
class PrefixRemoval {
public:
    explicit PrefixRemoval(const std::vector<std::string>& entries)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string key = folded(entries[i]);
            keys_.push_back({key, static_cast<int>(i)});
            if (!key.empty() && key[0] == '[') keys_.push_back({key.substr(1), static_cast<int>(i)});
            if (key.size() >= 2 && key.compare(0, 2, "[-") == 0) keys_.push_back({key.substr(2), static_cast<int>(i)});
        }
        std::sort(keys_.begin(), keys_.end(),
                  [](const Key& a, const Key& b) { return a.text != b.text ? a.text < b.text : a.entry < b.entry; });
        positions_.resize(entries.size());
        for (std::size_t p = 0; p < keys_.size(); ++p) positions_[static_cast<std::size_t>(keys_[p].entry)].push_back(p);
        size_ = 1;
        while (size_ < keys_.size()) size_ *= 2;
        tree_.assign(2 * size_, kNone);
        for (std::size_t p = 0; p < keys_.size(); ++p) tree_[size_ + p] = keys_[p].entry;
        for (std::size_t n = size_ - 1; n >= 1; --n) tree_[n] = std::min(tree_[2 * n], tree_[2 * n + 1]);
        removed_.assign(entries.size(), false);
    }

    // Deletes (in this model) the first remaining entry that begins with `item`; -1 when none.
    int remove(std::string_view item)
    {
        if (item.empty() || keys_.empty()) return -1;  // the list box finds nothing for ""
        const std::string prefix = folded(item);
        const auto first = std::lower_bound(keys_.begin(), keys_.end(), prefix,
                                            [](const Key& k, const std::string& p) { return k.text < p; });
        const auto last = std::partition_point(first, keys_.end(), [&prefix](const Key& k) {
            return k.text.compare(0, prefix.size(), prefix) == 0;
        });
        if (first == last) return -1;
        const int entry = minimum(static_cast<std::size_t>(first - keys_.begin()),
                                  static_cast<std::size_t>(last - keys_.begin()));
        if (entry == kNone) return -1;
        for (std::size_t p : positions_[static_cast<std::size_t>(entry)]) set(p, kNone);
        removed_[static_cast<std::size_t>(entry)] = true;
        return entry;
    }

    const std::vector<bool>& removed() const { return removed_; }

private:
    static constexpr int kNone = std::numeric_limits<int>::max();
    struct Key {
        std::string text;
        int entry;
    };

    void set(std::size_t position, int value)
    {
        std::size_t n = size_ + position;
        tree_[n] = value;
        for (n /= 2; n >= 1; n /= 2) tree_[n] = std::min(tree_[2 * n], tree_[2 * n + 1]);
    }

    // The least entry over positions [from, to).
    int minimum(std::size_t from, std::size_t to) const
    {
        int best = kNone;
        for (std::size_t l = from + size_, r = to + size_; l < r; l /= 2, r /= 2) {
            if (l & 1) best = std::min(best, tree_[l++]);
            if (r & 1) best = std::min(best, tree_[--r]);
        }
        return best;
    }

    std::vector<Key> keys_;
    std::vector<std::vector<std::size_t>> positions_;
    std::vector<int> tree_;
    std::vector<bool> removed_;
    std::size_t size_ = 1;
};

// Deletes the marked entries. A few are deleted one by one, from the last up; many are deleted by
// emptying the list box and adding the rest again in their order (which keeps a sorted list box's
// order, and costs one pass instead of one shift of the list per deletion).
void deleteEntries(HWND listBox, const std::vector<std::string>& entries, const std::vector<bool>& removed)
{
    const std::size_t count = static_cast<std::size_t>(std::count(removed.begin(), removed.end(), true));
    if (count == 0) return;
    if (count <= 16) {
        for (std::size_t i = entries.size(); i-- > 0;)
            if (removed[i]) SendMessage(listBox, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
        return;
    }
    // Entries that stay keep their selection.
    std::vector<bool> selected(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!removed[i]) selected[i] = SendMessage(listBox, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    SendMessage(listBox, WM_SETREDRAW, FALSE, 0);
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (removed[i]) continue;
        const LRESULT at = SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].c_str()));
        if (selected[i] && at >= 0) SendMessage(listBox, LB_SETSEL, TRUE, at);
    }
    SendMessage(listBox, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listBox, nullptr, TRUE);
}

// Removes the items of a ListText from the list box: for each item, the first entry that begins
// with it (ignoring case) is deleted; an item that begins no entry removes nothing.
void removeListText(HWND dialog, int listBoxId, const std::vector<std::string>& items)
{
    const HWND listBox = GetDlgItem(dialog, listBoxId);
    if (listBox == 0 || items.empty()) return;
    // Whole texts, since the entries that stay may be added again.
    const std::vector<std::string> entries = allEntries(listBox, true);
    if (entries.empty()) return;
    PrefixRemoval removal(entries);
    for (const std::string& item : items) removal.remove(item);
    deleteEntries(listBox, entries, removal.removed());
}

uint16_t textWidth(HDC dc, const std::string& text)
{
    if (dc == 0) return 0;
    return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
}

// The moved item that is widest in the list box's font (the first of equals).
const std::string* widestOf(HWND listBox, const std::vector<std::string>& texts)
{
    if (texts.empty()) return nullptr;
    const HDC dc = GetDC(listBox);
    HGDIOBJ previous = 0;
    const HFONT font = static_cast<HFONT>(SendMessage(listBox, WM_GETFONT, 0, 0));
    if (dc != 0 && font != 0) previous = SelectObject(dc, font);
    const std::string* widest = &texts.front();
    uint16_t widestWidth = textWidth(dc, texts.front());
    for (const std::string& text : texts) {
        const uint16_t width = textWidth(dc, text);
        if (width > widestWidth) {
            widestWidth = width;
            widest = &text;
        }
    }
    if (dc != 0) {
        if (previous != 0) SelectObject(dc, previous);
        ReleaseDC(listBox, dc);
    }
    return widest;
}

// A double click: the source's selected entry goes to the destination.
void moveOne(HWND dialog, int source, int destination)
{
    const pellam::ListSelection selection = pellam::ReadListSelection(dialog, source);
    if (selection.index < 0) return;
    SendDlgItemMessage(dialog, source, LB_DELETESTRING, static_cast<WPARAM>(selection.index), 0);
    SendDlgItemMessage(dialog, destination, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(selection.text.text()));
    pellam::TrackExtentAdd(dialog, selection.text.text(), destination, extentOf(destination));
    pellam::TrackExtentRemove(dialog, selection.text.text(), source, extentOf(source));
}

// A button: every selected entry of the source goes to the destination, in the order of the
// selection; then the moved texts are removed from the source by prefix.
void moveSelected(HWND dialog, int source, int destination)
{
    const HWND sourceBox = GetDlgItem(dialog, source);
    if (sourceBox == 0) return;
    const LRESULT count = SendMessage(sourceBox, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return;
    // The list box writes the indices as int, whatever their range.
    std::vector<int> indices(static_cast<std::size_t>(count));
    const LRESULT got = SendMessage(sourceBox, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                    reinterpret_cast<LPARAM>(indices.data()));
    if (got <= 0) return;
    indices.resize(static_cast<std::size_t>(std::min<LRESULT>(got, count)));

    std::vector<std::string> moved;
    moved.reserve(indices.size());
    for (int index : indices) {
        moved.push_back(entryText(sourceBox, index));
        SendDlgItemMessage(dialog, destination, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(moved.back().c_str()));
        pellam::TrackExtentAdd(dialog, moved.back().c_str(), destination, extentOf(destination));
    }
    removeListText(dialog, source, moved);
    // One re-measure at most: removing the moved texts one after another ends at the widest
    // remaining entry whenever any of them was as wide as the extent, and changes nothing else.
    if (const std::string* widest = widestOf(sourceBox, moved))
        pellam::TrackExtentRemove(dialog, widest->c_str(), source, extentOf(source));
}

// OK: every entry of the right-hand list, joined by "\n".
Str chosenEntries(HWND dialog)
{
    const HWND listBox = GetDlgItem(dialog, kChosenList);
    std::string joined;
    if (listBox != 0) {
        const std::vector<std::string> entries = allEntries(listBox, false);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0) joined += '\n';
            joined += entries[i];
        }
    }
    return Str(joined.c_str());
}

void initDialog(HWND dialog)
{
    ListToListState& s = state();
    s.leftExtent = 0;
    s.rightExtent = 0;
    pellam::OpenDialog(dialog, s.title.text(), [&] {
        pellam::FillListWithExtent(dialog, s.available.text(), kAvailableList, s.leftExtent);
        pellam::FillListWithExtent(dialog, s.chosen.text(), kChosenList, s.rightExtent);
        std::vector<std::string> chosen;
        for (const Str& item : pellam::splitListText(s.chosen.text())) chosen.emplace_back(item.text());
        removeListText(dialog, kAvailableList, chosen);
    });
}


}  // namespace

PELLAM_EXPORT BOOL GETMULTSELLIST(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        initDialog(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    const int id = static_cast<int>(wParam);
    const UINT notification = HIWORD(lParam);
    switch (id) {
    case kAvailableList:
        if (notification == LBN_DBLCLK) moveOne(dialog, kAvailableList, kChosenList);
        return 1;
    case kChosenList:
        if (notification == LBN_DBLCLK) moveOne(dialog, kChosenList, kAvailableList);
        return 1;
    case kMoveRight:
        moveSelected(dialog, kAvailableList, kChosenList);
        return 1;
    case kMoveLeft:
        moveSelected(dialog, kChosenList, kAvailableList);
        return 1;
    case IDOK:
        state().chosen = chosenEntries(dialog);
        state().cancelled = 0;
        pellam::ConfirmDialog(dialog);
        return 1;
    case IDCANCEL:
        state().chosen = Str("");
        state().cancelled = 1;
        EndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}

PELLAM_EXPORT const char* GETMULTSELECTIONLIST(HWND parent, const char* title, const char* available,
                                                          const char* chosen, int16_t* cancelled)
{
    ListToListState& s = state();
    s.title = Str(pellam::orEmpty(title));
    s.available = Str(pellam::orEmpty(available));
    s.chosen = Str(pellam::orEmpty(chosen));
    pellam::ModuleState& module = pellam::moduleState();
    const bool sorted = module.sortType == 1;
    const char* templateName = module.wideList != 0 ? (sorted ? "GETMULTFROMLISTWIDE" : "GETMULTFROMLISTWIDENOSORT")
                                                    : (sorted ? "GETMULTFROMLIST" : "GETMULTFROMLIST_NOSORT");
    if (!pellam::RunConfirmed(templateName, parent, GETMULTSELLIST)) {
        // Cancel, or a dialog that could not be shown or that the platform ended: nothing chosen.
        s.chosen = Str("");
        s.cancelled = 1;
    }
    if (cancelled != nullptr) *cancelled = s.cancelled;
    module.sortType = 1;
    module.wideList = 0;
    return s.chosen.text();
}
