// StrTokenizer: splitting a text at the characters of a delimiter set.
#include "strings/str_tokenizer.h"

#include <cstring>

namespace pellam {

StrTokenizer::StrTokenizer(const char* text, const char* delimiters)
    : text_(text ? text : ""), delimiters_(delimiters ? delimiters : ""), current_(text_)
{
}

bool StrTokenizer::nextToken(Str& out)
{
    if (*current_ == '\0') return false;
    const std::size_t run = std::strspn(current_, delimiters_);
    if (skipRuns)
        current_ += run;
    else if (run > 0 && !first_)
        ++current_;
    first_ = false;
    const std::size_t token = std::strcspn(current_, delimiters_);
    out.assign(current_, static_cast<int>(token > static_cast<std::size_t>(Str::MaxLength) ? Str::MaxLength : token));
    current_ += token;
    return true;
}

}  // namespace pellam
