// The list commands' shared options and answers.
#include "apps/dialog_commands/list_options.h"

#include <algorithm>

#include "apps/dialog_commands/item_input.h"

namespace pellam::host {

using Kind = OptionSpec::Kind;

// Holds the option and answer steps the list commands have in common. readSortType works while a
// command is prepared and can refuse it; applyListOptions must come before the call that opens the
// dialog, and textsOrPositions shapes the answer afterwards.
const OptionSpec kNumericOption{"--numeric", Kind::Flag, nullptr,
                                "sorts by the number each item (its first column) starts with"};
const OptionSpec kUnsortedOption{"--unsorted", Kind::Flag, nullptr, "keeps the items in the order given"};
const OptionSpec kWideOption{"--wide", Kind::Flag, nullptr, "the wide dialog"};

bool readSortType(const ParsedOptions& options, bool numericAllowed, int16_t& sortType, std::string& error)
{
    // Where numeric sorting is not allowed, --numeric counts as absent, so it cannot clash with
    // --unsorted here.
    const bool numeric = numericAllowed && options.has("--numeric");
    const bool unsorted = options.has("--unsorted");
    if (numeric && unsorted) {
        error = "--numeric and --unsorted exclude each other";
        return false;
    }
    sortType = numeric ? kSortNumeric : unsorted ? kSortNone : kSortAlphabetical;
    return true;
}

void applyListOptions(const ExportCaller& exports, int16_t sortType, bool wide)
{
    // Sent for the default sort too, so the dialog does not depend on a value left by an earlier
    // call.
    exports.call("PLSETLISTSORTTYPE", {Value(sortType)});
    if (wide) exports.call("PLUSEWIDELIST", {});
}

std::vector<std::string> textsOrPositions(const std::vector<std::string>& items,
                                          const std::vector<std::string>& chosen, bool printIndex)
{
    if (!printIndex) return chosen;
    // One finder serves the whole answer, so equal chosen texts get different positions; a text
    // that matches no free item prints as 0.
    PositionFinder positions(items);
    std::vector<std::string> out;
    for (const std::string& text : chosen) out.push_back(std::to_string(positions.take(text)));
    return out;
}

bool requireAmongItems(const std::vector<std::string>& values, const std::vector<std::string>& items,
                       const char* option, std::string& error)
{
    // Compares whole texts exactly, and an empty list of values passes.
    for (const std::string& v : values)
        if (std::find(items.begin(), items.end(), v) == items.end()) {
            error = std::string(option) + " '" + v + "' is not one of the items";
            return false;
        }
    return true;
}

}  // namespace pellam::host
