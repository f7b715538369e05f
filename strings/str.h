// Str: the library's growable, reference-counted, copy-on-write string, and SubStr, a view of a
// section of one. Lengths and positions are 16-bit signed and 0-based; content is cut at 32767.
#pragma once

#include <cstdint>

namespace pellam {

class Str;
class SubStr;
class StrStream;
class Pattern;

// The shared storage of one or more Str objects. Allocated as one block: header, then
// capacity + 1 characters.
struct StrRep {
    int16_t capacity;     // characters the storage holds, not counting the terminating zero
    int16_t length;       // current length; authoritative only while lengthValid is set
    int16_t refs;         // Str objects sharing this representation
    StrStream* stream;    // attached output stream, or null
    uint8_t lengthValid;  // 0: an attached stream has written; take the length from it
    char chars[1];        // capacity + 1 bytes
};

enum PadMode : int16_t { PadLeft = 0, PadRight = 1, PadCenter = 2 };
enum StripMode : int16_t { StripLeading = 0, StripTrailing = 1, StripBoth = 2 };

class Str {
public:
    static constexpr int16_t MaxLength = 32767;
    static constexpr int16_t DefaultGrowth = 256;

    Str();
    Str(int16_t initialCapacity, int16_t growthStep);
    Str(const char* text, int16_t initialCapacity = 0, int16_t growthStep = DefaultGrowth);
    Str(const Str& other);  // shares the representation; the flags are not copied
    Str(const Str& other, int16_t initialCapacity, int16_t growthStep);
    Str(const SubStr& section);
    virtual ~Str();

    Str& operator=(const Str& other) { return assign(other); }
    Str& operator=(const char* text) { return assign(text); }
    Str& operator=(const SubStr& section) { return assign(section); }
    Str& operator=(char c) { return assign(c); }

    static Str fromNumber(int16_t value);
    static Str fromNumber(int32_t value);

    // Access.
    int16_t length() const;  // takes the length from an attached stream when it has written
    int16_t capacity() const;
    int16_t initialCapacity() const { return initialCapacity_; }
    int16_t growthStep() const { return growthStep_; }
    bool isFixed() const { return growthStep_ == 0; }
    const char* text() const;
    const char* text(int16_t offset) const;
    char& at(int16_t index);  // makes the representation private first
    char operator[](int16_t index) const;
    bool isCaseSensitive() const { return (flags_ & 1) == 0; }
    void setCaseSensitive(int flag);  // nonzero: case-sensitive; zero: case-insensitive
    int16_t flags() const { return flags_; }
    int32_t toLong() const;  // as atol
    bool isEmpty() const { return length() == 0; }

    // Introspection for tests and diagnostics.
    int16_t refCount() const;
    bool sharesWith(const Str& other) const { return rep_ == other.rep_; }
    bool usesSharedEmpty() const;
    bool hasStream() const;

    // Change.
    Str& assign(const Str& other);
    Str& assign(const char* text);
    Str& assign(const char* text, int maxCount);
    Str& assign(const SubStr& section);
    Str& assign(char c);
    // Empties the string. When no other Str shares its storage, every byte of the characters is
    // zeroed first (explicit_bzero) and the storage kept, so a secret it held leaves no copy;
    // a shared storage is left to the other holders.
    void wipe();

    Str& append(const Str& other);
    Str& append(const char* text);
    Str& append(const char* text, int count);
    Str& append(const SubStr& section);
    Str& append(char c);
    Str& operator+=(const Str& other) { return append(other); }
    Str& operator+=(const char* text) { return append(text); }
    Str& operator+=(const SubStr& section) { return append(section); }
    Str& operator+=(char c) { return append(c); }
    Str& operator<<(const Str& other) { return append(other); }
    Str& operator<<(const char* text) { return append(text); }
    Str& operator<<(const SubStr& section) { return append(section); }
    Str& operator<<(char c) { return append(c); }
    Str& operator<<(int16_t value);  // decimal, through the attached stream
    Str& operator<<(int32_t value);
    StrStream& stream();  // attaches and returns the output stream (any formatted output)

    bool insert(int position, const char* text);
    bool insert(int position, const Str& text) { return insert(position, text.text()); }
    void remove(int position, int count);
    SubStr sub(int position, int length);
    void setLength(int16_t n);
    bool ensureCapacity(int16_t n);
    char* storage();  // writable characters of a private representation (capacity + 1 bytes)
    void pad(int16_t newLength, PadMode mode, char fill);
    void strip(StripMode mode, const char* characterSet);
    void strip(StripMode mode, char c);
    static Str stripped(const Str& s, StripMode mode, const char* characterSet);
    static Str stripped(const Str& s, StripMode mode, char c);
    void toLower();
    void toUpper();
    static Str lowerCopy(const char* text);
    static Str upperCopy(const char* text);

    // Literal search, case-sensitive or not by this string's flag.
    int16_t find(const char* text, int from = 0) const;
    bool find(const char* text, int16_t& position) const;  // in/out; -1 when not found
    bool contains(const char* text, int from = 0) const { return find(text, from) != -1; }
    int16_t rfind(const char* text, int from = -1) const;
    bool rfind(const char* text, int16_t& position) const;
    int16_t replace(const char* search, const char* replacement, int16_t& position, int16_t count);
    int16_t replace(const char* search, const char* replacement, int position, int16_t count);
    int16_t count(const char* search, int from = 0) const;
    int16_t countChar(char c, int from = 0) const;

    // Pattern search (the pattern takes this string's case flag).
    int16_t findPattern(Pattern& pattern, int from, int16_t& length) const;
    bool findPattern(Pattern& pattern, Str* matchText, int16_t& position) const;
    bool findPattern(Pattern& pattern, int16_t& position) const { return findPattern(pattern, nullptr, position); }
    bool rfindPattern(Pattern& pattern, Str* matchText, int16_t& position) const;
    bool rfindPattern(Pattern& pattern, int16_t& position) const { return rfindPattern(pattern, nullptr, position); }
    int16_t replacePattern(Pattern& pattern, const char* replacement, int16_t& position, int16_t count);
    int16_t countPattern(Pattern& pattern, int from) const;

    // Comparison under this string's flag: 0 equal, <0 or >0 as strcmp.
    int compare(const char* text) const;

private:
    friend class StrStream;
    friend class StrStreamBuf;
    friend class SubStr;

    // Makes the representation private and, where the growth rule allows, able to hold `needed`
    // characters. Returns the previous representation when it was replaced (the caller releases
    // it with releaseRep once it no longer reads from it), else null. keepContent copies the text.
    // canMove: no argument of the caller points into the storage, so a private representation may
    // be resized where it lies (the old storage then does not outlive the call).
    StrRep* reserve(int needed, bool keepContent, bool canMove = false);
    static void releaseRep(StrRep* rep);
    void shareRep(StrRep* rep);
    // Replaces removeCount characters at position by text[0, n), cutting at the capacity.
    // Returns how many characters of text went in.
    int replaceRange(int position, int removeCount, const char* text, int n);
    bool growStreamStorage();  // overflow of the attached stream: grow by one step

    int16_t initialCapacity_;
    int16_t growthStep_;
    int16_t flags_ = 0;
    mutable StrRep* rep_;
};

// A view of the section [start, start + length) of a Str; assigning text replaces the section.
class SubStr {
public:
    SubStr(Str& str, int start, int length);
    SubStr(const SubStr&) = default;  // copies the view; assignment (below) replaces text
    int16_t start() const { return start_; }
    int16_t storedLength() const { return length_; }
    int16_t effectiveLength() const;
    const char* begin() const;  // first character of the section (valid while the Str is unchanged)
    const Str& str() const { return *str_; }

    SubStr& operator=(const char* text);
    SubStr& operator=(const Str& text);
    SubStr& operator=(const SubStr& other);

private:
    int16_t start_;
    int16_t length_;
    Str* str_;
};

// Concatenation: capacity exactly the total length (0 becomes 256), growth step 256.
Str operator+(const Str& a, const Str& b);
Str operator+(const Str& a, const char* b);
Str operator+(const char* a, const Str& b);
Str operator+(const Str& a, const SubStr& b);
Str operator+(const SubStr& a, const Str& b);
Str operator+(const SubStr& a, const char* b);
Str operator+(const char* a, const SubStr& b);
Str operator+(const SubStr& a, const SubStr& b);
Str operator+(const Str& a, char b);

// Comparisons: the flag of the Str operand decides (for two Strs, the left one's).
bool operator==(const Str& a, const Str& b);
bool operator!=(const Str& a, const Str& b);
bool operator<(const Str& a, const Str& b);
bool operator<=(const Str& a, const Str& b);
bool operator>(const Str& a, const Str& b);
bool operator>=(const Str& a, const Str& b);
bool operator==(const Str& a, const char* b);
bool operator!=(const Str& a, const char* b);
bool operator<(const Str& a, const char* b);
bool operator<=(const Str& a, const char* b);
bool operator>(const Str& a, const char* b);
bool operator>=(const Str& a, const char* b);
bool operator==(const char* a, const Str& b);
bool operator!=(const char* a, const Str& b);
bool operator<(const char* a, const Str& b);
bool operator<=(const char* a, const Str& b);
bool operator>(const char* a, const Str& b);
bool operator>=(const char* a, const Str& b);
// A SubStr compares its first storedLength() characters: equal to a text that begins with them.
bool operator==(const SubStr& a, const char* b);
bool operator!=(const SubStr& a, const char* b);
bool operator<(const SubStr& a, const char* b);
bool operator<=(const SubStr& a, const char* b);
bool operator>(const SubStr& a, const char* b);
bool operator>=(const SubStr& a, const char* b);
bool operator==(const SubStr& a, const SubStr& b);
bool operator!=(const SubStr& a, const SubStr& b);
bool operator<(const SubStr& a, const SubStr& b);
bool operator<=(const SubStr& a, const SubStr& b);
bool operator>(const SubStr& a, const SubStr& b);
bool operator>=(const SubStr& a, const SubStr& b);

}  // namespace pellam
