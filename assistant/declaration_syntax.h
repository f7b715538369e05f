// The texts the scanner looks for in Uses and Type blocks: the patterns, and linear-time finders
// for the identifier and declaration patterns, whose reports equal those of findPattern.
#pragma once

namespace pellam {

inline constexpr char IdentifierPattern[] = "[A-Za-z0-9_]+";
// Optional blanks and tabs, an identifier, optional blanks and tabs, "(", anything but ")"
// (line feeds included), ")". Parentheses are ordinary characters of the pattern dialect.
inline constexpr char DeclarationPattern[] = "[ \t]*[A-Za-z0-9_]+[ \t]*([^)]*)";
inline constexpr char UsesHeaderPattern[] = "uses[ \t]+objectpal";
inline constexpr char TypeKeywordPattern[] = "^type";

// Position of the first match at or after from in text[0, length), or -1; matchLength receives
// the match's length. As in the pattern dialect, a character class tests a byte's low seven
// bits, so a byte from 128 up is a member when the byte 128 below it is.
int findIdentifier(const char* text, int length, int from, int& matchLength);
int findDeclaration(const char* text, int length, int from, int& matchLength);

// Whether text[0, length) equals word, ignoring the case of the letters a to z.
bool equalsWordIgnoringCase(const char* text, int length, const char* word);

}  // namespace pellam
