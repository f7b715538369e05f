// Support for the standard controls' tests: a parent window that records its children's
// WM_COMMAND notifications, held keys and clicks, and modal dialogs driven round by round.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/resource_registry.h"
#include "platform/user/presenter.h"
#include "platform/win_user.h"

namespace pellam::platform::testing {

inline void setKeyHeld(HWND window, WPARAM key, bool held);

struct Notification {
    int id;
    WORD code;
    HWND control;
};

class ControlTestParent {
public:
    ControlTestParent()
    {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = procedure;
            wc.lpszClassName = "StandardControlsTestParent";
            return RegisterClass(&wc) != 0;
        }();
        (void)registered;
        log().clear();
        onNotification() = nullptr;
        window_ = CreateWindow("StandardControlsTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, 0,
                               0, 0, nullptr);
    }
    ~ControlTestParent()
    {
        onNotification() = nullptr;
        // A test that stopped half-way leaves no modifier held for the next one.
        for (WPARAM key : {VK_SHIFT, VK_CONTROL})
            if (GetKeyState(key) & 0x8000) setKeyHeld(window_, key, false);
        if (IsWindow(window_)) DestroyWindow(window_);
    }
    ControlTestParent(const ControlTestParent&) = delete;
    ControlTestParent& operator=(const ControlTestParent&) = delete;

    HWND handle() const { return window_; }

    HWND create(const char* className, const char* text, DWORD style, int id, int width = 160,
                int height = 24, int x = 0, int y = 0) const
    {
        return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window_,
                            static_cast<HMENU>(id), 0, nullptr);
    }

    // Notification codes received so far, oldest first, and forgets them.
    std::vector<WORD> takeCodes()
    {
        std::vector<WORD> codes;
        for (const auto& n : log()) codes.push_back(n.code);
        log().clear();
        return codes;
    }
    static std::vector<Notification>& log()
    {
        static std::vector<Notification> entries;
        return entries;
    }
    // Called after each notification is recorded (a test may destroy the control in it).
    using Hook = void (*)(const Notification&);
    static Hook& onNotification()
    {
        static Hook hook = nullptr;
        return hook;
    }

private:
    static LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND) {
            const Notification n{wParam, HIWORD(lParam), LOWORD(lParam)};
            log().push_back(n);
            if (onNotification() != nullptr) onNotification()(n);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    HWND window_ = 0;
};

// Takes every queued message and dispatches it, so GetKeyState follows posted key messages.
inline void pumpMessages()
{
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Holds or releases a modifier key (VK_SHIFT, VK_CONTROL) as a message loop would see it.
inline void setKeyHeld(HWND window, WPARAM key, bool held)
{
    PostMessage(window, held ? WM_KEYDOWN : WM_KEYUP, key, held ? 1 : static_cast<LPARAM>(0xC0000001u));
    pumpMessages();
}

inline void click(HWND control, int x, int y, WPARAM keys = 0)
{
    SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    SendMessage(control, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
}

inline std::string textOf(HWND window)
{
    char buffer[512] = {};
    SendMessage(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// A presenter that runs one round a time whenever the modal loop waits: each round may post
// input or look at the dialog. When the rounds run out no more input can come.
class RoundsPresenter : public Presenter {
public:
    using Round = std::function<void(HWND dialog)>;
    explicit RoundsPresenter(std::vector<Round> rounds) : rounds_(std::move(rounds)) {}
    bool supplyInput(HWND dialog) override
    {
        if (next_ >= rounds_.size()) return false;
        rounds_[next_++](dialog);
        return true;
    }

private:
    std::vector<Round> rounds_;
    size_t next_ = 0;
};

// Runs a modal dialog of one template under a RoundsPresenter; the dialog's result.
inline int runDialog(const DialogTemplate& dialog, DLGPROC procedure, std::vector<RoundsPresenter::Round> rounds)
{
    const ResourceTable table{&dialog, 1};
    registerResources("STDCONTROLTESTS", &table);
    RoundsPresenter presenter(std::move(rounds));
    auto installed = installPresenter(presenter);
    const int result = DialogBoxParam(0, dialog.name, 0, procedure, 0);
    installed.reset();
    unregisterResources("STDCONTROLTESTS");
    resetInputExhausted();
    return result;
}

// A key press as a person makes it: WM_KEYDOWN and WM_KEYUP to the focus.
inline void postKey(HWND dialog, WPARAM key)
{
    const HWND target = GetFocus() != 0 ? GetFocus() : dialog;
    PostMessage(target, WM_KEYDOWN, key, 1);
    PostMessage(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

}  // namespace pellam::platform::testing
