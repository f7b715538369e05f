// A loaded source file: its declarations with their types resolved, its methods by name, its
// Uses prototypes and bound exports, and its Var and Const values (which live while it is loaded).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/ast.h"
#include "script/dll_binding.h"
#include "script/frame.h"
#include "script/types.h"

namespace pellam::script {

class NameScope;

// The key under which a module keeps a method of one of a form's objects: "object.method" in
// lower case, the object's leading "#" dropped (the form's own methods keep their plain names).
std::string objectMethodKey(const std::string& object, const std::string& method);

struct Module {
    Unit unit;
    std::string directory;  // of the file: relative library names resolve here
    std::unordered_map<std::string, TypeRef> typeAliases;
    std::unordered_map<const TypeExpr*, TypeRef> types;  // every type written in the unit
    std::unordered_map<std::string, const MethodDecl*> methods;
    std::unordered_map<std::string, const Prototype*> libraryPrototypes;  // Uses ObjectPAL
    std::vector<DllBinding> dlls;
    std::unordered_map<std::string, const DllFunction*> exports;  // Uses PELLAM, by lower-case name
    SlotMap globals;
    // A form's: its object names, self and container; null for scripts and libraries.
    std::shared_ptr<NameScope> names;
    // Methods of objects stand under objectMethodKey: a plain call looks there first.
    bool objectMethods = false;

    // The resolved type of a type written in this unit.
    const TypeRef& typeOf(const TypeExpr& t) const { return types.at(&t); }
    const MethodDecl* method(const std::string& key) const {
        auto it = methods.find(key);
        return it == methods.end() ? nullptr : it->second;
    }
    // The method a plain call `key` in a method of `object` means: the object's own, else the module's.
    const MethodDecl* methodFor(const std::string& object, const std::string& key) const {
        if (objectMethods && !object.empty())
            if (const MethodDecl* own = method(objectMethodKey(object, key))) return own;
        return method(key);
    }
};

}  // namespace pellam::script
