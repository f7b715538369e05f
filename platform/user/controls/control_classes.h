// The registration of the standard control classes, each implemented in its class's own file
// (static_control.cpp, button_control.cpp, edit_control.cpp, list_box_control.cpp,
// combo_box_control.cpp, scroll_bar_control.cpp, bwcc_controls.cpp).
#pragma once

#include "platform/win_user.h"

namespace pellam::platform {

// Class registration, called once when the window system starts (window_system.cpp).
void registerStaticClass();     // "STATIC"
void registerButtonClass();     // "BUTTON"
void registerEditClass();       // "EDIT"
void registerListBoxClass();    // "LISTBOX"
void registerComboBoxClass();   // "COMBOBOX"
void registerScrollBarClass();  // "SCROLLBAR"
void registerBwccClasses();     // "BorBtn", "BorShade"

}  // namespace pellam::platform
