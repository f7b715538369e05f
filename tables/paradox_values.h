// Field values of Paradox records as display text and back, through pxlib's conversions: numbers
// as the SQLite backend shows them (12.5, 3.0, 7), dates as 2024-05-31, times as 13:05:00,
// timestamps as 2024-05-31 13:05:00, logicals as True or False, an empty field as "".
#pragma once

#include <string>

#include "tables/paradox_format.h"
#include "tables/table.h"

struct px_doc;

namespace pellam::tables::paradox {

// The table layer's type of a field of that code.
FieldType fieldTypeOf(uint8_t code);

// The display text of a field whose bytes start at `data` (field.length of them).
std::string decodeField(px_doc* doc, const FieldInfo& field, const char* data);

// Writes the field's bytes for a display text ("" makes the field empty). An error, and the
// bytes untouched, when the text does not fit the field or this host cannot write the type.
Status encodeField(px_doc* doc, const FieldInfo& field, const std::string& text, char* data);

// Whether the field's bytes are all zero: the empty value.
bool isEmptyField(const FieldInfo& field, const char* data);

// A field's value as a key orders it: empty first, then numbers by value (numeric fields), or
// texts byte by byte (every other field: dates, times and timestamps as their display text,
// which sorts as they do).
struct SortKey {
    bool empty = true;
    bool numeric = false;
    double number = 0;
    std::string text;
};
SortKey sortKeyOf(px_doc* doc, const FieldInfo& field, const char* data);
// Negative, zero or positive as a sorts before, with or after b.
int compareSortKeys(const SortKey& a, const SortKey& b);

}  // namespace pellam::tables::paradox
