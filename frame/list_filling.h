// Filling list and combo boxes from a ListText (in the control's order, or numerically by the
// first column), selecting the caller's entry, and tracking a list box's horizontal extent.
#pragma once

#include <cstdint>

#include "platform/win_user.h"
#include "strings/str.h"

namespace pellam {

// Removes every thousands separator, then replaces the first decimal separator with "."
// (the module's NumberSeparators). An empty thousands separator removes nothing; an empty
// decimal separator replaces nothing.
Str CleanNumber(const char* text);

// The value of a number text as atof reads it: leading white space, optional sign, digits with
// an optional "." and fraction, optional exponent; reading stops at the first other character;
// 0 when no number begins the text. Always "." as the decimal point, whatever the C locale.
double NumberValue(const char* text);

// Splits items (a ListText) and adds them with addMessage (LB_ADDSTRING or CB_ADDSTRING) to the
// control. Sort type 2 adds them in ascending order of their first column's value (cleaned, as
// CleanNumber); any other sort type adds them as given, leaving the order to the control. Then,
// unless selectMessage is 0, sends selectMessage (LB_SELECTSTRING or CB_SELECTSTRING) with -1
// and the selection; under sort type 2 the selection is first cleaned and replaced by the last
// item, in the given order, whose NumericKey begins with the selection's. A control holds 32767
// items at most: when it is full, the filling stops there and says so with one attention
// message ("List Too Long").
void FillList(HWND dialog, int16_t sortType, const char* items, int controlId, UINT addMessage,
              UINT selectMessage, const char* selection);

// The normalised text of a numeric item: its first column cleaned, trailing zeros after a "."
// and then a bare trailing "." removed; followed by a tab and the second column when the item
// has a tab.
Str NumericKey(const char* item);

// Measures itemText with the list box's font; raises extent to it when wider and sets the list
// box's horizontal extent to extent + 10.
void TrackExtentAdd(HWND dialog, const char* itemText, int listBoxId, uint16_t& extent);

// After removedText was deleted from the list box: when it was at least as wide as extent,
// re-measures every remaining item, sets extent to the widest and the list box's horizontal
// extent to extent + 10. A narrower removed item changes nothing.
void TrackExtentRemove(HWND dialog, const char* removedText, int listBoxId, uint16_t& extent);

// Adds the items (a ListText) as given with LB_ADDSTRING, tracking the extent of each; stops as
// FillList does when the list box is full.
void FillListWithExtent(HWND dialog, const char* items, int listBoxId, uint16_t& extent);

}  // namespace pellam
