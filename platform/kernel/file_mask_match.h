// Matching of a name against a file mask with the wildcards "*" and "?".
#pragma once

#include "platform/platform_api.h"

#include <string_view>

namespace pellam::platform {

// Whether name matches spec, by the rules that findfirst documents (dos_find.h): case ignored,
// "*" any run, "?" one character but "." or none at the end or before the name's ".", a final
// ".*" also matching no extension, a final "." only names without ".". A spec of dots alone ("."
// or "..") matches exactly that name.
PLATFORM_EXPORT bool matchesFileMask(std::string_view spec, std::string_view name);

}  // namespace pellam::platform
