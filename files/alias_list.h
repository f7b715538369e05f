// ReadAliasList: the alias list from PLSETDIRECTORIES and the database engine's configuration file.
#pragma once

#include <string_view>

#include "strings/str.h"

namespace pellam {

// The configuration file is read this far, in one read.
inline constexpr int kConfigurationReadLimit = 20000;

// Lines in pairs, each ended by "\n": "PRIV" and the private directory, "WORK" and the working
// directory, then every standard alias of the configuration file with its path, in file order.
Str ReadAliasList();

// The alias pairs that the configuration bytes hold, in the same form (without PRIV and WORK):
// ReadAliasList's scan of what it read.
Str aliasPairsFrom(std::string_view configurationBytes);

}  // namespace pellam
