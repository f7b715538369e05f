// captionNextDialog(title): the caption of the next modal dialog that runs (dialog_caption.cpp),
// for the system's dialogs that take no title of their own (colour, font).
#pragma once

#include <vector>

#include "script/value.h"

namespace pellam::script {
class Interpreter;
}

namespace pellam::forms {

// captionNextDialog(title String): the next modal dialog whose loop starts gets `title` as its
// caption before any input reaches it; "" cancels a caption still waiting for its dialog.
script::Value captionNextDialog(script::Interpreter& interp, std::vector<script::Value>& args);

}  // namespace pellam::forms
