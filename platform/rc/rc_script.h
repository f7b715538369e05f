// What the resource compiler reads out of a script: its dialog templates, with complete styles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellam::rc {

struct ControlSpec {
    std::string text;       // "" when none; an icon or numeric text as "#123"
    int16_t id = 0;
    std::string className;  // "BUTTON", "EDIT", ... or as written in a CONTROL statement
    uint32_t style = 0;     // WS_CHILD | WS_VISIBLE, the statement's defaults and the given style
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    int line = 0;
};

struct DialogSpec {
    std::string name;       // as written; a numeric name as "#123"
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string fontName;
    int16_t fontSize = 0;
    std::vector<ControlSpec> controls;
    std::string file;
    int line = 0;
};

struct Script {
    std::vector<DialogSpec> dialogs;
    std::vector<std::string> dependencies;  // the script and every file it included
};

}  // namespace pellam::rc
