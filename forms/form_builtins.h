// Registers the forms' built-ins with the interpreter (form_builtins.cpp).
#pragma once

namespace pellam::forms {

void registerFormBuiltins();

}  // namespace pellam::forms
