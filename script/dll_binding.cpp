// Binding and calling the shared library's exports from Uses blocks.
#include "script/dll_binding.h"

#include <cmath>

#include "apps/library_loader.h"
#include "script/frame.h"
#include "script/script_error.h"
#include "script/types.h"

namespace pellam::script {

namespace {

using host::ParamType;
using host::ResultType;

// Maps a prototype's type to the export table's; false means that no such parameter exists, and
// `out` is then left unset. The names are compared in lower case.
bool paramTypeOf(const Param& p, ParamType& out)
{
    const std::string& t = p.type.name;
    // Only the two integer types can be passed by reference, so `var x CPTR` fails here although
    // CPTR is a known type name.
    if (p.byRef) {
        if (t == "cword") out = ParamType::Int16Ref;
        else if (t == "clong") out = ParamType::Int32Ref;
        else return false;
        return true;
    }
    if (t == "cword") out = ParamType::Int16;
    else if (t == "chandle") out = ParamType::UInt16;
    else if (t == "clong") out = ParamType::Int32;
    else if (t == "cdouble") out = ParamType::Double;
    else if (t == "cptr") out = ParamType::Text;
    else return false;
    return true;
}

bool resultTypeOf(const std::optional<TypeExpr>& r, ResultType& out)
{
    // A missing result type is valid and must match an export that returns nothing. CHANDLE has no
    // case here, so it cannot be a result.
    if (!r) out = ResultType::None;
    else if (r->name == "cword") out = ResultType::Int16;
    else if (r->name == "clong") out = ResultType::Int32;
    else if (r->name == "cdouble") out = ResultType::Double;
    else if (r->name == "cptr") out = ResultType::Text;
    else return false;
    return true;
}

bool knownTypeName(const std::string& t)
{
    return t == "cword" || t == "chandle" || t == "clong" || t == "cdouble" || t == "cptr";
}

// Compares the number of parameters, each type in order and the result. One difference is enough
// to refuse the prototype, since the export is later called through its raw address.
bool matches(const Prototype& p, const host::ExportEntry& e)
{
    if (p.params.size() != e.params.size()) return false;
    for (size_t i = 0; i < p.params.size(); ++i) {
        ParamType t;
        // The || matters: t has a value only when paramTypeOf succeeded.
        if (!paramTypeOf(p.params[i], t) || t != e.params[i].type) return false;
    }
    ResultType r;
    return resultTypeOf(p.result, r) && r == e.result;
}

// Turns a script value into a whole number from low to high: a blank becomes 0, a Logical 1 or 0.
// Nothing is rounded or wrapped, so 2.5 or 32768 for a CWORD throws.
int64_t integerArgument(const Value& v, int64_t low, int64_t high, const char* cType)
{
    if (v.isBlank()) return 0;
    double d;
    if (v.kind() == ValueKind::Logical) d = v.logical() ? 1 : 0;
    else d = v.num();
    // NaN is refused as well, because it differs from its own trunc. The 32-bit limits are exact
    // as doubles, so the comparisons lose nothing.
    if (d != std::trunc(d) || d < static_cast<double>(low) || d > static_cast<double>(high))
        throw ValueError(numberText(d) + " does not fit a " + cType + " (" + std::to_string(low) + " to " +
                         std::to_string(high) + ")");
    return static_cast<int64_t>(d);
}

}  // namespace

std::string prototypeText(const Prototype& p)
{
    std::string text = p.name + "(";
    for (size_t i = 0; i < p.params.size(); ++i) {
        if (i) text += ", ";
        if (p.params[i].byRef) text += "var ";
        text += p.params[i].type.text;
    }
    text += ")";
    if (p.result) text += " " + p.result->text;
    return text;
}

// Checks run from the general to the particular: library name, type names, loading, then each
// export. The first failure throws, so a caller gets either a complete binding or none.
DllBinding bindUsesBlock(const UsesBlock& uses)
{
    if (uses.key != "pellam")
        throw LoadError(uses.pos, "expected 'Uses PELLAM' or 'Uses ObjectPAL': only the exports of PELLAM have "
                                  "known signatures, so " + uses.library + " cannot be bound safely");
    // Misspelt types are found before the library is loaded and reported at the type itself, not
    // as a mismatch of the whole prototype.
    for (const auto& p : uses.prototypes) {
        for (const auto& param : p.params)
            if (!knownTypeName(param.type.name))
                throw LoadError(param.type.pos, "expected CWORD, CHANDLE, CLONG, CDOUBLE or CPTR, found " +
                                                    param.type.text);
        if (p.result && !knownTypeName(p.result->name))
            throw LoadError(p.result->pos, "expected CWORD, CLONG, CDOUBLE or CPTR as the result type, found " +
                                               p.result->text);
    }
    DllBinding binding;
    std::string error;
    std::string path = host::Library::defaultPath();
    binding.library = host::Library::load(path, error);
    if (!binding.library) throw LoadError(uses.pos, error);
    for (const auto& p : uses.prototypes) {
        // The name is tried as written first, then in upper case, so "plStringSearch" also finds
        // PLSTRINGSEARCH.
        const host::ExportEntry* entry = host::findExport(p.name);
        if (!entry) {
            std::string upper;
            for (char c : p.key) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            entry = host::findExport(upper);
        }
        if (!entry) throw LoadError(p.pos, "PELLAM has no export named " + p.name);
        // An address from the library says nothing about its parameters, so this comparison with
        // the table is what guards the call.
        if (!matches(p, *entry))
            throw LoadError(p.pos, "the prototype " + prototypeText(p) + " does not match the export " +
                                       entry->signature());
        void* address = binding.library->symbol(entry->name);
        if (!address) throw LoadError(p.pos, path + " lacks the export " + entry->name);
        // The binding keeps a pointer to the prototype inside `uses`, so that block must outlive
        // it. The address holds only while the library stays loaded, which binding.library
        // ensures. A repeated name replaces the earlier entry.
        binding.functions[p.key] = {&p, entry, address};
    }
    return binding;
}

// Converts the arguments, calls, then stores the var parameters and returns the result. Both
// `args` and `refs` index e.params, so neither may be longer than the export's parameter list.
Value callExport(const DllFunction& function, const std::vector<Value>& args, const std::vector<Slot*>& refs)
{
    const host::ExportEntry& e = *function.entry;
    std::vector<host::Value> cArgs;
    cArgs.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const Value& v = args[i];
        switch (e.params[i].type) {
        // A var parameter also passes in its variable's current value, under the same range check
        // as a plain one.
        case ParamType::Int16:
        case ParamType::Int16Ref:
            cArgs.emplace_back(static_cast<int16_t>(integerArgument(v, -32768, 32767, "CWORD")));
            break;
        case ParamType::UInt16:
            cArgs.emplace_back(static_cast<uint16_t>(integerArgument(v, 0, 65535, "CHANDLE")));
            break;
        case ParamType::Int32:
        case ParamType::Int32Ref:
            cArgs.emplace_back(static_cast<int32_t>(integerArgument(v, INT32_MIN, INT32_MAX, "CLONG")));
            break;
        case ParamType::Double: cArgs.emplace_back(v.isBlank() ? 0.0 : v.num()); break;
        case ParamType::Text: cArgs.emplace_back(v.isBlank() ? std::string() : toText(v)); break;
        }
    }
    host::Value result;
    try {
        // The var results are read from cArgs afterwards, so invoke has to leave them in the same
        // elements.
        result = e.invoke(function.address, cArgs);
    } catch (const std::invalid_argument& error) {
        throw ValueError(std::string(e.name) + ": " + error.what());
    }
    // The number goes through convertTo because the caller's variable may have a type other than
    // the export's integer; target() leads to the variable that the slot stands for.
    for (size_t i = 0; i < refs.size(); ++i) {
        if (!refs[i]) continue;
        Slot& slot = refs[i]->target();
        Value back = e.params[i].type == ParamType::Int16Ref ? Value::smallInt(std::get<int16_t>(cArgs[i]))
                                                             : Value::longInt(std::get<int32_t>(cArgs[i]));
        slot.value = convertTo(back, *slot.type);
    }
    if (auto* s = std::get_if<std::string>(&result)) return Value::string(*s);
    if (auto* n = std::get_if<int16_t>(&result)) return Value::smallInt(*n);
    if (auto* n = std::get_if<int32_t>(&result)) return Value::longInt(*n);
    if (auto* d = std::get_if<double>(&result)) return Value::number(*d);
    // Reached when the result holds none of these types, as for an export that returns nothing.
    return Value();
}

}  // namespace pellam::script
