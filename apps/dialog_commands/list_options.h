// What the list commands (list, combo, choose, checklist) share: their items, the sort and width
// one-shot options, and the answer as texts or as positions. Implemented in list_options.cpp.
#pragma once

#include <string>
#include <vector>

#include "apps/dialog_commands/dialog_command.h"

namespace pellam::host {

// The library's sort types of PLSETLISTSORTTYPE.
constexpr int16_t kSortNone = 0;
constexpr int16_t kSortAlphabetical = 1;
constexpr int16_t kSortNumeric = 2;

extern const OptionSpec kNumericOption;
extern const OptionSpec kUnsortedOption;
extern const OptionSpec kWideOption;

// The sort type from --numeric and --unsorted (at most one of them); false with an error.
bool readSortType(const ParsedOptions& options, bool numericAllowed, int16_t& sortType, std::string& error);

// Sets the next dialog's sort type and, with wide, its wide template.
void applyListOptions(const ExportCaller& exports, int16_t sortType, bool wide);

// Each chosen text, or with printIndex its position among the items as given.
std::vector<std::string> textsOrPositions(const std::vector<std::string>& items,
                                          const std::vector<std::string>& chosen, bool printIndex);

// Every value of a Repeated option must be one of the items; false with an error naming it.
bool requireAmongItems(const std::vector<std::string>& values, const std::vector<std::string>& items,
                       const char* option, std::string& error);

}  // namespace pellam::host
