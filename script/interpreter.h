// The tree-walking interpreter: loads modules and runs their methods. Errors while running are
// RuntimeErrors with the position and the call chain; a script cannot crash or hang the host by
// recursion (kMaxCallDepth) and cannot run the host out of stack.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/module.h"

namespace pellam::script {

// The deepest chain of method, proc and library calls.
inline constexpr int kMaxCallDepth = 200;

class Interpreter {
public:
    // `out` receives message() lines.
    explicit Interpreter(std::ostream& out);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Loads, checks and binds a file; runs nothing but its Const expressions. Throws LoadError.
    std::shared_ptr<Module> load(const std::string& path);
    // The same for a source text given in memory (tests, the fuzz target).
    std::shared_ptr<Module> loadText(const std::string& path, const std::string& text);
    // The same for a unit parsed already (a form, whose loader prepares its methods' keys).
    std::shared_ptr<Module> loadUnit(Unit unit, const std::string& directory);

    // Calls a method (or proc) of a module with argument values; var parameters get variables
    // of their own. Throws RuntimeError.
    Value call(Module& module, const std::string& method, std::vector<Value> args);

    std::ostream& out() { return out_; }
    // The error that the innermost running onFail block caught (for errorShow, errorMessage).
    const std::optional<RuntimeError>& caughtError() const { return caught_; }

    // For the evaluator's parts (eval.cpp, exec.cpp, calls.cpp).
    struct Impl;

private:
    std::ostream& out_;
    std::optional<RuntimeError> caught_;
    std::unique_ptr<Impl> impl_;
    friend struct Impl;
};

}  // namespace pellam::script
