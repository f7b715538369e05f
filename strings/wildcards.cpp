// Host wildcard texts translated into the Pattern dialect by five literal replacement steps.
#include "strings/wildcards.h"

namespace pellam {

Str translateWildcards(const Str& hostText) {
    Str s(hostText.text());  // own copy, case-sensitive (the steps touch no letters anyway)
    s.replace("^^", "^", 0, 1);
    s.replace("++", "+", 0, Str::MaxLength);
    s.replace("..", ".*", 0, Str::MaxLength);
    s.replace("@", ".", 0, Str::MaxLength);  // before the next step, so a host "@" never becomes a mark
    s.replace("&", "@", 0, Str::MaxLength);
    return s;
}

}  // namespace pellam
