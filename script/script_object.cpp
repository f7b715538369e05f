// The form factory, the built-in action constants, and the methods of an Event value (eventInfo).
#include "script/script_object.h"

#include <unordered_map>

#include "script/ascii_lower.h"
#include "script/event_methods.h"
#include "script/frame.h"
#include "script/types.h"

namespace pellam::script {

namespace {
// A function-local static is built on first use, so a factory may be installed even while other
// globals are still being initialized.
FormFactory& formFactory()
{
    static FormFactory factory;
    return factory;
}
}  // namespace

void setFormFactory(FormFactory factory) { formFactory() = std::move(factory); }

// The first call fetches the factory, the second runs it. The test matters because invoking an
// empty std::function throws.
Value newFormValue() { return formFactory() ? formFactory()() : Value(); }

// The map is filled once, on the first call, and its slots are shared by all callers. Its keys are
// lowered but the argument is not, so pass a lower-case key.
Slot* builtinConstant(const std::string& key)
{
    static SlotMap constants = [] {
        SlotMap map;
        for (const auto& [name, value] : kActionConstants) {
            std::string k = name;
            k = asciiLower(k);
            Slot& slot = map[k];
            slot.type = anyType();
            slot.value = Value::longInt(value);
            slot.constant = true;
        }
        return map;
    }();
    auto it = constants.find(key);
    return it == constants.end() ? nullptr : &it->second;
}

// Arguments are rejected before the name is looked at, so an unknown method given arguments
// reports the arguments. Keys are compared in lower case.
Value eventMethod(EventData& e, const std::string& key, const std::vector<Value>& args)
{
    if (!args.empty()) throw ValueError("eventInfo." + key + " takes no arguments");
    if (key == "id") return Value::longInt(e.id);
    if (key == "isprefilter") return Value::logical(false);
    if (key == "lparam") return Value::longInt(e.lParam);
    if (key == "char") return Value::string(e.character);
    if (key == "iscontrolkeydown") return Value::logical(e.control);
    if (key == "isshiftkeydown") return Value::logical(e.shift);
    if (key == "isaltkeydown") return Value::logical(e.alt);
    if (key == "x") return Value::longInt(e.x);
    if (key == "y") return Value::longInt(e.y);
    if (key == "newvalue") return e.newValue;
    if (key == "gettype") return Value::string(e.type);
    throw ValueError("an Event has no method " + key);
}

}  // namespace pellam::script
