// SQLite's order of values, for binary searches over an ordered view.
#include "tables/key_value.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace pellam::tables {

namespace {

int compareNumbers(const KeyValue& a, const KeyValue& b)
{
    if (a.isInteger && b.isInteger) return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
    const double x = a.isInteger ? static_cast<double>(a.integer) : a.real;
    const double y = b.isInteger ? static_cast<double>(b.integer) : b.real;
    return x < y ? -1 : (x > y ? 1 : 0);
}

unsigned char folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int compareBytes(const std::string& a, const std::string& b, Collation collation)
{
    size_t na = a.size();
    size_t nb = b.size();
    if (collation == Collation::RTrim) {
        while (na > 0 && a[na - 1] == ' ') --na;
        while (nb > 0 && b[nb - 1] == ' ') --nb;
    }
    const size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (collation == Collation::NoCase) {
            x = folded(x);
            y = folded(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

}  // namespace

KeyValue KeyValue::fromColumn(sqlite3_stmt* statement, int column)
{
    KeyValue v;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        v.kind = Kind::Number;
        v.isInteger = true;
        v.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        v.kind = Kind::Number;
        v.real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        v.kind = sqlite3_column_type(statement, column) == SQLITE_TEXT ? Kind::Text : Kind::Blob;
        const void* data = v.kind == Kind::Text ? static_cast<const void*>(sqlite3_column_text(statement, column))
                                                : sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        if (data != nullptr && size > 0) v.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
        break;
    }
    default: break;
    }
    return v;
}

KeyValue KeyValue::fromSearchText(const std::string& text, bool numericField)
{
    KeyValue v;
    if (numericField && !text.empty()) {
        errno = 0;
        char* end = nullptr;
        const long long integer = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && end != nullptr && *end == 0) {
            v.kind = Kind::Number;
            v.isInteger = true;
            v.integer = integer;
            return v;
        }
        errno = 0;
        const double real = std::strtod(text.c_str(), &end);
        if (errno == 0 && end != nullptr && *end == 0) {
            v.kind = Kind::Number;
            v.real = real;
            return v;
        }
    }
    v.kind = Kind::Text;
    v.bytes = text;
    return v;
}

int compareKeys(const KeyValue& a, const KeyValue& b, Collation collation)
{
    if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind) ? -1 : 1;
    switch (a.kind) {
    case KeyValue::Kind::Null: return 0;
    case KeyValue::Kind::Number: return compareNumbers(a, b);
    case KeyValue::Kind::Text: return compareBytes(a.bytes, b.bytes, collation);
    case KeyValue::Kind::Blob: return compareBytes(a.bytes, b.bytes, Collation::Binary);
    }
    return 0;
}

Collation collationNamed(const std::string& name)
{
    if (strcasecmp(name.c_str(), "NOCASE") == 0) return Collation::NoCase;
    if (strcasecmp(name.c_str(), "RTRIM") == 0) return Collation::RTrim;
    return Collation::Binary;
}

}  // namespace pellam::tables
