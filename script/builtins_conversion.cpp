// Conversions: string(), smallInt(), longInt(), number(), numVal(), isBlank(), blank(), and
// dataType(), the name of a value's kind.
#include "script/builtins.h"
#include "script/script_error.h"
#include "script/types.h"

namespace pellam::script {

namespace {

// A String's number: blanks around it allowed, nothing else.
double parseNumber(const std::string& s)
{
    double d = 0;
    if (!readDecimalNumber(s, d)) throw ValueError("\"" + s + "\" is not a number");
    return d;
}

// The common first step of the numeric conversions: a String is parsed and must be a number as a
// whole, numbers and blanks pass through unchanged, and any other kind is an error.
Value numericOf(const Value& v)
{
    if (v.kind() == ValueKind::String) return Value::number(parseNumber(v.str()));
    if (v.isNumeric() || v.isBlank()) return v;
    throw ValueError(aKind(v.kind()) + " is not a number");
}

// Joins the texts of all its arguments without a separator, so string("a", "b") gives "ab".
Value toStringValue(Interpreter&, std::vector<Value>& args)
{
    std::string text;
    for (const auto& a : args) text += toText(a);
    return Value::string(std::move(text));
}

// numericOf settles what counts as a number; convertTo then makes it the target type. toLongInt
// and toNumber work the same way.
Value toSmallInt(Interpreter&, std::vector<Value>& args)
{
    return convertTo(numericOf(args[0]), *baseTypeNamed("smallint"));
}
Value toLongInt(Interpreter&, std::vector<Value>& args)
{
    return convertTo(numericOf(args[0]), *baseTypeNamed("longint"));
}
Value toNumber(Interpreter&, std::vector<Value>& args)
{
    return convertTo(numericOf(args[0]), *baseTypeNamed("number"));
}
// Unlike the conversions above, the result is built directly as a Number, whatever numeric kind
// came in.
Value numVal(Interpreter&, std::vector<Value>& args)
{
    return Value::number(numericOf(args[0]).num());
}
Value isBlank(Interpreter&, std::vector<Value>& args) { return Value::logical(args[0].isBlank()); }
Value blank(Interpreter&, std::vector<Value>&) { return Value(); }
// Blank is tested first, so a blank value reports "UnAssigned" rather than the name of its kind.
Value dataType(Interpreter&, std::vector<Value>& args)
{
    return Value::string(args[0].isBlank() ? "UnAssigned" : kindName(args[0].kind()));
}

}  // namespace

// string accepts from 1 to 64 arguments; the other conversions take exactly one, and blank takes
// none.
const Builtin kConversionBuiltins[] = {
    {"string", 1, 64, toStringValue},
    {"smallInt", 1, 1, toSmallInt},
    {"longInt", 1, 1, toLongInt},
    {"number", 1, 1, toNumber},
    {"numVal", 1, 1, numVal},
    {"isBlank", 1, 1, isBlank},
    {"blank", 0, 0, blank},
    {"dataType", 1, 1, dataType},
    {nullptr, 0, 0, nullptr},
};

}  // namespace pellam::script
