// Pictures of dialogs as PNG files: one on demand (the user script's `snapshot FILE.png`), and
// the PELLAM_SNAPSHOTS setting's pictures of every dialog (snapshots.cpp).
//
// With PELLAM_SNAPSHOTS=DIR every presenter calls dialogShown and dialogClosed below, which write
// DIR/NNN-TEMPLATE-shown.png when a dialog is first shown and DIR/NNN-TEMPLATE-closed.png just
// before it closes: NNN counts the dialogs of the process from 001, TEMPLATE is the template's
// name ("dialog" for one made without a template), so a run's pictures sort in the order the
// dialogs came. DIR is made when missing. A picture that cannot be written is reported on
// standard error (once a run) and changes nothing else.
#pragma once

#include <string>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform::render {

// Writes the picture of `dialog` with its frame (as the active window) to `path`; false with
// `error` saying why.
PLATFORM_EXPORT bool writeSnapshot(HWND dialog, const std::string& path, std::string* error);

// The PELLAM_SNAPSHOTS pictures; nothing when the setting is not set.
PLATFORM_EXPORT void snapshotDialogShown(HWND dialog);
PLATFORM_EXPORT void snapshotDialogClosed(HWND dialog);

// Headless without a script no input can come, yet PELLAM_SNAPSHOTS still pictures each dialog
// before it is cancelled: this installs a presenter that takes the pictures and gives no input.
PLATFORM_EXPORT void installSnapshotPresenter();

}  // namespace pellam::platform::render
