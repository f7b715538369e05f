// The browser's compiled patterns, built while the library loads.
#include "files/path_patterns.h"

namespace pellam {

// Keeps two patterns in function-local statics and searches texts with them for a name's extension
// or a path's last component.
Pattern& lastComponentPattern()
{
    static Pattern pattern("[^\\\\:]+$");
    return pattern;
}

Pattern& extensionPattern()
{
    static Pattern pattern("\\.@.*@");
    return pattern;
}

namespace {
// The comma expression calls both accessors only to build their statics; nothing reads the flag.
[[maybe_unused]] const bool g_patternsBuilt = (lastComponentPattern(), extensionPattern(), true);
}  // namespace

Str extensionOf(const Str& text)
{
    Str extension;
    int16_t position = 0;
    text.findPattern(extensionPattern(), &extension, position);
    return extension;
}

int16_t lastComponentPosition(const Str& text)
{
    int16_t position = 0;
    if (!text.findPattern(lastComponentPattern(), position)) return -1;
    return position;
}

}  // namespace pellam
