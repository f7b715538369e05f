// Locate patterns: a greedy match with one backtracking point, the last "..", so that a match
// costs at most text length times pattern length steps.
#include "script/locate_pattern.h"

namespace pellam::script {

namespace {

char folded(char c, bool ignoreCase)
{
    return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAnyRun(const std::string& pattern, size_t at)
{
    return at + 1 < pattern.size() && pattern[at] == '.' && pattern[at + 1] == '.';
}

}  // namespace

bool matchesLocatePattern(const std::string& text, const std::string& pattern, bool ignoreCase)
{
    size_t t = 0;
    size_t p = 0;
    size_t runPattern = std::string::npos;  // just after the last ".." seen
    size_t runText = 0;                     // where that run's text ends so far
    while (t < text.size()) {
        if (p < pattern.size() && isAnyRun(pattern, p)) {
            p += 2;
            runPattern = p;
            runText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '@' || folded(pattern[p], ignoreCase) == folded(text[t], ignoreCase))) {
            ++p;
            ++t;
        } else if (runPattern != std::string::npos) {
            p = runPattern;
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && isAnyRun(pattern, p)) p += 2;
    return p == pattern.size();
}

std::optional<std::string> prefixOfLocatePattern(const std::string& pattern)
{
    // Read the way the matcher reads: literal characters up to the first "..", then only runs.
    size_t p = 0;
    while (p < pattern.size() && !isAnyRun(pattern, p)) {
        if (pattern[p] == '@') return std::nullopt;
        ++p;
    }
    if (p == pattern.size()) return std::nullopt;  // no run: the whole value is asked for
    const std::string prefix = pattern.substr(0, p);
    while (p < pattern.size() && isAnyRun(pattern, p)) p += 2;
    if (p != pattern.size()) return std::nullopt;
    return prefix;
}

bool beginsWithText(const std::string& text, const std::string& prefix, bool ignoreCase)
{
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (folded(text[i], ignoreCase) != folded(prefix[i], ignoreCase)) return false;
    return true;
}

}  // namespace pellam::script
