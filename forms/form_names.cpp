// A form's names (self, container, active, its objects) and the values that stand for a form or
// one of its objects: their properties and methods.
#include "forms/form_names.h"

#include <algorithm>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

#include "forms/form_instance.h"
#include "forms/form_registry.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "script/ascii_lower.h"
#include "script/ast.h"
#include "script/library_open.h"
#include "script/module.h"
#include "script/types.h"

namespace pellam::forms {

using script::Value;
using script::asciiLower;
using script::ValueError;

namespace {

// Script code reaches a form and its objects through one kind of value: a weak pointer to the form
// plus an object index, so holding a value does not keep its form alive. Names used in a form's
// method are turned into such values and cached in constant slots. Property access and most calls
// then pass through one resolve step, which throws once the form is closed and turns the active
// index into the object focused at that moment. A Form variable starts without a form and gets one
// from open, which finds and loads a form file, or from attach, which picks an open one.
bool isFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The form file a name means: ".fdl" read from the ".fsl" beside it, no extension ".fsl"; the file
// name tried as given, in lower and in upper case. "" when none exists.
std::string formFilePath(const std::string& name, const std::string& directory)
{
    // The reason for a failed lookup is dropped here, so a name that cannot be resolved looks the
    // same to the caller as a file that does not exist: both give "".
    std::string error;
    std::string path = script::resolveScriptPath(name, directory, error);
    if (path.empty()) return "";
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: in "/a.b/orders" the dot belongs to the directory,
    // so the name has no extension and becomes "/a.b/orders.fsl". An extension other than ".fdl"
    // stays as given.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension) path += ".fsl";
    else if (strcasecmp(path.c_str() + dot, ".fdl") == 0) path = path.substr(0, dot) + ".fsl";
    // Only the file name changes case, since the directories were already resolved.
    // "/Data/Orders.fsl" is tried as itself, then "/Data/orders.fsl", then "/Data/ORDERS.FSL"; a
    // file stored as "/Data/OrDers.fsl" is not found on a case-sensitive file system.
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string lowerName = path, upperName = path;
    for (size_t i = base; i < path.size(); ++i) {
        // The cast to unsigned char is needed because tolower and toupper are undefined for
        // negative values, which bytes above 127 have where char is signed.
        lowerName[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
        upperName[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[i])));
    }
    for (const std::string& candidate : {path, lowerName, upperName})
        if (isFile(candidate)) return candidate;
    return "";
}

// Both bounds are inclusive, so arity(name, args, 0, 1) accepts an empty list or one argument.
// Callers run it before they index into args.
void arity(const std::string& name, const std::vector<Value>& args, size_t low, size_t high)
{
    if (args.size() < low || args.size() > high)
        throw ValueError(name + " does not take " + std::to_string(args.size()) + " arguments");
}

// Comes in two shapes: a Form variable (variable_ true, index 0), whose form can change through
// open and attach, and a fixed reference made by objectValue, whose form stays the same. In the
// second, the index may be kActiveObject, which must be resolved before it is used to index the
// form's objects.
class FormRef : public script::ScriptObject {
public:
    FormRef(std::weak_ptr<FormInstance> form, int index, bool variable)
        : form_(std::move(form)), index_(index), variable_(variable) {}

    // Judged by the stored index, not the resolved one: a value for the active object answers
    // false even while nothing has the focus and it resolves to index 0.
    bool isForm() const override { return variable_ || index_ == 0; }

    Value property(const std::string& name) override
    {
        // The shared pointer from resolve is held until the end of the call, so the form outlives
        // whatever the property access sets off.
        auto [form, index] = resolve();
        const std::string key = asciiLower(name);
        const FormObject& o = form->object(index);
        // Objects are looked up before the built-in properties, so on a form or page an object
        // named "text" hides the property of that name. The search gets only the key, so a page
        // also reaches objects that lie outside it.
        if (o.kind == ObjectKind::Form || o.kind == ObjectKind::Page) {
            // An object by its name; f."#Button3" reaches one whose name is no identifier.
            const int object = form->file().find(key);
            if (object > 0) return objectValue(form, object);
            // f.active: the object that has the focus now (the form when none has), as code
            // outside the form (a library's locate) sees it.
            if (key == "active" && isForm()) return objectValue(form, std::max(0, form->focusedObject()));
        }
        if (key == "name") return Value::string(o.name);
        if (key == "class") return Value::string(kindClassName(o.kind));
        if (key == "value") return form->value(index);
        if (key == "text" || key == "labeltext" || key == "caption") return Value::string(form->text(index));
        if (key == "visible") return Value::logical(form->visible(index));
        if (key == "enabled") return Value::logical(form->enabled(index));
        // An object without a table or field answers blank, not an empty string.
        if (key == "tablename") return o.table.empty() ? Value() : Value::string(o.table);
        if (key == "fieldname") return o.field.empty() ? Value() : Value::string(o.field);
        // The form is its own container, and a parent below 0 also becomes the form, so a script
        // that climbs containers ends at index 0 and never gets an invalid index.
        if (key == "container") return objectValue(form, index == 0 ? 0 : std::max(0, o.parent));
        throw ValueError((index == 0 ? "the form " : "the object ") + o.name + " has no " +
                         (index == 0 ? "object or property '" : "property '") + name + "'");
    }

    void setProperty(const std::string& name, const Value& value) override
    {
        // Only the names tested below can be written; others that can be read, such as name, class
        // or container, end in the error.
        auto [form, index] = resolve();
        const std::string key = asciiLower(name);
        if (key == "value") form->setValue(index, value);
        else if (key == "text" || key == "labeltext" || key == "caption") form->setText(index, script::toText(value));
        else if (key == "visible") form->setVisible(index, value.logical());
        else if (key == "enabled") form->setEnabled(index, value.logical());
        else throw ValueError("the property '" + name + "' of " + form->object(index).name + " cannot be set");
    }

    const script::MethodDecl* customMethod(const std::string& key, script::Module*& module,
                                           std::shared_ptr<void>& pin) override
    {
        // A closed form, an event name or an unknown key gives null here instead of an error,
        // which is why this does not go through resolve and works out the focused object itself.
        std::shared_ptr<FormInstance> form = form_.lock();
        if (!form || !form->isOpen() || isEventName(key)) return nullptr;
        const int index = index_ == kActiveObject ? form->focusedObject() : index_;
        const script::MethodDecl* m = form->objectMethod(index, key);
        if (!m) return nullptr;
        module = &form->module();
        // The module is reached through the form, so the caller must keep this pin for as long as
        // it uses the module or the method; the weak pointer held here would not keep them alive.
        pin = form;
        return m;
    }

    Value call(script::Interpreter& interp, const std::string& key, std::vector<Value>& args,
               const std::string& directory) override
    {
        // These calls are handled before resolve because they make sense for a variable that has
        // no open form yet, where resolve would throw.
        if (variable_) {
            if (key == "open") {
                arity("open", args, 1, 1);
                return Value::logical(open(interp, script::toText(args[0]), directory));
            }
            if (key == "attach") {
                arity("attach", args, 0, 1);
                return Value::logical(attach(args));
            }
            if (key == "isassigned") return Value::logical(alive() != nullptr);
        }
        if (key == "close" && isForm()) {
            arity("close", args, 0, 0);
            // Closing a form that is already closed does nothing. The close events may refuse, and
            // the script is not told, since the result is blank either way.
            if (std::shared_ptr<FormInstance> form = alive()) form->close(true, true);
            return Value();
        }
        auto [form, index] = resolve();
        if (isForm() && index == 0) {
            if (key == "wait") {
                arity("wait", args, 0, 0);
                return form->wait();
            }
            if (key == "hide" || key == "minimize") {
                arity(key, args, 0, 0);
                ShowWindow(form->window(), SW_HIDE);
                return Value();
            }
            if (key == "show" || key == "maximize") {
                arity(key, args, 0, 0);
                ShowWindow(form->window(), SW_SHOW);
                return Value();
            }
            if (key == "gettitle") return Value::string(form->text(0));
            if (key == "settitle") {
                arity("setTitle", args, 1, 1);
                form->setText(0, script::toText(args[0]));
                return Value();
            }
            if (key == "getfilename") return Value::string(form->openedAs());
            if (key == "methodexists") {
                arity("methodExists", args, 1, 1);
                // Looks at the methods of object 0 alone, so a method that belongs to a button is
                // not reported.
                return Value::logical(form->objectMethod(0, asciiLower(script::toText(args[0]))) != nullptr);
            }
        }
        if (key == "windowhandle") return Value::longInt(form->control(index));
        if (key == "moveto") {
            form->moveTo(index);
            return Value();
        }
        if (key == "action" || key == "postaction") {
            arity(key, args, 1, 1);
            const int32_t id = static_cast<int32_t>(args[0].num());
            // Posting only queues the action, and true means that it was queued. The index travels
            // in the message already resolved, so for the active object it is the one focused now,
            // not when the message arrives.
            if (key == "postaction") return Value::logical(PostMessage(form->window(), kPostedAction, id, index) != 0);
            auto e = std::make_shared<script::EventData>();
            e->type = "ActionEvent";
            e->id = id;
            // The direct action runs its method before returning. With atBoundary false an error
            // goes straight to the calling script, and the result is true even when no method
            // handled the event.
            form->fire(index, "action", e, false);
            return Value::logical(true);
        }
        if (key == "resync") {
            arity("resync", args, 1, 1);
            // Takes the record number from the script's own cursor: if that stands on record 7,
            // the form is asked to show record 7.
            auto& cursor = args[0].cursorSlot();
            if (!cursor) throw ValueError("resync: the TCursor is not open");
            form->resync(index, static_cast<long>(cursor->call("recno", {}).num()));
            return Value();
        }
        throw ValueError((isForm() ? "a Form has no method " : "a UIObject has no method ") + key);
    }

    bool attachCursor(std::shared_ptr<script::TableCursor>& cursor) override
    {
        auto [form, index] = resolve();
        const FormObject& o = form->object(index);
        // An object without a table gives false, while a closed form has already thrown in
        // resolve.
        if (o.table.empty()) return false;
        const script::TableCursorOpener& opener = script::tableCursorOpener();
        if (!opener) return false;
        std::string error;
        // Asks the opener for a cursor on the table's path instead of handing out the form's own,
        // whose position decides which record the bound fields show.
        cursor = opener(form->tables().path(o.table), error);
        if (!cursor) return false;
        const long record = form->tables().currentRecord(o.table);
        // An empty table reports record 0, so there is nothing to move to and the cursor stays as
        // it was opened.
        if (record > 0) cursor->call("movetorecord", {Value::longInt(static_cast<int32_t>(record))});
        return true;
    }

private:
    std::shared_ptr<FormInstance> alive() const
    {
        // Both tests are needed: a form whose window is gone can still be locked while something
        // else, such as a running event, holds a shared pointer to it.
        std::shared_ptr<FormInstance> form = form_.lock();
        return form && form->isOpen() ? form : nullptr;
    }

    std::pair<std::shared_ptr<FormInstance>, int> resolve() const
    {
        std::shared_ptr<FormInstance> form = alive();
        if (!form) throw ValueError(variable_ ? "the Form is not open (call open or attach first)" : "the form of the object is closed");
        // With no control focused, focusedObject gives 0, so the active object is then the form
        // itself.
        return {form, index_ == kActiveObject ? form->focusedObject() : index_};
    }

    bool open(script::Interpreter& interp, const std::string& name, const std::string& directory)
    {
        // The old form is closed first and may not refuse. Since this comes before the new file is
        // looked for, a failed open leaves the variable without a form.
        if (std::shared_ptr<FormInstance> old = alive()) old->close(true, false);
        form_.reset();
        const std::string path = formFilePath(name, directory);
        if (path.empty()) return false;
        FormDefinition def;
        try {
            def = loadFormDefinition(interp, path);
        } catch (const script::LoadError& e) {
            // A file that fails to load becomes a ValueError with the same text, whereas a file
            // that was not found has already returned false.
            throw ValueError(e.what());
        }
        auto form = std::make_shared<FormInstance>(interp, std::move(def), path);
        form->open();
        // Set only after open succeeds, so a form that throws while opening is never attached. The
        // local pointer ends with this function, so the form lives on only through another owner,
        // such as the list of open forms.
        form_ = form;
        return true;
    }

    bool attach(const std::vector<Value>& args)
    {
        if (args.empty()) {
            form_ = currentForm();
            return alive() != nullptr;
        }
        const std::string title = script::toText(args[0]);
        // Titles must match exactly, including case, and among equal titles the form opened first
        // wins. Without a match the variable keeps the form it had.
        for (const auto& f : openForms())
            if (f->isOpen() && f->text(0) == title) {
                form_ = f;
                return true;
            }
        return false;
    }

    std::weak_ptr<FormInstance> form_;
    int index_;
    bool variable_;
};

}  // namespace

Value objectValue(const std::shared_ptr<FormInstance>& form, int index)
{
    return Value::object(std::make_shared<FormRef>(form, index, false));
}

// The empty weak pointer makes isAssigned answer false and resolve throw until open or attach
// supplies a form.
Value newFormVariable() { return Value::object(std::make_shared<FormRef>(std::weak_ptr<FormInstance>(), 0, true)); }

script::Slot* FormNames::slotFor(const std::string& slotKey, Value value)
{
    // The value counts only on the first request for a key; later ones are discarded in favour of
    // the stored slot. That works because a key names the same form and index each time.
    auto it = slots_.find(slotKey);
    if (it != slots_.end()) return &it->second;
    script::Slot& slot = slots_[slotKey];
    slot.type = script::anyType();
    slot.value = std::move(value);
    // Marked constant because the slot stands for a name of the form, not for a variable that a
    // script may assign.
    slot.constant = true;
    return &slot;
}

script::Slot* FormNames::find(const std::string& key, const script::MethodDecl* method)
{
    std::shared_ptr<FormInstance> form = form_.lock();
    if (!form) return nullptr;
    // The object that the running method belongs to. No method, a method without an object, or an
    // object that is not found all mean the form, index 0.
    int own = method && !method->object.empty() ? form->file().find(method->object) : 0;
    if (own < 0) own = 0;
    // The index is part of the key because self differs by method: for a method of object 3 whose
    // parent is 1, "self#3" holds object 3 and "container#3" holds object 1. These words are
    // tested before the object names, so an object called self is not reached by its bare name.
    if (key == "self") return slotFor("self#" + std::to_string(own), objectValue(form, own));
    if (key == "container") {
        const int parent = own == 0 ? 0 : form->object(own).parent;
        return slotFor("container#" + std::to_string(own), objectValue(form, parent < 0 ? 0 : parent));
    }
    // One slot serves every method, because the value looks up the focus each time it is used.
    if (key == "active") return slotFor("active", objectValue(form, kActiveObject));
    const int index = form->file().find(key);
    if (index < 0) return nullptr;
    return slotFor("object#" + std::to_string(index), objectValue(form, index));
}

}  // namespace pellam::forms
