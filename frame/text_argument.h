// Text arguments of the exports: a null pointer reads as the empty text.
#pragma once

namespace pellam {

inline const char* orEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

}  // namespace pellam
