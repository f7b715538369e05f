// The steps of a user script and the parser that reads them, one step a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform::script {

enum class StepKind {
    ExpectDialog,     // expect dialog "Caption"
    ExpectTemplate,   // expect template "NAME"
    Key,              // key Ctrl+Home
    Type,             // type "text"
    Click,            // click 1
    Select,           // select 105 "Ohio" [ctrl|shift], select 105 #3
    DoubleClick,      // dblclick 105 "Ohio", dblclick 7
    RightClick,       // rclick 7 [ctrl|shift]
    Check,            // check 516 on|off
    ExpectText,       // expect text 102 "abc"
    ExpectItems,      // expect items 105 "a" "b"
    ExpectSelected,   // expect selected 105 "a" #4
    ExpectChecked,
    ExpectUnchecked,
    ExpectVisible,
    ExpectHidden,
    ExpectEnabled,
    ExpectDisabled,
    Dump,
    Snapshot,         // snapshot FILE.png
};

// A key with the modifiers held around it.
struct KeyStroke {
    WPARAM key = 0;  // virtual key
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool operator==(const KeyStroke&) const = default;
};

// A list item named by its text or, written #3, by its index.
struct ItemRef {
    int index = -1;  // >= 0: by index
    std::string text;
    bool byIndex() const { return index >= 0; }
    bool operator==(const ItemRef&) const = default;
};

// A modifier held down during a click.
enum class Hold { None, Shift, Control };

struct Step {
    StepKind kind = StepKind::Dump;
    int line = 0;                // line in the script, from 1
    int control = 0;             // the control's id, for the steps that name one
    std::string text;            // caption, template name, typed or expected text
    KeyStroke key;               // key
    std::vector<ItemRef> items;  // select / dblclick (at most one), expect items / selected
    Hold hold = Hold::None;      // select / dblclick
    bool on = false;             // check
};

struct ParsedScript {
    std::vector<Step> steps;
    std::vector<std::string> errors;  // "ORIGIN line N: what is wrong", in line order
    bool ok() const { return errors.empty(); }
};

// Reads a whole script. `origin` names it in error messages (a file's path, or "script").
// Every line is checked, so all errors are reported at once; with errors, `steps` holds the
// lines that were good.
PLATFORM_EXPORT ParsedScript parseScript(std::string_view text, std::string_view origin = "script");

// A key name as written after `key`: Enter, Escape, Tab, Up, Down, Left, Right, PageUp,
// PageDown, Home, End, Insert, Delete, Backspace, Space, F1 to F12, a letter or a digit, each
// after any of Shift+, Ctrl+ and Alt+. Names compare without regard to case; a letter names its
// key, so `key a` and `key A` both type "a" and `key Shift+A` types "A".
PLATFORM_EXPORT std::optional<KeyStroke> parseKeyName(std::string_view name);

// The step's keyword as written in a script ("expect text", "dblclick"), for messages.
PLATFORM_EXPORT const char* stepName(StepKind kind);

}  // namespace pellam::platform::script
