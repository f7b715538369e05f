// The number rules of the input dialogs, shared with their tests: the number format, the
// conversions of the integer and number checks, and the text from a typed number on.
#pragma once

#include <cstdint>

#include "strings/str.h"

namespace pellam {

// Fixed-point text with 15 significant places before and after the point together:
// 1.5 gives "1.50000000000000", 100 gives "100.000000000000"; 6 places after the point when
// the whole part alone has 15 or more characters.
Str FormatInputNumber(double value);

// Where the first number of the text starts (an optional "-" directly before a digit), or -1.
int16_t FirstNumberStart(const char* text);

// The integer of a typed text, as the integer check reads it: from its first number on, thousands
// separators removed, the decimal separator made "."; sign and decimal digits up to the first
// other character. False when the text holds no number. Values beyond 32 bits saturate at
// INT64 bounds far outside any 32-bit range, so they never wrap into it.
bool TypedInteger(const char* text, int64_t& value);

// The same for a floating-point number, read as atof reads it. A text that FormatInputNumber
// wrote reads as its value whatever the separators (its point is always ".").
bool TypedNumber(const char* text, double& value);

}  // namespace pellam
