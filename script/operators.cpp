// Operators on values.
#include "script/operators.h"

#include <cmath>

#include "script/script_error.h"
#include "script/types.h"

namespace pellam::script {

// "or" is not tested for but is what remains, so callers must pass only the operator texts handled
// here, in lower case.
Op opFromText(const std::string& op)
{
    if (op == "+") return Op::Add;
    if (op == "-") return Op::Sub;
    if (op == "*") return Op::Mul;
    if (op == "/") return Op::Div;
    if (op == "=") return Op::Eq;
    if (op == "<>") return Op::Ne;
    if (op == "<") return Op::Lt;
    if (op == ">") return Op::Gt;
    if (op == "<=") return Op::Le;
    if (op == ">=") return Op::Ge;
    if (op == "and") return Op::And;
    return Op::Or;
}

namespace {

const char* opText(Op op)
{
    // Indexed by the numeric value of Op, so the texts must stay in the order of its enumerators;
    // a new operator needs its text at the same place.
    static const char* const texts[] = {"+", "-", "*", "/", "=", "<>", "<", ">", "<=", ">=", "and", "or"};
    return texts[static_cast<int>(op)];
}

std::string describe(const Value& v)
{
    return aKind(v.kind());
}

// Marked noreturn so that functions such as order can end with this call instead of a return
// value.
[[noreturn]] void cannot(Op op, const Value& a, const Value& b)
{
    throw ValueError(std::string("cannot apply '") + opText(op) + "' to " + describe(a) + " and " + describe(b));
}

// Rejects infinity and NaN alike: 1e308 * 10 becomes an error here instead of an infinite Number.
Value finite(double d)
{
    if (!std::isfinite(d)) throw ValueError("Number overflow: the result is out of range");
    return Value::number(d);
}

Value arithmetic(Op op, const Value& a, const Value& b)
{
    if (!a.isNumeric() || !b.isNumeric()) cannot(op, a, b);
    // Division comes before the integer case, so it is carried out on doubles and gives a Number
    // even for two integers: 7 / 2 is 3.5. Zero is tested first to give its own message instead of
    // the overflow one.
    if (op == Op::Div) {
        if (b.num() == 0) throw ValueError("division by zero");
        return finite(a.num() / b.num());
    }
    // One Number operand is enough to make the result a Number.
    if (a.kind() == ValueKind::Number || b.kind() == ValueKind::Number) {
        double x = a.num(), y = b.num();
        return finite(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
    }
    // The result takes the wider kind of the two operands. Two SmallInts stay SmallInt, so a sum
    // beyond that range is an error and does not turn into a LongInt.
    ValueKind kind = a.kind() == ValueKind::LongInt || b.kind() == ValueKind::LongInt ? ValueKind::LongInt
                                                                                      : ValueKind::SmallInt;
    // Calculated in 64 bits and only then checked against the kind, so the message can show the
    // true result.
    int64_t x = a.integer(), y = b.integer();
    int64_t r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    try {
        return checkedInteger(r, kind);
    } catch (const ValueError&) {
        throw ValueError(std::string(kindName(kind)) + " overflow: " + std::to_string(x) + " " + opText(op) + " " +
                         std::to_string(y) + " is " + std::to_string(r));
    }
}

// -1, 0, 1; throws when the two cannot be ordered.
int order(Op op, const Value& a, const Value& b)
{
    if (a.isNumeric() && b.isNumeric()) {
        // Integers are compared as integers and only mixed pairs as doubles. The comparison on the
        // right gives 1 or 0, which completes the three results.
        if (a.isInteger() && b.isInteger()) return a.integer() < b.integer() ? -1 : a.integer() > b.integer();
        double x = a.num(), y = b.num();
        return x < y ? -1 : x > y;
    }
    if (a.kind() == ValueKind::String && b.kind() == ValueKind::String) {
        // Compares byte by byte with regard to case, so "B" (66) comes before "a" (97).
        int c = a.str().compare(b.str());
        return c < 0 ? -1 : c > 0;
    }
    // False comes before True: 0 - 1 gives -1.
    if (a.kind() == ValueKind::Logical && b.kind() == ValueKind::Logical)
        return static_cast<int>(a.logical()) - static_cast<int>(b.logical());
    cannot(op, a, b);
}

}  // namespace

Value applyBinary(Op op, const Value& a, const Value& b)
{
    switch (op) {
    case Op::Add:
        // Only two Strings are joined; a String and a number go on to arithmetic, which refuses
        // them.
        if (a.kind() == ValueKind::String && b.kind() == ValueKind::String) {
            // Tested before the joined text is allocated, so an oversized result costs no memory.
            if (a.str().size() + b.str().size() > kMaxStringBytes)
                throw ValueError("the String would be longer than 64 MB");
            std::string joined;
            joined.reserve(a.str().size() + b.str().size());
            joined += a.str();
            joined += b.str();
            return Value::string(std::move(joined));
        }
        return arithmetic(op, a, b);
    case Op::Sub:
    case Op::Mul:
    case Op::Div: return arithmetic(op, a, b);
    case Op::Eq:
    case Op::Ne: {
        bool equal;
        // A blank equals only another blank, and comparing it with any other value gives False,
        // not an error. Without a blank, order decides, so values of kinds it cannot order raise
        // an error even for "=" and "<>".
        if (a.isBlank() || b.isBlank()) equal = a.isBlank() && b.isBlank();
        else equal = order(op, a, b) == 0;
        return Value::logical(op == Op::Eq ? equal : !equal);
    }
    case Op::Lt: return Value::logical(order(op, a, b) < 0);
    case Op::Gt: return Value::logical(order(op, a, b) > 0);
    case Op::Le: return Value::logical(order(op, a, b) <= 0);
    case Op::Ge: return Value::logical(order(op, a, b) >= 0);
    case Op::And:
    case Op::Or:
        // Both operands arrive already evaluated and both must be Logical, even where the first
        // alone would settle the result.
        if (a.kind() != ValueKind::Logical || b.kind() != ValueKind::Logical) cannot(op, a, b);
        return Value::logical(op == Op::And ? a.logical() && b.logical() : a.logical() || b.logical());
    }
    cannot(op, a, b);
}

Value negate(const Value& v)
{
    if (v.kind() == ValueKind::Number) return Value::number(-v.num());
    if (v.isInteger()) {
        try {
            // Widened before the sign changes, so a value whose opposite does not fit its kind
            // ends in the overflow error. The result keeps the operand's kind.
            return checkedInteger(-static_cast<int64_t>(v.integer()), v.kind());
        } catch (const ValueError&) {
            throw ValueError(std::string(kindName(v.kind())) + " overflow: -(" + std::to_string(v.integer()) + ")");
        }
    }
    throw ValueError("cannot negate " + describe(v));
}

Value logicalNot(const Value& v)
{
    if (v.kind() != ValueKind::Logical) throw ValueError("cannot apply 'not' to " + describe(v));
    return Value::logical(!v.logical());
}

}  // namespace pellam::script
