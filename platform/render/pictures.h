// The pictures the renderer draws itself (pictures.cpp): the information and attention pictures
// of the message dialogs, and the message box's icons, in our own artwork.
#pragma once

#include <string_view>

#include "platform/render/pixel_buffer.h"

namespace pellam::platform::render {

// Draws the picture `name` ("info", "attention"; the icons "asterisk", "exclamation", "hand",
// "question") centred in `area`; false, drawing nothing, for a name it does not know.
bool drawPicture(const Canvas& canvas, const Rect& area, std::string_view name);

}  // namespace pellam::platform::render
