// Catching errors at the platform's message dispatch and raising them where the script's call returns.
#include "script/dispatch_boundary.h"

#include <exception>

#include "platform/user/window_inspect.h"
#include "platform/win_user.h"

namespace pellam::script {

namespace {
std::exception_ptr& pending()
{
    static std::exception_ptr error;
    return error;
}
}  // namespace

bool runAtDispatchBoundary(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (...) {
        if (!pending()) pending() = std::current_exception();
    }
    if (HWND dialog = pellam::platform::activeDialog()) EndDialog(dialog, IDCANCEL);
    return false;
}

bool dispatchErrorPending() { return static_cast<bool>(pending()); }

void raisePendingDispatchError()
{
    if (!pending()) return;
    std::exception_ptr error = pending();
    pending() = nullptr;
    std::rethrow_exception(error);
}

void discardPendingDispatchError() { pending() = nullptr; }

}  // namespace pellam::script
