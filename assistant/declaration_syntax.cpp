// Linear-time matching of the identifier and declaration patterns.
//
// The declaration pattern "[ \t]*[A-Za-z0-9_]+[ \t]*([^)]*)" needs no general backtracking: its
// blank and identifier classes are disjoint and neither holds "(", so a match at s is forced to be
// the blank run from s, the identifier run after it, the blank run after that, a "(" and the
// body up to the first byte outside "[^)]", which must be ")". Matches therefore hang off their
// "(" characters: for a "(" at q, every start s from the blank run before the identifier up to the
// identifier's last character matches, and these ranges are ordered like their "(" characters.
// Scanning the "(" characters left to right finds the leftmost match without retrying each start.
#include "assistant/declaration_syntax.h"

#include <cstring>

#include "platform/kernel/char_set.h"

namespace pellam {
namespace {

inline unsigned low7(char c) { return static_cast<unsigned char>(c) & 0x7Fu; }

inline bool isIdentifierChar(char c)
{
    unsigned b = low7(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_';
}

// The class "[^)]" holds every byte whose low seven bits are not ")".
inline bool endsBody(char c) { return low7(c) == ')'; }

// Position of the first "(" at or after from, or -1.
int nextOpening(const char* text, int length, int from)
{
    if (from >= length) return -1;
    const void* found = std::memchr(text + from, '(', static_cast<std::size_t>(length - from));
    return found ? static_cast<int>(static_cast<const char*>(found) - text) : -1;
}

inline char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

}  // namespace

int findIdentifier(const char* text, int length, int from, int& matchLength)
{
    if (from < 0) from = 0;
    int start = from;
    while (start < length && !isIdentifierChar(text[start])) ++start;
    if (start >= length) return -1;
    int end = start;
    while (end < length && isIdentifierChar(text[end])) ++end;
    matchLength = end - start;
    return start;
}

int findDeclaration(const char* text, int length, int from, int& matchLength)
{
    if (from < 0) from = 0;
    int bodyEnd = -1;  // first body-ending byte after the last "(" examined (or length)
    for (int q = nextOpening(text, length, from); q >= 0; q = nextOpening(text, length, q + 1)) {
        // Back from the "(", never before from: the blanks, the identifier, the blanks before it.
        int identifierEnd = q;
        while (identifierEnd > from && platform::kDeclarationBlanks.contains(text[identifierEnd - 1])) --identifierEnd;
        int identifierStart = identifierEnd;
        while (identifierStart > from && isIdentifierChar(text[identifierStart - 1])) --identifierStart;
        if (identifierStart == identifierEnd) continue;
        int start = identifierStart;
        while (start > from && platform::kDeclarationBlanks.contains(text[start - 1])) --start;
        // The body runs to the first byte outside "[^)]"; a "(" inside an earlier body shares it.
        if (bodyEnd <= q) {
            bodyEnd = q + 1;
            while (bodyEnd < length && !endsBody(text[bodyEnd])) ++bodyEnd;
        }
        if (bodyEnd < length && text[bodyEnd] == ')') {
            matchLength = bodyEnd - start + 1;
            return start;
        }
    }
    return -1;
}

bool equalsWordIgnoringCase(const char* text, int length, const char* word)
{
    if (static_cast<int>(std::strlen(word)) != length) return false;
    for (int i = 0; i < length; ++i)
        if (foldUpper(text[i]) != foldUpper(word[i])) return false;
    return true;
}

}  // namespace pellam
