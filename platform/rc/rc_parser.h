// Reads a resource script into dialog templates: the parser the pellam-rc tool, the tests and the
// fuzz target share. Stops at the first error.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "platform/rc/rc_diagnostic.h"
#include "platform/rc/rc_script.h"
#include "platform/rc/rc_source.h"

namespace pellam::rc {

struct ParseResult {
    bool ok = false;
    Script script;          // when ok
    Diagnostic diagnostic;  // when not
};

ParseResult parseScript(SourceText script, SourceProvider& includes);

// The control statements: keyword, class and default style (WS_CHILD | WS_VISIBLE come on top).
enum class ControlLayout {
    TextFirst,  // KEYWORD "text", id, x, y, cx, cy [, style]
    IdFirst,    // KEYWORD id, x, y, cx, cy [, style]
    Icon,       // ICON name, id, x, y [, cx, cy [, style]]
    Generic,    // CONTROL "text", id, class, style, x, y, cx, cy
};

struct ControlForm {
    const char* keyword;
    ControlLayout layout;
    const char* className;
    uint32_t defaultStyle;
};

std::span<const ControlForm> controlForms();

}  // namespace pellam::rc
