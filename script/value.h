// Script values: String, SmallInt, LongInt, Number, Logical, blank, and the shared objects Array,
// DynArray, Library, TCursor, Event and Object (a form or one of its objects, script_object.h). A Value copies shallowly (a String's text too: it is
// never changed while shared); assignment to a variable copies
// arrays deeply (see types.h), so two variables never share an array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/display_format.h"

namespace pellam::script {

// The longest String a script can make: 64 MB (joining or filling beyond it is an error, so a
// doubling loop stops with a message instead of exhausting memory).
inline constexpr std::size_t kMaxStringBytes = std::size_t{64} << 20;

enum class ValueKind { Blank, String, SmallInt, LongInt, Number, Logical, Array, DynArray, Library, TCursor, Event, Object };

// "String", "SmallInt", ...: the type's name as scripts write it.
const char* kindName(ValueKind kind);
// "a String", "an Array", "a blank value": the kind with its article, for messages.
std::string aKind(ValueKind kind);
// "a SmallInt", "an Array[] String": a type's name with its article.
std::string withArticle(const std::string& name);

struct DeclaredType;
using TypeRef = std::shared_ptr<const DeclaredType>;
struct ArrayData;
struct DynArrayData;
class LibraryObject;
class TableCursor;
class ScriptObject;
struct EventData;

class Value {
public:
    Value() = default;
    static Value string(std::string s);
    static Value smallInt(int16_t v) { return Value(ValueKind::SmallInt, v, 0); }
    static Value longInt(int32_t v) { return Value(ValueKind::LongInt, v, 0); }
    static Value number(double v) { return Value(ValueKind::Number, 0, v); }
    static Value logical(bool v) { return Value(ValueKind::Logical, v ? 1 : 0, 0); }
    static Value array(std::shared_ptr<ArrayData> a);
    static Value dynArray(std::shared_ptr<DynArrayData> d);
    static Value library(std::shared_ptr<LibraryObject> l);
    static Value cursor(std::shared_ptr<TableCursor> c);
    static Value event();
    static Value event(std::shared_ptr<EventData> e);
    static Value object(std::shared_ptr<ScriptObject> o);

    ValueKind kind() const { return kind_; }
    bool isBlank() const { return kind_ == ValueKind::Blank; }
    bool isNumeric() const {
        return kind_ == ValueKind::SmallInt || kind_ == ValueKind::LongInt || kind_ == ValueKind::Number;
    }
    bool isInteger() const { return kind_ == ValueKind::SmallInt || kind_ == ValueKind::LongInt; }

    // Checked accessors: each throws ValueError naming the kind it found.
    const std::string& str() const;
    int32_t integer() const  // SmallInt or LongInt
    {
        if (!isInteger()) wrongKind("SmallInt or LongInt");
        return i_;
    }
    double num() const  // any numeric kind
    {
        if (kind_ == ValueKind::Number) return d_;
        if (!isInteger()) wrongKind("number");
        return i_;
    }
    bool logical() const
    {
        if (kind_ != ValueKind::Logical) wrongKind("Logical");
        return i_ != 0;
    }
    ArrayData& arrayData() const;
    DynArrayData& dynArrayData() const;
    std::shared_ptr<LibraryObject> libraryObject() const;
    std::shared_ptr<TableCursor>& cursorSlot() const;  // null until the cursor is opened
    EventData& eventData() const;
    std::shared_ptr<ScriptObject> scriptObject() const;

    // A SmallInt, LongInt or Number as a double (exact for the integers); false for another kind.
    bool asDouble(double& out) const
    {
        if (kind_ == ValueKind::Number) out = d_;
        else if (isInteger()) out = i_;
        else return false;
        return true;
    }
    // Makes this value the number d of a numeric kind (a SmallInt or LongInt d must be integral
    // and in range), in place when it holds no object.
    void setNumber(ValueKind kind, double d)
    {
        if (object_) object_.reset();
        kind_ = kind;
        if (kind == ValueKind::Number) d_ = d;
        else i_ = static_cast<int32_t>(d);
    }

    // Appends to a String value (throws ValueError for another kind).
    void appendString(const std::string& tail);

private:
    Value(ValueKind kind, int32_t i, double d) : kind_(kind), i_(i), d_(d) {}
    Value(ValueKind kind, std::shared_ptr<void> object) : kind_(kind), object_(std::move(object)) {}
    [[noreturn]] void wrongKind(const char* wanted) const;

    ValueKind kind_ = ValueKind::Blank;
    int32_t i_ = 0;
    double d_ = 0;
    // A String's text (shared by copies, copied before an append when shared) or the object.
    std::shared_ptr<void> object_;
};

// What an event carries to its method (eventInfo); shared by the copies of the value, so what the
// method sets (disableDefault) is seen by the code that sent the event.
struct EventData {
    std::string type = "Event";  // "Event", "MenuEvent", "ActionEvent", "KeyEvent", "MouseEvent", "ValueEvent"
    int32_t id = 0;              // the action or command id
    int32_t lParam = 0;          // a MenuEvent's lParam
    std::string character;       // a KeyEvent's character
    bool control = false, shift = false, alt = false;
    int x = 0, y = 0;            // a MouseEvent's position
    Value newValue;              // a ValueEvent's new value
    bool defaultDisabled = false;
};

// Resizeable (Array[] T) or fixed (Array[n] T); indexes are 1-based.
struct ArrayData {
    TypeRef element;
    bool resizeable = true;
    std::vector<Value> items;
};

// DynArray keys are texts; they iterate in ascending order ignoring case, then byte order.
struct DynKeyOrder {
    bool operator()(const std::string& a, const std::string& b) const;
};
struct DynArrayData {
    TypeRef element;
    std::map<std::string, Value, DynKeyOrder> items;
};

// The text of a value as string() and message() give it: integers in decimal, Numbers with up
// to 15 significant digits and no trailing zeros ("2.5", "3", "1E+20"), Logicals "True"/"False",
// blank "". Throws ValueError for arrays and objects.
std::string toText(const Value& v);

// A Number as text (the rule above): numberText, in script/display_format.h.

// A text's number in decimal ("42", "-.5", "1.5e3"), blanks around it allowed: false for anything
// else ("0x10", "inf", "12abc", "") and for a number beyond a Number's range.
bool readDecimalNumber(const std::string& text, double& out);

}  // namespace pellam::script
