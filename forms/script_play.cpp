// play: a script file run from a form's methods (the demonstration menu's help script).
#include "forms/script_play.h"

#include <strings.h>
#include <sys/stat.h>

#include <string>

#include "forms/form_instance.h"
#include "forms/form_registry.h"
#include "script/interpreter.h"
#include "script/library_open.h"
#include "script/module.h"
#include "script/script_error.h"
#include "script/types.h"

namespace pellam::forms {

namespace {

bool isFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The script file a name means: no extension ".ssl", ".sdl" the ".ssl" beside it.
std::string scriptFilePath(const std::string& name, const std::string& directory, std::string& error)
{
    std::string path = script::resolveScriptPath(name, directory, error);
    if (path.empty()) return "";
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension) path += ".ssl";
    else if (strcasecmp(path.c_str() + dot, ".sdl") == 0) path = path.substr(0, dot) + ".ssl";
    return path;
}

}  // namespace

script::Value playScript(script::Interpreter& interp, std::vector<script::Value>& args)
{
    const std::string name = script::toText(args[0]);
    std::shared_ptr<FormInstance> form = currentForm();
    const std::string directory = form ? form->module().directory : "";
    std::string error;
    const std::string path = scriptFilePath(name, directory, error);
    if (path.empty()) throw script::ValueError(error);
    if (!isFile(path)) throw script::ValueError("the script " + name + " does not exist");
    std::shared_ptr<script::Module> module;
    try {
        module = interp.load(path);
    } catch (const script::LoadError& e) {
        throw script::ValueError(e.what());
    }
    const script::MethodDecl* run = module->method("run");
    if (!run || run->isProc || run->params.size() != 1 ||
        module->typeOf(run->params[0].type)->base != script::BaseType::Event)
        throw script::ValueError("the script " + name + " has no method run(var eventInfo Event)");
    interp.call(*module, "run", {script::Value::event()});
    return script::Value();
}

}  // namespace pellam::forms
