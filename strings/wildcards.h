// translateWildcards: rewrites a host wildcard text ("..", "@", "&") into the Pattern dialect.
#pragma once

#include "strings/str.h"

namespace pellam {

// Returns a copy of hostText with "^^" -> "^" (first only), then every "++" -> "+", ".." -> ".*",
// "@" -> "." and "&" -> "@", each step scanning the previous step's result from the start and
// continuing after the text it inserted. So ".." matches any run, "@" one character, "&" marks.
Str translateWildcards(const Str& hostText);

}  // namespace pellam
