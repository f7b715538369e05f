// Declared types and conversion on store.
#include "script/types.h"

#include <cmath>

#include "script/library_object.h"
#include "script/script_error.h"
#include "script/script_object.h"

namespace pellam::script {

namespace {

// Builds type descriptions and uses them to create and convert script values. Base types come from
// a table of shared objects, array types are built around an element type, and both are read-only
// through TypeRef. initialValue and convertTo switch on the base and call themselves for array
// elements, so nested arrays need no code of their own. A refused conversion ends in a ValueError,
// whose text may spell the type through DeclaredType::name.
TypeRef base(BaseType b)
{
    auto t = std::make_shared<DeclaredType>();
    t->base = b;
    return t;
}

const char* baseName(BaseType b)
{
    switch (b) {
    case BaseType::AnyType: return "AnyType";
    case BaseType::String: return "String";
    case BaseType::SmallInt: return "SmallInt";
    case BaseType::LongInt: return "LongInt";
    case BaseType::Number: return "Number";
    case BaseType::Logical: return "Logical";
    case BaseType::Array: return "Array";
    case BaseType::DynArray: return "DynArray";
    case BaseType::Library: return "Library";
    case BaseType::TCursor: return "TCursor";
    case BaseType::Event: return "Event";
    case BaseType::Form: return "Form";
    case BaseType::UIObject: return "UIObject";
    }
    return "?";
}

}  // namespace

std::string DeclaredType::name() const
{
    // Recurses through element, which must be set for both array kinds: a fixed array of five
    // resizeable String arrays reads "Array[5] Array[] String".
    if (base == BaseType::Array)
        return std::string("Array[") + (size >= 0 ? std::to_string(size) : "") + "] " + element->name();
    if (base == BaseType::DynArray) return "DynArray[] " + element->name();
    return baseName(base);
}

TypeRef anyType()
{
    static const TypeRef any = base(BaseType::AnyType);
    return any;
}

TypeRef baseTypeNamed(const std::string& key)
{
    static const std::pair<const char*, TypeRef> table[] = {
        {"anytype", anyType()},           {"string", base(BaseType::String)},
        {"smallint", base(BaseType::SmallInt)}, {"longint", base(BaseType::LongInt)},
        {"number", base(BaseType::Number)}, {"logical", base(BaseType::Logical)},
        {"library", base(BaseType::Library)}, {"tcursor", base(BaseType::TCursor)},
        {"event", base(BaseType::Event)},   {"menuevent", base(BaseType::Event)},
        {"actionevent", base(BaseType::Event)}, {"keyevent", base(BaseType::Event)},
        {"mouseevent", base(BaseType::Event)},  {"valueevent", base(BaseType::Event)},
        {"form", base(BaseType::Form)},         {"uiobject", base(BaseType::UIObject)},
    };
    // The match is exact, so key must already be in lower case. Array types have no entry because
    // they need an element; makeArrayType builds them. The event names share one base, so sameType
    // treats "keyevent" and "menuevent" as equal.
    for (const auto& [name, type] : table)
        if (key == name) return type;
    return nullptr;
}

TypeRef makeArrayType(TypeRef element, int size, bool dyn)
{
    auto t = std::make_shared<DeclaredType>();
    t->base = dyn ? BaseType::DynArray : BaseType::Array;
    t->element = std::move(element);
    // A DynArray drops the given size, so two of them built here differ only by element in
    // sameType.
    t->size = dyn ? -1 : size;
    return t;
}

bool sameType(const DeclaredType& a, const DeclaredType& b)
{
    if (a.base != b.base) return false;
    if (a.base == BaseType::Array || a.base == BaseType::DynArray)
        return a.size == b.size && sameType(*a.element, *b.element);
    return true;
}

Value initialValue(const TypeRef& type)
{
    switch (type->base) {
    case BaseType::Array: {
        auto a = std::make_shared<ArrayData>();
        a->element = type->element;
        // Only a negative size means resizeable, so Array[0] is fixed and stays empty.
        a->resizeable = type->size < 0;
        if (type->size > 0) a->items.resize(static_cast<size_t>(type->size));
        // Each item gets its own call because copies of a Value share their object: one value
        // copied into both slots of an Array[2] of Array[3] would make the two rows the same
        // array.
        for (auto& item : a->items) item = initialValue(type->element);
        return Value::array(a);
    }
    case BaseType::DynArray: {
        auto d = std::make_shared<DynArrayData>();
        d->element = type->element;
        return Value::dynArray(d);
    }
    case BaseType::Library: return Value::library(std::make_shared<LibraryObject>());
    case BaseType::TCursor: return Value::cursor(nullptr);
    case BaseType::Event: return Value::event();
    case BaseType::Form: return newFormValue();
    default: return Value();
    }
}

Value checkedInteger(int64_t n, ValueKind kind)
{
    // n is 64 bits wide, so a result that has already left the 32-bit range can still be tested
    // before the narrowing cast. For a SmallInt, 32767 passes and 32768 throws.
    if (kind == ValueKind::SmallInt) {
        if (n < -32768 || n > 32767)
            throw ValueError("SmallInt overflow: " + std::to_string(n) + " is outside -32768 to 32767");
        return Value::smallInt(static_cast<int16_t>(n));
    }
    if (n < INT32_MIN || n > INT32_MAX)
        throw ValueError("LongInt overflow: " + std::to_string(n) + " is outside -2147483648 to 2147483647");
    return Value::longInt(static_cast<int32_t>(n));
}

namespace {

int64_t integral(const Value& v, const char* typeName)
{
    if (v.isInteger()) return v.integer();
    double d = v.num();
    // The cast below is undefined for NaN, infinities and values beyond int64_t, so these must be
    // stopped first.
    if (!std::isfinite(d) || std::fabs(d) > 9e15)
        throw ValueError(numberText(d) + " does not fit a " + typeName);
    return static_cast<int64_t>(std::trunc(d));
}

[[noreturn]] void cannotStore(const Value& v, const DeclaredType& type)
{
    throw ValueError(aKind(v.kind()) + " cannot be stored as " + withArticle(type.name()));
}

}  // namespace

Value convertTo(const Value& v, const DeclaredType& type)
{
    // A blank is accepted by each type but the arrays, so a SmallInt or TCursor variable can hold
    // one, and the cases below meet a blank only for arrays.
    if (v.isBlank() && type.base != BaseType::Array && type.base != BaseType::DynArray) return v;
    switch (type.base) {
    case BaseType::AnyType:
        // An array stored as AnyType is converted to its own element type and size, which makes
        // the copy. Returning v instead would leave both variables with the same items.
        if (v.kind() == ValueKind::Array || v.kind() == ValueKind::DynArray) {
            DeclaredType same;
            same.base = v.kind() == ValueKind::Array ? BaseType::Array : BaseType::DynArray;
            same.element = v.kind() == ValueKind::Array ? v.arrayData().element : v.dynArrayData().element;
            same.size = v.kind() == ValueKind::Array && !v.arrayData().resizeable
                            ? static_cast<int>(v.arrayData().items.size()) : -1;
            return convertTo(v, same);
        }
        return v;
    case BaseType::String:
        if (v.kind() == ValueKind::String) return v;
        if (v.isNumeric() || v.kind() == ValueKind::Logical) return Value::string(toText(v));
        // cannotStore does not return, so control cannot fall into the integer cases.
        cannotStore(v, type);
    case BaseType::SmallInt:
    case BaseType::LongInt: {
        if (!v.isNumeric()) cannotStore(v, type);
        ValueKind kind = type.base == BaseType::SmallInt ? ValueKind::SmallInt : ValueKind::LongInt;
        // Truncation comes before the range check: 32767.9 becomes 32767 and fits a SmallInt,
        // while 32768.2 becomes 32768 and throws.
        return checkedInteger(integral(v, type.base == BaseType::SmallInt ? "SmallInt" : "LongInt"), kind);
    }
    case BaseType::Number:
        if (!v.isNumeric()) cannotStore(v, type);
        return Value::number(v.num());
    case BaseType::Logical:
        if (v.kind() != ValueKind::Logical) cannotStore(v, type);
        return v;
    case BaseType::Array: {
        if (v.isBlank()) return initialValue(std::make_shared<DeclaredType>(type));
        if (v.kind() != ValueKind::Array) cannotStore(v, type);
        const ArrayData& from = v.arrayData();
        if (type.size >= 0 && static_cast<int>(from.items.size()) != type.size)
            throw ValueError("an Array of " + std::to_string(from.items.size()) + " items cannot be stored as " +
                             withArticle(type.name()));
        auto to = std::make_shared<ArrayData>();
        to->element = type.element;
        to->resizeable = type.size < 0;
        to->items.reserve(from.items.size());
        // Items are converted to the target's element type, so the Numbers 1.5 and 2.5 become 1
        // and 2 in an Array[2] SmallInt. They go into a new array, so an item that fails leaves
        // the source untouched.
        for (const auto& item : from.items) to->items.push_back(convertTo(item, *type.element));
        return Value::array(to);
    }
    case BaseType::DynArray: {
        if (v.isBlank()) return initialValue(std::make_shared<DeclaredType>(type));
        if (v.kind() != ValueKind::DynArray) cannotStore(v, type);
        auto to = std::make_shared<DynArrayData>();
        to->element = type.element;
        for (const auto& [key, item] : v.dynArrayData().items) to->items.emplace(key, convertTo(item, *type.element));
        return Value::dynArray(to);
    }
    case BaseType::Library:
        // Libraries, cursors, events and objects are handed on as they are, so the stored value
        // refers to the same object as v.
        if (v.kind() != ValueKind::Library) cannotStore(v, type);
        return v;
    case BaseType::TCursor:
        if (v.kind() != ValueKind::TCursor) cannotStore(v, type);
        return v;
    case BaseType::Event:
        if (v.kind() != ValueKind::Event) cannotStore(v, type);
        return v;
    case BaseType::Form:
    case BaseType::UIObject:
        if (v.kind() != ValueKind::Object) cannotStore(v, type);
        return v;
    }
    return v;
}

}  // namespace pellam::script
