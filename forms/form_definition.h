// Loading a form file: its object section (form_file.h) and its methods, as one module whose
// methods of objects stand under objectMethodKey; event methods checked for their one
// `var eventInfo` parameter.
#pragma once

#include <memory>
#include <string>

#include "forms/form_file.h"
#include "script/interpreter.h"

namespace pellam::forms {

struct FormDefinition {
    FormFile file;
    std::shared_ptr<script::Module> module;
};

// The events a form's objects answer, by their lower-case names.
bool isEventName(const std::string& key);

// Loads the form file at `path` (reading it whole, as libraries are read). Throws
// script::LoadError naming file:line:column.
FormDefinition loadFormDefinition(script::Interpreter& interp, const std::string& path);
// The same for a text in memory (tests).
FormDefinition loadFormText(script::Interpreter& interp, const std::string& path, const std::string& text);

}  // namespace pellam::forms
