// The seam to objects the interpreter does not know itself: a form and the objects on it (forms/
// implements them). A value of kind Object holds one; obj.name reads a property, obj.name = v
// sets one, obj.m(args) runs a custom method of the object's own module or a built-in method of
// the object. A module may also resolve names beyond its variables (a form's object names,
// self, container) through a NameScope.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/script_error.h"
#include "script/value.h"

namespace pellam::script {

class Interpreter;
struct MethodDecl;
struct Module;
struct Slot;

class ScriptObject {
public:
    virtual ~ScriptObject() = default;
    // "Form" or "UIObject": the declared type that holds it.
    virtual bool isForm() const = 0;
    // obj.name and obj.name = value (name as written); ValueError when there is no such property.
    virtual Value property(const std::string& name) = 0;
    virtual void setProperty(const std::string& name, const Value& value) = 0;
    // The custom method `key` (lower case) of the object's module, with that module; null when the
    // object has none. `pin` receives what keeps the module loaded while the call runs.
    virtual const MethodDecl* customMethod(const std::string& key, Module*& module, std::shared_ptr<void>& pin) = 0;
    // A built-in method of the object (`key` lower case); ValueError when it has none. Names the
    // call gives (a form to open) are relative to `directory`, the calling file's.
    virtual Value call(Interpreter& interp, const std::string& key, std::vector<Value>& args,
                       const std::string& directory) = 0;
    // tc.attach(obj): opens `cursor` on the object's table at its current record; false when the
    // object is bound to no table.
    virtual bool attachCursor(std::shared_ptr<TableCursor>& cursor) = 0;
};

// Names a module's methods may use beyond their variables: the slot for `key` (lower case) as the
// method `method` sees it, or null. Slots it hands out stay valid while the module is loaded.
class NameScope {
public:
    virtual ~NameScope() = default;
    virtual Slot* find(const std::string& key, const MethodDecl* method) = 0;
};

// The value a newly declared Form variable holds (installed by forms/; blank without it).
using FormFactory = std::function<Value()>;
void setFormFactory(FormFactory factory);
Value newFormValue();

// Names every module knows when nothing else declares them: the action constants (DataSearch,
// ...). Null when `key` is none of them.
Slot* builtinConstant(const std::string& key);

}  // namespace pellam::script
