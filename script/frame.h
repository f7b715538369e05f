// Variables: a slot holds a value under its declared type; a var parameter's slot stands for
// the caller's variable. A frame is one method call's variables (its id is made in eval.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "script/ast.h"
#include "script/types.h"

namespace pellam::script {

struct Module;

struct Slot {
    TypeRef type;
    Value value;
    bool constant = false;
    Slot* alias = nullptr;  // a var parameter: the caller's slot
    Slot& target() { return alias ? *alias : *this; }

    // The value kind this slot's type stores without conversion (Blank: none), worked out once
    // per type, so a loop's assignments need not look into the type.
    ValueKind plainKind()
    {
        if (plainFor_ != type.get()) {
            plainFor_ = type.get();
            switch (type->base) {
            case BaseType::LongInt: plain_ = ValueKind::LongInt; break;
            case BaseType::Number: plain_ = ValueKind::Number; break;
            case BaseType::SmallInt: plain_ = ValueKind::SmallInt; break;
            case BaseType::String: plain_ = ValueKind::String; break;
            case BaseType::Logical: plain_ = ValueKind::Logical; break;
            default: plain_ = ValueKind::Blank; break;
            }
        }
        return plain_;
    }

private:
    const DeclaredType* plainFor_ = nullptr;
    ValueKind plain_ = ValueKind::Blank;
};

// Node-based, so a slot's address stays valid while others are added.
using SlotMap = std::unordered_map<std::string, Slot>;

struct Frame {
    Frame();
    // Unique for the run of the process; renewed when the frame gains variables, so that no
    // cached lookup outlives a new declaration that would hide what it found.
    uint64_t id;
    void renewId();
    Module* module = nullptr;
    const MethodDecl* method = nullptr;
    SlotMap slots;
    Value result;
};

}  // namespace pellam::script
