// The file browser's records and the filling of its filter table.
#include "files/browser_state.h"

#include "strings/str_tokenizer.h"

namespace pellam {

// The closing "\" lets ApplyPreselection compare this with the part of a path before its last
// component.
Str BrowserState::directoryPath() const
{
    Str path;
    path << drive << "\\" << directory << "\\";
    return path;
}

const FilterEntry& FilterTable::at(int16_t index) const
{
    // Entry 0 exists even when count is 0, since the array is fixed, so the returned reference is
    // valid for every index.
    if (index < 0 || index >= count) return entries[0];
    return entries[index];
}

void FilterTable::fill(const char* filterList)
{
    for (FilterEntry& entry : entries) entry.name = entry.patterns = "";
    count = 0;
    const char* list = filterList ? filterList : "";
    StrTokenizer lines(list, "\n");
    Str name;
    Str patterns;
    // A last name without patterns is not added.
    while (lines.nextToken(name) && lines.nextToken(patterns)) {
        if (count == Capacity) continue;  // beyond the 25th: dropped
        entries[count].name = name;
        entries[count].patterns = patterns;
        ++count;
    }
    // The test is on the text, not on count: a list holding just one name gets no default and
    // leaves count at 0.
    if (*list == '\0') {
        entries[0].name = "Paradox Files (*.*)";
        entries[0].patterns = "*.*";
        count = 1;
    }
}

BrowserState& browserState()
{
    static BrowserState state;
    return state;
}

FilterTable& filterTable()
{
    static FilterTable table;
    return table;
}

BrowserCall& browserCall()
{
    static BrowserCall call;
    return call;
}

}  // namespace pellam
