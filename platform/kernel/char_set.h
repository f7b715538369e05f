// A set of byte values, and the named sets of blanks that the parts of the system skip or break
// words at: each part keeps its own set, so each is named after what it is for.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace pellam::platform {

class CharSet {
public:
    constexpr CharSet(std::initializer_list<char> members)
    {
        for (char c : members) add(static_cast<unsigned char>(c));
    }
    // The same set with bit 7 ignored: a byte above 127 is a member when its low seven bits are.
    constexpr CharSet ignoringBit7() const
    {
        CharSet result = *this;
        for (unsigned b = 0; b < 128; ++b)
            if (has(b)) result.add(b | 0x80u);
        return result;
    }
    constexpr bool contains(char c) const { return has(static_cast<unsigned char>(c)); }

private:
    constexpr void add(unsigned b) { bits_[b / 64] |= std::uint64_t{1} << (b % 64); }
    constexpr bool has(unsigned b) const { return (bits_[b / 64] >> (b % 64)) & 1u; }
    std::uint64_t bits_[4] = {};
};

// Where an edit control's word moves (Ctrl+Left, Ctrl+Right) and double clicks stop.
inline constexpr CharSet kEditWordBreaks{' ', '\t', '\r', '\n'};
// What separates the words of one user-script line (the line feed ends the line).
inline constexpr CharSet kScriptLineBlanks{' ', '\t', '\r', '\f', '\v'};
// White space of the C library's "C" locale, as the variable store's number reading skips it.
inline constexpr CharSet kCWhiteSpace{' ', '\t', '\n', '\v', '\f', '\r'};
// Blanks between the words of a method declaration, read with bit 7 ignored as the scanner reads.
inline constexpr CharSet kDeclarationBlanks = CharSet{' ', '\t'}.ignoringBit7();

}  // namespace pellam::platform
