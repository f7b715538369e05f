// The built-ins of forms: formReturn, close, disableDefault/doDefault/enableDefault,
// enumWindowNames, enumFormNames, WinSendMessage, WinPostMessage, winGetMessageId,
// captionNextDialog (dialog_caption.cpp) and play (script_play.cpp).
#include "forms/form_builtins.h"

#include <strings.h>

#include "forms/dialog_caption.h"
#include "forms/form_instance.h"
#include "forms/form_registry.h"
#include "forms/script_play.h"
#include "platform/user/window_inspect.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "script/builtins.h"
#include "script/dispatch_boundary.h"
#include "script/types.h"

namespace pellam::forms {

using script::Interpreter;
using script::Value;
using script::ValueError;

namespace {

// Lets scripts act on the running form, list windows and forms, and send or post window messages.
// registerFormBuiltins hands the table of names and functions to the interpreter; each function
// takes its arguments in a vector and gives back a Value, blank where there is no answer.
// formReturn, close and disableDefault find what they act on through currentForm or currentEvent,
// and do nothing when there is none. Unusable arguments are reported by throwing ValueError.
Value formReturn(Interpreter&, std::vector<Value>& args)
{
    if (std::shared_ptr<FormInstance> form = currentForm()) form->formReturn(args.empty() ? Value() : args[0]);
    return Value();
}

Value closeForm(Interpreter&, std::vector<Value>&)
{
    if (std::shared_ptr<FormInstance> form = currentForm()) form->close(true, true);
    return Value();
}

Value disableDefault(Interpreter&, std::vector<Value>&)
{
    if (auto e = currentEvent()) e->defaultDisabled = true;
    return Value();
}

Value nothing(Interpreter&, std::vector<Value>&) { return Value(); }

// Fills an Array[] String (or Array[] AnyType) with `names`.
void fill(Value& target, const std::vector<std::string>& names, const char* who)
{
    // The old items are dropped only once the array has proved resizeable. Each name is converted
    // to the array's element type before it is stored.
    script::ArrayData& a = target.arrayData();
    if (!a.resizeable) throw ValueError(std::string(who) + " needs a resizeable Array");
    a.items.clear();
    for (const auto& n : names) a.items.push_back(script::convertTo(Value::string(n), *a.element));
}

Value enumWindowNames(Interpreter&, std::vector<Value>& args)
{
    std::vector<std::string> names;
    for (HWND w : platform::childWindows(GetDesktopWindow())) names.push_back(platform::windowText(w));
    fill(args[0], names, "enumWindowNames");
    return Value();
}

Value enumFormNames(Interpreter&, std::vector<Value>& args)
{
    std::vector<std::string> names;
    for (const auto& f : openForms())
        if (f->isOpen()) names.push_back(f->text(0));
    fill(args[0], names, "enumFormNames");
    return Value();
}

// Accepts signed and unsigned 32-bit values alike and keeps the low 32 bits, going through int64_t
// because a double above 2147483647 does not fit int32_t: 4294967295 comes out as -1. A blank
// counts as 0, a Logical as 1 or 0.
int32_t number(const Value& v, const char* what)
{
    if (v.isBlank()) return 0;
    if (v.kind() == script::ValueKind::Logical) return v.logical() ? 1 : 0;
    const double d = v.num();
    if (d < -2147483648.0 || d > 4294967295.0) throw ValueError(std::string(what) + " is out of range");
    return static_cast<int32_t>(static_cast<int64_t>(d));
}

// A handle has to fit in 16 bits. The test for h < 0 also catches large unsigned values, since
// number has turned 4294967295 into -1 by then. A blank passes as handle 0.
HWND windowArgument(const Value& v)
{
    const int32_t h = number(v, "the window handle");
    if (h < 0 || h > 0xFFFF) throw ValueError("the window handle " + std::to_string(h) + " is out of range");
    return static_cast<HWND>(h);
}

Value winSendMessage(Interpreter&, std::vector<Value>& args)
{
    const LRESULT r = SendMessage(windowArgument(args[0]), static_cast<UINT>(number(args[1], "the message")),
                                  static_cast<WPARAM>(number(args[2], "wParam")), static_cast<LPARAM>(number(args[3], "lParam")));
    // SendMessage returns after the window has handled the message, so an error left pending by
    // that handling is raised here, in the script that sent it.
    script::raisePendingDispatchError();
    return Value::longInt(static_cast<int32_t>(r));
}

// The message is only queued, so the result tells whether it was posted, not how it was handled.
Value winPostMessage(Interpreter&, std::vector<Value>& args)
{
    const BOOL r = PostMessage(windowArgument(args[0]), static_cast<UINT>(number(args[1], "the message")),
                               static_cast<WPARAM>(number(args[2], "wParam")), static_cast<LPARAM>(number(args[3], "lParam")));
    return Value::logical(r != 0);
}

Value winGetMessageId(Interpreter&, std::vector<Value>& args)
{
    static const std::pair<const char*, UINT> messages[] = {
        {"WM_SETTEXT", WM_SETTEXT}, {"WM_CLOSE", WM_CLOSE},         {"WM_KEYDOWN", WM_KEYDOWN},
        {"WM_CHAR", WM_CHAR},       {"WM_COMMAND", WM_COMMAND},     {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
        {"WM_RBUTTONDOWN", WM_RBUTTONDOWN}, {"WM_USER", WM_USER},
    };
    const std::string name = script::toText(args[0]);
    for (const auto& [n, id] : messages)
        if (strcasecmp(n, name.c_str()) == 0) return Value::longInt(static_cast<int32_t>(id));
    // An unknown name throws instead of giving 0, because 0 is itself a message, WM_NULL.
    throw ValueError("winGetMessageId: unknown message " + name);
}

// The two numbers are the fewest and the most arguments. The functions index args on the strength
// of them; formReturn, whose argument may be left out, tests for it.
const script::Builtin kFormBuiltins[] = {
    {"formReturn", 0, 1, formReturn},
    {"close", 0, 0, closeForm},
    {"disableDefault", 0, 0, disableDefault},
    {"doDefault", 0, 0, nothing},
    {"enableDefault", 0, 0, nothing},
    {"enumWindowNames", 1, 1, enumWindowNames},
    {"enumFormNames", 1, 1, enumFormNames},
    {"WinSendMessage", 4, 4, winSendMessage},
    {"WinPostMessage", 4, 4, winPostMessage},
    {"winGetMessageId", 1, 1, winGetMessageId},
    {"captionNextDialog", 1, 1, captionNextDialog},
    {"play", 1, 1, playScript},
    {nullptr, 0, 0, nullptr},
};

}  // namespace

void registerFormBuiltins() { script::registerBuiltins(kFormBuiltins); }

}  // namespace pellam::forms
