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
