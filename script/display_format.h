// format(codes, value): display formats, codes separated by ",":
//   W<width>[.<decimals>]  width (0: as wide as needed) and, for numbers, decimals
//   E<codes>               numbers: C thousands separators, Z zeros up to the width, $ a leading
//                          "$", B an empty text for zero; N and W are accepted and change nothing
//   A<L|R|C>               alignment inside the width (numbers R, texts L by default)
//   C<U|L>                 texts in upper or lower case
//   L<T|Y|O>               Logicals as True/False, Yes/No, On/Off
// A text longer than the width is not cut. Throws ValueError for a code it does not know.
#pragma once

#include <string>

#include "script/value.h"

namespace pellam::script {

std::string formatValue(const std::string& codes, const Value& value);

}  // namespace pellam::script
