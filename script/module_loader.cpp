// Loading a module: types resolved, methods collected, calls and loops checked, Uses blocks
// bound, Var and Const blocks given their values.
#include <functional>

#include "script/ascii_lower.h"
#include "script/builtins.h"
#include "script/evaluator.h"

namespace pellam::script {

// "#Box" and "Open" give "box.open". Module::methodFor builds its lookup key here too, so a change
// of form must suit the keys of the declared methods.
std::string objectMethodKey(const std::string& object, const std::string& method)
{
    std::string key = object.size() > 0 && object[0] == '#' ? object.substr(1) : object;
    key += '.';
    key += method;
    key = asciiLower(key);
    return key;
}

namespace {

// Works on a module while loadUnit fills it: resolve records types, and the other methods walk
// statements and expressions without running them. Each problem found is thrown as a LoadError, so
// the first one ends the load.
class Checker {
public:
    explicit Checker(Module& module) : m_(module) {}

    // Built-in names are tried before the module's aliases. An array resolves its element type
    // first, so the inner type expression gets its own entry as well.
    TypeRef resolve(const TypeExpr& t)
    {
        TypeRef type;
        if (t.array) {
            type = makeArrayType(resolve(*t.element), t.size, t.dyn);
        } else if (TypeRef base = baseTypeNamed(t.name)) {
            type = base;
        } else {
            auto alias = m_.typeAliases.find(t.name);
            if (alias == m_.typeAliases.end()) throw LoadError(t.pos, "unknown type '" + t.text + "'");
            type = alias->second;
        }
        // The key is the address of the type expression, which Module::typeOf looks up later; the
        // unit must therefore not be moved or copied away once resolving has begun.
        m_.types[&t] = type;
        return type;
    }

    // The object whose methods are being checked (their plain calls may name its own methods).
    void setObject(const std::string& object) { object_ = object; }

    // Looks in a fixed order: the object's own method, the module's method, a bound export, a
    // builtin. The first match by name decides, so a method that shares a builtin's name hides it,
    // and a wrong argument count is an error even if the builtin would accept it.
    void checkCall(const Expr& e)
    {
        size_t given = e.args.size();
        if (const MethodDecl* m = m_.methodFor(object_, e.name)) {
            if (m->params.size() != given)
                throw LoadError(e.pos, m->name + " expects " + std::to_string(m->params.size()) + " argument" +
                                           (m->params.size() == 1 ? "" : "s") + ", found " + std::to_string(given));
            return;
        }
        if (auto it = m_.exports.find(e.name); it != m_.exports.end()) {
            const Prototype& p = *it->second->prototype;
            if (p.params.size() != given)
                throw LoadError(e.pos, p.name + " expects " + std::to_string(p.params.size()) + " argument" +
                                           (p.params.size() == 1 ? "" : "s") + ", found " + std::to_string(given));
            return;
        }
        if (const Builtin* b = findBuiltin(e.name)) {
            if (static_cast<int>(given) < b->minArgs || static_cast<int>(given) > b->maxArgs)
                throw LoadError(e.pos, std::string(b->name) + " does not take " + std::to_string(given) + " arguments");
            return;
        }
        throw LoadError(e.pos, "unknown method or procedure '" + e.name + "'");
    }

    // Null is accepted because stmt passes every expression field, whether or not the statement
    // has one. Target and arguments are walked too, so a call nested in an argument is checked.
    void expr(const Expr* e)
    {
        if (!e) return;
        if (e->kind == ExprKind::Call) checkCall(*e);
        expr(e->target.get());
        for (const auto& a : e->args) expr(a.get());
    }

    void block(const Block& b, int loops)
    {
        for (const auto& s : b) stmt(*s, loops);
    }

    // loops is the number of loops around the statement within the method: loadUnit starts each
    // body at 0. In a while holding an if, the if's body still has loops = 1, so quitLoop is
    // allowed there.
    void stmt(const Stmt& s, int loops)
    {
        expr(s.target.get());
        expr(s.value.get());
        expr(s.limit.get());
        expr(s.step.get());
        expr(s.cond.get());
        bool loop = s.kind == StmtKind::While || s.kind == StmtKind::For || s.kind == StmtKind::ForEach ||
                    s.kind == StmtKind::Scan;
        if ((s.kind == StmtKind::QuitLoop || s.kind == StmtKind::Loop) && loops == 0)
            throw LoadError(s.pos, std::string("'") + (s.kind == StmtKind::Loop ? "loop" : "quitLoop") +
                                       "' stands outside every loop");
        // Only the body of a loop statement counts as inside it; else and case bodies keep the
        // surrounding count.
        block(s.body, loops + (loop ? 1 : 0));
        block(s.elseBody, loops);
        for (const auto& c : s.cases) {
            expr(c.cond.get());
            block(c.body, loops);
        }
        for (const auto& v : s.vars) resolve(v.type);
        for (const auto& c : s.consts) expr(c.value.get());
    }

private:
    Module& m_;
    std::string object_;
};

}  // namespace

std::shared_ptr<Module> Interpreter::Impl::loadUnit(Unit unit, const std::string& directory)
{
    auto module = std::make_shared<Module>();
    // The unit is moved to its final place first, because the maps filled below hold pointers into
    // it.
    module->unit = std::move(unit);
    module->directory = directory;
    Module& m = *module;
    m.objectMethods = m.unit.objectMethods;
    Checker check(m);

    for (const auto& t : m.unit.types) {
        if (baseTypeNamed(t.key) || m.typeAliases.count(t.key))
            throw LoadError(t.pos, "the type " + t.name + " is already defined");
        // The entry is made only after its type is resolved, so a type can refer to those declared
        // before it, but not to itself or to later ones.
        m.typeAliases[t.key] = check.resolve(t.type);
    }
    for (const auto& method : m.unit.methods) {
        // Every method is entered before any body is checked below, so a method may call one
        // declared further down.
        if (!m.methods.emplace(method.key, &method).second)
            throw LoadError(method.pos, "the method " + method.name + " is defined twice");
        for (const auto& p : method.params) check.resolve(p.type);
        if (method.result) check.resolve(*method.result);
    }
    for (const auto& uses : m.unit.uses) {
        if (uses.key == "objectpal") {
            for (const auto& p : uses.prototypes) {
                for (const auto& param : p.params) check.resolve(param.type);
                if (p.result) check.resolve(*p.result);
                // These prototypes are only recorded; no DLL is bound for them. A later prototype
                // with the same key replaces the earlier one.
                m.libraryPrototypes[p.key] = &p;
            }
            continue;
        }
        m.dlls.push_back(bindUsesBlock(uses));
    }
    // Done after all blocks are bound: exports points into the elements of dlls, which a further
    // push_back could move. When two blocks export the same key, the later one wins.
    for (const auto& dll : m.dlls)
        for (const auto& [key, function] : dll.functions) m.exports[key] = &function;
    for (const auto& method : m.unit.methods) {
        check.setObject(method.object);
        check.block(method.body, 0);
    }
    // Constants belong to no object, so calls in them must not find the methods of the object
    // checked last.
    check.setObject("");
    for (const auto& c : m.unit.consts) check.expr(c.value.get());

    // The Var slots get their initial values before any constant is evaluated, since evaluating
    // one can run script code.
    for (const auto& v : m.unit.vars) {
        if (m.globals.count(v.key)) throw LoadError(v.pos, "the variable " + v.name + " is declared twice");
        Slot& slot = m.globals[v.key];
        slot.type = check.resolve(v.type);
        slot.value = initialValue(slot.type);
    }
    char here;
    // With no script call running, this frame becomes the base of the stack measurement; a load
    // within a call keeps the base already set.
    if (depth == 0) stackBase = &here;
    // A Const block may open a library, whose Const block may open another: bounded like calls.
    SourcePos start{m.unit.path, 1, 1};
    if (depth >= kMaxCallDepth)
        throw LoadError(start, "more than " + std::to_string(kMaxCallDepth) + " nested calls and library loads");
    try {
        // A stack error is a RuntimeError; it is turned into a LoadError so that it reaches the
        // caller like other load failures.
        checkStack(start);
    } catch (const RuntimeError& e) {
        throw LoadError(start, e.message());
    }
    DepthGuard guard(depth);
    Frame frame;
    frame.module = &m;
    // Evaluated in the order written, each slot being made after its value is known, so an
    // expression can build on earlier constants. Variables and constants share one map, hence a
    // constant may not take a variable's name either.
    for (const auto& c : m.unit.consts) {
        if (m.globals.count(c.key)) throw LoadError(c.pos, "the name " + c.name + " is declared twice");
        try {
            Value value = eval(*c.value, frame);
            Slot& slot = m.globals[c.key];
            slot.type = anyType();
            slot.value = value;
            slot.constant = true;
        } catch (const RuntimeError& e) {
            // Keeps the position of the run-time error, which may lie inside a method the constant
            // called.
            throw LoadError(e.pos(), "the constant " + c.name + ": " + e.message());
        }
    }
    return module;
}

}  // namespace pellam::script
