// ListText: splitting a list text into its items.
#include "frame/list_text.h"

namespace pellam {

ListTextReader::ListTextReader(const char* text) : tokenizer_(text ? text : "", kListItemSeparators) {}

bool ListTextReader::next(Str& item) { return tokenizer_.nextToken(item); }

std::vector<Str> splitListText(const char* text)
{
    std::vector<Str> items;
    ListTextReader reader(text);
    Str item;
    while (reader.next(item)) items.push_back(Str(item.text()));
    return items;
}

}  // namespace pellam
