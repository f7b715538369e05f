// The string utility exports: search, count, replace, insert, remove and strip on the library's
// work string, with the one-shot pattern flag, the case setting and the compiled-pattern cache.
#include <cstdint>
#include <cstring>

#include "include/pellam.h"
#include "strings/export.h"
#include "strings/pattern.h"
#include "strings/str.h"
#include "strings/wildcards.h"

namespace {

using pellam::Pattern;
using pellam::Str;

// Module state of the string exports; built on first use, destroyed when the library unloads.
struct StringExportState {
    Str work;                 // every text result points into it
    int16_t patternFlag = 0;  // one-shot: the next search-type call uses a wildcard pattern
    int16_t lastCount = 0;    // of the last PLSTRINGCOUNT or PLSTRINGREPLACEALL
    Str cachedPatternText;    // host text the cached pattern was compiled from (case-sensitive)
    Pattern pattern;          // invalid until the first pattern-mode call
};

StringExportState& state() {
    static StringExportState s;
    return s;
}

const char emptyText[] = "";

// Copies a host text at entry: a null pointer is an empty text, and a result pointer handed back
// in (into the work string) stays valid while the work string is reassigned.
Str hostText(const char* text) { return Str(text); }

bool isEmptyText(const char* text) { return text == nullptr || text[0] == 0; }

// The pattern for a host wildcard text; recompiled only when the text differs from the last one
// (as far as a Str holds it), so a repeated pattern costs one comparison.
Pattern& preparedPattern(const char* search) {
    StringExportState& s = state();
    if (std::strncmp(s.cachedPatternText.text(), search, size_t(Str::MaxLength)) != 0) {
        s.cachedPatternText = search;
        s.pattern.compile(pellam::translateWildcards(s.cachedPatternText).text());
    }
    return s.pattern;
}

enum class Direction { Forward, Backward };

// PLSTRINGSEARCH and PLSTRINGSEARCHR: "Y" or the matched text, the 1-based position updated.
const char* search(const char* textArg, const char* searchArg, int16_t* position, Direction direction) {
    StringExportState& s = state();
    Str text = hostText(textArg);
    Str searchText = hostText(searchArg);
    if (searchText.isEmpty())
        return emptyText;
    s.work = text;
    // A missing position pointer is treated like a position out of range: nothing is searched.
    bool outOfRange = position == nullptr || (direction == Direction::Forward ? *position <= 0 : *position < 0);
    if (outOfRange) {
        s.work = "";
    } else {
        int16_t n = static_cast<int16_t>(*position - 1);  // -1 (from position 0) searches back from the end
        bool found;
        if (s.patternFlag) {
            Pattern& pattern = preparedPattern(searchText.text());
            Str match;
            found = direction == Direction::Forward ? s.work.findPattern(pattern, &match, n)
                                                    : s.work.rfindPattern(pattern, &match, n);
            if (found)
                s.work = match;
        } else {
            found = direction == Direction::Forward ? s.work.find(searchText.text(), n)
                                                    : s.work.rfind(searchText.text(), n);
            if (found)
                s.work = "Y";
        }
        if (found)
            *position = static_cast<int16_t>(n + 1);
        else
            s.work = "";
    }
    s.patternFlag = 0;
    return s.work.text();
}

}  // namespace

PELLAM_EXPORT void PLSTRINGSETREGX() { state().patternFlag = 1; }

PELLAM_EXPORT void PLSTRINGSETCASESENSITIVE(int16_t flag) { state().work.setCaseSensitive(flag); }

PELLAM_EXPORT int16_t PLSTRINGGETCOUNT() { return state().lastCount; }

PELLAM_EXPORT int16_t PLSTRINGCOUNT(const char* textArg, const char* searchArg) {
    StringExportState& s = state();
    if (isEmptyText(searchArg))
        return 0;
    int16_t count;
    if (s.patternFlag) {
        // Counted in the host's text as it stands: nothing reads the work string before the next
        // call assigns it again, so the copy into it is left out.
        count = preparedPattern(searchArg).countText(textArg, s.work.isCaseSensitive());
    } else {
        Str searchText = hostText(searchArg);
        s.work = hostText(textArg);
        count = s.work.count(searchText.text(), 0);
    }
    s.lastCount = count;
    s.patternFlag = 0;
    return count;
}

PELLAM_EXPORT const char* PLSTRINGREPLACEALL(const char* textArg, const char* searchArg, const char* replacementArg) {
    StringExportState& s = state();
    Str text = hostText(textArg);
    Str searchText = hostText(searchArg);
    Str replacement = hostText(replacementArg);
    if (searchText.isEmpty())
        return emptyText;
    s.work = text;
    int16_t position = 0;
    if (s.patternFlag)
        s.lastCount =
            s.work.replacePattern(preparedPattern(searchText.text()), replacement.text(), position, Str::MaxLength);
    else
        s.lastCount = s.work.replace(searchText.text(), replacement.text(), position, Str::MaxLength);
    s.patternFlag = 0;
    return s.work.text();
}

PELLAM_EXPORT const char* PLSTRINGREPLACE(const char* textArg, const char* searchArg, int16_t position,
                                          const char* replacementArg) {
    StringExportState& s = state();
    Str text = hostText(textArg);
    Str searchText = hostText(searchArg);
    Str replacement = hostText(replacementArg);
    if (searchText.isEmpty())
        return emptyText;
    s.work = text;
    if (position > 0) {
        int16_t from = static_cast<int16_t>(position - 1);
        if (s.patternFlag)
            s.work.replacePattern(preparedPattern(searchText.text()), replacement.text(), from, 1);
        else
            s.work.replace(searchText.text(), replacement.text(), from, 1);
    }
    s.patternFlag = 0;
    return s.work.text();
}

PELLAM_EXPORT const char* PLSTRINGINSERT(const char* textArg, const char* insertionArg, int16_t position) {
    StringExportState& s = state();
    Str text = hostText(textArg);
    Str insertion = hostText(insertionArg);
    s.work = text;
    if (position > 0)
        s.work.insert(position - 1, insertion.text());
    s.patternFlag = 0;
    return s.work.text();
}

PELLAM_EXPORT const char* PLSTRINGREMOVE(const char* textArg, int16_t position, int16_t count) {
    StringExportState& s = state();
    s.work = hostText(textArg);
    if (position > 0)
        s.work.sub(position - 1, count) = "";  // at most the characters that exist
    s.patternFlag = 0;
    return s.work.text();
}

PELLAM_EXPORT const char* PLSTRINGSEARCH(const char* text, const char* searchText, int16_t* position) {
    return search(text, searchText, position, Direction::Forward);
}

PELLAM_EXPORT const char* PLSTRINGSEARCHR(const char* text, const char* searchText, int16_t* position) {
    return search(text, searchText, position, Direction::Backward);
}

PELLAM_EXPORT const char* PLSTRINGSTRIP(const char* textArg, const char* setArg, int16_t mode) {
    StringExportState& s = state();
    Str text = hostText(textArg);
    Str set = hostText(setArg);
    s.work = text;
    pellam::StripMode how = mode == 1 ? pellam::StripTrailing : mode == 0 ? pellam::StripBoth : pellam::StripLeading;
    s.work.strip(how, set.text());
    return s.work.text();
}
