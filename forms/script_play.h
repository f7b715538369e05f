// play(scriptName): runs a script file from a form's methods, as the host's scripts are started
// from other code (script_play.cpp).
#pragma once

#include <vector>

#include "script/value.h"

namespace pellam::script {
class Interpreter;
}

namespace pellam::forms {

// play(scriptName String): loads the script (a path relative to the directory of the form whose
// method runs, else the current directory, or ":alias:name"; no extension: ".ssl"; ".sdl" reads
// the ".ssl" beside it) and runs its method run(var eventInfo Event); blank. A script that does not
// exist, does not load or has no such run method is an error.
script::Value playScript(script::Interpreter& interp, std::vector<script::Value>& args);

}  // namespace pellam::forms
