// Messages: delivery to window procedures, the queue functions, translation and the default
// window procedure.
//
// SendMessage calls the window procedure at once (0 for a bad handle). PostMessage queues
// (FALSE for a bad handle; handle 0 queues a message for no window, which DispatchMessage
// ignores). The window system records WM_SETFONT's font for every window as the message is
// delivered, and DefWindowProc answers WM_GETFONT from that record, so controls need not keep
// their font. DefWindowProc keeps the window text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH),
// answers WM_NCCREATE with TRUE, destroys the window on WM_CLOSE, turns WM_SYSCOMMAND SC_CLOSE
// into WM_CLOSE, and answers everything else with 0.
// TranslateMessage: see presenter.h for which keys make characters.
#include <algorithm>
#include <cstring>

#include "platform/user/dialog_box.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/presenter.h"
#include "platform/user/trace.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"
#include "platform/user/window_system.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = findWindow(window);
    if (w == nullptr) return 0;
    if (message == WM_SETFONT) w->font = static_cast<HFONT>(wParam);
    const WNDPROC procedure = w->procedure;
    traceMessage(window, message, wParam, lParam);
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

// The character a key makes, or -1. Shift and Ctrl come from the keyboard state.
int characterOf(WPARAM key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (key >= 'A' && key <= 'Z') {
        if (control) return key - 'A' + 1;
        return shift ? key : key - 'A' + 'a';
    }
    if (control) return key == VK_RETURN ? '\n' : key == VK_SPACE ? ' ' : -1;  // Ctrl+Space is a space
    if (key >= '0' && key <= '9') return shift ? -1 : key;
    switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    default: return -1;
    }
}

}  // namespace

}  // namespace pellam::platform

using namespace pellam::platform;

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return deliver(window, message, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND item = GetDlgItem(dialog, id);
    return item != 0 ? deliver(item, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window != 0) {
        const Window* w = findWindow(window);
        if (w == nullptr || w->destroying) return FALSE;
    }
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return messageQueue().post(msg) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    MSG msg{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(exitCode);
    messageQueue().post(msg);
}

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last)
{
    startWindowSystem();
    MSG taken{};
    int idle = 0;
    while (!messageQueue().take(&taken, window, first, last, true)) {
        const size_t before = messageQueue().size();
        if (!currentPresenter().supplyInput(activeDialog())) {
            taken = MSG{};
            taken.message = WM_QUIT;
            break;
        }
        idle = messageQueue().size() == before ? idle + 1 : 0;
        if (idle >= kMaxIdleRounds) {
            taken = MSG{};
            taken.message = WM_QUIT;
            break;
        }
    }
    if (msg != nullptr) *msg = taken;
    return taken.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove)
{
    MSG taken{};
    if (!messageQueue().take(&taken, window, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
    if (msg != nullptr) *msg = taken;
    return TRUE;
}

LONG DispatchMessage(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == 0) return 0;
    return static_cast<LONG>(deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam));
}

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    const int character = characterOf(msg->wParam);
    if (character < 0) return FALSE;
    MSG made{};
    made.hwnd = msg->hwnd;
    made.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    made.wParam = static_cast<WPARAM>(character);
    made.lParam = msg->lParam;
    return messageQueue().postFront(made) ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

int GetKeyState(int virtualKey)
{
    return messageQueue().keyState(virtualKey);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = findWindow(window);
    if (w == nullptr) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        w->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        currentPresenter().windowChanged(window);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        const size_t count = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buffer, w->text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_GETFONT: return w->font;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}
