// Declared types: the base types, Array[] T / Array[n] T / DynArray[] T, and how a value is
// converted when it is stored under a declared type (assignment, parameters, results).
#pragma once

#include <string>

#include "script/value.h"

namespace pellam::script {

enum class BaseType { AnyType, String, SmallInt, LongInt, Number, Logical, Array, DynArray, Library, TCursor, Event, Form, UIObject };

struct DeclaredType {
    BaseType base = BaseType::AnyType;
    TypeRef element;  // Array and DynArray
    int size = -1;    // Array[n]: n; Array[]: -1
    std::string name() const;  // "SmallInt", "Array[] String", "Array[5] LongInt"
};

// The shared AnyType.
TypeRef anyType();
// A base type by its name (lower case: "smallint", "string", ...), or null. "ShortInt" is not one.
TypeRef baseTypeNamed(const std::string& key);
TypeRef makeArrayType(TypeRef element, int size, bool dyn);

// Two types hold the same values (aliases resolved; arrays by their element types and sizes).
bool sameType(const DeclaredType& a, const DeclaredType& b);

// The value a newly declared variable holds: blank, or an empty (or n blank items) array, an
// unopened cursor or library, an event.
Value initialValue(const TypeRef& type);

// The value stored under `type`: numbers converted with range checks (a SmallInt that cannot
// hold it is an error, never a wrap; a Number to an integer type truncates toward zero), numbers
// and Logicals to String by their text, arrays copied item by item. Throws ValueError for a value
// the type cannot hold.
Value convertTo(const Value& v, const DeclaredType& type);

// An integer result checked against the range of its kind (SmallInt or LongInt).
Value checkedInteger(int64_t n, ValueKind kind);

}  // namespace pellam::script
