// The host's locate patterns (locate_pattern.cpp): ".." stands for any run of characters (also
// none), "@" for any one character, everything else for itself; a pattern matches a whole value.
#pragma once

#include <optional>
#include <string>

namespace pellam::script {

// Whether the text matches the pattern; with ignoreCase, ASCII letters match either case.
bool matchesLocatePattern(const std::string& text, const std::string& pattern, bool ignoreCase);

// The literal start of a pattern that asks only for it ("ab.." gives "ab", ".." gives ""); none
// for any other pattern ("a@..", "a..b", "ab").
std::optional<std::string> prefixOfLocatePattern(const std::string& pattern);

// Whether the text begins with the prefix; with ignoreCase, ASCII letters match either case.
bool beginsWithText(const std::string& text, const std::string& prefix, bool ignoreCase);

}  // namespace pellam::script
