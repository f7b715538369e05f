// Message-filter hooks.
#include "platform/user/hooks.h"

#include <algorithm>
#include <vector>

#include "platform/kernel/handle_cycle.h"

namespace pellam::platform {

namespace {

constexpr HANDLE kCurrentTask = 1;

struct Hook {
    HHOOK handle;
    HOOKPROC procedure;
};

struct HookChain {
    std::vector<Hook> hooks;  // oldest first
    HandleCycle handles{1, 0xFFFF};
};

HookChain& chain()
{
    static auto* c = new HookChain;  // never destroyed, as the window table
    return *c;
}

// The hook installed just before `hook` (or the newest when `hook` is 0), or null.
const Hook* hookBefore(HHOOK hook)
{
    auto& hooks = chain().hooks;
    if (hook == 0) return hooks.empty() ? nullptr : &hooks.back();
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end() || it == hooks.begin()) return nullptr;
    return &*(it - 1);
}

LRESULT callHook(const Hook* hook, int code, WPARAM wParam, LPARAM lParam)
{
    if (hook == nullptr) return 0;
    const HOOKPROC procedure = hook->procedure;  // the vector may change during the call
    return procedure(code, wParam, lParam);
}

}  // namespace

bool callMessageFilter(MSG* msg, int code)
{
    if (msg == nullptr) return false;
    return callHook(hookBefore(0), code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

int installedHookCount()
{
    return static_cast<int>(chain().hooks.size());
}

}  // namespace pellam::platform

using namespace pellam::platform;

HHOOK SetWindowsHookEx(int hookId, HOOKPROC proc, HINSTANCE instance, HANDLE task)
{
    if (hookId != WH_MSGFILTER || proc == nullptr) return 0;
    if (task != 0 && task != kCurrentTask) return 0;
    HookChain& c = chain();
    const HHOOK handle = c.handles.take();
    if (handle == 0) return 0;  // every handle in use
    c.hooks.push_back({handle, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    HookChain& c = chain();
    // Searched from the newest: hooks are mostly removed newest first.
    const auto it = std::find_if(c.hooks.rbegin(), c.hooks.rend(),
                                 [hook](const Hook& h) { return h.handle == hook; });
    if (it == c.hooks.rend()) return FALSE;
    c.hooks.erase(std::next(it).base());
    c.handles.release(hook);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    if (hook == 0) return 0;
    return callHook(hookBefore(hook), code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code)
{
    return callMessageFilter(msg, code) ? TRUE : FALSE;
}

HANDLE GetCurrentTask()
{
    return kCurrentTask;
}
