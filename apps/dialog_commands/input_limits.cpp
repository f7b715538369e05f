// Checks of texts and item lists against the library's limits, with messages that name them.
#include "apps/dialog_commands/input_limits.h"

namespace pellam::host {

// Both checks return nothing when the input fits and otherwise a message ready to show; checkItems
// stops at the first item that fails and passes its length test to checkText under the name "item
// N", counted from 1.
std::optional<std::string> checkText(const std::string& what, const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return std::nullopt;
    return what + " has " + std::to_string(text.size()) + " characters; the dialog takes at most " +
           std::to_string(limit);
}

std::optional<std::string> checkItems(const std::vector<std::string>& items, std::size_t itemLimit)
{
    if (items.size() > kListItemLimit)
        return "there are " + std::to_string(items.size()) + " items; a list holds at most " +
               std::to_string(kListItemLimit);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string name = "item " + std::to_string(i + 1);
        if (items[i].empty()) return name + " is empty; a list cannot hold an empty item";
        // Items are later joined with line feeds, so "a\nb" would come out as two items and shift
        // the positions after it.
        if (items[i].find('\n') != std::string::npos) return name + " holds a line feed";
        if (auto error = checkText(name, items[i], itemLimit)) return error;
    }
    return std::nullopt;
}

}  // namespace pellam::host
