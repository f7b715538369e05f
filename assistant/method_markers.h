// The marker lines that open and close a method block in a document's source text.
#pragma once

#include "strings/str.h"

namespace pellam {

inline constexpr char BeginMethodMarker[] = ";|BeginMethod|";
inline constexpr char EndMethodMarker[] = ";|EndMethod|";

// Whether the line starts with the marker, compared exactly, case included.
bool isBeginMarkerLine(const char* line);
bool isEndMarkerLine(const char* line);

// The object and method named by a begin-marker line: the first two "|"-separated fields after
// the marker (leading and repeated "|" skipped); a missing field is empty.
struct MethodHeader {
    Str object;
    Str method;
};
MethodHeader parseBeginMarkerLine(const char* line);

}  // namespace pellam
