// The one interface through which the window system shows its dialogs and asks for input.
//
// A presenter (headless script player, X11 window, terminal) plugs in here; nothing else in the
// window system knows which one runs. Exactly one is current: the top of a stack of owner tokens
// (installPresenter below), else the default one. The window system calls it as follows:
//
// - dialogShown(dialog): a modal dialog has just become visible (after WM_INITDIALOG, its focus
//   set). activeDialog() is that dialog from now on.
// - supplyInput(dialog): a modal loop found the queue empty while `dialog` (the innermost modal
//   dialog) waits. The presenter posts zero or more input messages with PostMessage and returns
//   true, or returns false when no input can ever come. It may also do work that posts nothing
//   (check an expectation, write a dump) and return true; it is called again while the queue
//   stays empty. An interactive presenter blocks inside until something happens.
//   If supplyInput keeps returning true while the loop takes no input for the dialog (no key,
//   character or mouse message for it or its controls; other messages posted do not count) and
//   the dialog does not end, the loop gives up after kMaxIdleRounds calls in a row and treats
//   input as run out, so a faulty presenter can never hang a test.
// - dialogClosed(dialog): the modal loop has ended; the dialog still exists (its controls can be
//   read) and is destroyed right after the call.
// - windowChanged(window): something shown may have changed (InvalidateRect, UpdateWindow).
// - interactive(): whether a person is there (WinHelp opens a viewer only then).
//
// When input runs out (supplyInput returned false) the loop writes
//     no more input while dialog "CAPTION" (template NAME) waits
// to standard error, ends the dialog with IDCANCEL and records the failure: inputExhausted()
// stays true until resetInputExhausted(). The script player turns it into a non-zero exit.
// GetMessage outside any modal loop asks the presenter too (dialog 0); when no input can come
// it returns FALSE with a WM_QUIT message, which ends a host's message loop; that alone records
// no failure.
//
// How input enters (every presenter follows these rules, so that hooks and the dialog manager
// see what they would see from a person):
// - Keys are the real messages: WM_KEYDOWN then WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP with
//   Alt). lParam: repeat count 1 in the low word; key-up messages also set bits 30 and 31 (KF_
//   bits in win_messages.h); Alt sets bit 29. Post them to window 0: the queue hands a keyboard
//   message for window 0 to the window that has the focus when the message is taken (else the
//   innermost modal dialog, else the active window), as the real input queue does, so several
//   keys posted at once act as if typed one after another (Tab, Tab moves twice).
// - Characters: TranslateMessage makes WM_CHAR (WM_SYSCHAR with Alt) from every WM_KEYDOWN of a
//   character key, as the real system does: letters (lower case unless Shift is down; Ctrl+letter
//   gives 1 to 26), digits (not with Shift), Space, Enter ('\r'; Ctrl+Enter '\n'), Tab ('\t'),
//   Escape (0x1B) and Backspace (8); no other key makes a character. A presenter therefore never posts the WM_CHAR of a key it posted as WM_KEYDOWN; text is
//   posted as WM_CHAR messages alone (to window 0 as well), without key-down or key-up, and so
//   are characters no key above makes (punctuation). Nothing is ever doubled.
// - Modifiers: hold Shift or Ctrl by posting WM_KEYDOWN of VK_SHIFT / VK_CONTROL before and
//   WM_KEYUP after the key or click. GetKeyState follows the key messages as a message loop takes
//   them from the queue, as on the real system.
// - Mouse: WM_LBUTTONDOWN, WM_LBUTTONUP (a double click: DOWN, UP, WM_LBUTTONDBLCLK, UP) posted
//   to the control, lParam = MAKELPARAM(x, y) in the control's client pixels, wParam the MK_
//   flags (MK_LBUTTON on the down message, MK_SHIFT / MK_CONTROL while held). A control that
//   takes the focus on a click sets it itself.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform {

class PLATFORM_EXPORT Presenter {
public:
    virtual ~Presenter();

    // Posts input for the waiting dialog; false when no input can ever come.
    virtual bool supplyInput(HWND activeDialog) = 0;
    virtual void dialogShown(HWND dialog);
    virtual void dialogClosed(HWND dialog);
    virtual void windowChanged(HWND window);
    // Whether a person sees the windows and gives the input (x11, tty); false by default.
    virtual bool interactive() const;
};

// Calls of supplyInput in a row without progress before a loop gives up: a modal loop counts
// calls after which it took no input for its dialog, GetMessage calls that post nothing.
inline constexpr int kMaxIdleRounds = 100000;

// Owns one entry of the stack of installed presenters (not the presenter itself, which must
// outlive the token). Removing the entry, by reset() or the destructor, takes out that entry
// wherever it stands; the others keep their order. Nothing is ever put back by pointer, so a
// presenter that is gone can never become current again. Move-only; a moved-from or reset
// token owns nothing.
class PLATFORM_EXPORT PresenterToken {
public:
    PresenterToken() = default;
    ~PresenterToken();
    PresenterToken(PresenterToken&& other) noexcept;
    PresenterToken& operator=(PresenterToken&& other) noexcept;
    PresenterToken(const PresenterToken&) = delete;
    PresenterToken& operator=(const PresenterToken&) = delete;

    void reset();
    bool installed() const { return entry_ != 0; }

private:
    friend PresenterToken installPresenter(Presenter& presenter);
    explicit PresenterToken(unsigned long long entry) : entry_(entry) {}

    unsigned long long entry_ = 0;  // 0: owns nothing
};

// Pushes `presenter` on the stack; it is current until its token goes or another is pushed.
[[nodiscard]] PLATFORM_EXPORT PresenterToken installPresenter(Presenter& presenter);
// The top of the stack, or the default presenter (no input at all) when the stack is empty.
PLATFORM_EXPORT Presenter& currentPresenter();

// Whether a modal loop ran out of input since the last reset.
PLATFORM_EXPORT bool inputExhausted();
PLATFORM_EXPORT void resetInputExhausted();
// Called by the modal loop when input runs out: writes the message and records the failure.
PLATFORM_EXPORT void reportInputExhausted(HWND dialog);

}  // namespace pellam::platform
