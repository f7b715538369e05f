// Whole-text wildcard matches: the translated pattern between a begin and an end anchor, and a
// match that runs to the text's last character (the end anchor also holds before a line feed).
#include "strings/wildcard_match.h"

#include <climits>

#include "strings/wildcards.h"

namespace pellam {

WildcardMatch::WildcardMatch(const std::string& hostText)
{
    if (hostText.empty() || hostText.size() > static_cast<std::size_t>(Str::MaxLength) - 2) return;  // stays invalid
    const std::string translated = translateWildcards(Str(hostText.c_str())).text();
    pattern_.compile(("^" + translated + "$").c_str());
    // The engine matches no pattern with items to an empty text; ".." alone takes nothing.
    matchesEmpty_ = translated.size() % 2 == 0;
    for (std::size_t i = 0; matchesEmpty_ && i < translated.size(); i += 2)
        matchesEmpty_ = translated.compare(i, 2, ".*") == 0;
}

bool WildcardMatch::matches(const char* text, std::size_t length, bool caseSensitive)
{
    if (!isValid()) return false;
    if (length == 0) return matchesEmpty_;
    if (length > static_cast<std::size_t>(INT_MAX)) return false;
    const int n = static_cast<int>(length);
    return pattern_.search(text, n, caseSensitive) && pattern_.matchEnd() == n - 1;
}

}  // namespace pellam
