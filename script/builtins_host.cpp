// Built-ins that reach the host: message() on standard output, the message boxes through the
// platform's MessageBox (so user scripts answer them), sleep(), beep(), fail(), errorShow(),
// errorMessage() and ignoreCaseInLocate() (the case setting of the cursors' locates).
#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>

#include "platform/user/message_box.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "script/builtins.h"
#include "script/dispatch_boundary.h"
#include "script/interpreter.h"
#include "script/script_error.h"
#include "script/table_cursor.h"

namespace pellam::script {

namespace {

std::string joined(const std::vector<Value>& args, size_t from = 0)
{
    std::string text;
    for (size_t i = from; i < args.size(); ++i) text += toText(args[i]);
    return text;
}

Value message(Interpreter& interp, std::vector<Value>& args)
{
    interp.out() << joined(args) << '\n';
    interp.out().flush();
    return Value();
}

int box(const std::vector<Value>& args, UINT type)
{
    std::string caption = toText(args[0]);
    std::string text = toText(args[1]);
    int answer = MessageBox(0, text.c_str(), caption.c_str(), type);
    raisePendingDispatchError();  // an event that the box's loop dispatched failed
    return answer;
}

Value msgInfo(Interpreter&, std::vector<Value>& args)
{
    box(args, MB_OK | MB_ICONASTERISK);
    return Value();
}
Value msgStop(Interpreter&, std::vector<Value>& args)
{
    box(args, MB_OK | MB_ICONHAND);
    return Value();
}
Value msgQuestion(Interpreter&, std::vector<Value>& args)
{
    return Value::string(box(args, MB_YESNO | MB_ICONQUESTION) == IDYES ? "Yes" : "No");
}
Value msgYesNoCancel(Interpreter&, std::vector<Value>& args)
{
    int answer = box(args, MB_YESNOCANCEL | MB_ICONQUESTION);
    return Value::string(answer == IDYES ? "Yes" : answer == IDNO ? "No" : "Cancel");
}

// sleep(ms) runs the platform's message loop for that long (at most an hour); sleep() only
// dispatches what is waiting.
Value sleepFor(Interpreter&, std::vector<Value>& args)
{
    double ms = args.empty() ? 0 : args[0].num();
    if (!(ms >= 0)) ms = 0;
    if (ms > 3600000) throw ValueError("sleep of more than an hour");
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000));
    do {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
    raisePendingDispatchError();
    return Value();
}

Value beep(Interpreter&, std::vector<Value>&)
{
    MessageBeep(0);
    return Value();
}

Value fail(Interpreter&, std::vector<Value>& args)
{
    throw ScriptFailure(args.empty() ? std::string("fail() was called") : joined(args));
}

Value errorShow(Interpreter& interp, std::vector<Value>&)
{
    if (const auto& error = interp.caughtError())
        MessageBox(0, error->message().c_str(), "Error", MB_OK | MB_ICONHAND);
    return Value();
}

Value errorMessage(Interpreter& interp, std::vector<Value>&)
{
    const auto& error = interp.caughtError();
    return Value::string(error ? error->message() : "");
}

// ignoreCaseInLocate([yes]): the locates of every cursor compare letters without regard to case
// (no argument: Yes), or again with it.
Value ignoreCaseInLocate(Interpreter&, std::vector<Value>& args)
{
    setLocateIgnoresCase(args.empty() || args[0].logical());
    return Value();
}

}  // namespace

const Builtin kHostBuiltins[] = {
    {"message", 0, 64, message},
    {"msgInfo", 2, 2, msgInfo},
    {"msgStop", 2, 2, msgStop},
    {"msgQuestion", 2, 2, msgQuestion},
    {"msgYesNoCancel", 2, 2, msgYesNoCancel},
    {"sleep", 0, 1, sleepFor},
    {"beep", 0, 0, beep},
    {"fail", 0, 8, fail},
    {"errorShow", 0, 0, errorShow},
    {"errorMessage", 0, 0, errorMessage},
    {"ignoreCaseInLocate", 0, 1, ignoreCaseInLocate},
    {nullptr, 0, 0, nullptr},
};

}  // namespace pellam::script
