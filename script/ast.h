// The syntax tree of one source file: declarations (methods, procs, Var, Const, Type, Uses),
// statements and expressions, each with its position.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/operators.h"
#include "script/script_error.h"
#include "script/value.h"

namespace pellam::script {

// A type as written: a name (base type or alias), or Array[n] / DynArray[] of an element type.
struct TypeExpr {
    SourcePos pos;
    std::string name;  // lower case; empty for an array form
    bool array = false, dyn = false;
    int size = -1;
    std::shared_ptr<TypeExpr> element;
    std::string text;  // as written, for messages
};

enum class ExprKind {
    Literal,     // value
    Name,        // name
    Unary,       // op ("-", "not") target
    Binary,      // op, args[0], args[1]
    Call,        // name(args)
    MethodCall,  // target.name(args)
    Field,       // target.name or target."Field Name" (name: the field as written)
    Index,       // target[args[0]]
    Iif,         // iif(args[0], args[1], args[2])
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
struct Slot;

struct Expr {
    ExprKind kind = ExprKind::Literal;
    SourcePos pos;
    Value value;
    std::string name;  // Name, Call, MethodCall: lower case; Field: as written
    std::string op;
    Op binaryOp = Op::Add;  // Binary: op, decoded once
    ExprPtr target;
    std::vector<ExprPtr> args;
    int height = 1;  // the longest path to a leaf: bounded, so evaluation cannot run out of stack
    // Name: the slot found in the frame of that id (frame ids are never reused), so a variable
    // read in a loop is looked up once per call.
    mutable uint64_t slotFrame = 0;
    mutable Slot* slot = nullptr;
};

enum class StmtKind {
    Assign,    // target = value
    Call,      // value (a call expression)
    If,        // cond then body else elseBody
    While,     // cond body
    For,       // target from value to limit [step step] body
    ForEach,   // target in value body
    Switch,    // cases, otherwise
    Scan,      // value [for cond] body
    Try,       // body onFail elseBody
    Return,    // [value]
    QuitLoop,
    Loop,
    Vars,      // a var block inside a method
    Consts,    // a const block inside a method
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct VarDecl {
    SourcePos pos;
    std::string name, key;
    TypeExpr type;
};
struct ConstDecl {
    SourcePos pos;
    std::string name, key;
    ExprPtr value;
};

struct SwitchCase {
    ExprPtr cond;
    Block body;
};

struct Stmt {
    StmtKind kind = StmtKind::Call;
    SourcePos pos;
    ExprPtr target, value, limit, step, cond;
    Block body, elseBody;
    bool hasElse = false;
    // Assign of the form s = s + text where text runs no code: may append in place.
    bool appendForm = false;
    std::vector<SwitchCase> cases;
    std::vector<VarDecl> vars;
    std::vector<ConstDecl> consts;
};

struct Param {
    SourcePos pos;
    std::string name, key;
    bool byRef = false;    // var
    bool constant = false; // const
    TypeExpr type;
};

struct MethodDecl {
    SourcePos pos;
    std::string object;  // the marker block's object; empty in a plain file
    std::string name, key;
    bool isProc = false;
    std::vector<Param> params;
    std::optional<TypeExpr> result;
    Block body;
};

struct TypeDecl {
    SourcePos pos;
    std::string name, key;
    TypeExpr type;
};

// A prototype in a Uses block: a library method's, or a DLL export's (types CWORD, CLONG, ...).
struct Prototype {
    SourcePos pos;
    std::string name, key;
    std::vector<Param> params;
    std::optional<TypeExpr> result;
};

struct UsesBlock {
    SourcePos pos;
    std::string library, key;  // "ObjectPAL" or a DLL's module name
    std::vector<Prototype> prototypes;
};

// Everything one source file declares, in the order written.
struct Unit {
    std::string path;
    std::vector<MethodDecl> methods;
    std::vector<VarDecl> vars;
    std::vector<ConstDecl> consts;
    std::vector<TypeDecl> types;
    std::vector<UsesBlock> uses;
    // A form's: the methods of its objects are keyed by objectMethodKey (module.h).
    bool objectMethods = false;
};

}  // namespace pellam::script
