// Pattern: the library's small regular-expression dialect, compiled once into a token string and
// matched by a greedy backtracker whose work is bounded. Str's findPattern, rfindPattern,
// replacePattern and countPattern are built on it.
#pragma once

#include <cstdint>
#include <string>

#include "strings/str.h"

namespace pellam {

class Pattern {
public:
    // Token codes of the compiled form: the metacharacter's code with bit 7 set.
    static constexpr unsigned char EndAnchor = 0xA4;
    static constexpr unsigned char Star = 0xAA;
    static constexpr unsigned char Plus = 0xAB;
    static constexpr unsigned char Any = 0xAE;
    static constexpr unsigned char Optional = 0xBF;
    static constexpr unsigned char Mark = 0xC0;
    static constexpr unsigned char Class = 0xDB;
    static constexpr unsigned char BeginAnchor = 0xDE;

    Pattern();  // invalid until compiled
    explicit Pattern(const char* patternText);
    Pattern(const Pattern&);
    Pattern& operator=(const Pattern&);
    ~Pattern();

    // Replaces the compiled form, flags and positions with those of a fresh compilation.
    void compile(const char* patternText);
    bool isInvalid() const { return invalid_ != 0; }
    const Str& compiledForm() const { return compiled_; }
    bool isCaseSensitive() const { return caseSensitive_ != 0; }

    // Forward search in text[0, length): the search starts at text[0]. On success returns true and
    // leaves the reported section in sectionStart()/sectionEnd() (end inclusive), as offsets from
    // text; matchEnd() is the last matched character. All three are -1 after a search that found
    // nothing. The Str operations leave the positions of their last search, in the whole text.
    bool search(const char* text, int length, bool caseSensitive);
    // The count of Str::countPattern on text[0, length) from position from, with the given case
    // sensitivity; countText counts in a zero-terminated text (at most Str::MaxLength characters
    // of it) from its start. Both leave the positions of their last search.
    int16_t count(const char* text, int length, bool caseSensitive, int from);
    int16_t countText(const char* text, bool caseSensitive);
    int sectionStart() const { return sectionStart_; }
    int sectionEnd() const { return sectionEnd_; }
    int matchEnd() const { return matchEnd_; }

    // A readable listing of the compiled form, for debugging.
    std::string dump() const;

private:
    friend class Str;  // the Str pattern operations run the engine directly
    struct Program;
    void recordSearch(bool caseSensitive, int start, int end, int matchEnd) {
        caseSensitive_ = caseSensitive ? 1 : 0;
        sectionStart_ = start;
        sectionEnd_ = end;
        matchEnd_ = matchEnd;
    }
    Str compiled_;
    int16_t caseSensitive_ = 1;
    int16_t invalid_ = 1;
    int sectionStart_ = -1;
    int sectionEnd_ = -1;
    int matchEnd_ = -1;
    Program* program_ = nullptr;  // decoded items and matcher scratch, built from compiled_
};

}  // namespace pellam
