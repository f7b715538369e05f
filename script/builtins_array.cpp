// Array and DynArray built-ins: setSize, addLast, insert, remove, contains, empty, removeItem,
// keys. Array indexes are 1-based; only a resizeable Array (Array[] T) changes its size.
#include <cmath>

#include "script/builtins.h"
#include "script/operators.h"
#include "script/script_error.h"
#include "script/types.h"

namespace pellam::script {

namespace {

// Gives the array's own data, not a copy, so what the callers change is the script's array. The
// method name is only for the message.
ArrayData& resizeable(const Value& v, const char* method)
{
    ArrayData& a = v.arrayData();
    if (!a.resizeable) throw ValueError(std::string(method) + " needs a resizeable Array, this one is fixed");
    return a;
}

// Turns a script's number into a whole position from low to high, both included. The checks come
// before the cast: 2.5 is refused, and so is NaN, which differs even from its own truncation. With
// low 1 and high 0, as for an empty array, every value is refused.
size_t position(const Value& v, size_t low, size_t high)
{
    double d = v.num();
    if (d != std::trunc(d) || d < static_cast<double>(low) || d > static_cast<double>(high))
        throw ValueError("index " + toText(v) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<size_t>(d);
}

// Shrinking drops the items at the end. Growing gives each new item the element type's initial
// value: from 3 to 5 items, the loop fills offsets 3 and 4 and leaves the first three as they
// were.
Value setSize(Interpreter&, std::vector<Value>& args)
{
    ArrayData& a = resizeable(args[0], "setSize");
    size_t n = position(args[1], 0, kMaxArrayItems);
    size_t old = a.items.size();
    a.items.resize(n);
    for (size_t i = old; i < n; ++i) a.items[i] = initialValue(a.element);
    return Value();
}

// The value is converted before it is added, so a failed conversion leaves the array as it was.
Value addLast(Interpreter&, std::vector<Value>& args)
{
    ArrayData& a = resizeable(args[0], "addLast");
    if (a.items.size() >= kMaxArrayItems) throw ValueError("the Array would have more than 16777216 items");
    a.items.push_back(convertTo(args[1], *a.element));
    return Value();
}

// a.insert(index, value): value becomes item index, the items from there move up.
Value insert(Interpreter&, std::vector<Value>& args)
{
    ArrayData& a = resizeable(args[0], "insert");
    // One past the last item is allowed and appends: an array of 3 items takes positions 1 to 4.
    size_t at = position(args[1], 1, a.items.size() + 1);
    if (a.items.size() >= kMaxArrayItems) throw ValueError("the Array would have more than 16777216 items");
    // Without a value argument the new item gets the element type's initial value.
    Value item = args.size() > 2 ? convertTo(args[2], *a.element) : initialValue(a.element);
    a.items.insert(a.items.begin() + static_cast<long>(at - 1), std::move(item));
    return Value();
}

// Position 2 erases offset 1, and the items after it move down by one. On an empty array every
// position is an error.
Value remove(Interpreter&, std::vector<Value>& args)
{
    ArrayData& a = resizeable(args[0], "remove");
    size_t at = position(args[1], 1, a.items.size());
    a.items.erase(a.items.begin() + static_cast<long>(at - 1));
    return Value();
}

// Compares with the operator Op::Eq, so its rules for mixed kinds apply here too.
bool equalValues(const Value& a, const Value& b)
{
    try {
        return applyBinary(Op::Eq, a, b).logical();
    } catch (const ValueError&) {
        return false;  // values of kinds that do not compare are not equal
    }
}

// For a DynArray this asks whether the key exists, by the argument's text, and does not look at
// the values. For an Array it compares the items one by one until one is equal.
Value contains(Interpreter&, std::vector<Value>& args)
{
    if (args[0].kind() == ValueKind::DynArray)
        return Value::logical(args[0].dynArrayData().items.count(toText(args[1])) > 0);
    for (const auto& item : args[0].arrayData().items)
        if (equalValues(item, args[1])) return Value::logical(true);
    return Value::logical(false);
}

// A fixed Array keeps its number of items and has each one set back to its initial value; the
// other two kinds end up with no items.
Value empty(Interpreter&, std::vector<Value>& args)
{
    if (args[0].kind() == ValueKind::DynArray) {
        args[0].dynArrayData().items.clear();
        return Value();
    }
    ArrayData& a = args[0].arrayData();
    if (a.resizeable) a.items.clear();
    else
        for (auto& item : a.items) item = initialValue(a.element);
    return Value();
}

// A missing key is an error, unlike in contains, which answers false.
Value removeItem(Interpreter&, std::vector<Value>& args)
{
    DynArrayData& d = args[0].dynArrayData();
    if (d.items.erase(toText(args[1])) == 0)
        throw ValueError("the DynArray has no item \"" + toText(args[1]) + "\"");
    return Value();
}

// d.keys() gives the keys in iteration order as an Array[] String; d.keys(arr) also fills arr.
Value keys(Interpreter&, std::vector<Value>& args)
{
    auto out = std::make_shared<ArrayData>();
    out->element = baseTypeNamed("string");
    for (const auto& item : args[0].dynArrayData().items) out->items.push_back(Value::string(item.first));
    if (args.size() > 1) {
        // The check comes before the clearing, so a fixed Array raises the error with its items
        // untouched.
        ArrayData& target = resizeable(args[1], "keys");
        target.items.clear();
        for (const auto& k : out->items) target.items.push_back(convertTo(k, *target.element));
    }
    return Value::array(out);
}

}  // namespace

// The counts include the array itself, since a.insert(2) calls insert(a, 2): insert takes 2 or 3
// arguments, the third being the optional value.
const Builtin kArrayBuiltins[] = {
    {"setSize", 2, 2, setSize},
    {"addLast", 2, 2, addLast},
    {"insert", 2, 3, insert},
    {"remove", 2, 2, remove},
    {"contains", 2, 2, contains},
    {"empty", 1, 1, empty},
    {"removeItem", 2, 2, removeItem},
    {"keys", 1, 2, keys},
    {nullptr, 0, 0, nullptr},
};

}  // namespace pellam::script
