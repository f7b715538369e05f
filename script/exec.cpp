// Executing statements.
#include <cmath>

#include "script/eval_numeric.h"
#include "script/evaluator.h"
#include "script/operators.h"
#include "script/table_cursor.h"

namespace pellam::script {

namespace {

// Decides the conditions of If, While, Switch and Scan. The numeric fast path is asked first; when
// it answers false it has changed nothing, so evaluating the expression in full afterwards repeats
// no effect. Only a Logical counts as a condition: a number or a String is an error at the
// expression's own position.
bool condition(Interpreter::Impl& impl, const Expr& expr, Frame& frame)
{
    // The variable has no value until numericCondition returns true, so it must not be read on the
    // other path.
    if (bool result; impl.numericCondition(expr, frame, result)) return result;
    Value v = impl.eval(expr, frame);
    if (v.kind() != ValueKind::Logical)
        runtimeError(expr.pos, std::string("expected a Logical condition, found ") +
                                   aKind(v.kind()));
    return v.logical();
}

// The body of a loop ran: whether the loop goes on, and the flow that leaves it.
bool continues(Flow flow, Flow& out)
{
    // QuitLoop is used up here: out keeps its Normal, so the statements after the loop still run.
    // Return has to travel on through out to end the method. Loop needs no case, because execBlock
    // has already cut the body short and the next pass simply follows.
    if (flow == Flow::QuitLoop) return false;
    if (flow == Flow::Return) {
        out = Flow::Return;
        return false;
    }
    return true;
}

// Evaluates one bound of a For statement as a double. The flag is only ever cleared here, so after
// the start, limit and step have passed through it, it tells whether all of them were integers.
double numeric(Interpreter::Impl& impl, const Expr& expr, Frame& frame, bool& integral)
{
    Value v = impl.eval(expr, frame);
    if (!v.isNumeric()) runtimeError(expr.pos, "expected a number in the 'for' statement");
    if (!v.isInteger()) integral = false;
    return v.num();
}

// s = s + text on a String variable appends to it where it stands, so a String built piece by
// piece is not copied at every step. False when the statement is of another form, or when the
// text makes calls (which could change s before it is read).
bool appendInPlace(Interpreter::Impl& impl, const Stmt& s, Frame& frame)
{
    if (!s.appendForm) return false;
    const Expr& target = *s.target;
    const Expr& value = *s.value;
    Slot* slot = impl.findSlot(target, frame);
    // Both the target and the left operand must resolve to the same slot, or this is no append. A
    // constant goes the general way through assign.
    if (!slot || slot->constant || slot->target().plainKind() != ValueKind::String || slot != impl.findSlot(*value.args[0], frame))
        return false;
    Slot& variable = slot->target();
    if (variable.value.kind() != ValueKind::String || variable.type->base != BaseType::String) return false;
    // The text is evaluated here once. Past this line the function must not return false, because
    // exec would then evaluate the text a second time.
    Value tail = impl.eval(*value.args[1], frame);
    if (tail.kind() != ValueKind::String) {
        try {
            applyBinary(Op::Add, variable.value, tail);  // the error it makes
        } catch (const ValueError& e) {
            runtimeError(value.pos, e.what());
        }
    }
    try {
        // Errors are caught here to carry the position of the expression; left alone, execBlock
        // would give them the position of the whole statement.
        variable.value.appendString(tail.str());
    } catch (const ValueError& e) {
        runtimeError(value.pos, e.what());
    }
    return true;
}

}  // namespace

// Runs the statements in order and stops at the first flow other than Normal, handing it up
// unchanged. An If or Switch passes it on too, so a QuitLoop nested inside them still reaches the
// enclosing loop. An empty block, such as a missing else part, yields Normal.
Flow Interpreter::Impl::execBlock(const Block& block, Frame& frame)
{
    for (const auto& stmt : block) {
        Flow flow;
        try {
            // Numeric assignments, most of a loop's work, skip the general dispatch.
            if (stmt->kind == StmtKind::Assign && assignNumeric(*stmt, frame)) continue;
            flow = exec(*stmt, frame);
        } catch (const ValueError& e) {
            runtimeError(stmt->pos, e.what());  // every error leaves a statement with its position
        }
        if (flow != Flow::Normal) return flow;
    }
    return Flow::Normal;
}

Flow Interpreter::Impl::exec(const Stmt& s, Frame& frame)
{
    switch (s.kind) {
    case StmtKind::Assign:
        // When the append does not apply it has evaluated nothing, so the general assignment can
        // start afresh.
        if (appendInPlace(*this, s, frame)) return Flow::Normal;
        assign(*s.target, eval(*s.value, frame), frame);
        return Flow::Normal;
    case StmtKind::Call: eval(*s.value, frame); return Flow::Normal;
    case StmtKind::If:
        if (condition(*this, *s.cond, frame)) return execBlock(s.body, frame);
        return execBlock(s.elseBody, frame);
    case StmtKind::While: {
        Flow out = Flow::Normal;
        while (condition(*this, *s.cond, frame))
            if (!continues(execBlock(s.body, frame), out)) break;
        return out;
    }
    case StmtKind::For: {
        bool integral = true;
        double from = numeric(*this, *s.value, frame, integral);
        double to = numeric(*this, *s.limit, frame, integral);
        // Start, limit and step are each evaluated once, before the first pass, so a body that
        // changes the variables they came from does not change the loop. Without a step it is 1.
        double step = s.step ? numeric(*this, *s.step, frame, integral) : 1;
        if (step == 0) runtimeError(s.step->pos, "the step of a 'for' loop cannot be 0");
        Flow out = Flow::Normal;
        // The counter is a double of its own, so assigning to the loop variable in the body does
        // not alter the number of passes. A loop from 1 to 3 leaves the variable at 3, not 4, and
        // one from 5 to 1 with step 1 never assigns it.
        for (double i = from; step > 0 ? i <= to : i >= to; i += step) {
            // The kind is chosen at each pass: 1 to 2 step 0.5 gives the Numbers 1, 1.5 and 2. An
            // integer loop to 2147483647 counts on to 2147483648 in the double and ends there,
            // with no 32-bit overflow.
            assign(*s.target, integral && std::fabs(i) <= 2147483647.0 ? Value::longInt(static_cast<int32_t>(i)) : Value::number(i), frame);
            if (!continues(execBlock(s.body, frame), out)) break;
        }
        return out;
    }
    case StmtKind::ForEach: {
        Value container = eval(*s.value, frame);
        if (container.kind() != ValueKind::DynArray)
            runtimeError(s.value->pos, "forEach expects a DynArray, found " + aKind(container.kind()));
        // The keys are copied before the first pass, so the body may change the array without
        // upsetting the walk: a key added meanwhile is not visited, and one removed still is.
        std::vector<std::string> keys;
        for (const auto& item : container.dynArrayData().items) keys.push_back(item.first);
        Flow out = Flow::Normal;
        for (const auto& key : keys) {
            assign(*s.target, Value::string(key), frame);
            if (!continues(execBlock(s.body, frame), out)) break;
        }
        return out;
    }
    case StmtKind::Switch:
        // Conditions are tried in order and only the first true one has its body run; the later
        // ones are not evaluated.
        for (const auto& c : s.cases)
            if (condition(*this, *c.cond, frame)) return execBlock(c.body, frame);
        return execBlock(s.elseBody, frame);
    case StmtKind::Scan: {
        Value tc = eval(*s.value, frame);
        if (tc.kind() != ValueKind::TCursor)
            runtimeError(s.value->pos, "scan expects a TCursor, found " + aKind(tc.kind()));
        // This shared pointer keeps the cursor alive until the scan is over, whatever the body
        // does to its TCursor variable. It is declared before the hold, so endScan still finds a
        // live cursor.
        std::shared_ptr<TableCursor> cursor = tc.cursorSlot();
        if (!cursor) runtimeError(s.value->pos, "the TCursor is not open");
        // The cursor holds its reads for the whole scan, however it ends.
        struct ScanHold {
            explicit ScanHold(TableCursor& c) : cursor(c) { cursor.beginScan(); }
            ~ScanHold() { cursor.endScan(); }
            TableCursor& cursor;
        } hold(*cursor);
        Flow out = Flow::Normal;
        try {
            for (bool more = cursor->scanFirst(); more; more = cursor->scanNext())
                if (!s.cond || condition(*this, *s.cond, frame))
                    if (!continues(execBlock(s.body, frame), out)) break;
        } catch (const ValueError& e) {
            runtimeError(s.pos, e.what());
        }
        return out;
    }
    case StmtKind::Try: {
        int savedDepth = depth;
        try {
            // Only errors lead to the onFail block. Return, QuitLoop and Loop are ordinary flows
            // and pass straight through.
            return execBlock(s.body, frame);
        } catch (const RuntimeError& error) {
            depth = savedDepth;
            // An onFail block can itself run another Try, so the error caught before is kept and
            // put back on both ways out, normal or by exception. Thus caughtError goes back to the
            // outer block's error once the inner one is done.
            std::optional<RuntimeError> outer = interp.caught_;
            interp.caught_ = error;
            Flow flow;
            try {
                flow = execBlock(s.elseBody, frame);
            } catch (...) {
                interp.caught_ = outer;
                throw;
            }
            interp.caught_ = outer;
            return flow;
        }
    }
    case StmtKind::Return:
        // The result is stored in the frame, and the Return flow then unwinds the enclosing blocks
        // and loops.
        frame.result = s.value ? eval(*s.value, frame) : Value();
        return Flow::Return;
    case StmtKind::QuitLoop: return Flow::QuitLoop;
    case StmtKind::Loop: return Flow::Loop;
    case StmtKind::Vars:
        // The new id makes cached slots in Name expressions stale, so they are looked up again and
        // can find the variables declared here.
        frame.renewId();
        for (const auto& v : s.vars) {
            Slot& slot = frame.slots[v.key];
            slot.type = frame.module->typeOf(v.type);
            // A declaration that runs again, say inside a loop, resets its variable to the initial
            // value of its type.
            slot.value = initialValue(slot.type);
            slot.alias = nullptr;
            slot.constant = false;
        }
        return Flow::Normal;
    case StmtKind::Consts:
        frame.renewId();
        for (const auto& c : s.consts) {
            // The value is worked out before the slot is touched, so an expression that fails
            // leaves no half-made constant behind.
            Value value = eval(*c.value, frame);
            Slot& slot = frame.slots[c.key];
            slot.type = anyType();
            slot.value = value;
            slot.constant = true;
        }
        return Flow::Normal;
    }
    return Flow::Normal;
}

}  // namespace pellam::script
