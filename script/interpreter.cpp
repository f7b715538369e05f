// The interpreter's entry points: loading files and calling their methods.
#include "script/interpreter.h"

#include <ostream>

#include "script/ascii_lower.h"
#include "script/evaluator.h"
#include "script/parser.h"
#include "script/source_file.h"
#include "script/table_cursor.h"

namespace pellam::script {

// A new interpreter is a new session: locates compare case again.
Interpreter::Interpreter(std::ostream& out) : out_(out), impl_(std::make_unique<Impl>(*this))
{
    setLocateIgnoresCase(false);
}
// Defined here rather than in the header, because destroying the unique_ptr needs the complete
// Impl.
Interpreter::~Interpreter() = default;

namespace {
std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    // "lib/a.lsl" gives "lib" and "a.lsl" gives "."; for "/a.lsl" the slash itself is kept, as an
    // empty string would not name the root.
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

std::shared_ptr<Module> Interpreter::load(const std::string& path)
{
    return impl_->loadUnit(parseSource(loadSourceFile(path)), directoryOf(path));
}

std::shared_ptr<Module> Interpreter::loadText(const std::string& path, const std::string& text)
{
    return impl_->loadUnit(parseSource(splitSource(path, text)), directoryOf(path));
}

std::shared_ptr<Module> Interpreter::loadUnit(Unit unit, const std::string& directory)
{
    return impl_->loadUnit(std::move(unit), directory);
}

Value Interpreter::call(Module& module, const std::string& method, std::vector<Value> args)
{
    std::string key = method;
    key = asciiLower(key);
    const MethodDecl* m = module.method(key);
    // An unknown method has no place in the source to point at, so the error carries the module's
    // path with line and column 0.
    SourcePos where{module.unit.path, 0, 0};
    if (!m) runtimeError(where, "there is no method " + method);
    if (m->params.size() != args.size())
        runtimeError(m->pos, method + " expects " + std::to_string(m->params.size()) + " arguments, found " +
                                 std::to_string(args.size()));
    // Var parameters get variables of their own, of the parameter's type.
    std::vector<Slot> cells(args.size());
    // A null entry marks a parameter passed by value. The cells are sized in full beforehand and
    // never grow, so the addresses stored in refs stay valid during the call. What the method
    // writes to them is dropped when this function returns.
    std::vector<Slot*> refs(args.size(), nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
        if (!m->params[i].byRef) continue;
        cells[i].type = module.typeOf(m->params[i].type);
        try {
            cells[i].value = convertTo(args[i], *cells[i].type);
        } catch (const ValueError& e) {
            runtimeError(m->params[i].pos, "the parameter " + m->params[i].name + ": " + e.what());
        }
        refs[i] = &cells[i];
    }
    char here;
    const char* savedBase = impl_->stackBase;
    // The address of a local marks where the stack budget starts. A call made while a script is
    // already running keeps the outer mark, so nested entries share one budget instead of each
    // getting a fresh one. Restore puts the old mark back on an exception as well.
    if (impl_->depth == 0) impl_->stackBase = &here;
    struct Restore {
        Impl& impl;
        const char* base;
        ~Restore() { impl.stackBase = base; }
    } restore{*impl_, savedBase};
    return impl_->invoke(module, *m, args, refs, m->pos);
}

}  // namespace pellam::script
