// ListText: a list as one zero-terminated text, items separated by "\n", columns by "\t".
#pragma once

#include <vector>

#include "strings/str.h"
#include "strings/str_tokenizer.h"

namespace pellam {

inline constexpr const char* kListItemSeparators = "\n";
inline constexpr char kListColumnSeparator = '\t';

// Reads the items of a ListText in order, split by a StrTokenizer over "\n": separators before
// the first item and runs between items give no items, a text ending in separators gives one
// last empty item, an empty (or null) text gives none. The text is not copied: it must outlive
// the reader unchanged.
class ListTextReader {
public:
    explicit ListTextReader(const char* text);

    // The next item into `item` (true), or false when the list is used up (`item` unchanged).
    bool next(Str& item);

private:
    StrTokenizer tokenizer_;
};

// All items of a ListText, by the same rules.
std::vector<Str> splitListText(const char* text);

}  // namespace pellam
