// Calls: methods and procs of the same file, exports bound by Uses PELLAM, built-ins, and the
// methods of libraries, cursors, arrays and strings.
#include <cstdio>

#include "script/builtins.h"
#include "script/dispatch_boundary.h"
#include "script/evaluator.h"
#include "script/event_methods.h"
#include "script/library_object.h"
#include "script/library_open.h"
#include "script/script_object.h"
#include "script/table_cursor.h"

namespace pellam::script {

namespace {

// Finds the code behind a call expression, passes the arguments in and brings the result out. A
// plain call goes to callNamed, which looks among the script's methods, then the bound exports,
// then the built-ins; a dotted call goes to callMember, which chooses by the kind of the receiver.
// Both use evalArguments to fill two parallel lists, values and variable slots, and give script
// methods to invoke, which builds the frame, runs the body and converts the result. ValueErrors
// from the code called are turned into runtime errors that carry the call's position.
std::string methodText(const MethodDecl& m, const Module& module)
{
    std::string text = m.name + "(";
    for (size_t i = 0; i < m.params.size(); ++i) {
        if (i) text += ", ";
        if (m.params[i].byRef) text += "var ";
        text += module.typeOf(m.params[i].type)->name();
    }
    text += ")";
    if (m.result) text += " " + module.typeOf(*m.result)->name();
    return text;
}

// Written in the same form as methodText, for example "find(var String, Number) Logical", so that
// the two signatures can be compared in the mismatch message.
std::string prototypeTypesText(const Prototype& p, const Module& module)
{
    std::string text = p.name + "(";
    for (size_t i = 0; i < p.params.size(); ++i) {
        if (i) text += ", ";
        if (p.params[i].byRef) text += "var ";
        text += module.typeOf(p.params[i].type)->name();
    }
    text += ")";
    if (p.result) text += " " + module.typeOf(*p.result)->name();
    return text;
}

// The caller's Uses ObjectPAL prototype agrees with the library's method.
bool prototypeMatches(const Prototype& p, const Module& caller, const MethodDecl& m, const Module& library)
{
    // The equal sizes let the loop index both lists, and the equal has_value() lets the last line
    // dereference both results.
    if (p.params.size() != m.params.size() || p.result.has_value() != m.result.has_value()) return false;
    for (size_t i = 0; i < p.params.size(); ++i) {
        if (p.params[i].byRef != m.params[i].byRef) return false;
        // A type reference is resolved by the module that declares it, so the two sides go through
        // different modules.
        if (!sameType(*caller.typeOf(p.params[i].type), *library.typeOf(m.params[i].type))) return false;
    }
    return !p.result || sameType(*caller.typeOf(*p.result), *library.typeOf(*m.result));
}

void checkArity(const SourcePos& pos, const std::string& name, size_t wanted, size_t given)
{
    if (wanted != given)
        runtimeError(pos, name + " expects " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") +
                              ", found " + std::to_string(given));
}

}  // namespace

// Evaluates from left to right and appends to args, which must come in empty. Afterwards args and
// refs have one entry for each expression, with a null ref for an argument passed by value. byRef
// may be shorter than the list: an empty one, as for built-ins, passes everything by value.
void Interpreter::Impl::evalArguments(const std::vector<ExprPtr>& exprs, const std::vector<bool>& byRef,
                                      Frame& frame, std::vector<Value>& args, std::vector<Slot*>& refs)
{
    args.reserve(exprs.size());
    refs.assign(exprs.size(), nullptr);
    for (size_t i = 0; i < exprs.size(); ++i) {
        const Expr& e = *exprs[i];
        if (i < byRef.size() && byRef[i]) {
            // Only a plain name has a slot to write back to; an element or a computed value is
            // refused.
            if (e.kind != ExprKind::Name)
                runtimeError(e.pos, "a var parameter needs a variable as its argument");
            Slot* slot = findSlot(e, frame);
            if (!slot) runtimeError(e.pos, "unknown variable '" + e.value.str() + "'");
            if (slot->constant) runtimeError(e.pos, "a constant cannot be passed to a var parameter");
            // The slot of a var parameter is itself an alias (see invoke), so the target is passed
            // on, not the slot in this frame.
            refs[i] = &slot->target();
            // The current value is stored too, which keeps both lists aligned and lets the arity
            // check count args alone.
            args.push_back(refs[i]->value);
        } else {
            args.push_back(eval(e, frame));
        }
    }
}

// Runs a script method in its own module, which the caller must keep loaded until this returns.
// refs runs parallel to args, as evalArguments leaves it.
Value Interpreter::Impl::invoke(Module& module, const MethodDecl& method, std::vector<Value>& args,
                                std::vector<Slot*>& refs, const SourcePos& callPos)
{
    checkArity(callPos, method.name, method.params.size(), args.size());
    // Tested before the guard counts this call, so runaway recursion ends in a script error with a
    // position and not in an exhausted stack.
    if (depth >= kMaxCallDepth)
        runtimeError(callPos, "more than " + std::to_string(kMaxCallDepth) + " nested calls (runaway recursion?)");
    checkStack(callPos);
    DepthGuard guard(depth);

    Frame frame;
    frame.module = &module;
    frame.method = &method;
    for (size_t i = 0; i < method.params.size(); ++i) {
        const Param& p = method.params[i];
        const TypeRef& type = module.typeOf(p.type);
        Slot& slot = frame.slots[p.key];
        slot.type = type;
        if (p.byRef) {
            // refs may be shorter than the parameter list; a missing variable becomes an error
            // here, not a null alias in the frame.
            Slot* ref = i < refs.size() ? refs[i] : nullptr;
            if (!ref) runtimeError(callPos, "the var parameter " + p.name + " needs a variable");
            // Both names will share one slot, so nothing is converted: the types must be the same
            // unless either side is AnyType.
            if (type->base != BaseType::AnyType && ref->type->base != BaseType::AnyType && !sameType(*type, *ref->type))
                runtimeError(callPos, "the var parameter " + p.name + " of " + method.name + " is " + withArticle(type->name()) +
                                          ", the variable passed is " + withArticle(ref->type->name()));
            // Reads and writes in the body reach the caller's variable at once; there is no
            // copying back after the call.
            slot.alias = ref;
        } else {
            try {
                // A by-value argument takes the declared type before the body starts, and a
                // failure names the parameter and is placed at the call.
                slot.value = convertTo(args[i], *type);
            } catch (const ValueError& e) {
                runtimeError(callPos, "the parameter " + p.name + " of " + method.name + ": " + e.what());
            }
            slot.constant = p.constant;
        }
    }
    try {
        execBlock(method.body, frame);
    } catch (RuntimeError& error) {
        // Every invoke that the error passes through adds one entry, so the chain runs from the
        // innermost call outwards. Catching by reference and rethrowing with a bare throw keeps
        // the entries already added.
        error.chain.push_back("in " + std::string(method.isProc ? "proc " : "method ") + method.name +
                              ", called at " + callPos.text());
        throw;
    }
    if (!method.result) return Value();
    try {
        // Converted outside the try above, so a bad result is reported at the call without an "in
        // method" entry for this method.
        return convertTo(frame.result, *module.typeOf(*method.result));
    } catch (const ValueError& e) {
        runtimeError(callPos, "the result of " + method.name + ": " + e.what());
    }
}

Value Interpreter::Impl::callNamed(const Expr& call, Frame& frame)
{
    Module& module = *frame.module;
    std::vector<Value> args;
    std::vector<Slot*> refs;
    static const std::string noObject;
    // Looked up first, so a script's own method hides an export or a built-in of the same name.
    // The object of the running method takes part in the lookup.
    if (const MethodDecl* m = module.methodFor(frame.method ? frame.method->object : noObject, call.name)) {
        std::vector<bool> byRef;
        for (const auto& p : m->params) byRef.push_back(p.byRef);
        evalArguments(call.args, byRef, frame, args, refs);
        return invoke(module, *m, args, refs, call.pos);
    }
    auto exported = module.exports.find(call.name);
    if (exported != module.exports.end()) {
        const DllFunction& f = *exported->second;
        std::vector<bool> byRef;
        for (const auto& p : f.prototype->params) byRef.push_back(p.byRef);
        // Checked before the arguments are evaluated, so a wrong count has no side effects. For
        // script methods the check is in invoke, after evaluation.
        checkArity(call.pos, f.prototype->name, byRef.size(), call.args.size());
        evalArguments(call.args, byRef, frame, args, refs);
        Value result;
        try {
            // Gets the values and the slots, since an export can have var parameters too.
            result = callExport(f, args, refs);
        } catch (const ValueError& e) {
            runtimeError(call.pos, e.what());
        }
        // An error in script code that the export's dialog reached through a host window.
        raisePendingDispatchError();
        return result;
    }
    const Builtin* b = findBuiltin(call.name);
    if (!b) runtimeError(call.pos, "unknown method or procedure '" + call.name + "'");
    evalArguments(call.args, {}, frame, args, refs);
    if (static_cast<int>(args.size()) < b->minArgs || static_cast<int>(args.size()) > b->maxArgs)
        runtimeError(call.pos, std::string(b->name) + " does not take " + std::to_string(args.size()) + " arguments");
    try {
        return b->function(interp, args);
    } catch (const ScriptFailure& e) {
        // The text is reported as the script gave it. Other errors get the built-in's name in
        // front: chr(300) gives "chr: the character code 300 is outside 1 to 255".
        runtimeError(call.pos, e.what());
    } catch (const ValueError& e) {
        runtimeError(call.pos, std::string(b->name) + ": " + e.what());
    }
}

Value Interpreter::Impl::callMember(const Expr& call, Frame& frame)
{
    // Evaluated once and before the arguments, so its side effects come first.
    Value receiver = eval(*call.target, frame);
    std::vector<Value> args;
    std::vector<Slot*> refs;
    if (receiver.kind() == ValueKind::Library) {
        std::shared_ptr<LibraryObject> lib = receiver.libraryObject();
        // Taken before the isOpen() test, since open is called on a closed library, and close on a
        // closed one does nothing.
        if (call.name == "open" || call.name == "close") {
            evalArguments(call.args, {}, frame, args, refs);
            try {
                if (call.name == "close") {
                    checkArity(call.pos, "close", 0, args.size());
                    // This pointer is taken before lib->close() so that the module still exists
                    // when its close event runs.
                    if (std::shared_ptr<Module> open = lib->module()) {
                        lib->close();  // closed even when its close method fails
                        runLibraryEvent(interp, *open, "close");
                    }
                    return Value();
                }
                checkArity(call.pos, "open", 1, args.size());
                // The caller's directory goes along for resolving the library's name.
                return Value::logical(openLibrary(interp, *lib, toText(args[0]), frame.module->directory));
            } catch (const ValueError& e) {
                runtimeError(call.pos, e.what());
            }
        }
        if (!lib->isOpen()) runtimeError(call.pos, "the library is not open (call " + call.name + " after open)");
        std::shared_ptr<Module> library = lib->module();  // stays loaded during the call even if closed
        const MethodDecl* m = library->method(call.name);
        // A library's procs are private to it and are reported as if they did not exist.
        if (!m || m->isProc) runtimeError(call.pos, "the library " + lib->name() + " has no method " + call.name);
        // The caller must have declared the method, and its prototype must agree, before any
        // argument is evaluated. The var flags can then be read from the library's method, since
        // both sides have the same ones.
        auto proto = frame.module->libraryPrototypes.find(call.name);
        if (proto == frame.module->libraryPrototypes.end())
            runtimeError(call.pos, "the method " + call.name + " is not declared in a 'Uses ObjectPAL' block");
        if (!prototypeMatches(*proto->second, *frame.module, *m, *library))
            runtimeError(call.pos, "the prototype " + prototypeTypesText(*proto->second, *frame.module) +
                                       " does not match the library's method " + methodText(*m, *library));
        std::vector<bool> byRef;
        for (const auto& p : m->params) byRef.push_back(p.byRef);
        evalArguments(call.args, byRef, frame, args, refs);
        return invoke(*library, *m, args, refs, call.pos);
    }
    if (receiver.kind() == ValueKind::Object) {
        std::shared_ptr<ScriptObject> object = receiver.scriptObject();
        Module* owner = nullptr;
        std::shared_ptr<void> pin;  // keeps the method's module loaded while it runs
        // A custom method is tried before the object's own calls and so hides one of the same
        // name. It runs in the module that declares it, which owner receives.
        if (const MethodDecl* m = object->customMethod(call.name, owner, pin)) {
            std::vector<bool> byRef;
            for (const auto& p : m->params) byRef.push_back(p.byRef);
            evalArguments(call.args, byRef, frame, args, refs);
            return invoke(*owner, *m, args, refs, call.pos);
        }
        evalArguments(call.args, {}, frame, args, refs);
        try {
            Value result = object->call(interp, call.name, args, frame.module->directory);
            // An event handler that failed while the object's call was dispatching leaves its
            // error pending; raised here, it surfaces at this call and not at a later one.
            raisePendingDispatchError();
            return result;
        } catch (const ValueError& e) {
            runtimeError(call.pos, e.what());
        }
    }
    // The remaining kinds have no var parameters, so all arguments go by value and are evaluated
    // before the method's name is looked at.
    evalArguments(call.args, {}, frame, args, refs);
    try {
        if (receiver.kind() == ValueKind::Event) return eventMethod(receiver.eventData(), call.name, args);
        if (receiver.kind() == ValueKind::TCursor) {
            auto& cursor = receiver.cursorSlot();
            if (call.name == "open") {
                checkArity(call.pos, "open", 1, args.size());
                // The old cursor is dropped first, so a failed open leaves the TCursor closed and
                // not on its former table.
                cursor.reset();
                const TableCursorOpener& opener = tableCursorOpener();
                if (!opener) return Value::logical(false);
                std::string error;
                cursor = opener(toText(args[0]), error);
                // A failed open is answered with False; the opener's error text is not passed on
                // to the script.
                return Value::logical(cursor != nullptr);
            }
            if (call.name == "attach") {
                checkArity(call.pos, "attach", 1, args.size());
                if (args[0].kind() != ValueKind::Object) runtimeError(call.pos, "attach expects a UIObject");
                cursor.reset();
                return Value::logical(args[0].scriptObject()->attachCursor(cursor));
            }
            if (call.name == "close") {
                // The cursor is closed even when posting its last changes fails.
                std::shared_ptr<TableCursor> closing = std::move(cursor);
                // Closing a TCursor that is not open does nothing.
                if (closing) closing->call("close", {});
                return Value();
            }
            // Every other method needs an open cursor, which open or attach has to supply first.
            if (!cursor) runtimeError(call.pos, "the TCursor is not open (call " + call.name + " after open)");
            return cursor->call(call.name, args);
        }
        const Builtin* b = findBuiltin(call.name);
        if (!b) runtimeError(call.pos, aKind(receiver.kind()) + " has no method " + call.name);
        // The receiver becomes the first argument, so one function serves both forms: s.subStr(2,
        // 3) runs as subStr(s, 2, 3).
        args.insert(args.begin(), receiver);
        // The limits count the receiver but the message does not: s.subStr() has one argument
        // where two are needed and is reported as taking 0.
        if (static_cast<int>(args.size()) < b->minArgs || static_cast<int>(args.size()) > b->maxArgs)
            runtimeError(call.pos, std::string(b->name) + " does not take " + std::to_string(args.size() - 1) +
                                       " arguments after its receiver");
        try {
            return b->function(interp, args);
        } catch (const ScriptFailure&) {
            // Rethrown ahead of the clause below so that the script's own failure text does not
            // get the built-in's name in front.
            throw;
        } catch (const ValueError& e) {
            runtimeError(call.pos, std::string(b->name) + ": " + e.what());
        }
    } catch (const ValueError& e) {
        // Places errors from events, cursors and openers at the call; those of built-ins have been
        // given their name and position by then.
        runtimeError(call.pos, e.what());
    }
}

}  // namespace pellam::script
