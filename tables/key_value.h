// KeyValue: one field's value as an index orders it, and SQLite's order of values — NULL first,
// then numbers by value, then texts by the index field's collation, then blobs byte by byte.
#pragma once

#include <string>

struct sqlite3_stmt;

namespace pellam::tables {

enum class Collation { Binary, NoCase, RTrim };

struct KeyValue {
    enum class Kind { Null = 0, Number = 1, Text = 2, Blob = 3 };
    Kind kind = Kind::Null;
    bool isInteger = false;
    long long integer = 0;
    double real = 0;
    std::string bytes;  // text or blob

    // The value of a result column.
    static KeyValue fromColumn(sqlite3_stmt* statement, int column);
    // A search text as a field of that kind compares it: a number when the field is numeric
    // and the whole text reads as one, else the text.
    static KeyValue fromSearchText(const std::string& text, bool numericField);
};

// Negative, zero or positive as a sorts before, with or after b.
int compareKeys(const KeyValue& a, const KeyValue& b, Collation collation);

// Collation from the name SQLite reports ("BINARY", "NOCASE", "RTRIM"; others count as binary).
Collation collationNamed(const std::string& name);

}  // namespace pellam::tables
