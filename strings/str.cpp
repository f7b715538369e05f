// Str core: representations, growth, sharing and copy-on-write, construction, access,
// assignment, appending and stream attachment.
#include "strings/str.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "strings/str_alloc.h"
#include "strings/str_stream.h"

namespace pellam {
namespace {

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool pointsInto(const char* p, const StrRep* rep)
{
    const char* begin = rep->chars;
    return p && std::less_equal<const char*>()(begin, p) &&
           std::less_equal<const char*>()(p, begin + rep->capacity);
}

// Length of a zero-terminated text, at most `limit` characters; a null text is empty.
int boundedLength(const char* text, int limit)
{
    if (!text || limit <= 0) return 0;
    return static_cast<int>(strnlen(text, static_cast<std::size_t>(limit)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Representations.

void Str::releaseRep(StrRep* rep)
{
    if (!rep) return;
    if (rep == sharedEmptyRep()) {
        // Counted like any other, but never freed; the count wraps harmlessly.
        rep->refs = static_cast<int16_t>(static_cast<uint16_t>(rep->refs) - 1u);
        return;
    }
    if (--rep->refs > 0) return;
    delete rep->stream;
    freeRepBlock(rep);
}

void Str::shareRep(StrRep* rep)
{
    if (rep == sharedEmptyRep()) {
        rep->refs = static_cast<int16_t>(static_cast<uint16_t>(rep->refs) + 1u);
        rep_ = rep;
        return;
    }
    if (rep->refs < INT16_MAX) {
        ++rep->refs;
        rep_ = rep;
        return;
    }
    // The reference count is full: take a private copy instead of sharing.
    StrRep* own = allocateRep(rep->capacity);
    int n = rep->lengthValid ? rep->length : rep->stream->buffer().writePosition();
    std::memcpy(own->chars, rep->chars, static_cast<std::size_t>(n));
    char* chars = own->chars;
    chars[n] = '\0';
    own->length = static_cast<int16_t>(n);
    rep_ = own;
}

StrRep* Str::reserve(int needed, bool keepContent, bool canMove)
{
    StrRep* old = rep_;
    const int len = length();
    needed = clampInt(needed, 0, MaxLength);
    const int cap = old->capacity;
    const bool isEmptyRep = old == sharedEmptyRep();
    const bool shared = old->refs > 1;
    const int n = std::max(needed, cap);
    int newCap;
    if (isEmptyRep) {
        newCap = isFixed() ? initialCapacity_ : std::max<int>(initialCapacity_, n);
    } else if (isFixed()) {
        if (!shared) return nullptr;  // a fixed string never grows; content is cut
        newCap = cap;                 // shared: a private copy of the same size
    } else if (cap < n) {
        newCap = std::max(cap + growthStep_, n);
    } else if (shared) {
        newCap = std::max<int>(initialCapacity_, n);
    } else {
        return nullptr;  // private and large enough
    }
    if (newCap == 0) newCap = growthStep_;
    newCap = std::min(newCap, static_cast<int>(MaxLength));
    if (!isEmptyRep && !shared && newCap <= cap) return nullptr;  // at the 32767 ceiling

    if (keepContent && canMove && !isEmptyRep && !shared) {
        // Growing a private representation: resize it where it lies when the allocator can.
        StrRep* rep = reallocateRep(old, newCap, len);
        rep->length = static_cast<int16_t>(len);
        rep->lengthValid = 1;
        if (rep->stream) rep->stream->buffer().repoint(rep, len);
        rep_ = rep;
        return nullptr;
    }
    StrRep* rep = allocateRep(newCap);
    int kept = keepContent ? std::min(len, static_cast<int>(rep->capacity)) : 0;
    char* chars = rep->chars;
    if (kept > 0) std::memcpy(chars, old->chars, static_cast<std::size_t>(kept));
    chars[kept] = '\0';
    rep->length = static_cast<int16_t>(kept);
    rep->lengthValid = 1;
    if (old->stream && !isEmptyRep) {
        // The stream moves with the representation (the old one's length was taken above).
        rep->stream = old->stream;
        old->stream = nullptr;
        rep->stream->buffer().repoint(rep, kept);
    }
    rep_ = rep;
    return old;
}

// ---------------------------------------------------------------------------------------------
// Construction.

Str::Str() : initialCapacity_(0), growthStep_(DefaultGrowth), rep_(nullptr)
{
    shareRep(sharedEmptyRep());
}

Str::Str(int16_t initialCapacity, int16_t growthStep)
    : initialCapacity_(std::max<int16_t>(initialCapacity, 0)),
      growthStep_(growthStep < 0 ? DefaultGrowth : growthStep),
      rep_(nullptr)
{
    shareRep(sharedEmptyRep());
}

Str::Str(const char* text, int16_t initialCapacity, int16_t growthStep)
    : initialCapacity_(std::max<int16_t>(initialCapacity, 0)),
      growthStep_(growthStep < 0 ? DefaultGrowth : growthStep),
      rep_(nullptr)
{
    int n = boundedLength(text, MaxLength);
    int cap = isFixed() ? initialCapacity_ : std::max<int>(initialCapacity_, n);
    rep_ = allocateRep(cap);  // 0 becomes 256
    n = std::min(n, static_cast<int>(rep_->capacity));
    char* chars = rep_->chars;
    if (n > 0) std::memcpy(chars, text, static_cast<std::size_t>(n));
    chars[n] = '\0';
    rep_->length = static_cast<int16_t>(n);
}

Str::Str(const Str& other) : Str(other, 0, DefaultGrowth) {}

Str::Str(const Str& other, int16_t initialCapacity, int16_t growthStep)
    : initialCapacity_(std::max<int16_t>(initialCapacity, 0)),
      growthStep_(growthStep < 0 ? DefaultGrowth : growthStep),
      rep_(nullptr)
{
    if (!isFixed()) {
        other.length();  // a stream-written length becomes valid before sharing
        shareRep(other.rep_);
        return;
    }
    rep_ = allocateRep(initialCapacity_);
    int n = std::min<int>(other.length(), rep_->capacity);
    char* chars = rep_->chars;
    if (n > 0) std::memcpy(chars, other.rep_->chars, static_cast<std::size_t>(n));
    chars[n] = '\0';
    rep_->length = static_cast<int16_t>(n);
}

Str::Str(const SubStr& section) : Str() { assign(section); }

Str::~Str() { releaseRep(rep_); }

Str Str::fromNumber(int16_t value)
{
    Str s;
    s << value;
    return s;
}

Str Str::fromNumber(int32_t value)
{
    Str s;
    s << value;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Access.

int16_t Str::length() const
{
    StrRep* rep = rep_;
    if (!rep->lengthValid) {
        int n = rep->stream ? rep->stream->buffer().writePosition() : rep->length;
        n = clampInt(n, 0, rep->capacity);
        char* chars = rep->chars;
        chars[n] = '\0';
        rep->length = static_cast<int16_t>(n);
        rep->lengthValid = 1;
    }
    return rep->length;
}

int16_t Str::capacity() const { return rep_->capacity; }

const char* Str::text() const
{
    length();
    return rep_->chars;
}

const char* Str::text(int16_t offset) const
{
    int len = length();
    const char* chars = rep_->chars;
    return chars + clampInt(offset, 0, len);
}

char& Str::at(int16_t index)
{
    StrRep* old = reserve(length(), true, true);
    releaseRep(old);
    if (index < 0 || index > rep_->capacity) {
        static char outside;  // out-of-range indexes land here, never outside the storage
        outside = '\0';
        return outside;
    }
    char* chars = rep_->chars;
    return chars[index];
}

char Str::operator[](int16_t index) const
{
    if (index < 0 || index >= length()) return '\0';
    const char* chars = rep_->chars;
    return chars[index];
}

void Str::setCaseSensitive(int flag)
{
    if (flag)
        flags_ = 0;
    else
        flags_ = static_cast<int16_t>(flags_ | 1);
}

int32_t Str::toLong() const
{
    const char* p = text();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulate as a negative value so INT32_MIN is reachable; clamp on overflow.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 - (*p - '0');
        if (value < INT32_MIN) {
            value = INT32_MIN - int64_t{1};
            break;
        }
    }
    if (negative) return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    if (-value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(-value);
}

int16_t Str::refCount() const { return rep_->refs; }
bool Str::usesSharedEmpty() const { return rep_ == sharedEmptyRep(); }
bool Str::hasStream() const { return rep_->stream != nullptr; }

// ---------------------------------------------------------------------------------------------
// Assignment.

Str& Str::assign(const Str& other)
{
    if (&other == this || other.rep_ == rep_) return *this;
    if (isFixed()) return assign(other.text(), other.length());
    other.length();
    StrRep* old = rep_;
    shareRep(other.rep_);
    releaseRep(old);  // destroys this string's stream when it was the last user
    return *this;
}

Str& Str::assign(const char* text) { return assign(text, MaxLength); }

Str& Str::assign(const char* text, int maxCount)
{
    int n = boundedLength(text, std::min(maxCount, static_cast<int>(MaxLength)));
    StrRep* rep = rep_;
    if (rep->refs == 1 && rep != sharedEmptyRep() && n <= rep->capacity) {
        // Private and large enough: overwrite in place (text may lie inside, hence memmove).
        if (n > 0) std::memmove(rep->chars, text, static_cast<std::size_t>(n));
        rep->chars[n] = '\0';
        rep->length = static_cast<int16_t>(n);
        rep->lengthValid = 1;
        return *this;
    }
    // The old representation stays alive until the copy is done: text may point into it.
    StrRep* old = reserve(n, false);
    n = std::min(n, static_cast<int>(rep_->capacity));
    char* chars = rep_->chars;
    if (n > 0) std::memmove(chars, text, static_cast<std::size_t>(n));
    chars[n] = '\0';
    rep_->length = static_cast<int16_t>(n);
    rep_->lengthValid = 1;
    releaseRep(old);
    return *this;
}

Str& Str::assign(const SubStr& section) { return assign(section.begin(), section.effectiveLength()); }

Str& Str::assign(char c) { return assign(&c, 1); }

void Str::wipe()
{
    StrRep* rep = rep_;
    if (rep == sharedEmptyRep()) return;
    if (rep->refs > 1) {
        shareRep(sharedEmptyRep());
        releaseRep(rep);
        return;
    }
    char* chars = rep->chars;
    explicit_bzero(chars, static_cast<std::size_t>(rep->capacity) + 1);
    rep->length = 0;
    rep->lengthValid = 1;
    if (rep->stream) rep->stream->buffer().repoint(rep, 0);
}

// ---------------------------------------------------------------------------------------------
// Appending.

Str& Str::append(const Str& other)
{
    if (length() == 0) return assign(other);
    return append(other.text(), other.length());
}

Str& Str::append(const char* text) { return append(text, MaxLength); }

Str& Str::append(const char* text, int count)
{
    const int len = length();
    int n = boundedLength(text, std::min(count, MaxLength - len));
    if (n == 0) return *this;
    StrRep* old = reserve(len + n, true, !pointsInto(text, rep_));
    n = std::min(n, rep_->capacity - len);
    char* chars = rep_->chars;
    if (n > 0) {
        std::memmove(chars + len, text, static_cast<std::size_t>(n));
        chars[len + n] = '\0';
        rep_->length = static_cast<int16_t>(len + n);
    }
    releaseRep(old);
    return *this;
}

Str& Str::append(const SubStr& section) { return append(section.begin(), section.effectiveLength()); }

// Kept out of line so that the fast path of append(char) stays small.
[[gnu::noinline]] static Str& appendSlowly(Str& s, char c) { return s.append(&c, 1); }

Str& Str::append(char c)
{
    // Fast path: room in a private representation (the shared empty one has no room). Everything
    // is read before the characters are written, since a char store may alias the header.
    StrRep* rep = rep_;
    const int len = rep->length;
    if (len < rep->capacity && rep->refs == 1 && rep->lengthValid && c != '\0') {
        char* chars = rep->chars;
        const char pair[2] = {c, '\0'};
        std::memcpy(chars + len, pair, 2);
        rep->length = static_cast<int16_t>(len + 1);
        return *this;
    }
    return appendSlowly(*this, c);
}

// ---------------------------------------------------------------------------------------------
// Stream output.

StrStream& Str::stream()
{
    StrRep* old;
    if (rep_ == sharedEmptyRep())
        old = reserve(initialCapacity_, true, true);
    else if (length() >= capacity())
        old = reserve(capacity() + growthStep_, true, true);
    else
        old = reserve(length(), true, true);
    releaseRep(old);

    StrRep* rep = rep_;
    if (!rep->stream)
        rep->stream = new StrStream(this, rep);
    else
        rep->stream->buffer().setOwner(this);
    if (rep->lengthValid) {
        rep->stream->buffer().repoint(rep, rep->length);
        rep->lengthValid = 0;
    }
    // Each output starts afresh: a string that was full earlier may have room again.
    rep->stream->clear();
    return *rep->stream;
}

bool Str::growStreamStorage()
{
    const int len = length();  // takes the written length; the stream stays attached
    StrRep* old = reserve(rep_->capacity + growthStep_, true, true);
    releaseRep(old);
    StrRep* rep = rep_;
    if (rep->stream) {
        rep->stream->buffer().setOwner(this);
        rep->stream->buffer().repoint(rep, rep->length);
    }
    rep->lengthValid = 0;
    return len < rep->capacity;
}

Str& Str::operator<<(int16_t value)
{
    stream() << value;
    return *this;
}

Str& Str::operator<<(int32_t value)
{
    stream() << value;
    return *this;
}

}  // namespace pellam
