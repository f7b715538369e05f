// The browser's two compiled patterns, made at load: the last component of a path and the
// extension of a name.
#pragma once

#include <cstdint>

#include "strings/pattern.h"
#include "strings/str.h"

namespace pellam {

// "[^\\:]+$": the run of characters other than "\" and ":" that ends the text.
Pattern& lastComponentPattern();
// "\.@.*@": everything after the first "." (up to a line feed).
Pattern& extensionPattern();

// The extension of text, or empty when it has no ".".
Str extensionOf(const Str& text);
// The position of text's last component, or -1 when it ends in "\" or ":" (or is empty).
int16_t lastComponentPosition(const Str& text);

}  // namespace pellam
