// The open forms of the process, in the order they opened; which form a window belongs to; and the
// stack of events running, whose top is the form that formReturn, close() and disableDefault
// mean (form_registry.cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/win_user_types.h"
#include "script/value.h"

namespace pellam::forms {

class FormInstance;

void addOpenForm(std::shared_ptr<FormInstance> form);
void removeOpenForm(const FormInstance* form);
const std::vector<std::shared_ptr<FormInstance>>& openForms();
// The open form whose window is `window` or holds it; null when none.
std::shared_ptr<FormInstance> formOfWindow(HWND window);

// An event of a form runs for as long as this lives.
class RunningEvent {
public:
    RunningEvent(std::shared_ptr<FormInstance> form, std::shared_ptr<script::EventData> event);
    ~RunningEvent();
    RunningEvent(const RunningEvent&) = delete;
    RunningEvent& operator=(const RunningEvent&) = delete;
};

// The form whose event runs innermost, else the innermost form that waits; null when none.
std::shared_ptr<FormInstance> currentForm();
// The event that runs innermost; null when none.
std::shared_ptr<script::EventData> currentEvent();

// Destroys every open form's window without running its events (a host that ends).
void closeAllForms();

}  // namespace pellam::forms
