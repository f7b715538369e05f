// Literal search for the pattern matcher: the first occurrence of a short run of bytes, exact or
// with the letters a-z and A-Z folded, found by a vectorised scan of its first and last bytes.
#pragma once

#include <string>

namespace pellam {

// The smallest p in [from, lastStart] with text[p, p + run.size()) equal to run, or -1. With fold,
// run is in lower case and the text's letters compare in either case. text[lastStart +
// run.size() - 1] must be readable; nothing after it is read.
int findLiteral(const unsigned char* text, int from, int lastStart, const std::string& run, bool fold);

}  // namespace pellam
