// The "BUTTON" control class: push and default push buttons, check boxes (two- and three-state,
// plain and automatic), radio buttons (plain and automatic) and group boxes.
#include <string>

#include "platform/user/controls/control_internals.h"

namespace pellam::platform {
namespace {

// BM_GETSTATE's bits above the check state.
constexpr LRESULT kStatePushed = 0x0004;
constexpr LRESULT kStateFocus = 0x0008;

// Longest sibling walk when looking for a radio group; a guard against a broken window list.
constexpr int kMaxGroupWalk = 10000;

// What a renderer reads: text (WM_GETTEXT), check state (BM_GETCHECK), pushed look and focus
// (BM_GETSTATE); the kind stays in the style.
struct ButtonState {
    std::string text;
    WORD check = 0;          // 0 unchecked, 1 checked, 2 indeterminate (three-state kinds)
    bool pushed = false;     // drawn pressed: BM_SETSTATE, or a press in progress
    bool mouseDown = false;  // a mouse press began on the button and has not been released
    bool spaceDown = false;  // Space went down on the button and has not been released
    bool focused = false;
};

DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

// What a renderer draws, compared before and after each message.
struct ButtonLook {
    WORD check;
    bool pushed, focused;
    DWORD style;
    bool operator==(const ButtonLook&) const = default;
};

ButtonLook lookOf(HWND window, const ButtonState& state)
{
    return {state.check, state.pushed, state.focused, styleOf(window)};
}

class Button {
public:
    Button(HWND window, ButtonState& state, bool pushOnly)
        : window_(window), state_(state), pushOnly_(pushOnly) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_SETTEXT: return setText(lParam);
        case WM_GETTEXT: return copyWindowText(state_.text, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state_.text.size());
        case WM_GETDLGCODE: return dialogCode();
        case WM_SETFOCUS: state_.focused = true; return 0;
        case WM_KILLFOCUS: return killFocus();
        case WM_ENABLE: return wParam ? 0 : cancelPress();
        case WM_LBUTTONDOWN: return mouseDown();
        case WM_LBUTTONDBLCLK: return doubleClick();
        case WM_MOUSEMOVE: return mouseMove(lParam);
        case WM_LBUTTONUP: return mouseUp(lParam);
        case WM_KEYDOWN: return wParam == VK_SPACE ? spaceDown() : 0;
        case WM_KEYUP: return wParam == VK_SPACE ? spaceUp() : 0;
        case BM_GETCHECK: return state_.check;
        case BM_SETCHECK: return setCheck(wParam);
        case BM_GETSTATE: return buttonState();
        case BM_SETSTATE: state_.pushed = wParam != 0; return 0;
        case BM_SETSTYLE: return setStyle(wParam);
        case BM_CLICK_PRIVATE: return clickIfEnabled();
        default: return DefWindowProc(window_, message, wParam, lParam);
        }
    }

private:
    DWORD kind() const
    {
        const DWORD kind = styleOf(window_) & BS_TYPEMASK;
        if (pushOnly_) return kind == BS_DEFPUSHBUTTON ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        return kind;
    }
    bool isGroupBox() const { return kind() == BS_GROUPBOX; }
    bool isRadio() const { return kind() == BS_RADIOBUTTON || kind() == BS_AUTORADIOBUTTON; }
    bool isThreeState() const { return kind() == BS_3STATE || kind() == BS_AUTO3STATE; }
    bool hasCheck() const
    {
        switch (kind()) {
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
        case BS_3STATE: case BS_AUTO3STATE:
            return true;
        default:
            return false;
        }
    }
    // Group boxes take no clicks; disabled buttons take no input.
    bool acceptsInput() const { return !isGroupBox() && IsWindowEnabled(window_); }

    LRESULT setText(LPARAM lParam)
    {
        state_.text = textParameter(lParam);
        DefWindowProc(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state_.text.c_str()));
        return TRUE;
    }

    LRESULT dialogCode() const
    {
        switch (kind()) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    }

    LRESULT buttonState() const
    {
        return state_.check | (state_.pushed ? kStatePushed : 0) | (state_.focused ? kStateFocus : 0);
    }

    LRESULT setCheck(WPARAM wParam)
    {
        if (!hasCheck()) return 0;
        if (isThreeState()) state_.check = wParam > 2 ? 2 : wParam;
        else state_.check = wParam != 0 ? 1 : 0;
        return 0;
    }

    // Replaces the kind bits only, so other style bits survive the dialog manager's switches
    // between BS_PUSHBUTTON and BS_DEFPUSHBUTTON.
    LRESULT setStyle(WPARAM wParam)
    {
        const DWORD style = (styleOf(window_) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
        SetWindowLong(window_, GWL_STYLE, static_cast<LONG>(style));
        return 0;
    }

    // A press that ends without a click: focus lost, button disabled.
    LRESULT cancelPress()
    {
        if (state_.mouseDown || state_.spaceDown) state_.pushed = false;
        state_.mouseDown = false;
        state_.spaceDown = false;
        return 0;
    }

    LRESULT killFocus()
    {
        state_.focused = false;
        return cancelPress();
    }

    bool inside(LPARAM lParam) const
    {
        RECT client{};
        GetClientRect(window_, &client);
        const auto x = static_cast<int16_t>(LOWORD(lParam));
        const auto y = static_cast<int16_t>(HIWORD(lParam));
        return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
    }

    LRESULT mouseDown()
    {
        if (!acceptsInput()) return 0;
        if (GetFocus() != window_) SetFocus(window_);
        state_.mouseDown = true;
        state_.pushed = true;
        return 0;
    }

    // A radio button reports a double click; other buttons take it as a second press.
    LRESULT doubleClick()
    {
        if (!acceptsInput()) return 0;
        if (isRadio()) {
            notifyParent(window_, BN_DOUBLECLICKED);
            return 0;
        }
        return mouseDown();
    }

    // The pressed look follows the pointer while the button is held.
    LRESULT mouseMove(LPARAM lParam)
    {
        if (state_.mouseDown) state_.pushed = inside(lParam) || state_.spaceDown;
        return 0;
    }

    LRESULT mouseUp(LPARAM lParam)
    {
        if (!state_.mouseDown) return 0;
        state_.mouseDown = false;
        if (state_.spaceDown) return 0;  // the press goes on until Space comes up
        state_.pushed = false;
        if (inside(lParam)) click();
        return 0;
    }

    LRESULT spaceDown()
    {
        if (!acceptsInput() || state_.spaceDown || state_.mouseDown) return 0;  // auto-repeat
        state_.spaceDown = true;
        state_.pushed = true;
        return 0;
    }

    LRESULT spaceUp()
    {
        if (!state_.spaceDown) return 0;
        state_.spaceDown = false;
        state_.pushed = false;
        click();
        return 0;
    }

    LRESULT clickIfEnabled()
    {
        if (acceptsInput()) click();
        return 0;
    }

    // The state changes first, BN_CLICKED last: the parent may destroy the button in answer.
    void click()
    {
        switch (kind()) {
        case BS_AUTOCHECKBOX: state_.check = state_.check != 0 ? 0 : 1; break;
        case BS_AUTO3STATE: state_.check = static_cast<WORD>((state_.check + 1) % 3); break;
        case BS_AUTORADIOBUTTON:
            state_.check = 1;
            uncheckGroupSiblings();
            break;
        default: break;
        }
        notifyParent(window_, BN_CLICKED);
    }

    // The group runs from the nearest WS_GROUP control at or before this one up to the control
    // before the next WS_GROUP control; its other radio buttons lose their check.
    void uncheckGroupSiblings()
    {
        HWND first = window_;
        for (int step = 0; step < kMaxGroupWalk && (styleOf(first) & WS_GROUP) == 0; ++step) {
            const HWND previous = GetWindow(first, GW_HWNDPREV);
            if (previous == 0) break;
            first = previous;
        }
        HWND sibling = first;
        for (int step = 0; step < kMaxGroupWalk && sibling != 0; ++step) {
            if (sibling != window_ && (SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0)
                SendMessage(sibling, BM_SETCHECK, 0, 0);
            const HWND next = GetWindow(sibling, GW_HWNDNEXT);
            if (next == 0 || (styleOf(next) & WS_GROUP) != 0) break;
            sibling = next;
        }
    }

    HWND window_;
    ButtonState& state_;
    bool pushOnly_;
};

}  // namespace

LRESULT buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool pushOnly)
{
    switch (message) {
    case WM_NCCREATE:
        DefWindowProc(window, message, wParam, lParam);
        ensureControlState<ButtonState>(window);
        return TRUE;
    case WM_CREATE:
        ensureControlState<ButtonState>(window).text = creationText(window, lParam);
        return 0;
    case WM_NCDESTROY:
        return destroyControlState<ButtonState>(window, wParam, lParam);
    default:
        break;
    }
    auto* state = controlState<ButtonState>(window);
    if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
    const ButtonLook before = lookOf(window, *state);
    const LRESULT result = Button(window, *state, pushOnly).handle(message, wParam, lParam);
    // A changed look is announced to the presenter, unless the button went away meanwhile.
    if (controlState<ButtonState>(window) == state && !(lookOf(window, *state) == before))
        InvalidateRect(window, nullptr, FALSE);
    return result;
}

namespace {

LRESULT buttonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return buttonProcedure(window, message, wParam, lParam, false);
}

}  // namespace

void registerButtonClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = buttonWindowProc;
    wc.lpszClassName = "BUTTON";
    RegisterClass(&wc);
}

}  // namespace pellam::platform
