// The run subcommand over the script host.
#include "apps/run_command.h"

#include <strings.h>

#include <cstring>

#include <new>
#include <ostream>

#include "apps/commands.h"
#include "forms/form_registry.h"
#include "forms/forms.h"
#include "script/interpreter.h"
#include "script/library_open.h"
#include "script/table_cursor_tables.h"
#include "script/types.h"
#include "script/value.h"

namespace pellam::host {

namespace {

using script::BaseType;
using ScriptValue = script::Value;

// A command-line text as the value a parameter of `type` takes.
bool argumentFor(const std::string& text, const script::DeclaredType& type, ScriptValue& out)
{
    // out is set only when the text fits. Types without a case here are refused, so a method with
    // such a parameter cannot be called with text from the command line.
    switch (type.base) {
    case BaseType::SmallInt:
    case BaseType::LongInt:
    case BaseType::Number: {
        double d = 0;
        // All three number types are read as a double first; convertTo then applies the declared
        // type, and its ValueError becomes a plain false so that the caller can name the
        // parameter.
        if (!script::readDecimalNumber(text, d)) return false;
        try {
            out = script::convertTo(ScriptValue::number(d), type);
        } catch (const script::ValueError&) {
            return false;
        }
        return true;
    }
    case BaseType::Logical:
        if (!strcasecmp(text.c_str(), "true") || !strcasecmp(text.c_str(), "yes")) out = ScriptValue::logical(true);
        else if (!strcasecmp(text.c_str(), "false") || !strcasecmp(text.c_str(), "no")) out = ScriptValue::logical(false);
        else return false;
        return true;
    case BaseType::String:
    // An AnyType parameter gets the text unchanged: 5 arrives as a string, not as a number.
    case BaseType::AnyType: out = ScriptValue::string(text); return true;
    default: return false;
    }
}

bool endsWith(const std::string& text, const char* tail)
{
    const size_t n = std::strlen(tail);
    // The size test must come first, or a short text would put the pointer before its start.
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

// A library (".lsl", or ".ldl" naming the ".lsl" beside it) runs its open and close event methods
// around the named method, as when a script opens and closes it.
bool isLibraryFile(const std::string& path) { return endsWith(path, ".lsl") || endsWith(path, ".ldl"); }

std::string sourceOf(const std::string& path)
{
    if (!endsWith(path, ".ldl")) return path;
    // The last letter's case decides the new ending, which matters where file names are
    // case-sensitive: "LIB.LDL" becomes "LIB.LSL" and "lib.ldl" becomes "lib.lsl".
    const bool upper = path[path.size() - 1] == 'L';
    return path.substr(0, path.size() - 2) + (upper ? "SL" : "sl");
}

// Runs the method between the library's open and close events. If open throws, neither the method
// nor close runs.
ScriptValue callWithLibraryEvents(script::Interpreter& interp, script::Module& module, const std::string& name,
                                  const std::vector<ScriptValue>& args, bool library)
{
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A call that names open or close itself runs it alone; otherwise that event method would run
    // twice.
    const bool events = library && key != "open" && key != "close";
    if (events) script::runLibraryEvent(interp, module, "open");
    ScriptValue result;
    try {
        result = interp.call(module, name, args);
    } catch (...) {
        // A method that fails still gets its close event. The inner handler has ended by the time
        // of the throw below, so the method's error is passed on and not one from close.
        if (events) {
            try {
                script::runLibraryEvent(interp, module, "close");
            } catch (...) {
                // The method's own error is the one to report.
            }
        }
        throw;
    }
    // This stands outside the try, so an error in close after a successful method becomes the
    // error of the run, and close is not run a second time.
    if (events) script::runLibraryEvent(interp, module, "close");
    return result;
}

}  // namespace

int runScriptFile(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    if (words.empty()) {
        err << "pellam: run needs a FILE\n";
        return ExitUsage;
    }
    // Both installs come before the branch below, so they are done whether a form or a script
    // runs.
    script::installTablesCursorOpener();
    forms::installForms();
    if (forms::isFormFileName(words[0])) {
        if (words.size() > 1) {
            err << "pellam: run FORM.fsl takes no METHOD or arguments\n";
            return ExitUsage;
        }
        return forms::runFormFile(words[0], out, err);
    }
    script::Interpreter interp(out);
    // The forms a script leaves open close before the interpreter goes.
    struct CloseForms {
        // Locals are destroyed in reverse order, so this guard must stay declared after interp. It
        // also covers the early returns below.
        ~CloseForms() { forms::closeAllForms(); }
    } closeForms;
    std::shared_ptr<script::Module> module;
    try {
        module = interp.load(sourceOf(words[0]));
    } catch (const script::LoadError& e) {
        err << e.what() << "\n";
        return ExitUsage;
    }
    std::string name = words.size() > 1 ? words[1] : "run";
    // The method is looked up by its lower-case name, so case does not matter on the command line;
    // the name as typed is kept for messages and the call.
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const script::MethodDecl* method = module->method(key);
    if (!method) {
        err << words[0] << ":1:1: expected a method " << (words.size() > 1 ? name : "run(var eventInfo Event)")
            << "\n";
        return ExitUsage;
    }
    std::vector<ScriptValue> args;
    if (words.size() <= 1) {
        // Without METHOD, the script's run must take exactly one Event, which is created here; the
        // size test also protects the read of params[0].
        if (method->params.size() != 1 || module->typeOf(method->params[0].type)->base != BaseType::Event) {
            err << method->pos.text() << ": expected method run(var eventInfo Event)\n";
            return ExitUsage;
        }
        args.push_back(ScriptValue::event());
    } else {
        // FILE and METHOD take the first two words: "f.ssl add 2 3" has 4 words and so 2
        // arguments. The match also keeps words[i + 2] in range below.
        if (words.size() - 2 != method->params.size()) {
            err << method->pos.text() << ": " << method->name << " takes " << method->params.size()
                << " arguments, the command line gives " << (words.size() - 2) << "\n";
            return ExitUsage;
        }
        for (size_t i = 0; i < method->params.size(); ++i) {
            const auto& type = *module->typeOf(method->params[i].type);
            ScriptValue v;
            // Every argument is converted before the call, so one that does not fit ends the
            // command before the method starts.
            if (!argumentFor(words[i + 2], type, v)) {
                err << method->params[i].pos.text() << ": the argument \"" << words[i + 2]
                    << "\" does not fit the parameter " << method->params[i].name << " " << type.name() << "\n";
                return ExitUsage;
            }
            args.push_back(v);
        }
    }
    try {
        ScriptValue result = callWithLibraryEvents(interp, *module, name, args, isLibraryFile(words[0]));
        // A result is printed only if the method declares one.
        if (method->result) out << script::toText(result) << "\n";
    } catch (const script::RuntimeError& e) {
        err << e.what() << "\n";
        for (const auto& line : e.chain) err << "  " << line << "\n";
        return ExitFailure;
    } catch (const script::ValueError& e) {
        // The file name is put in front here, while a RuntimeError's text is printed as it stands,
        // followed by its call chain.
        err << words[0] << ": " << e.what() << "\n";
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        err << words[0] << ": out of memory\n";
        return ExitFailure;
    }
    return ExitOk;
}

}  // namespace pellam::host
