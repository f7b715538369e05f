// WildcardMatch: whether a whole text matches a host wildcard text ("..", "@"), by the rules of
// the string exports' pattern mode (translateWildcards, then Pattern), for hosts that filter
// records or names by such a text. Built once per wildcard text, then tried on many texts.
#pragma once

#include <cstddef>
#include <string>

#include "strings/pattern.h"

namespace pellam {

class WildcardMatch {
public:
    explicit WildcardMatch(const std::string& hostText);
    // False for a text the pattern dialect refuses (an empty one, one that begins with "*"):
    // such a pattern matches nothing.
    bool isValid() const { return !pattern_.isInvalid(); }
    // The whole of text[0, length) matches; letters regardless of case unless caseSensitive.
    bool matches(const char* text, std::size_t length, bool caseSensitive);

private:
    Pattern pattern_;
    bool matchesEmpty_ = false;  // the text is only ".." runs
};

}  // namespace pellam
