// StrTokenizer: splits a zero-terminated text into tokens at any character of a delimiter set.
#pragma once

#include "strings/str.h"

namespace pellam {

// Neither the text nor the delimiters are copied: both must outlive the tokenizer unchanged.
// With skipRuns (the default) a run of delimiters separates two tokens and leading delimiters
// are skipped; without it every delimiter separates two tokens. A text that ends with a
// delimiter yields one last, empty token; an empty text yields none.
class StrTokenizer {
public:
    StrTokenizer(const char* text, const char* delimiters);

    // Reads the next token into out and returns true, or returns false (out unchanged) when the
    // text is used up.
    bool nextToken(Str& out);

    bool skipRuns = true;

private:
    const char* text_;
    const char* delimiters_;
    const char* current_;
    bool first_ = true;
};

}  // namespace pellam
