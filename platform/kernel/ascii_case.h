// Comparison of names without regard to case, as the system compares file names.
#pragma once

#include <string_view>

namespace pellam::platform {

// Letters A to Z fold onto a to z; other bytes, including those above 127, compare as they are.
constexpr char foldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

// Orders a before b: first without regard to case, then by bytes, so that the order is total.
constexpr bool lessIgnoreCase(std::string_view a, std::string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(foldCase(a[i]));
        unsigned char y = static_cast<unsigned char>(foldCase(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace pellam::platform
