// String built-ins: size (also of arrays), subStr, upper, lower, search, breakApart, chr, ascii,
// fill, format. Positions are 1-based.
#include <cctype>
#include <cmath>
#include <optional>

#include "script/ascii_lower.h"
#include "script/builtins.h"
#include "script/display_format.h"
#include "script/script_error.h"
#include "script/types.h"

namespace pellam::script {

namespace {

// Each built-in here takes its arguments already evaluated, the receiver first when the script
// wrote a dotted call, so s.subStr(2) and subStr(s, 2) arrive alike. The interpreter checks the
// argument count against the table at the end before it calls a function, which is why only
// optional arguments are tested with args.size(). Positions, lengths, counts and character codes
// pass through whole(), and the range checks follow in the function itself. A bad value throws
// ValueError, which the interpreter turns into a runtime error at the call. Results are new
// Values, except that breakApart fills the array it is given.
int64_t whole(const Value& v, const char* what)
{
    double d = v.num();
    // Rejects 2.5 and also NaN, which differs from itself, and the magnitude test stops
    // infinities, so the cast below is in range.
    if (d != std::trunc(d) || std::fabs(d) > 2147483647.0)
        throw ValueError(std::string(what) + " must be a whole number, found " + toText(v));
    return static_cast<int64_t>(d);
}

Value size(Interpreter&, std::vector<Value>& args)
{
    const Value& v = args[0];
    size_t n;
    if (v.kind() == ValueKind::Array) n = v.arrayData().items.size();
    else if (v.kind() == ValueKind::DynArray) n = v.dynArrayData().items.size();
    else n = v.str().size();
    // Arrays count their items; any other kind goes through str() and counts bytes.
    return Value::longInt(static_cast<int32_t>(n));
}

Value subStr(Interpreter&, std::vector<Value>& args)
{
    const std::string& s = args[0].str();
    int64_t start = whole(args[1], "the start");
    if (start < 1) throw ValueError("the start " + std::to_string(start) + " is before the first character");
    int64_t length = args.size() > 2 ? whole(args[2], "the length") : static_cast<int64_t>(s.size());
    if (length < 0) throw ValueError("the length cannot be negative");
    // A start past the end gives an empty String, and substr would throw for one far enough out. A
    // length that runs over is cut by substr: "abcd" from 3 for 10 gives "cd".
    if (static_cast<size_t>(start) > s.size()) return Value::string("");
    return Value::string(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
}

Value upper(Interpreter&, std::vector<Value>& args)
{
    std::string s = args[0].str();
    // toupper is undefined for negative values, so bytes above 127 go in as unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Value::string(std::move(s));
}

Value lower(Interpreter&, std::vector<Value>& args)
{
    std::string s = args[0].str();
    s = asciiLower(s);
    return Value::string(std::move(s));
}

Value search(Interpreter&, std::vector<Value>& args)
{
    const std::string& s = args[0].str();
    const std::string& part = args[1].str();
    // find would report an empty part at offset 0, which would come out as position 1; it counts
    // as not found instead.
    if (part.empty()) return Value::longInt(0);
    size_t at = s.find(part);
    return Value::longInt(at == std::string::npos ? 0 : static_cast<int32_t>(at + 1));
}

// s.breakApart(arr [, delimiters]): arr gets the pieces between any of the delimiters (a blank
// by default); two delimiters side by side give an empty piece.
Value breakApart(Interpreter&, std::vector<Value>& args)
{
    const std::string& s = args[0].str();
    ArrayData& target = args[1].arrayData();
    if (!target.resizeable) throw ValueError("breakApart needs a resizeable Array (Array[] String)");
    std::string delimiters = args.size() > 2 ? args[2].str() : " ";
    if (delimiters.empty()) throw ValueError("breakApart needs at least one delimiter");
    // Cleared only after the checks above, so a refused call leaves the array's old items in
    // place.
    target.items.clear();
    std::string piece;
    for (char c : s) {
        // Each character of delimiters separates by itself; they are not matched as a sequence.
        if (delimiters.find(c) != std::string::npos) {
            target.items.push_back(convertTo(Value::string(piece), *target.element));
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no delimiter after it. "a,,b" at "," gives "a", "" and "b", and "a,"
    // gives "a" and ""; an empty String gives no items.
    if (!s.empty()) target.items.push_back(convertTo(Value::string(piece), *target.element));
    return Value();
}

Value chr(Interpreter&, std::vector<Value>& args)
{
    int64_t code = whole(args[0], "the character code");
    if (code < 1 || code > 255) throw ValueError("the character code " + std::to_string(code) + " is outside 1 to 255");
    return Value::string(std::string(1, static_cast<char>(code)));
}

Value ascii(Interpreter&, std::vector<Value>& args)
{
    const std::string& s = args[0].str();
    if (s.empty()) throw ValueError("ascii of an empty String");
    // Through unsigned char, so the result is 0 to 255 and undoes chr: byte 233 does not come out
    // negative.
    return Value::smallInt(static_cast<int16_t>(static_cast<unsigned char>(s[0])));
}

Value fill(Interpreter&, std::vector<Value>& args)
{
    const std::string& s = args[0].str();
    int64_t count = whole(args[1], "the count");
    if (count < 0) throw ValueError("the count cannot be negative");
    // Dividing the limit avoids overflow in count * size, and the empty test avoids dividing by
    // zero.
    if (!s.empty() && static_cast<size_t>(count) > kMaxStringBytes / s.size())
        throw ValueError("the String would be longer than 64 MB");
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) out += s;
    return Value::string(std::move(out));
}

Value format(Interpreter&, std::vector<Value>& args)
{
    std::string error;
    const std::optional<DisplayFormat> f = DisplayFormat::read(args[0].str(), error);
    if (!f) throw ValueError(error);
    const Value& v = args[1];
    // The kind of the value picks the formatter; whatever is neither numeric nor Logical is
    // formatted as its text.
    if (v.isNumeric()) return Value::string(f->number(v.num()));
    if (v.kind() == ValueKind::Logical) return Value::string(f->logical(v.logical()));
    return Value::string(f->text(toText(v)));
}

}  // namespace

// The counts are the least and the most arguments, with the receiver of a dotted call included.
const Builtin kStringBuiltins[] = {
    {"size", 1, 1, size},
    {"subStr", 2, 3, subStr},
    {"upper", 1, 1, upper},
    {"lower", 1, 1, lower},
    {"search", 2, 2, search},
    {"breakApart", 2, 3, breakApart},
    {"chr", 1, 1, chr},
    {"ascii", 1, 1, ascii},
    {"fill", 2, 2, fill},
    {"format", 2, 2, format},
    {nullptr, 0, 0, nullptr},
};

}  // namespace pellam::script
