// A plain recursive reading of the pattern rules over the compiled bytes, for cross-checking the
// engine on small inputs (exponential in the worst case; never used on long texts).
#pragma once

#include <string>

namespace pellam_test {

struct RefReport {
    bool found = false;
    int start = -1;
    int length = 0;
};

// Forward search of text from position from (the search starts there).
RefReport refSearch(const std::string& form, const std::string& text, int from, bool caseSensitive);
// Reverse search with start n (-1 or beyond the last character: the last character).
RefReport refReverse(const std::string& form, const std::string& text, int n, bool caseSensitive);
// Count from `from`, and replace in place with content cut at `capacity`.
int refCount(const std::string& form, const std::string& text, int from, bool caseSensitive);
int refReplace(const std::string& form, std::string& text, const std::string& replacement, int& position,
               int count, bool caseSensitive, int capacity);

}  // namespace pellam_test
