// Shared pieces of the window-system tests: a recording window class, minimal button and edit
// classes for dialog tests, a presenter that plays a list of steps, and template registration.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user/controls/control_services.h"
#include "platform/kernel/resource_registry.h"
#include "platform/user/presenter.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"

namespace window_test {

// One message as a recording window saw it.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    bool operator==(const Seen&) const = default;
};

inline std::vector<Seen>& seen()
{
    static std::vector<Seen> log;
    return log;
}

// Messages a recording window keeps in its log (everything else passes unseen).
inline bool recorded(UINT message)
{
    switch (message) {
    case WM_CREATE: case WM_DESTROY: case WM_NCDESTROY: case WM_SETFOCUS: case WM_KILLFOCUS:
    case WM_ENABLE: case WM_COMMAND: case WM_USER + 100: case WM_USER + 101: case WM_CHAR:
    case WM_KEYDOWN: case WM_SHOWWINDOW: case WM_SETFONT:
        return true;
    default: return false;
    }
}

inline LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (recorded(message)) seen().push_back({window, message, wParam});
    return DefWindowProc(window, message, wParam, lParam);
}

inline constexpr const char* kRecorder = "CoreTestRecorder";
inline constexpr const char* kButton = "CoreTestButton";
inline constexpr const char* kEdit = "CoreTestEdit";
inline constexpr UINT kClick = 0x00F5;

// A push / check / radio button: answers the real button's dialog codes, takes BM_SETSTYLE,
// keeps a check state, and a click (message 0x00F5) checks an auto radio button (unchecking the
// others of its group) and sends BN_CLICKED.
inline LRESULT buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (recorded(message)) seen().push_back({window, message, wParam});
    const DWORD kind = GetWindowLong(window, GWL_STYLE) & BS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE:
        if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (kind == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case BM_SETSTYLE:
        SetWindowLong(window, GWL_STYLE, (GetWindowLong(window, GWL_STYLE) & ~0xFFFF) | (wParam & 0xFFFF));
        return 0;
    case BM_GETCHECK: return GetWindowLong(window, 0);
    case BM_SETCHECK: SetWindowLong(window, 0, wParam); return 0;
    case kClick:
        if (kind == BS_AUTORADIOBUTTON) {
            const HWND parent = GetParent(window);
            for (HWND other : pellam::platform::childWindows(parent))
                if (other != window && (pellam::platform::windowStyle(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessage(other, BM_SETCHECK, 0, 0);
            SetWindowLong(window, 0, 1);
        }
        pellam::platform::notifyParent(window, BN_CLICKED);
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

// An edit: the real edit's dialog codes (a multi-line edit with ES_WANTRETURN also claims
// Enter), EM_SETSEL recorded as WM_USER + 100 with the packed range as wParam's stand-in.
inline LRESULT editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (recorded(message)) seen().push_back({window, message, wParam});
    const DWORD style = GetWindowLong(window, GWL_STYLE);
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if ((style & ES_MULTILINE) && (style & ES_WANTRETURN) && msg != nullptr &&
            msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case EM_SETSEL:
        seen().push_back({window, WM_USER + 100, static_cast<WPARAM>(HIWORD(lParam))});
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

inline void registerTestClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.lpfnWndProc = recordingProcedure;
    wc.lpszClassName = kRecorder;
    RegisterClass(&wc);
    wc.lpfnWndProc = buttonProcedure;
    wc.lpszClassName = kButton;
    wc.cbWndExtra = 4;
    RegisterClass(&wc);
    wc.lpfnWndProc = editProcedure;
    wc.lpszClassName = kEdit;
    wc.cbWndExtra = 0;
    RegisterClass(&wc);
}

// Plays its steps, one per call of supplyInput; false when they have run out.
class StepPresenter : public pellam::platform::Presenter {
public:
    using Step = std::function<void(HWND dialog)>;
    explicit StepPresenter(std::vector<Step> steps)
        : steps_(std::move(steps)), installed_(pellam::platform::installPresenter(*this))
    {
    }
    StepPresenter(const StepPresenter&) = delete;  // the stack holds this object's address
    StepPresenter& operator=(const StepPresenter&) = delete;

    bool supplyInput(HWND dialog) override
    {
        if (next_ >= steps_.size()) return false;
        steps_[next_++](dialog);
        return true;
    }
    void dialogShown(HWND dialog) override { shown.push_back(dialog); }
    void dialogClosed(HWND dialog) override { closed.push_back(dialog); }

    std::vector<HWND> shown, closed;

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    pellam::platform::PresenterToken installed_;  // on the stack while this presenter lives
};

// Posts a key press for the focus, as presenters do (window 0: the queue routes it).
inline void postKey(HWND, WPARAM key)
{
    PostMessage(0, WM_KEYDOWN, key, 1);
    PostMessage(0, WM_KEYUP, key, 1 | KF_PREVDOWN_BIT | KF_UP_BIT);
}

inline void postShiftKey(HWND dialog, WPARAM key)
{
    PostMessage(0, WM_KEYDOWN, VK_SHIFT, 1);
    postKey(dialog, key);
    PostMessage(0, WM_KEYUP, VK_SHIFT, 1 | KF_PREVDOWN_BIT | KF_UP_BIT);
}

// Registers templates under a module name for the life of the object.
class RegisteredTemplates {
public:
    RegisteredTemplates(const char* module, const pellam::platform::DialogTemplate* dialogs, int count)
        : module_(module), table_{dialogs, count}
    {
        pellam::platform::registerResources(module_, &table_);
    }
    ~RegisteredTemplates() { pellam::platform::unregisterResources(module_); }

private:
    const char* module_;
    pellam::platform::ResourceTable table_;
};

// Empties the queue and the keyboard state a test may have left behind.
inline void drainQueue()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace window_test
