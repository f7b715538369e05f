// Evaluating expressions and storing into variables, items and fields.
#include <cmath>

#include "script/evaluator.h"
#include "script/operators.h"
#include "script/script_object.h"
#include "script/table_cursor.h"

namespace pellam::script {

// Does not return: callers such as eval and nameValue rely on the throw and have no code for going
// on after it.
void runtimeError(const SourcePos& pos, const std::string& message) { throw RuntimeError(pos, message); }

void Interpreter::Impl::checkStack(const SourcePos& pos)
{
    // The address of a local shows how deep the stack is. It grows towards lower addresses, so the
    // distance from stackBase is what has been used; without a stackBase there is no check.
    char here;
    if (stackBase && stackBase - &here > kStackBudget)
        runtimeError(pos, "the script is nested too deeply (its calls and expressions would exhaust the stack)");
}

// The order decides which name hides which: the method's own variables, then the module's globals,
// then its other names, then the built-in constants. Null means that the name is unknown
// everywhere.
Slot* Interpreter::Impl::findSlot(const std::string& key, Frame& frame)
{
    auto it = frame.slots.find(key);
    if (it != frame.slots.end()) return &it->second;
    if (frame.module) {
        auto g = frame.module->globals.find(key);
        if (g != frame.module->globals.end()) return &g->second;
        if (frame.module->names)
            if (Slot* named = frame.module->names->find(key, frame.method)) return named;
    }
    return builtinConstant(key);
}

namespace {
uint64_t nextFrameId()
{
    // Ids start at 1 and are not handed out twice, so a slot cached for a frame that has ended
    // cannot be mistaken for one of a new frame, even at the same address.
    static uint64_t lastId = 0;
    return ++lastId;
}
}  // namespace

Frame::Frame() : id(nextFrameId()) {}
// Outdates everything cached in expressions for this frame at once, without visiting the
// expressions.
void Frame::renewId() { id = nextFrameId(); }

Slot* Interpreter::Impl::findSlot(const Expr& name, Frame& frame)
{
    // The name's node remembers the slot found for one frame. In a recursive call the same node
    // meets another id and is looked up again.
    if (name.slotFrame == frame.id) return name.slot;
    Slot* slot = findSlot(name.name, frame);
    // A failed lookup is not remembered, so a name that becomes a variable later is found then.
    if (slot) {
        name.slotFrame = frame.id;
        name.slot = slot;
    }
    return slot;
}

// Gives errors their place in the script. Each nested expression goes through eval too, so the
// innermost one that fails sets the position.
Value Interpreter::Impl::eval(const Expr& expr, Frame& frame)
{
    try {
        return evalUnchecked(expr, frame);
    } catch (const RuntimeError&) {
        // It already has a position; wrapping it again would move the error out to the enclosing
        // expression.
        throw;
    } catch (const std::exception& e) {
        // ValueErrors of values and built-ins; anything else a cursor or the library may throw.
        runtimeError(expr.pos, e.what());
    }
}

namespace {

size_t arrayIndex(const ArrayData& a, const Value& index)
{
    double d = index.num();
    if (d != std::trunc(d) || d < 1 || d > static_cast<double>(a.items.size()))
        throw ValueError("index " + toText(index) + " is outside the Array of " + std::to_string(a.items.size()) +
                         " items");
    return static_cast<size_t>(d) - 1;
}

std::string dynKey(const Value& key)
{
    // Keys are stored as text, so two values with the same toText name the same item.
    if (key.isBlank()) throw ValueError("a DynArray key cannot be blank");
    return toText(key);
}

}  // namespace

// Sorts out the commonest kinds first and leaves the rest to evalOther. Plain exceptions can leave
// it without a position, so callers outside the evaluator's own dispatch should use eval.
Value Interpreter::Impl::evalUnchecked(const Expr& expr, Frame& frame)
{
    switch (expr.kind) {
    case ExprKind::Literal: return expr.value;
    case ExprKind::Name: return nameValue(expr, frame);
    case ExprKind::Binary: return evalBinary(expr, frame);
    default: return evalOther(expr, frame);
    }
}

// Returns a reference into the variable, not a copy, so it must not be kept across code that may
// assign to that variable. The lookup uses expr.name, the message the spelling in expr.value.
const Value& Interpreter::Impl::nameValue(const Expr& expr, Frame& frame)
{
    Slot* slot = findSlot(expr, frame);
    if (!slot) runtimeError(expr.pos, "unknown variable '" + expr.value.str() + "'");
    return slot->target().value;
}

Value Interpreter::Impl::evalBinary(const Expr& expr, Frame& frame)
{
    // Operands that are names or literals are read where they stand, without a copy; the left
    // one only when the right one cannot change it (it runs no code).
    const Expr& left = *expr.args[0];
    const Expr& right = *expr.args[1];
    // In `x + f()`, f may assign to x, so x is then copied before f runs; in `x + y` both are read
    // in place.
    bool rightIsLeaf = right.kind == ExprKind::Literal || right.kind == ExprKind::Name;
    // These own computed operands, so that ap and bp stay valid until the function returns.
    Value heldLeft, heldRight;
    const Value* ap;
    if (left.kind == ExprKind::Literal) ap = &left.value;
    else if (left.kind == ExprKind::Name && rightIsLeaf) ap = &nameValue(left, frame);
    else ap = &(heldLeft = eval(left, frame));
    const Value* bp;
    if (right.kind == ExprKind::Literal) bp = &right.value;
    else if (right.kind == ExprKind::Name) bp = &nameValue(right, frame);
    else bp = &(heldRight = eval(right, frame));  // and/or: both sides, always
    const Value& a = *ap;
    const Value& b = *bp;
    // Two LongInts, the commonest case in loops, without the general dispatch.
    if (a.kind() == ValueKind::LongInt && b.kind() == ValueKind::LongInt) {
        // The 64-bit sum cannot overflow: 2147483647 + 1 gives 2147483648, fails the range test
        // and goes on to applyBinary. Multiplication and division of two LongInts go there too.
        int64_t x = a.integer(), y = b.integer();
        switch (expr.binaryOp) {
        case Op::Add: if (int64_t r = x + y; r >= INT32_MIN && r <= INT32_MAX) return Value::longInt(int32_t(r)); break;
        case Op::Sub: if (int64_t r = x - y; r >= INT32_MIN && r <= INT32_MAX) return Value::longInt(int32_t(r)); break;
        case Op::Eq: return Value::logical(x == y);
        case Op::Ne: return Value::logical(x != y);
        case Op::Lt: return Value::logical(x < y);
        case Op::Gt: return Value::logical(x > y);
        case Op::Le: return Value::logical(x <= y);
        case Op::Ge: return Value::logical(x >= y);
        default: break;
        }
    }
    // Numbers with at least one Number among them: double arithmetic (a result out of range goes
    // the general way, which reports it).
    if (a.isNumeric() && b.isNumeric() && (a.kind() == ValueKind::Number || b.kind() == ValueKind::Number)) {
        // Division, Eq and Ne have no case here and are left to applyBinary, as are two SmallInts,
        // which fail the test above.
        double x = a.num(), y = b.num();
        switch (expr.binaryOp) {
        case Op::Add: if (double r = x + y; std::isfinite(r)) return Value::number(r); break;
        case Op::Sub: if (double r = x - y; std::isfinite(r)) return Value::number(r); break;
        case Op::Mul: if (double r = x * y; std::isfinite(r)) return Value::number(r); break;
        case Op::Lt: return Value::logical(x < y);
        case Op::Gt: return Value::logical(x > y);
        case Op::Le: return Value::logical(x <= y);
        case Op::Ge: return Value::logical(x >= y);
        default: break;
        }
    }
    try {
        return applyBinary(expr.binaryOp, a, b);
    } catch (const ValueError& e) {
        runtimeError(expr.pos, e.what());
    }
}

Value Interpreter::Impl::evalOther(const Expr& expr, Frame& frame)
{
    switch (expr.kind) {
    // evalUnchecked handles these three itself and does not send them here, so the two functions
    // cannot call each other endlessly.
    case ExprKind::Literal:
    case ExprKind::Name:
    case ExprKind::Binary: return evalUnchecked(expr, frame);
    case ExprKind::Unary: {
        Value v = eval(*expr.target, frame);
        // Any unary operator that does not start with '-' is taken as the logical not.
        return expr.op[0] == '-' ? negate(v) : logicalNot(v);
    }
    case ExprKind::Call: return callNamed(expr, frame);
    case ExprKind::MethodCall: return callMember(expr, frame);
    case ExprKind::Field: {
        Value target = eval(*expr.target, frame);
        if (target.kind() == ValueKind::Object) return target.scriptObject()->property(expr.name);
        if (target.kind() != ValueKind::TCursor)
            throw ValueError(aKind(target.kind()) + " has no field '" + expr.name + "'");
        // A TCursor value can exist without an open cursor, so the slot is tested before use.
        auto& cursor = target.cursorSlot();
        if (!cursor) throw ValueError("the TCursor is not open");
        return cursor->field(expr.name);
    }
    case ExprKind::Index: {
        Value target = eval(*expr.target, frame);
        // Both parts are evaluated before the kind is checked, so code in the index runs even if
        // the target cannot be indexed.
        Value index = eval(*expr.args[0], frame);
        if (target.kind() == ValueKind::Array) {
            ArrayData& a = target.arrayData();
            return a.items[arrayIndex(a, index)];
        }
        if (target.kind() == ValueKind::DynArray) {
            DynArrayData& d = target.dynArrayData();
            auto it = d.items.find(dynKey(index));
            // Reading a missing key is an error and does not create the item; assigning to it
            // does.
            if (it == d.items.end()) throw ValueError("the DynArray has no item \"" + dynKey(index) + "\"");
            return it->second;
        }
        throw ValueError(aKind(target.kind()) + " cannot be indexed");
    }
    case ExprKind::Iif: {
        Value cond = eval(*expr.args[0], frame);
        if (cond.kind() != ValueKind::Logical) throw ValueError("iif expects a Logical condition");
        // Only the chosen branch is evaluated, unlike the operands of and/or, so `iif(d = 0, 0, n
        // / d)` does not divide by zero.
        return eval(*expr.args[cond.logical() ? 1 : 2], frame);
    }
    }
    return Value();
}

// The value is already worked out when this is called; a container and its index in the target are
// evaluated after it.
void Interpreter::Impl::assign(const Expr& target, Value value, Frame& frame)
{
    try {
        switch (target.kind) {
        case ExprKind::Name: {
            Slot* slot = findSlot(target, frame);
            if (!slot) {
                // An undeclared name becomes a variable of the method, of type AnyType.
                frame.renewId();
                // The id was renewed just before, so slots cached under the old one are looked up
                // again once this variable is in the frame.
                Slot& fresh = frame.slots[target.name];
                fresh.type = anyType();
                fresh.value = convertTo(value, *fresh.type);
                return;
            }
            // Tested before target() is followed, so a constant is refused before anything is
            // written.
            if (slot->constant) throw ValueError("'" + target.value.str() + "' is a constant");
            Slot& s = slot->target();
            // A value that already has the variable's plain kind is moved in without conversion.
            // Blanks and other kinds go through convertTo, which applies the declared type.
            if (value.kind() == s.plainKind() && !value.isBlank()) s.value = std::move(value);
            else s.value = convertTo(value, *s.type);
            return;
        }
        case ExprKind::Index: {
            // The container is a Value returned by eval, so storing through it relies on copies of
            // an Array or DynArray sharing their items with the variable.
            Value container = eval(*target.target, frame);
            Value index = eval(*target.args[0], frame);
            if (container.kind() == ValueKind::Array) {
                ArrayData& a = container.arrayData();
                a.items[arrayIndex(a, index)] = convertTo(value, *a.element);
                return;
            }
            if (container.kind() == ValueKind::DynArray) {
                DynArrayData& d = container.dynArrayData();
                // The right side is evaluated first, as C++17 orders assignments, so a failed
                // conversion does not leave an empty new item behind.
                d.items[dynKey(index)] = convertTo(value, *d.element);
                return;
            }
            throw ValueError(aKind(container.kind()) + " cannot be indexed");
        }
        case ExprKind::Field: {
            Value container = eval(*target.target, frame);
            if (container.kind() == ValueKind::Object) {
                // Objects and cursors receive the value unconverted; setProperty and setField deal
                // with its type.
                container.scriptObject()->setProperty(target.name, value);
                return;
            }
            if (container.kind() != ValueKind::TCursor)
                throw ValueError(aKind(container.kind()) + " has no field '" + target.name + "'");
            auto& cursor = container.cursorSlot();
            if (!cursor) throw ValueError("the TCursor is not open");
            cursor->setField(target.name, value);
            return;
        }
        default: throw ValueError("cannot assign to this expression");
        }
    } catch (const ValueError& e) {
        // Errors inside the container or index already have their own position from eval; a
        // ValueError raised here is reported at the target.
        runtimeError(target.pos, e.what());
    }
}

}  // namespace pellam::script
