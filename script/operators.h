// The operators on values: + - * / (SmallInt and LongInt results checked for overflow, "+"
// joining Strings), unary minus, comparisons and the Logical and/or/not. Throw ValueError.
#pragma once

#include "script/value.h"

namespace pellam::script {

enum class Op { Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or };

Op opFromText(const std::string& op);
Value applyBinary(Op op, const Value& a, const Value& b);
Value negate(const Value& v);
Value logicalNot(const Value& v);

}  // namespace pellam::script
