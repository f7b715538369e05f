// The interpreter's inside, shared by exec.cpp (statements), eval.cpp (expressions), calls.cpp
// (methods, procs, libraries, exports) and module_loader.cpp (loading and checking).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/interpreter.h"
#include "script/script_error.h"

namespace pellam::script {

enum class Flow { Normal, QuitLoop, Loop, Return };

// A SmallInt, LongInt or Number worked out by the numeric fast path (eval_numeric.cpp).
struct Numeric {
    ValueKind kind = ValueKind::LongInt;
    double d = 0;  // an integer's value too: every SmallInt and LongInt is exact in a double
    Value value() const;
};

// How far below the outermost call the stack may grow before a script is stopped. Checked at
// each call: within one call, statements and expressions nest at most kMaxNesting deep, so the
// stack one call can add on top is bounded.
inline constexpr long kStackBudget = 3L << 20;

struct Interpreter::Impl {
    explicit Impl(Interpreter& owner) : interp(owner) {}

    Interpreter& interp;
    int depth = 0;
    const char* stackBase = nullptr;

    // exec.cpp
    Flow execBlock(const Block& block, Frame& frame);
    Flow exec(const Stmt& stmt, Frame& frame);

    // eval.cpp
    Value eval(const Expr& expr, Frame& frame);
    Value evalUnchecked(const Expr& expr, Frame& frame);
    const Value& nameValue(const Expr& name, Frame& frame);
    Value evalBinary(const Expr& expr, Frame& frame);
    Value evalOther(const Expr& expr, Frame& frame);  // the kinds off the hot path
    Slot* findSlot(const std::string& key, Frame& frame);
    Slot* findSlot(const Expr& name, Frame& frame)  // cached in the Name expression
    {
        if (name.slotFrame == frame.id) return name.slot;
        return findSlotUncached(name, frame);
    }
    Slot* findSlotUncached(const Expr& name, Frame& frame);
    void assign(const Expr& target, Value value, Frame& frame);
    void checkStack(const SourcePos& pos);

    // eval_numeric.h: each is false, having changed nothing, where the general way must go.
    bool evalNumeric(const Expr& expr, Frame& frame, Numeric& out);
    bool numericCondition(const Expr& expr, Frame& frame, bool& result);
    bool assignNumeric(const Stmt& assignment, Frame& frame);

    // calls.cpp
    Value callNamed(const Expr& call, Frame& frame);
    Value callMember(const Expr& call, Frame& frame);
    Value invoke(Module& module, const MethodDecl& method, std::vector<Value>& args, std::vector<Slot*>& refs,
                 const SourcePos& callPos);
    // Argument values of a call, with the caller's slots for the parameters that `byRef` marks.
    void evalArguments(const std::vector<ExprPtr>& exprs, const std::vector<bool>& byRef, Frame& frame,
                       std::vector<Value>& args, std::vector<Slot*>& refs);

    // module_loader.cpp
    std::shared_ptr<Module> loadUnit(Unit unit, const std::string& directory);
};

// One more level of calls (or of libraries loading while a Const block opens another) for as
// long as it lives.
struct DepthGuard {
    explicit DepthGuard(int& depthRef) : d(depthRef) { ++d; }
    ~DepthGuard() { --d; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int& d;
};

// A RuntimeError at `pos` with `message`.
[[noreturn]] void runtimeError(const SourcePos& pos, const std::string& message);

}  // namespace pellam::script
