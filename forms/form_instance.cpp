// An open form's life: opening, the modal loop of wait, formReturn, closing; its messages and the
// events they raise.
#include "forms/form_instance.h"

#include "forms/form_names.h"
#include "forms/form_registry.h"
#include "platform/user/dialog_box.h"
#include "platform/user/window_inspect.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "script/dispatch_boundary.h"
#include "script/event_methods.h"
#include "script/module.h"

namespace pellam::forms {

using script::EventData;
using script::Value;
using script::ValueError;

namespace {

// Hands the messages of a dialog window to the FormInstance registered for it. WM_INITDIALOG is
// answered before the lookup, because it arrives while createDialogIndirect is still running and
// open() has not yet called addOpenForm. Returning FALSE leaves a message to the default dialog
// handling.
BOOL formDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) return TRUE;
    std::shared_ptr<FormInstance> form = formOfWindow(window);
    if (!form || form->window() != window) return FALSE;
    return form->dialogMessage(message, wParam, lParam);
}

std::shared_ptr<EventData> newEvent(const char* type)
{
    auto e = std::make_shared<EventData>();
    e->type = type;
    return e;
}

// The high bit of GetKeyState tells whether the key is down; the low bit is the toggle state and
// is masked out.
bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

FormInstance::FormInstance(script::Interpreter& interp, FormDefinition definition, std::string openedAs)
    : interp_(interp), def_(std::move(definition)), openedAs_(std::move(openedAs))
{
}

// Frees the window of a form that was not closed through destroy(). window_ is cleared first, so
// formDialogProc no longer matches the messages DestroyWindow sends, and the original procedures
// go back so the dying controls do not call into this object.
FormInstance::~FormInstance()
{
    if (window_ != 0) {
        HWND w = window_;
        window_ = 0;
        for (const auto& c : controls_) {
            if (c.original == nullptr) continue;
            if (c.window != 0 && IsWindow(c.window)) platform::setWindowProcedure(c.window, c.original);
            for (HWND item : c.items)
                if (IsWindow(item)) platform::setWindowProcedure(item, c.original);
        }
        DestroyWindow(w);
    }
    tables_.closeAll();
}

// Needs the instance to be owned by a shared_ptr, since shared_from_this is called at once. The
// form is registered and its tables are opened before the controls are filled, and the open
// methods run before ShowWindow, so they can change the form before it is seen.
void FormInstance::open()
{
    std::shared_ptr<FormInstance> self = shared_from_this();
    buildTemplate();
    window_ = platform::createDialogIndirect(0, template_, 0, formDialogProc, 0);
    if (window_ == 0) throw ValueError("the window of the form " + def_.file.form().name + " cannot be made");
    subclassControls();
    addOpenForm(self);
    try {
        for (const auto& o : def_.file.objects)
            if (!o.table.empty()) tables_.open(o.table, def_.module->directory);
        fillControls();
        def_.module->names = std::make_shared<FormNames>(self);
        // The form's open method, then each object's own, in file order.
        if (objectMethod(0, "open")) fireKey(eventMethodKey(object(0).name, "open"), newEvent("Event"), false);
        // An open method may close the form, so isOpen is tested before each object.
        for (int i = 1; i < static_cast<int>(def_.file.objects.size()) && isOpen(); ++i)
            if (objectMethod(i, "open")) fireKey(eventMethodKey(object(i).name, "open"), newEvent("Event"), false);
        if (!isOpen()) throw ValueError("the form " + def_.file.form().name + " closed while it opened");
        if (def_.file.form().visible) ShowWindow(window_, SW_SHOW);
    } catch (...) {
        // A failing table or open method leaves no half-open form: window, tables and registration
        // are undone before the error goes on to the caller.
        destroy();
        throw;
    }
}

// Runs the modal loop and returns the value given to formReturn, or an empty Value when the form
// closed without one. After formReturn the window is not destroyed here, so the form can be waited
// on again.
Value FormInstance::wait()
{
    if (!isOpen()) throw ValueError("the form is not open");
    if (waiting_) throw ValueError("the form " + def_.file.form().name + " is waiting already");
    std::shared_ptr<FormInstance> self = shared_from_this();
    waiting_ = true;
    // Drops a result left by a formReturn made before this wait, such as one in an open method.
    returned_ = false;
    returnValue_ = Value();
    platform::runDialogLoop(window_);
    waiting_ = false;
    // An error raised in a handler is held while Windows calls are on the stack and raised again
    // here. The form is destroyed first, without running its close methods.
    if (script::dispatchErrorPending()) {
        destroy();
        script::raisePendingDispatchError();
    }
    if (returned_) {
        returned_ = false;
        Value v = std::move(returnValue_);
        returnValue_ = Value();
        return v;
    }
    // The loop ended without formReturn while the form is still there: input ran out, or the
    // host quits. The form closes; its close methods cannot keep it open.
    if (isOpen()) close(true, false);
    return Value();
}

// Stores the result and ends the loop if one is running; wait() picks the value up once
// runDialogLoop returns.
void FormInstance::formReturn(Value value)
{
    returnValue_ = std::move(value);
    returned_ = true;
    if (waiting_ && isOpen()) EndDialog(window_, IDOK);
}

// Returns false only when the form's close method refused; true means the form is gone or already
// closing. With runEvents false, or with an error pending, no script runs and the form is simply
// destroyed.
bool FormInstance::close(bool runEvents, bool mayRefuse)
{
    if (!isOpen() || closing_) return true;  // a close inside the close events: it closes already
    std::shared_ptr<FormInstance> self = shared_from_this();
    if (runEvents && !script::dispatchErrorPending()) {
        closing_ = true;
        // Clears closing_ on every way out, including a refusal or a throwing close method;
        // otherwise later calls would return true without closing anything.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{closing_};
        // Typed text reaches the tables and the changevalue handlers before the close methods look
        // at it.
        commitDirtyFields();
        std::shared_ptr<EventData> e = newEvent("Event");
        if (objectMethod(0, "close")) fireKey(eventMethodKey(object(0).name, "close"), e, false);
        // The handler got this same event object, so its refusal can be read from it. The objects'
        // close methods come later and do not run for a refused close.
        if (mayRefuse && e->defaultDisabled && isOpen()) return false;
        for (int i = 1; i < static_cast<int>(def_.file.objects.size()) && isOpen(); ++i)
            if (objectMethod(i, "close"))
                fireKey(eventMethodKey(object(i).name, "close"), newEvent("Event"), false);
    }
    destroy();
    return true;
}

// Takes down window, tables and registration without running close methods. A second call is
// harmless: window_ is 0 by then and controls_ is empty. keep holds the object alive in case
// removeOpenForm drops the last other reference.
void FormInstance::destroy()
{
    std::shared_ptr<FormInstance> keep = weak_from_this().lock();  // null while being destroyed
    if (window_ != 0) {
        HWND w = window_;
        for (const auto& c : controls_) {
            if (c.original == nullptr) continue;
            if (c.window != 0 && IsWindow(c.window)) platform::setWindowProcedure(c.window, c.original);
            for (HWND item : c.items)
                if (IsWindow(item)) platform::setWindowProcedure(item, c.original);
        }
        // Cleared before DestroyWindow, so messages sent during destruction no longer find this
        // form by its window.
        window_ = 0;
        DestroyWindow(w);
    }
    controls_.clear();
    tables_.closeAll();
    removeOpenForm(this);
}

// Looks a method up under one of three keys: event methods under object name and event, the form's
// other methods under the bare key, and other objects' methods under object name and key.
const script::MethodDecl* FormInstance::objectMethod(int index, const std::string& key) const
{
    if (isEventName(key)) return def_.module->method(eventMethodKey(object(index).name, key));
    if (index == 0) return def_.module->method(key);
    return def_.module->method(script::objectMethodKey(object(index).name, key));
}

// Finds the nearest handler by climbing from the object through its containers. For a button at
// index 5 on page 1 it tries 5, 1 and 0, then stops at the form's parent, -1. An empty string
// means nobody handles the event.
std::string FormInstance::handlerKey(int index, const std::string& event) const
{
    for (int i = index; i >= 0; i = object(i).parent) {
        std::string key = eventMethodKey(object(i).name, event);
        if (def_.module->method(key)) return key;
    }
    return "";
}

// Returns null when no handler exists, otherwise the event data as the handler left it.
std::shared_ptr<EventData> FormInstance::fire(int index, const std::string& event, std::shared_ptr<EventData> data,
                                              bool atBoundary)
{
    std::string key = handlerKey(index, event);
    if (key.empty()) return nullptr;
    return fireKey(key, std::move(data), atBoundary);
}

// Calls a method whose existence the caller has checked. Callers already inside
// runAtDispatchBoundary, or called from script, pass atBoundary false so that an error unwinds to
// them. While an error is pending no further script starts.
std::shared_ptr<EventData> FormInstance::fireKey(const std::string& key, std::shared_ptr<EventData> data,
                                                 bool atBoundary)
{
    if (script::dispatchErrorPending()) return nullptr;
    std::shared_ptr<FormInstance> self = shared_from_this();
    RunningEvent running(self, data);
    auto body = [&] { interp_.call(*def_.module, key, {Value::event(data)}); };
    if (atBoundary) script::runAtDispatchBoundary(body);
    else body();
    return data;
}

// Maps a control id to its object's index. Each button of a radio group has its own id, and all of
// them lead to the group; ids of list items are not considered.
int FormInstance::objectWithId(int id) const
{
    for (size_t i = 1; i < def_.file.objects.size(); ++i) {
        const FormObject& o = def_.file.objects[i];
        if (o.id == id) return static_cast<int>(i);
        for (const auto& item : o.items)
            if (o.kind == ObjectKind::Radio && item.id == id) return static_cast<int>(i);
    }
    return -1;
}

BOOL FormInstance::dialogMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPostedAction) {
        if (script::dispatchErrorPending()) return TRUE;
        std::shared_ptr<FormInstance> self = shared_from_this();
        const int index = static_cast<int>(lParam);
        // The index comes out of a message, so it is checked before it is used on the objects.
        if (index < 0 || static_cast<size_t>(index) >= def_.file.objects.size()) return TRUE;
        auto e = newEvent("ActionEvent");
        // The id travels in 16 bits and is sign-extended: 0xFFFF becomes -1.
        e->id = static_cast<int32_t>(static_cast<int16_t>(wParam));
        script::runAtDispatchBoundary([&] { fire(index, "action", e, false); });
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const WORD id = static_cast<WORD>(wParam);
    // The 16-bit layout of WM_COMMAND: the control's handle is in the low word of lParam and the
    // notification code in the high word.
    const HWND from = static_cast<HWND>(LOWORD(lParam));
    const WORD code = HIWORD(lParam);
    if (script::dispatchErrorPending()) return TRUE;
    std::shared_ptr<FormInstance> self = shared_from_this();
    script::runAtDispatchBoundary([&] {
        const int index = objectWithId(id);
        // The id alone is not enough: when a control sent the command, its window must belong to
        // the object found. Otherwise the command is treated as cancel, OK or a menu choice.
        if (index > 0 && (from == 0 || objectOfControl(from) == index)) {
            controlCommand(index, from, code);
        } else if (id == IDCANCEL) {
            close(true, true);
        } else if (id == IDOK) {
            commitDirtyFields();
        } else {
            std::shared_ptr<EventData> e = newEvent("MenuEvent");
            e->id = id;
            e->lParam = static_cast<int32_t>(lParam);
            fire(0, "menuaction", e, false);
        }
    });
    return TRUE;
}

// Turns a control's notification into commits and events. It runs inside the boundary of
// dialogMessage, so errors may pass through it.
void FormInstance::controlCommand(int index, HWND from, WORD code)
{
    const FormObject& o = object(index);
    ControlState& c = controls_[static_cast<size_t>(index)];
    switch (o.kind) {
    case ObjectKind::Button:
        if (code == BN_CLICKED) {
            // The button's handler must see what was just typed. A changevalue handler run by this
            // commit may close the form, hence the test that follows.
            commitDirtyFields();
            if (isOpen()) fire(index, "pushbutton", newEvent("Event"), false);
        }
        break;
    case ObjectKind::Radio:
        // Only clicks on the group's items count, not those from the group's own window.
        if (code == BN_CLICKED && from != c.window) {
            std::shared_ptr<EventData> e = newEvent("ValueEvent");
            e->newValue = value(index);
            fire(index, "changevalue", e, false);
        }
        break;
    case ObjectKind::Field:
        // An edit control also reports text set by the program; settingText_ keeps such changes
        // from counting as typing.
        if (code == EN_CHANGE && settingText_ == 0) c.dirty = true;
        if (code == EN_KILLFOCUS) commitField(index);
        break;
    case ObjectKind::List:
    case ObjectKind::TableFrame:
        if (code == LBN_SELCHANGE) {
            if (o.kind == ObjectKind::TableFrame) {
                const LRESULT row = SendMessage(c.window, LB_GETCURSEL, 0, 0);
                if (row >= 0) {
                    // List rows count from 0 and table records from 1, so row 0 moves to record 1.
                    // With no selection the row is negative and the table stays where it is.
                    tables_.moveTo(o.table, static_cast<long>(row) + 1);
                    refreshBound(o.table);
                }
            }
            std::shared_ptr<EventData> e = newEvent("ValueEvent");
            e->newValue = value(index);
            fire(index, "changevalue", e, false);
        }
        break;
    default: break;
    }
}

// Writes a changed field to its table, if it is bound to one, and then raises changevalue. An
// unchanged field does nothing.
void FormInstance::commitField(int index)
{
    if (index <= 0 || static_cast<size_t>(index) >= controls_.size()) return;
    ControlState& c = controls_[static_cast<size_t>(index)];
    if (!c.dirty) return;
    // Cleared before the handler runs, so a commit started from inside it does not handle the same
    // edit twice.
    c.dirty = false;
    const FormObject& o = object(index);
    const std::string text = platform::windowText(c.window);
    if (!o.table.empty()) {
        tables_.write(o.table, o.field, text);
        refreshBound(o.table);
    }
    std::shared_ptr<EventData> e = newEvent("ValueEvent");
    e->newValue = Value::string(text);
    fire(index, "changevalue", e, false);
}

// Size and isOpen are tested on each round, because a handler may close the form, which empties
// controls_.
void FormInstance::commitDirtyFields()
{
    for (size_t i = 1; i < controls_.size() && isOpen(); ++i)
        if (controls_[i].dirty) commitField(static_cast<int>(i));
}

// Window procedure work for subclassed controls: raises key and mouse events, then passes the
// message to the original procedure unless it was swallowed.
LRESULT FormInstance::controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = objectOfControl(control);
    // Copied out now, because a handler may close the form and clear controls_ before the call at
    // the end.
    WNDPROC original = index > 0 ? controls_[static_cast<size_t>(index)].original : nullptr;
    if (original == nullptr) return DefWindowProc(control, message, wParam, lParam);
    if (script::dispatchErrorPending()) return CallWindowProc(original, control, message, wParam, lParam);
    std::shared_ptr<FormInstance> self = shared_from_this();
    const ObjectKind kind = object(index).kind;
    bool swallowed = false;
    if (message == WM_KEYDOWN && keyDown(VK_CONTROL) && (wParam == 'Z' || wParam == 'A')) {
        if (!handlerKey(index, "action").empty()) {
            std::shared_ptr<EventData> e = newEvent("ActionEvent");
            // Depends on the order of kActionConstants: its first entry goes with Ctrl+Z, its
            // second with Ctrl+A.
            e->id = wParam == 'Z' ? script::kActionConstants[0].second : script::kActionConstants[1].second;
            e->control = true;
            script::runAtDispatchBoundary([&] { fire(index, "action", e, false); });
            // With a handler present the key does not reach the control, whatever the handler
            // decides; keychar below lets the handler choose.
            swallowed = true;
        }
    } else if (message == WM_CHAR &&
               (kind == ObjectKind::Field || kind == ObjectKind::List || kind == ObjectKind::TableFrame)) {
        if (!handlerKey(index, "keychar").empty()) {
            std::shared_ptr<EventData> e = newEvent("KeyEvent");
            e->character = std::string(1, static_cast<char>(wParam));
            e->control = keyDown(VK_CONTROL);
            e->shift = keyDown(VK_SHIFT);
            e->alt = keyDown(VK_MENU);
            script::runAtDispatchBoundary([&] { fire(index, "keychar", e, false); });
            swallowed = e->defaultDisabled;
        }
    } else if (message == WM_RBUTTONDOWN) {
        if (!handlerKey(index, "mouserightdown").empty()) {
            std::shared_ptr<EventData> e = newEvent("MouseEvent");
            // Coordinates are signed 16-bit values, so 0xFFFB is -5.
            e->x = static_cast<int16_t>(LOWORD(lParam));
            e->y = static_cast<int16_t>(HIWORD(lParam));
            e->control = (wParam & MK_CONTROL) != 0;
            e->shift = (wParam & MK_SHIFT) != 0;
            script::runAtDispatchBoundary([&] { fire(index, "mouserightdown", e, false); });
        }
    }
    // The handler may have closed the form or destroyed the control, and then the original
    // procedure must not be called.
    if (swallowed || !isOpen() || !IsWindow(control)) return 0;
    return CallWindowProc(original, control, message, wParam, lParam);
}

}  // namespace pellam::forms
