// Str and SubStr comparisons: byte-wise on unsigned values, folding a-z to A-Z when the deciding
// string is case-insensitive.
#include <algorithm>

#include "strings/str.h"

namespace pellam {
namespace {

unsigned fold(unsigned char c, bool caseless)
{
    return (caseless && c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

// strcmp over at most `limit` characters (a negative limit: no limit), optionally folded.
int compareTexts(const char* a, const char* b, bool caseless, int limit = -1)
{
    if (!a) a = "";
    if (!b) b = "";
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (int i = 0; limit < 0 || i < limit; ++i) {
        unsigned cx = fold(x[i], caseless);
        unsigned cy = fold(y[i], caseless);
        if (cx != cy) return cx < cy ? -1 : 1;
        if (cx == 0) return 0;
    }
    return 0;
}

int compareSub(const SubStr& a, const char* b)
{
    return compareTexts(a.begin(), b, !a.str().isCaseSensitive(), std::max<int>(a.storedLength(), 0));
}

int compareSubs(const SubStr& a, const SubStr& b)
{
    int n = std::max(0, std::min<int>(a.storedLength(), b.storedLength()));
    return compareTexts(a.begin(), b.begin(), !a.str().isCaseSensitive(), n);
}

}  // namespace

int Str::compare(const char* text) const { return compareTexts(this->text(), text, !isCaseSensitive()); }

bool operator==(const Str& a, const Str& b) { return a.sharesWith(b) || a.compare(b.text()) == 0; }
bool operator!=(const Str& a, const Str& b) { return !(a == b); }
bool operator<(const Str& a, const Str& b) { return a.compare(b.text()) < 0; }
bool operator<=(const Str& a, const Str& b) { return a.compare(b.text()) <= 0; }
bool operator>(const Str& a, const Str& b) { return a.compare(b.text()) > 0; }
bool operator>=(const Str& a, const Str& b) { return a.compare(b.text()) >= 0; }

bool operator==(const Str& a, const char* b) { return a.compare(b) == 0; }
bool operator!=(const Str& a, const char* b) { return a.compare(b) != 0; }
bool operator<(const Str& a, const char* b) { return a.compare(b) < 0; }
bool operator<=(const Str& a, const char* b) { return a.compare(b) <= 0; }
bool operator>(const Str& a, const char* b) { return a.compare(b) > 0; }
bool operator>=(const Str& a, const char* b) { return a.compare(b) >= 0; }

bool operator==(const char* a, const Str& b) { return b.compare(a) == 0; }
bool operator!=(const char* a, const Str& b) { return b.compare(a) != 0; }
bool operator<(const char* a, const Str& b) { return b.compare(a) > 0; }
bool operator<=(const char* a, const Str& b) { return b.compare(a) >= 0; }
bool operator>(const char* a, const Str& b) { return b.compare(a) < 0; }
bool operator>=(const char* a, const Str& b) { return b.compare(a) <= 0; }

bool operator==(const SubStr& a, const char* b) { return compareSub(a, b) == 0; }
bool operator!=(const SubStr& a, const char* b) { return compareSub(a, b) != 0; }
bool operator<(const SubStr& a, const char* b) { return compareSub(a, b) < 0; }
bool operator<=(const SubStr& a, const char* b) { return compareSub(a, b) <= 0; }
bool operator>(const SubStr& a, const char* b) { return compareSub(a, b) > 0; }
bool operator>=(const SubStr& a, const char* b) { return compareSub(a, b) >= 0; }

bool operator==(const SubStr& a, const SubStr& b) { return compareSubs(a, b) == 0; }
bool operator!=(const SubStr& a, const SubStr& b) { return compareSubs(a, b) != 0; }
bool operator<(const SubStr& a, const SubStr& b) { return compareSubs(a, b) < 0; }
bool operator<=(const SubStr& a, const SubStr& b) { return compareSubs(a, b) <= 0; }
bool operator>(const SubStr& a, const SubStr& b) { return compareSubs(a, b) > 0; }
bool operator>=(const SubStr& a, const SubStr& b) { return compareSubs(a, b) >= 0; }

}  // namespace pellam
