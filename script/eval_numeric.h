// The numeric fast path (inline, for exec.cpp's loops): expressions made only of numbers,
// variables and + - * / are worked out on plain numbers, without building a Value for each step,
// and a variable's value is found once per frame. Any case it does not finish (a value that is
// not a number, an overflow, a division by zero, an unknown name) it leaves to the general
// evaluator, which gives the same result or the error; since such expressions run no code,
// working them out twice changes nothing.
#pragma once

#include <cmath>

#include "script/evaluator.h"

namespace pellam::script {

namespace numeric_detail {

inline bool isArithmetic(Op op) { return op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Div; }
inline bool isComparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }

inline bool fromValue(const Value& v, Numeric& out)
{
    out.kind = v.kind();
    return v.asDouble(out.d);
}

// Both operands of a Binary are literals or variables: their values found for this frame.
inline bool leafOperands(Interpreter::Impl& impl, const Expr& expr, Frame& frame)
{
    if (expr.operandsFrame == frame.id) return true;
    for (int i = 0; i < 2; ++i) {
        const Expr& leaf = *expr.args[static_cast<size_t>(i)];
        if (leaf.kind == ExprKind::Literal) {
            expr.operands[i] = &leaf.value;
        } else if (leaf.kind == ExprKind::Name) {
            Slot* slot = impl.findSlot(leaf, frame);
            if (!slot) return false;
            expr.operands[i] = &slot->target().value;
        } else {
            return false;
        }
    }
    expr.operandsFrame = frame.id;
    return true;
}

// A literal or a variable where it stands; anything else through evalNumeric.
inline bool operand(Interpreter::Impl& impl, const Expr& expr, Frame& frame, Numeric& out)
{
    if (expr.kind == ExprKind::Literal) return fromValue(expr.value, out);
    if (expr.kind == ExprKind::Name) {
        Slot* slot = impl.findSlot(expr, frame);
        return slot && fromValue(slot->target().value, out);
    }
    return impl.evalNumeric(expr, frame, out);
}

// The rules of applyBinary (operators.cpp) for two numbers. Integers are worked out in doubles
// too: sums, differences and products of 32-bit integers are exact there wherever the result
// fits a LongInt, and a result out of range stays out of range.
inline bool arithmetic(Op op, const Numeric& a, const Numeric& b, Numeric& out)
{
    const double x = a.d, y = b.d;
    double r;
    switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    default:
        if (y == 0) return false;
        out.kind = ValueKind::Number;
        out.d = x / y;
        return std::isfinite(out.d);
    }
    out.d = r;
    if (a.kind == ValueKind::Number || b.kind == ValueKind::Number) {
        out.kind = ValueKind::Number;
        return std::isfinite(r);
    }
    if (a.kind == ValueKind::LongInt || b.kind == ValueKind::LongInt) {
        out.kind = ValueKind::LongInt;
        return r >= INT32_MIN && r <= INT32_MAX;
    }
    out.kind = ValueKind::SmallInt;
    return r >= -32768 && r <= 32767;
}

}  // namespace numeric_detail

inline Value Numeric::value() const
{
    switch (kind) {
    case ValueKind::SmallInt: return Value::smallInt(static_cast<int16_t>(d));
    case ValueKind::LongInt: return Value::longInt(static_cast<int32_t>(d));
    default: return Value::number(d);
    }
}

inline bool Interpreter::Impl::evalNumeric(const Expr& expr, Frame& frame, Numeric& out)
{
    switch (expr.kind) {
    case ExprKind::Literal: return numeric_detail::fromValue(expr.value, out);
    case ExprKind::Name: {
        Slot* slot = findSlot(expr, frame);
        return slot && numeric_detail::fromValue(slot->target().value, out);
    }
    case ExprKind::Binary: {
        if (!numeric_detail::isArithmetic(expr.binaryOp)) return false;
        Numeric a, b;
        if (numeric_detail::leafOperands(*this, expr, frame))
            return numeric_detail::fromValue(*expr.operands[0], a) && numeric_detail::fromValue(*expr.operands[1], b) &&
                   numeric_detail::arithmetic(expr.binaryOp, a, b, out);
        return numeric_detail::operand(*this, *expr.args[0], frame, a) && numeric_detail::operand(*this, *expr.args[1], frame, b) &&
               numeric_detail::arithmetic(expr.binaryOp, a, b, out);
    }
    default: return false;
    }
}

inline bool Interpreter::Impl::numericCondition(const Expr& expr, Frame& frame, bool& result)
{
    if (expr.kind != ExprKind::Binary || !numeric_detail::isComparison(expr.binaryOp)) return false;
    Numeric a, b;
    if (numeric_detail::leafOperands(*this, expr, frame)) {
        if (!numeric_detail::fromValue(*expr.operands[0], a) || !numeric_detail::fromValue(*expr.operands[1], b))
            return false;
    } else if (!numeric_detail::operand(*this, *expr.args[0], frame, a) ||
               !numeric_detail::operand(*this, *expr.args[1], frame, b)) {
        return false;
    }
    const int order = a.d < b.d ? -1 : a.d > b.d;
    switch (expr.binaryOp) {
    case Op::Eq: result = order == 0; break;
    case Op::Ne: result = order != 0; break;
    case Op::Lt: result = order < 0; break;
    case Op::Gt: result = order > 0; break;
    case Op::Le: result = order <= 0; break;
    default: result = order >= 0; break;
    }
    return true;
}

inline bool Interpreter::Impl::assignNumeric(const Stmt& s, Frame& frame)
{
    if (s.targetFrame != frame.id) {
        const Expr& target = *s.target;
        if (target.kind != ExprKind::Name || s.value->kind != ExprKind::Binary) return false;
        Slot* slot = findSlot(target, frame);
        if (!slot || slot->constant) return false;
        Slot& variable = slot->target();
        ValueKind kind = variable.plainKind();
        if (kind != ValueKind::SmallInt && kind != ValueKind::LongInt && kind != ValueKind::Number) return false;
        s.targetValue = &variable.value;
        s.targetKind = kind;
        s.targetFrame = frame.id;
    }
    Numeric r;
    const Expr& value = *s.value;
    if (numeric_detail::leafOperands(*this, value, frame)) {  // the commonest form, without a call
        Numeric a, b;
        if (!numeric_detail::isArithmetic(value.binaryOp) || !numeric_detail::fromValue(*value.operands[0], a) ||
            !numeric_detail::fromValue(*value.operands[1], b) || !numeric_detail::arithmetic(value.binaryOp, a, b, r))
            return false;
    } else if (!evalNumeric(value, frame, r)) {
        return false;
    }
    if (r.kind == s.targetKind || s.targetKind == ValueKind::Number) s.targetValue->setNumber(s.targetKind, r.d);
    else assign(*s.target, r.value(), frame);  // an integer type: converted with its range check
    return true;
}

}  // namespace pellam::script
