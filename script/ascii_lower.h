// asciiLower: a text with its ASCII letters in lower case, the way the host compares names,
// keywords, file endings and method keys without regard to case.
#pragma once

#include <cctype>
#include <string>

namespace pellam::script {

inline std::string asciiLower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace pellam::script
