// Matching of a name against a file mask with the wildcards "*" and "?".
#include "platform/kernel/file_mask_match.h"

#include "platform/kernel/ascii_case.h"

#include <algorithm>
#include <vector>

namespace pellam::platform {

bool matchesFileMask(std::string_view spec, std::string_view name)
{
    bool onlyDots = !spec.empty() && spec.find_first_not_of('.') == std::string_view::npos;
    if (onlyDots) return spec == name;
    if (!spec.empty() && spec.back() == '.') {
        if (name.find('.') != std::string_view::npos) return false;
        spec.remove_suffix(1);
    }
    const std::size_t p = spec.size();
    const std::size_t n = name.size();
    // Without "*" each character of spec takes at most one of name, and each but "?" exactly one:
    // lengths outside that range cannot match, so a long mask costs nothing against short names.
    if (spec.find('*') == std::string_view::npos) {
        const std::size_t fixed = p - static_cast<std::size_t>(std::count(spec.begin(), spec.end(), '?'));
        if (n > p || n < fixed) return false;
    }
    // A final ".*" may match the end of a name that has no extension.
    const bool optionalExtension = p >= 2 && spec[p - 2] == '.' && spec[p - 1] == '*';

    // next[j]: whether spec from position i + 1 matches name from j; row[j] the same from i.
    // Filled from the end of spec backwards; time and space in p * n, no backtracking.
    std::vector<char> next(n + 1, 0), row(n + 1, 0);
    next[n] = 1;
    for (std::size_t i = p; i-- > 0;) {
        const char c = spec[i];
        for (std::size_t j = n + 1; j-- > 0;) {
            const bool atEnd = j == n;
            bool match = false;
            if (c == '*') {
                match = next[j] || (!atEnd && row[j + 1]);
            } else if (c == '?') {
                match = (!atEnd && name[j] != '.' && next[j + 1])
                        || ((atEnd || name[j] == '.') && next[j]);
            } else if (c == '.' && optionalExtension && i == p - 2) {
                match = atEnd || (name[j] == '.' && next[j + 1]);
            } else {
                match = !atEnd && foldCase(c) == foldCase(name[j]) && next[j + 1];
            }
            row[j] = match;
        }
        next.swap(row);
    }
    return next[0];
}

}  // namespace pellam::platform
