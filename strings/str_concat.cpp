// Str concatenation: a new string of exactly the total length (0 becomes 256), growth step 256.
#include <algorithm>
#include <cstring>

#include "strings/str.h"

namespace pellam {
namespace {

struct Piece {
    const char* text;
    int length;
};

Piece piece(const Str& s) { return {s.text(), s.length()}; }
Piece piece(const SubStr& s) { return {s.begin(), s.effectiveLength()}; }
Piece piece(const char* s)
{
    return {s, s ? static_cast<int>(strnlen(s, Str::MaxLength)) : 0};
}

Str join(Piece a, Piece b)
{
    const int total = std::min(a.length + b.length, static_cast<int>(Str::MaxLength));
    Str result(static_cast<int16_t>(total), Str::DefaultGrowth);
    result.ensureCapacity(static_cast<int16_t>(total));
    result.append(a.text, a.length);
    result.append(b.text, b.length);
    return result;
}

}  // namespace

Str operator+(const Str& a, const Str& b) { return join(piece(a), piece(b)); }
Str operator+(const Str& a, const char* b) { return join(piece(a), piece(b)); }
Str operator+(const char* a, const Str& b) { return join(piece(a), piece(b)); }
Str operator+(const Str& a, const SubStr& b) { return join(piece(a), piece(b)); }
Str operator+(const SubStr& a, const Str& b) { return join(piece(a), piece(b)); }
Str operator+(const SubStr& a, const char* b) { return join(piece(a), piece(b)); }
Str operator+(const char* a, const SubStr& b) { return join(piece(a), piece(b)); }
Str operator+(const SubStr& a, const SubStr& b) { return join(piece(a), piece(b)); }

Str operator+(const Str& a, char b)
{
    const char text[2] = {b, '\0'};
    return join(piece(a), piece(text));
}

}  // namespace pellam
