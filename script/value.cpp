// Script values: construction, checked access, text.
#include "script/value.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "script/script_error.h"
#include "tables/table.h"

namespace pellam::script {

// Builds script values, hands out their contents and turns them into text. Strings and objects sit
// behind a shared_ptr<void>, so kind_ alone records what the pointer holds; the factories set the
// two together, and the accessors check kind_ before casting back. Copies of a Value point at the
// same object, so a change made through arrayData or cursorSlot shows in all of them, while
// appendString separates a shared text first.
const char* kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Blank: return "blank";
    case ValueKind::String: return "String";
    case ValueKind::SmallInt: return "SmallInt";
    case ValueKind::LongInt: return "LongInt";
    case ValueKind::Number: return "Number";
    case ValueKind::Logical: return "Logical";
    case ValueKind::Array: return "Array";
    case ValueKind::DynArray: return "DynArray";
    case ValueKind::Library: return "Library";
    case ValueKind::TCursor: return "TCursor";
    case ValueKind::Event: return "Event";
    case ValueKind::Object: return "UIObject";
    }
    return "?";
}

std::string aKind(ValueKind kind)
{
    if (kind == ValueKind::Blank) return "a blank value";
    return withArticle(kindName(kind));
}

std::string withArticle(const std::string& name)
{
    // strchr also finds the terminating zero, so without the empty test an empty name would get
    // "an ".
    bool vowel = !name.empty() && std::strchr("AEIOUaeiou", name[0]) != nullptr;
    return (vowel ? "an " : "a ") + name;
}

Value Value::string(std::string s) { return Value(ValueKind::String, std::make_shared<std::string>(std::move(s))); }
Value Value::array(std::shared_ptr<ArrayData> a) { return Value(ValueKind::Array, std::move(a)); }
Value Value::dynArray(std::shared_ptr<DynArrayData> d) { return Value(ValueKind::DynArray, std::move(d)); }
Value Value::library(std::shared_ptr<LibraryObject> l) { return Value(ValueKind::Library, std::move(l)); }
// object_ points to a slot that itself holds the cursor pointer, which is the layout cursorSlot
// casts back to. A null c still gives a TCursor value, not a blank.
Value Value::cursor(std::shared_ptr<TableCursor> c)
{
    // The slot is shared by every copy of the value, so opening through one copy opens them all.
    return Value(ValueKind::TCursor, std::make_shared<std::shared_ptr<TableCursor>>(std::move(c)));
}
Value Value::event()
{
    Value v;
    v.kind_ = ValueKind::Event;
    v.object_ = std::make_shared<EventData>();
    return v;
}

Value Value::event(std::shared_ptr<EventData> e)
{
    Value v;
    v.kind_ = ValueKind::Event;
    v.object_ = std::move(e);
    return v;
}
Value Value::object(std::shared_ptr<ScriptObject> o) { return Value(ValueKind::Object, std::move(o)); }

namespace {
[[noreturn]] void wrongKindOf(const char* wanted, ValueKind found)
{
    if (found == ValueKind::Blank) throw ValueError(std::string("expected a ") + wanted + ", found a blank value");
    throw ValueError(std::string("expected a ") + wanted + ", found " + aKind(found));
}
}  // namespace

const std::string& Value::str() const
{
    if (kind_ != ValueKind::String) wrongKind("String");
    return *static_cast<const std::string*>(object_.get());
}
void Value::wrongKind(const char* wanted) const { wrongKindOf(wanted, kind_); }

ArrayData& Value::arrayData() const
{
    if (kind_ != ValueKind::Array) wrongKind("Array");
    return *static_cast<ArrayData*>(object_.get());
}
DynArrayData& Value::dynArrayData() const
{
    if (kind_ != ValueKind::DynArray) wrongKind("DynArray");
    return *static_cast<DynArrayData*>(object_.get());
}
std::shared_ptr<LibraryObject> Value::libraryObject() const
{
    if (kind_ != ValueKind::Library) wrongKind("Library");
    // The returned pointer shares ownership, so the library stays alive for the caller even after
    // this Value is gone.
    return std::static_pointer_cast<LibraryObject>(object_);
}
std::shared_ptr<TableCursor>& Value::cursorSlot() const
{
    if (kind_ != ValueKind::TCursor) wrongKind("TCursor");
    // The reference is valid only while some copy of the value still holds the slot.
    return *static_cast<std::shared_ptr<TableCursor>*>(object_.get());
}

EventData& Value::eventData() const
{
    if (kind_ != ValueKind::Event) wrongKind("Event");
    return *static_cast<EventData*>(object_.get());
}
std::shared_ptr<ScriptObject> Value::scriptObject() const
{
    if (kind_ != ValueKind::Object) wrongKind("UIObject");
    return std::static_pointer_cast<ScriptObject>(object_);
}

void Value::appendString(const std::string& tail)
{
    if (kind_ != ValueKind::String) wrongKind("String");
    // Checked before anything changes, so a refused append leaves the text as it was. A total of
    // exactly kMaxStringBytes is still allowed.
    if (str().size() + tail.size() > kMaxStringBytes) throw ValueError("the String would be longer than 64 MB");
    // If b was copied from a, use_count is 2, and appending to a first clones the text so that b
    // keeps its own. A sole owner appends in place.
    if (object_.use_count() > 1) object_ = std::make_shared<std::string>(str());
    static_cast<std::string*>(object_.get())->append(tail);
}

bool DynKeyOrder::operator()(const std::string& a, const std::string& b) const
{
    int c = strcasecmp(a.c_str(), b.c_str());
    if (c != 0) return c < 0;
    // Texts that differ only in case still need an order: "Key" sorts before "key" and the map
    // keeps both. Without this line they would be one key.
    return a < b;
}

bool readDecimalNumber(const std::string& text, double& out)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    // For "  42\t" start is 2 and end is 3, so the two characters "42" are read. A non-blank was
    // found above, so end is a real position.
    const size_t end = text.find_last_not_of(" \t");
    return tables::readsAsNumber(text.substr(start, end - start + 1), out);
}

std::string toText(const Value& v)
{
    switch (v.kind()) {
    case ValueKind::Blank: return "";
    case ValueKind::String: return v.str();
    case ValueKind::SmallInt:
    case ValueKind::LongInt: return std::to_string(v.integer());
    case ValueKind::Number: return numberText(v.num());
    case ValueKind::Logical: return v.logical() ? "True" : "False";
    // Arrays, libraries, cursors, events and objects end up here.
    default: throw ValueError(aKind(v.kind()) + " has no text");
    }
}

}  // namespace pellam::script
