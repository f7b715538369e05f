// The presenter a dialog command puts over the current one (a user script, a screen) for the time
// of its dialog: it passes everything on, counts the dialogs shown, lets the command read a
// dialog's controls as it closes, and holds the --timeout deadline. Implemented in dialog_watch.cpp.
//
// The deadline is kept inside the modal loop's own rules: whenever a loop asks for input after the
// deadline, the watch posts WM_COMMAND IDCANCEL to the waiting dialog instead of asking the
// presenter below, so every dialog still open ends with Cancel, innermost first. Nothing
// interrupts the library in the middle of a call. A presenter that blocks inside supplyInput
// while nobody types is seen to time out only when it returns.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/user/presenter.h"

namespace pellam::host {

class DialogWatch : public platform::Presenter {
public:
    using Clock = std::chrono::steady_clock;

    // The deadline, when there is one, counts from now.
    DialogWatch(platform::Presenter& inner, std::optional<Clock::duration> timeout,
                std::function<Clock::time_point()> now = Clock::now);

    bool supplyInput(HWND activeDialog) override;
    void dialogShown(HWND dialog) override;
    void dialogClosed(HWND dialog) override;
    void windowChanged(HWND window) override;

    // Called with every dialog that closes, before it is destroyed (its controls can be read).
    void onClose(std::function<void(HWND)> reader) { closeReader_ = std::move(reader); }

    bool timedOut() const { return timedOut_; }
    int dialogsShown() const { return shown_; }

private:
    platform::Presenter& inner_;
    std::optional<Clock::time_point> deadline_;
    std::function<Clock::time_point()> now_;
    std::function<void(HWND)> closeReader_;
    bool timedOut_ = false;
    int shown_ = 0;
};

}  // namespace pellam::host
