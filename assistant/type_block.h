// The four array aliases that declarations in a Uses block rely on, and the Type text that
// defines them.
#pragma once

#include "strings/str.h"

namespace pellam {

struct ArrayAlias {
    const char* name;                // as it appears in declarations
    const char* definition;          // pattern that finds an existing definition
    const char* newBlockLine;        // line of a Type block written from scratch
    const char* keywordReplacement;  // replaces the leading word type of an existing block
};

// In their fixed order.
extern const ArrayAlias ArrayAliases[4];

// Brings the Type text up to date with the Uses text, unless neither includeAll is set nor any
// alias name occurs in the Uses text. An existing Type block (typeFound) receives each alias the
// Uses text names and the block does not define, directly under its leading word type; without
// one, a new block holds the named aliases. Both texts are case-insensitive.
void updateTypeText(Str& type, const Str& uses, bool typeFound, bool includeAll);

}  // namespace pellam
