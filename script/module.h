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

    // The resolved type of a type written in this unit.
    const TypeRef& typeOf(const TypeExpr& t) const { return types.at(&t); }
    const MethodDecl* method(const std::string& key) const {
        auto it = methods.find(key);
        return it == methods.end() ? nullptr : it->second;
    }
};

}  // namespace pellam::script
