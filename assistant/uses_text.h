// The passes the scanner makes over a collected Uses text and over its finished texts.
#pragma once

#include "assistant/method_table.h"
#include "strings/str.h"

namespace pellam {

// Takes out every declaration of a known method, with a return type of Logical, Smallint,
// Longint or String (any case) behind it and the one character after that word; declarations
// of other methods stay. One pass, with the outcome of deleting match after match in place.
//
// Returns the position a pass over this text, once more text has been appended to it, may start
// from instead of 0 with the same outcome; from is such a position of the previous pass.
int removeKnownDeclarations(Str& uses, const MethodTable& known, int from = 0);

// Replaces every run of line feeds by one line feed (what replacing the first "\n\n" by "\n"
// until none is left gives).
void removeEmptyLines(Str& text);

// Replaces each "\n" by "\r\n", cutting the result at Str::MaxLength as the repeated in-place
// replacement would.
void convertToCrLf(Str& text);

}  // namespace pellam
