// Removal of known declarations, empty-line removal and line-end conversion, each in one pass.
#include "assistant/uses_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "assistant/declaration_syntax.h"

namespace pellam {
namespace {

bool isRemovableReturnType(const char* word, int length)
{
    for (const char* type : {"Logical", "Smallint", "Longint", "String"})
        if (equalsWordIgnoringCase(word, length, type)) return true;
    return false;
}

}  // namespace

// Deleting a match leaves the search position where the match began, and a search only looks at
// the text from its position on, so the text still to be searched is always an unchanged suffix
// of the original: the result is the kept pieces of the original, copied in order.
//
// Up to the first known declaration the pass only steps over matches that end before it, and
// text appended later cannot make an earlier match: a match that starts earlier would reach its
// "(" and its first ")" before the end of one of those matches. So a pass over this text with
// more text appended takes the same steps up to that point, and may start where it stood.
int removeKnownDeclarations(Str& uses, const MethodTable& known, int from)
{
    const int length = uses.length();
    int position = std::clamp(from, 0, length);
    if (known.empty()) return position;  // no declaration can be known
    const char* text = uses.text();
    std::string kept;
    int keptUpTo = 0;   // the original text from here on is not yet in kept
    int settled = -1;   // where the pass stood when it found its first known declaration
    for (;;) {
        int matchLength = 0;
        const int match = findDeclaration(text, length, position, matchLength);
        if (match < 0) break;
        const int matchEnd = match + matchLength;
        int nameLength = 0;
        const int name = findIdentifier(text, matchEnd, match, nameLength);
        if (known.lookup(std::string(text + name, static_cast<std::size_t>(nameLength)).c_str()).isEmpty()) {
            position = matchEnd;
            continue;
        }
        if (settled < 0) {
            settled = position;
            kept.reserve(static_cast<std::size_t>(length));
        }
        // Known: the match is dropped, and with it a following return type word and one more
        // character (normally the line feed that ends the declaration).
        kept.append(text + keptUpTo, static_cast<std::size_t>(match - keptUpTo));
        position = matchEnd;
        int wordLength = 0;
        const int word = findIdentifier(text, length, position, wordLength);
        if (word >= 0 && isRemovableReturnType(text + word, wordLength))
            position = std::min(word + wordLength + 1, length);
        keptUpTo = position;
    }
    if (settled < 0) return position;  // nothing removed
    kept.append(text + keptUpTo, static_cast<std::size_t>(length - keptUpTo));
    uses.assign(kept.c_str(), static_cast<int>(kept.size()));
    return settled;
}

void removeEmptyLines(Str& text)
{
    const char* chars = text.text();
    const int length = text.length();
    std::string result;
    result.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        if (chars[i] != '\n' || result.empty() || result.back() != '\n') result.push_back(chars[i]);
    if (static_cast<int>(result.size()) != length) text.assign(result.c_str(), static_cast<int>(result.size()));
}

// Each in-place replacement that would pass the maximum length cuts the end of the text, so the
// final text is always the start of the fully converted one.
void convertToCrLf(Str& text)
{
    const char* chars = text.text();
    const int length = text.length();
    const char* firstLineFeed = static_cast<const char*>(std::memchr(chars, '\n', static_cast<std::size_t>(length)));
    if (!firstLineFeed) return;
    std::string result(chars, firstLineFeed);
    result.reserve(static_cast<std::size_t>(length) + 64);
    const std::size_t limit = static_cast<std::size_t>(Str::MaxLength);
    for (int i = static_cast<int>(firstLineFeed - chars); i < length && result.size() < limit; ++i) {
        if (chars[i] == '\n') result.push_back('\r');
        result.push_back(chars[i]);
    }
    text.assign(result.c_str(), static_cast<int>(std::min(result.size(), limit)));
}

}  // namespace pellam
