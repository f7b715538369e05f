// A character-cell picture of a dialog's layout, one cell for 8 by 16 pixels (the system
// font's cell), as a terminal would show it.
#pragma once

#include <string>
#include <vector>

#include "platform/win_user_types.h"

namespace pellam::platform::script {

// The picture of `dialog`'s visible controls inside a frame, each row ending in '\n':
// push buttons [OK], the default one <OK>, check boxes [x] and [ ], radio buttons (*) and ( ),
// group boxes as frames, lists between side edges, edits [text___] (a password as one * a character),
// combo boxes [text  v], static text as it is, list items with > before the selected ones.
// Mnemonic ampersands are dropped. Later controls draw over earlier ones where they overlap.
std::string cellPicture(HWND dialog);

}  // namespace pellam::platform::script
