// Str editing: insert, remove, section replacement, explicit length and capacity, padding,
// stripping and letter case.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "strings/str.h"
#include "strings/str_alloc.h"

namespace pellam {
namespace {

int boundedLength(const char* text, int limit)
{
    if (!text || limit <= 0) return 0;
    return static_cast<int>(strnlen(text, static_cast<std::size_t>(limit)));
}

bool pointsInto(const char* p, const StrRep* rep)
{
    const char* begin = rep->chars;
    return p && std::less_equal<const char*>()(begin, p) &&
           std::less_equal<const char*>()(p, begin + rep->capacity);
}

}  // namespace

int Str::replaceRange(int position, int removeCount, const char* text, int n)
{
    const int len = length();
    if (position < 0 || position > len) return 0;
    removeCount = std::clamp(removeCount, 0, len - position);
    n = std::max(n, 0);
    if (removeCount == 0 && n == 0) return 0;
    std::string copy;
    if (pointsInto(text, rep_)) {  // the source moves while the section is rewritten
        copy.assign(text, static_cast<std::size_t>(n));
        text = copy.data();
    }
    const int tail = len - position - removeCount;
    int wanted = std::min(len - removeCount + n, static_cast<int>(MaxLength));
    StrRep* old = reserve(wanted, true, true);  // text no longer points into the storage
    const int cap = rep_->capacity;
    // The result is prefix + text + tail, cut at the capacity.
    const int inserted = std::min(n, cap - position);
    const int keptTail = std::min(tail, cap - position - inserted);
    char* chars = rep_->chars;
    if (keptTail > 0)
        std::memmove(chars + position + inserted, chars + position + removeCount,
                     static_cast<std::size_t>(keptTail));
    if (inserted > 0) std::memcpy(chars + position, text, static_cast<std::size_t>(inserted));
    const int newLength = position + inserted + std::max(keptTail, 0);
    chars[newLength] = '\0';
    rep_->length = static_cast<int16_t>(newLength);
    releaseRep(old);
    return std::max(inserted, 0);
}

bool Str::insert(int position, const char* text)
{
    const int len = length();
    const int n = boundedLength(text, MaxLength);
    if (position < 0 || position > len || n == 0) return false;
    return replaceRange(position, 0, text, n) > 0;
}

void Str::remove(int position, int count)
{
    const int len = length();
    if (position < 0 || position >= len || count <= 0) return;
    replaceRange(position, count, nullptr, 0);
}

SubStr Str::sub(int position, int length) { return SubStr(*this, position, length); }

void Str::setLength(int16_t n)
{
    if (n < 0) return;
    ensureCapacity(n);
    StrRep* rep = rep_;
    if (n > rep->capacity || rep == sharedEmptyRep()) return;
    char* chars = rep->chars;
    chars[n] = '\0';
    rep->length = n;
    rep->lengthValid = 1;
}

bool Str::ensureCapacity(int16_t n)
{
    StrRep* old = reserve(std::max<int>(n, 0), true, true);
    releaseRep(old);
    return rep_->capacity >= n && rep_ != sharedEmptyRep();
}

char* Str::storage()
{
    ensureCapacity(length());
    return rep_->chars;
}

void Str::pad(int16_t newLength, PadMode mode, char fill)
{
    const int len = length();
    if (len >= newLength) return;
    if (mode != PadLeft && mode != PadRight && mode != PadCenter) return;
    StrRep* old = reserve(newLength, true, true);
    releaseRep(old);
    const int target = std::min<int>(newLength, rep_->capacity);
    const int missing = target - len;
    if (missing <= 0) return;
    const int front = mode == PadLeft ? missing : (mode == PadRight ? 0 : missing / 2);
    char* chars = rep_->chars;
    if (front > 0) std::memmove(chars + front, chars, static_cast<std::size_t>(len));
    std::memset(chars, fill, static_cast<std::size_t>(front));
    std::memset(chars + front + len, fill, static_cast<std::size_t>(missing - front));
    chars[target] = '\0';
    rep_->length = static_cast<int16_t>(target);
}

void Str::strip(StripMode mode, const char* characterSet)
{
    bool inSet[256] = {};
    if (characterSet)
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(characterSet); *p; ++p)
            inSet[*p] = true;
    const int len = length();
    const unsigned char* chars = reinterpret_cast<const unsigned char*>(rep_->chars);
    int begin = 0;
    int end = len;
    if (mode == StripLeading || mode == StripBoth)
        while (begin < end && inSet[chars[begin]]) ++begin;
    if (mode == StripTrailing || mode == StripBoth)
        while (end > begin && inSet[chars[end - 1]]) --end;
    if (begin == 0 && end == len) return;
    replaceRange(end, len - end, nullptr, 0);
    replaceRange(0, begin, nullptr, 0);
}

void Str::strip(StripMode mode, char c)
{
    const char set[2] = {c, '\0'};
    strip(mode, set);
}

Str Str::stripped(const Str& s, StripMode mode, const char* characterSet)
{
    Str copy(s);
    copy.strip(mode, characterSet);
    return copy;
}

Str Str::stripped(const Str& s, StripMode mode, char c)
{
    Str copy(s);
    copy.strip(mode, c);
    return copy;
}

void Str::toLower()
{
    const int len = length();
    if (len == 0) return;
    char* chars = storage();
    for (int i = 0; i < len; ++i)
        if (chars[i] >= 'A' && chars[i] <= 'Z') chars[i] = static_cast<char>(chars[i] + ('a' - 'A'));
}

void Str::toUpper()
{
    const int len = length();
    if (len == 0) return;
    char* chars = storage();
    for (int i = 0; i < len; ++i)
        if (chars[i] >= 'a' && chars[i] <= 'z') chars[i] = static_cast<char>(chars[i] - ('a' - 'A'));
}

Str Str::lowerCopy(const char* text)
{
    Str s(text);
    s.toLower();
    return s;
}

Str Str::upperCopy(const char* text)
{
    Str s(text);
    s.toUpper();
    return s;
}

// ---------------------------------------------------------------------------------------------
// SubStr.

SubStr::SubStr(Str& str, int start, int length)
    : start_(static_cast<int16_t>(std::clamp(start, -32768, 32767))),
      length_(static_cast<int16_t>(std::clamp(length, -32768, 32767))),
      str_(&str)
{
}

int16_t SubStr::effectiveLength() const
{
    const int len = str_->length();
    if (start_ < 0 || start_ >= len) return 0;
    return static_cast<int16_t>(std::clamp<int>(length_, 0, len - start_));
}

const char* SubStr::begin() const
{
    const int len = str_->length();
    const char* chars = str_->text();
    if (start_ < 0 || start_ > len) return chars + len;  // an empty view at the end
    return chars + start_;
}

SubStr& SubStr::operator=(const char* text)
{
    const int n = text ? static_cast<int>(strnlen(text, Str::MaxLength)) : 0;
    if (start_ < 0) return *this;
    const int effective = effectiveLength();
    if (n == effective) {
        if (n > 0) {
            std::string copy(text, static_cast<std::size_t>(n));  // text may lie in the storage
            char* chars = str_->storage();
            std::memcpy(chars + start_, copy.data(), static_cast<std::size_t>(n));
        }
        return *this;
    }
    str_->replaceRange(start_, effective, text, n);
    return *this;
}

SubStr& SubStr::operator=(const Str& text) { return *this = text.text(); }

SubStr& SubStr::operator=(const SubStr& other)
{
    std::string copy(other.begin(), static_cast<std::size_t>(other.effectiveLength()));
    return *this = copy.c_str();
}

}  // namespace pellam
