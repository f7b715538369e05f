// Str literal search: find, rfind, replace, count and countChar, case-sensitive or not by the
// string's flag.
#include <algorithm>
#include <cstring>
#include <string>

#include "strings/str.h"

namespace pellam {
namespace {

int boundedLength(const char* text, int limit)
{
    if (!text || limit <= 0) return 0;
    return static_cast<int>(strnlen(text, static_cast<std::size_t>(limit)));
}

char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// Offset of the first occurrence of needle[0, m) in hay[0, n), or -1. Candidates are found by
// their first character; after a few false candidates the linear-time memmem takes over, so the
// work stays proportional to the text whatever the needle.
int searchBytes(const char* hay, int n, const char* needle, int m)
{
    if (m == 0) return 0;
    if (m > n) return -1;
    const char* p = hay;
    const char* last = hay + (n - m);  // the last position an occurrence can start at
    const char first = needle[0];
    for (int misses = 0; misses < 8; ++misses) {
        // Occurrences are often close together: look at a few characters before calling memchr.
        const char* near = p + 16 < last ? p + 16 : last + 1;
        while (p < near && *p != first) ++p;
        if (p == near) {
            if (p > last) return -1;
            p = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(last - p + 1)));
            if (!p) return -1;
        }
        if (std::memcmp(p + 1, needle + 1, static_cast<std::size_t>(m - 1)) == 0)
            return static_cast<int>(p - hay);
        if (p == last) return -1;
        ++p;
    }
    const std::size_t rest = static_cast<std::size_t>(hay + n - p);
    const void* hit = memmem(p, rest, needle, static_cast<std::size_t>(m));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - hay) : -1;
}

// memcpy, with short copies (the common case between close occurrences) done inline.
inline void copyChars(char* to, const char* from, int n)
{
    if (n > 16) {
        std::memcpy(to, from, static_cast<std::size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i) to[i] = from[i];
}

std::string lowerCopy(const char* text, int n)
{
    std::string copy(text, static_cast<std::size_t>(n));
    for (char& c : copy)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return copy;
}

// The searched text and the search text as a search sees them: themselves when case matters,
// lower-case copies when it does not (positions are the same in both).
struct SearchView {
    SearchView(const char* text, int textLength, const char* search, int searchLength, bool fold)
    {
        if (fold) {
            textCopy = lowerCopy(text, textLength);
            searchCopy = lowerCopy(search, searchLength);
            hay = textCopy.data();
            needle = searchCopy.data();
        } else {
            hay = text;
            needle = search ? search : "";
        }
        m = searchLength;
    }
    std::string textCopy;
    std::string searchCopy;
    const char* hay;
    const char* needle;
    int m;
};

}  // namespace

int16_t Str::find(const char* text, int from) const
{
    const int len = length();
    if (from < 0) from = 0;
    if (from > len) return -1;
    const int m = boundedLength(text, MaxLength + 1);
    if (m == 0) return static_cast<int16_t>(from);
    if (m > len - from) return -1;
    const char* chars = rep_->chars;
    SearchView view(chars + from, len - from, text, m, !isCaseSensitive());
    int hit = searchBytes(view.hay, len - from, view.needle, m);
    return static_cast<int16_t>(hit < 0 ? -1 : from + hit);
}

bool Str::find(const char* text, int16_t& position) const
{
    position = find(text, static_cast<int>(position));
    return position != -1;
}

int16_t Str::rfind(const char* text, int from) const
{
    const int len = length();
    const int m = boundedLength(text, MaxLength + 1);
    if (len < m) return -1;
    int start = len - m;
    if (from >= 0 && from < start) start = from;
    const char* chars = rep_->chars;
    if (m == 0) return static_cast<int16_t>(start);
    if (isCaseSensitive()) {
        for (int i = start; i >= 0; --i)
            if (chars[i] == text[0] && std::memcmp(chars + i, text, static_cast<std::size_t>(m)) == 0)
                return static_cast<int16_t>(i);
        return -1;
    }
    const char first = foldUpper(text[0]);
    for (int i = start; i >= 0; --i) {
        if (foldUpper(chars[i]) != first) continue;
        int k = 1;
        while (k < m && foldUpper(chars[i + k]) == foldUpper(text[k])) ++k;
        if (k == m) return static_cast<int16_t>(i);
    }
    return -1;
}

bool Str::rfind(const char* text, int16_t& position) const
{
    position = rfind(text, static_cast<int>(position));
    return position != -1;
}

int16_t Str::replace(const char* search, const char* replacement, int position, int16_t count)
{
    int16_t p = static_cast<int16_t>(std::clamp(position, -32768, 32767));
    return replace(search, replacement, p, count);
}

// Builds the result in one pass over the original text. Continuing in the remaining original
// text is the same as continuing after the inserted text in the changed string; the cut at the
// capacity limit is applied as it goes, so that an occurrence cut off by an earlier replacement
// is not found, exactly as with replacing one occurrence at a time.
int16_t Str::replace(const char* search, const char* replacement, int16_t& position, int16_t count)
{
    const int m = boundedLength(search, MaxLength + 1);
    const int len = length();
    if (m == 0 || count <= 0 || position > len) return 0;
    const int start = std::max<int>(position, 0);
    if (m > len - start) return 0;
    SearchView view(rep_->chars, len, search, m, !isCaseSensitive());
    int hit = searchBytes(view.hay + start, len - start, view.needle, m);
    if (hit < 0) return 0;

    const char* original = rep_->chars;
    const int r = boundedLength(replacement, MaxLength);
    const int limit = isFixed() ? capacity() : MaxLength;
    // The result never exceeds the limit plus one replacement before it is cut.
    std::string buffer(static_cast<std::size_t>(limit + r + 1), '\0');
    char* out = buffer.data();
    std::memcpy(out, original, static_cast<std::size_t>(start));
    int written = start;
    int q = start;   // next unread character of the original
    int end = len;   // end of the original text still present after cutting
    int replaced = 0;
    int after = start;
    while (replaced < count && hit >= 0) {
        const int found = q + hit;
        copyChars(out + written, original + q, found - q);
        written += found - q;
        copyChars(out + written, replacement, r);
        written += r;
        ++replaced;
        q = found + m;
        after = written;
        if (written >= limit) {  // cut: nothing of the original remains, nothing more is found
            written = limit;
            end = q;
            break;
        }
        end = std::min(end, q + (limit - written));
        if (replaced < count) hit = searchBytes(view.hay + q, end - q, view.needle, m);
    }
    std::memcpy(out + written, original + q, static_cast<std::size_t>(end - q));
    written += end - q;
    assign(out, written);
    position = static_cast<int16_t>(std::min<int>(after, MaxLength));
    return static_cast<int16_t>(replaced);
}

int16_t Str::count(const char* search, int from) const
{
    const int m = boundedLength(search, MaxLength + 1);
    const int len = length();
    if (m == 0 || from > len) return 0;
    int p = std::max(from, 0);
    SearchView view(rep_->chars, len, search, m, !isCaseSensitive());
    int n = 0;
    while (p <= len - m) {
        int hit = searchBytes(view.hay + p, len - p, view.needle, m);
        if (hit < 0) break;
        ++n;
        p += hit + m;
    }
    return static_cast<int16_t>(n);
}

int16_t Str::countChar(char c, int from) const
{
    const int len = length();
    if (from >= len) return 0;
    const int start = from < 0 ? 0 : from + 1;
    const char* chars = rep_->chars;
    int n = 0;
    if (isCaseSensitive()) {
        for (int i = start; i < len; ++i) n += chars[i] == c;
    } else {
        const char folded = foldUpper(c);
        for (int i = start; i < len; ++i) n += foldUpper(chars[i]) == folded;
    }
    return static_cast<int16_t>(n);
}

}  // namespace pellam
