// The state of a list box: its items, selection, anchor, caret, top index, horizontal extent and
// tab stops, with the operations its messages, keys and clicks perform. Independent of windows, so
// renderers and dumps can read it and tests can drive it alone.
#pragma once

#include "platform/platform_api.h"
#include "platform/user/controls/chunked_sequence.h"
#include "platform/win_user_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace pellam::platform {

// A message of the list box beyond the shared set: the anchor item of the selection, or LB_ERR
// when there is none (the system's value of this message).
inline constexpr UINT LB_GETANCHORINDEX = 0x0400 + 29;

enum class SelectionMode { Single, Multiple, Extended };

// Order of a sorted list box: case-insensitive, except that the directory-listing forms sort
// after plain texts, "[name]" after every plain text and "[-x-]" after every "[name]" (the order
// the system gives a listing of files, directories and drives). Within a kind, bytes compare with
// A to Z folded onto a to z. Returns <0, 0 or >0.
PLATFORM_EXPORT int compareListItems(std::string_view a, std::string_view b);

// Whether an item matches a search text as a prefix, ignoring case. An item that begins with "["
// or "[-" (a directory or drive entry) also matches after those characters.
PLATFORM_EXPORT bool itemHasPrefix(std::string_view item, std::string_view prefix);

class PLATFORM_EXPORT ListBoxModel {
public:
    static constexpr int Error = -1;       // LB_ERR
    static constexpr int ErrorSpace = -2;  // LB_ERRSPACE: the list is full
    static constexpr int kMaxItems = 32767;  // the most items a list box holds, as on the system

    ListBoxModel(bool sorted, SelectionMode mode) : sorted_(sorted), mode_(mode) {}

    bool sorted() const { return sorted_; }
    SelectionMode mode() const { return mode_; }
    bool multiple() const { return mode_ != SelectionMode::Single; }

    // Items.
    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const std::string& text(int index) const { return items_[static_cast<size_t>(index)].text; }
    // add and insert give ErrorSpace when the list holds kMaxItems already.
    int add(std::string text);                 // sorted place or the end; the index used
    int insert(int index, std::string text);   // -1 appends; above the count: Error
    int remove(int index);                     // the remaining count, or Error
    void clear();

    // Searches start after `start` (at 0 when start is -1 or not below the count) and wrap once
    // round the list. Error when nothing matches or the text is empty.
    int findPrefix(int start, std::string_view text) const;
    int findExact(int start, std::string_view text) const;

    // Selection state.
    int selection() const { return selected_; }      // single mode: the selected item or -1
    int currentSelection() const;                     // LB_GETCURSEL
    bool isSelected(int index) const;
    int selectedCount() const;                        // multiple modes
    std::vector<int> selectedItems() const;           // in list order
    int anchor() const { return anchor_; }            // -1 when none
    int caret() const { return caret_; }

    // LB_SETCURSEL: Error in a multiple-selection box or for a bad index other than -1.
    int setCurrentSelection(int index);
    // LB_SETSEL: index -1 applies to every item; Error for a bad index.
    int setSelected(bool selected, int index);
    // LB_SETCARETINDEX: Error for a bad index.
    int setCaret(int index);

    // Row height and average character width in pixels, from the list's font (for renderers and
    // for converting tab stops).
    void setItemHeight(int height) { itemHeight_ = height < 1 ? 1 : height; }
    int itemHeight() const { return itemHeight_; }
    void setAverageWidth(int width) { averageWidth_ = width < 1 ? 1 : width; }
    int averageWidth() const { return averageWidth_; }

    // Visible rows and the top index.
    void setVisibleRows(int rows) { rows_ = rows < 1 ? 1 : rows; clampTop(); }
    int visibleRows() const { return rows_; }
    int topIndex() const { return top_; }
    int setTopIndex(int index);                       // Error for a bad index
    void ensureVisible(int index);

    // Horizontal extent in pixels (LB_SETHORIZONTALEXTENT).
    void setHorizontalExtent(int extent) { extent_ = extent < 0 ? 0 : extent; }
    int horizontalExtent() const { return extent_; }

    // Tab stops in dialog units: none means every 32 units, one means every n units.
    void setTabStops(std::vector<int> stops) { tabStops_ = std::move(stops); }
    const std::vector<int>& tabStops() const { return tabStops_; }
    // The first tab stop to the right of x, in pixels, for a font of that average width.
    int nextTabStop(int x, int averageWidth) const;

    // User actions. Each returns true when the selection or the caret changed.
    enum class Key { Up, Down, PageUp, PageDown, Home, End };
    bool pressKey(Key key, bool shift, bool control);
    bool pressSpace();                        // toggles the caret item in a multiple-selection box
    bool typeCharacter(char c);               // next item that begins with c, wrapping
    void click(int index, bool shift, bool control);

private:
    struct Item {
        std::string text;
        bool selected = false;
    };

    bool moveCaret(int index, bool shift, bool control);
    void selectOnly(int index);
    void selectRange(int from, int to, bool keepOthers);
    void clampTop();
    template <typename Match> int search(int start, Match match) const;

    bool sorted_;
    SelectionMode mode_;
    ChunkedSequence<Item> items_;  // inserting in the middle moves one chunk, not the whole list
    int selected_ = -1;  // single mode
    int anchor_ = -1;
    int caret_ = 0;
    int top_ = 0;
    int rows_ = 1;
    int extent_ = 0;
    int itemHeight_ = 16;
    int averageWidth_ = 8;
    std::vector<int> tabStops_;
};

// The model of a LISTBOX window, or null for any other window.
PLATFORM_EXPORT ListBoxModel* listBoxModel(HWND window);

}  // namespace pellam::platform
