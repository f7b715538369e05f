// Passing the presenter calls on, and ending waiting dialogs with Cancel after the deadline.
#include "apps/dialog_commands/dialog_watch.h"

#include "platform/win_messages.h"
#include "platform/win_user.h"

namespace pellam::host {

// Stands between the modal loop and the presenter below, passing calls down until the deadline,
// after which requests from an active dialog are met with a posted Cancel.
DialogWatch::DialogWatch(platform::Presenter& inner, std::optional<Clock::duration> timeout,
                         std::function<Clock::time_point()> now)
    : inner_(inner), now_(std::move(now))
{
    // Calls the member because the parameter has been moved from.
    if (timeout) deadline_ = now_() + *timeout;
}

bool DialogWatch::supplyInput(HWND activeDialog)
{
    // With no active dialog there is nothing to cancel, so the request goes down even after the
    // deadline.
    if (deadline_ && activeDialog != 0 && now_() >= *deadline_) {
        timedOut_ = true;
        PostMessage(activeDialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    return inner_.supplyInput(activeDialog);
}

void DialogWatch::dialogShown(HWND dialog)
{
    ++shown_;
    inner_.dialogShown(dialog);
}

void DialogWatch::dialogClosed(HWND dialog)
{
    // The reader runs before the presenter below hears of the close.
    if (closeReader_) closeReader_(dialog);
    inner_.dialogClosed(dialog);
}

void DialogWatch::windowChanged(HWND window) { inner_.windowChanged(window); }

}  // namespace pellam::host
