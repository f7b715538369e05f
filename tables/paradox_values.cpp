// Paradox field values through pxlib: PX_get_data_* and PX_put_data_* do the byte order, the sign
// bits and the code page; dates and times count from pxlib's day numbers.
#include "tables/paradox_values.h"

#include "tables/pxlib.h"
#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pellam::tables::paradox {

namespace {

// pxlib's dates are days from 1 January of year 1, its timestamps milliseconds from then.
constexpr long kSdnOfDayZero = 1721425;
// A double because timestamps are doubles; timeText and timestampText cast it to long when they
// compare whole milliseconds.
constexpr double kMsPerDay = 86400000.0;
// Day 1 is 0001-01-01, so this is also the highest day number that still prints with a four-digit
// year.
constexpr long kLastDay = 3652059;  // 31 December 9999

// Takes over a string that pxlib allocated: copies it, then releases it with the document's own
// free function, which has to match its allocator. Null, which pxlib leaves when it has no text,
// becomes "".
std::string owned(px_doc* doc, char* text)
{
    std::string result = text ? text : "";
    if (text) doc->free(doc, text);
    return result;
}

// As SQLite shows a REAL: up to 15 significant digits, always with a point or an exponent.
std::string realText(double value)
{
    if (!std::isfinite(value)) return std::isnan(value) ? "" : (value > 0 ? "Inf" : "-Inf");
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // Keeps a whole real distinct from an integer: 3 prints as "3" and becomes "3.0". An exponent
    // without a point gets one before the e, so "1e+20" becomes "1.0e+20".
    if (text.find_first_of(".e") == std::string::npos) return text + ".0";
    const size_t e = text.find('e');
    if (e != std::string::npos && text.find('.') == std::string::npos) text.insert(e, ".0");
    return text;
}

std::string dateText(long day)
{
    // A day number outside the calendar range is shown as the bare number, so that the odd value
    // stays visible.
    if (day < 1 || day > kLastDay) return std::to_string(day);
    int y = 0, m = 0, d = 0;
    PX_SdnToGregorian(day + kSdnOfDayZero, &y, &m, &d);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return buffer;
}

std::string timeText(long ms)
{
    // Only a time within one day is split into parts: 47107250 gives 13:05:07.250. The fraction is
    // left out when it is zero, so whole seconds keep the short form.
    if (ms < 0 || ms >= static_cast<long>(kMsPerDay)) return std::to_string(ms);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
    std::string text = buffer;
    if (ms % 1000 != 0) {
        std::snprintf(buffer, sizeof buffer, ".%03ld", ms % 1000);
        text += buffer;
    }
    return text;
}

std::string timestampText(double value)
{
    // A value below one whole day would be day 0, which has no calendar date; it and values past
    // the last day are shown as plain numbers. The test also keeps the casts to long below in
    // range.
    if (!std::isfinite(value) || value < kMsPerDay || value >= (kLastDay + 1) * kMsPerDay) return realText(value);
    const double days = std::floor(value / kMsPerDay);
    const long ms = static_cast<long>(std::llround(value - days * kMsPerDay));
    // Rounding can carry a fraction just before midnight up to a full 86400000 ms, which is no
    // time of day; the raw number is shown instead.
    if (ms >= static_cast<long>(kMsPerDay)) return realText(value);
    return dateText(static_cast<long>(days)) + " " + timeText(ms);
}

// The text of a memo's first part, which the record holds (all of a short memo).
std::string memoText(px_doc* doc, const FieldInfo& field, const char* data)
{
    // The last 10 bytes of the field are not text. The memo's total size stands 4 bytes into them,
    // low byte first: in a field of 20 bytes the text part is 10 bytes and the size is at bytes 14
    // to 17. A total of 25 then shows 10 bytes, a total of 6 shows 6.
    const int leading = field.length - 10;
    const unsigned char* size = reinterpret_cast<const unsigned char*>(data) + leading + 4;
    const uint32_t total = size[0] | (size[1] << 8) | (size[2] << 16) | (static_cast<uint32_t>(size[3]) << 24);
    const int shown = static_cast<int>(std::min<uint32_t>(total, static_cast<uint32_t>(leading)));
    if (shown <= 0) return "";
    // pxlib looks at the byte after the last before it stops: a NUL is there.
    std::vector<char> copy(data, data + shown);
    copy.push_back('\0');
    char* text = nullptr;
    PX_get_data_alpha(doc, copy.data(), shown, &text);
    return owned(doc, text);
}

// The whole text must be one number: an empty text or trailing characters fail. errno is cleared
// first because strtoll sets it only on overflow and would otherwise leave an older error
// standing. `out` is written even when the result is false.
bool readInteger(const std::string& text, long long low, long long high, long long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && errno == 0 && out >= low && out <= high;
}

// strtod also accepts "inf" and "nan", which the finite test turns down; 1e400 fails through
// errno. Exponents pass, so a caller that cannot take them has to check for itself.
bool readReal(const std::string& text, double& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && errno == 0 && std::isfinite(out);
}

bool validDate(int y, int m, int d)
{
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table, so the order of these conditions matters.
    // February has 29 days there; the leap rule below then refuses the 29th in years such as 1900
    // but not in 2000.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > days[m - 1]) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m != 2 || d <= 28 || leap;
}

// 2024-05-31 or 5/31/2024.
bool readDate(const std::string& text, long& day)
{
    // `used` is set only when a pattern matched to its end, and must equal the text's length:
    // "2024-05-31x" stops at 10 of 11 characters and is refused. The widths are upper limits, so
    // 2024-5-1 is accepted too.
    int y = 0, m = 0, d = 0, used = 0;
    if (!((std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) == 3 ||
           std::sscanf(text.c_str(), "%2d/%2d/%4d%n", &m, &d, &y, &used) == 3) &&
          static_cast<size_t>(used) == text.size() && validDate(y, m, d)))
        return false;
    // The inverse of dateText: 0001-01-01 gives 1 and 2024-05-31 gives 739037.
    day = PX_GregorianToSdn(y, m, d) - kSdnOfDayZero;
    return true;
}

// 13:05, 13:05:07 or 13:05:07.250.
bool readTime(const std::string& text, long& ms)
{
    int h = 0, m = 0, s = 0, f = 0, used = 0;
    const char* t = text.c_str();
    // Each %n records how far the text matched, so the optional parts need no patterns of their
    // own. "13:05" ends with used at 5 and passes; "13:05:" also leaves it at 5, but has 6
    // characters and is refused.
    const int n = std::sscanf(t, "%2d:%2d%n:%2d%n.%3d%n", &h, &m, &used, &s, &used, &f, &used);
    if (n < 2 || static_cast<size_t>(used) != text.size() || h > 23 || m > 59 || s > 59 || h < 0 || m < 0 || s < 0 || f < 0)
        return false;
    // %3d would read ".25" as 25 ms rather than 250, so a fraction must be exactly three
    // characters long.
    const size_t point = text.find('.');
    if (point != std::string::npos && text.size() - point - 1 != 3) return false;
    ms = ((h * 60L + m) * 60 + s) * 1000 + f;
    return true;
}

// Letter case is ignored. The comma expressions assign the value and then return true; for any
// other text `value` is left as it was.
bool readLogical(const std::string& text, bool& value)
{
    for (const char* yes : {"true", "yes", "1"})
        if (strcasecmp(text.c_str(), yes) == 0) return value = true, true;
    for (const char* no : {"false", "no", "0"})
        if (strcasecmp(text.c_str(), no) == 0) return value = false, true;
    return false;
}

// Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so a two-byte é counts once.
// encodeField compares this with the field's length, since the table's code page, not UTF-8,
// decides the stored size.
size_t characters(const std::string& utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

Status refused(const FieldInfo& field, const std::string& text, const std::string& why)
{
    return Status::failure("the value \"" + text + "\" does not fit the " + codeName(field.code) + " field " +
                           field.name + ": " + why);
}

}  // namespace

// Dates, times, timestamps and memos fall to the default and are Text; sortKeyOf relies on this to
// compare dates and times by their display text.
FieldType fieldTypeOf(uint8_t code)
{
    switch (code) {
    case kShort: case kLong: case kAutoInc: return FieldType::Integer;
    case kNumber: case kCurrency: return FieldType::Real;
    case kBcd: return FieldType::Numeric;
    case kLogical: return FieldType::Logical;
    case kBlob: case kOle: case kGraphic: case kBytes: return FieldType::Blob;
    default: return FieldType::Text;
    }
}

// A stored zero is not empty: pxlib flips the sign bit, so the short 0 is the bytes 80 00.
bool isEmptyField(const FieldInfo& field, const char* data)
{
    for (int i = 0; i < field.length; ++i)
        if (data[i] != 0) return false;
    return true;
}

// The empty test comes first, so the cases below see only fields with some byte set. Where a pxlib
// reader reports no value, the result is "" as well, the same as for an empty field.
std::string decodeField(px_doc* doc, const FieldInfo& field, const char* data)
{
    if (isEmptyField(field, data)) return "";
    // pxlib's readers take a writable pointer; they only read through it.
    char* bytes = const_cast<char*>(data);
    switch (field.code) {
    case kAlpha: {
        char* text = nullptr;
        PX_get_data_alpha(doc, bytes, field.length, &text);
        return owned(doc, text);
    }
    case kShort: {
        short value = 0;
        return PX_get_data_short(doc, bytes, 2, &value) > 0 ? std::to_string(value) : "";
    }
    case kLong:
    case kAutoInc: {
        long value = 0;
        return PX_get_data_long(doc, bytes, 4, &value) > 0 ? std::to_string(value) : "";
    }
    case kNumber:
    case kCurrency: {
        double value = 0;
        return PX_get_data_double(doc, bytes, 8, &value) > 0 ? realText(value) : "";
    }
    case kLogical: {
        char value = 0;
        return PX_get_data_byte(doc, bytes, 1, &value) > 0 ? (value ? "True" : "False") : "";
    }
    case kDate: {
        long value = 0;
        return PX_get_data_long(doc, bytes, 4, &value) > 0 ? dateText(value) : "";
    }
    case kTime: {
        long value = 0;
        return PX_get_data_long(doc, bytes, 4, &value) > 0 ? timeText(value) : "";
    }
    case kTimestamp: {
        double value = 0;
        return PX_get_data_double(doc, bytes, 8, &value) > 0 ? timestampText(value) : "";
    }
    case kBcd: {
        // pxlib keeps its buffer when the stored precision differs from the field's; such a
        // value is unreadable anyway.
        if ((static_cast<unsigned char>(bytes[0]) & 0x3F) != field.decimals) return "";
        char* text = nullptr;
        PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(bytes), field.decimals, &text);
        return owned(doc, text);
    }
    case kMemo:
    case kFormattedMemo:
        return memoText(doc, field, data);
    default:
        return "";  // binary data has no display text
    }
}

// The value is built in a scratch buffer and copied to `data` only at the end, so that each early
// return leaves the record as it was. An empty text skips the switch and copies zeros.
Status encodeField(px_doc* doc, const FieldInfo& field, const std::string& text, char* data)
{
    const FieldType type = fieldTypeOf(field.code);
    if (type == FieldType::Blob || field.code == kMemo || field.code == kFormattedMemo)
        return Status::failure(std::string("the ") + codeName(field.code) + " field " + field.name +
                               " cannot be changed by this host");
    // One byte more than the field: pxlib's text reader looks at the byte after a full field.
    std::vector<char> bytes(static_cast<size_t>(field.length) + 1, 0);
    if (!text.empty()) {
        switch (field.code) {
        case kAlpha:
            if (characters(text) > static_cast<size_t>(field.length))
                return refused(field, text, "it holds at most " + std::to_string(field.length) + " characters");
            PX_put_data_alpha(doc, bytes.data(), field.length, const_cast<char*>(text.c_str()));
            // Reading the bytes back shows whether the conversion lost anything: a character
            // missing from the code page would come back different or not at all.
            if (decodeField(doc, field, bytes.data()) != text)
                return refused(field, text, "the table's code page cannot hold it");
            break;
        case kShort: {
            long long v = 0;
            // -32768 is left out because its sign-flipped form is 00 00, which reads as the empty
            // field. The long fields leave out -2147483648 for the same reason.
            if (!readInteger(text, -32767, 32767, v)) return refused(field, text, "a whole number from -32767 to 32767");
            PX_put_data_short(doc, bytes.data(), 2, static_cast<short>(v));
            break;
        }
        case kLong:
        case kAutoInc: {
            long long v = 0;
            if (!readInteger(text, -2147483647LL, 2147483647LL, v))
                return refused(field, text, "a whole number from -2147483647 to 2147483647");
            PX_put_data_long(doc, bytes.data(), 4, static_cast<int>(v));
            break;
        }
        case kNumber:
        case kCurrency: {
            double v = 0;
            if (!readReal(text, v)) return refused(field, text, "a number");
            PX_put_data_double(doc, bytes.data(), 8, v);
            break;
        }
        case kLogical: {
            bool v = false;
            if (!readLogical(text, v)) return refused(field, text, "True or False");
            PX_put_data_byte(doc, bytes.data(), 1, v ? 1 : 0);
            break;
        }
        case kDate: {
            long day = 0;
            if (!readDate(text, day)) return refused(field, text, "a date such as 2024-05-31");
            PX_put_data_long(doc, bytes.data(), 4, static_cast<int>(day));
            break;
        }
        case kTime: {
            long ms = 0;
            if (!readTime(text, ms)) return refused(field, text, "a time such as 13:05:00");
            // Midnight is 0 ms, stored with the sign bit set, so it stays distinct from an empty
            // time.
            PX_put_data_long(doc, bytes.data(), 4, static_cast<int>(ms));
            break;
        }
        case kTimestamp: {
            // The first space parts date from time, and both are required. 2024-05-31 13:05:00
            // becomes 739037 days of 86400000 ms plus 47100000, which is 63852843900000, exact in
            // a double.
            const size_t space = text.find(' ');
            long day = 0, ms = 0;
            if (space == std::string::npos || !readDate(text.substr(0, space), day) || !readTime(text.substr(space + 1), ms))
                return refused(field, text, "a date and time such as 2024-05-31 13:05:00");
            PX_put_data_double(doc, bytes.data(), 8, day * kMsPerDay + static_cast<double>(ms));
            break;
        }
        case kBcd: {
            double v = 0;
            // The number is parsed only to check it; pxlib gets the text itself, so the digits do
            // not pass through a double. An exponent such as 1e5 passes readReal and is refused
            // here.
            if (!readReal(text, v) || text.find_first_of("eE") != std::string::npos || std::fabs(v) >= 1e32)
                return refused(field, text, "a number in plain digits");
            PX_put_data_bcd(doc, bytes.data(), field.decimals, const_cast<char*>(text.c_str()));
            break;
        }
        default:
            break;
        }
    }
    // Copies the field's own length, without the extra byte, which would land on the next field of
    // the record.
    std::memcpy(data, bytes.data(), static_cast<size_t>(field.length));
    return Status{};
}

SortKey sortKeyOf(px_doc* doc, const FieldInfo& field, const char* data)
{
    SortKey key;
    key.text = decodeField(doc, field, data);
    key.empty = key.text.empty();
    const FieldType type = fieldTypeOf(field.code);
    if (!key.empty && (type == FieldType::Integer || type == FieldType::Real || type == FieldType::Numeric)) {
        // Should the text not parse as a finite number, as with "Inf", the key stays non-numeric
        // and is compared as text.
        key.numeric = readReal(key.text, key.number);
    }
    return key;
}

int compareSortKeys(const SortKey& a, const SortKey& b)
{
    // Two empty keys are equal, and an empty one sorts before any value, negative numbers
    // included.
    if (a.empty || b.empty) return a.empty == b.empty ? 0 : (a.empty ? -1 : 1);
    // By value 9 comes before 10, while as text "10" would come before "9"; the text comparison
    // below is for pairs where at least one key is not numeric.
    if (a.numeric && b.numeric) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace pellam::tables::paradox
