// The open forms and the running events.
#include "forms/form_registry.h"

#include <algorithm>

#include "forms/form_instance.h"
#include "platform/win_user.h"

namespace pellam::forms {

namespace {

// Keeps two process-wide lists: the open forms in the order they were added, and a stack of the
// events now running. Both hold shared pointers, so a form that is taken off the first list during
// its own event stays alive until that event ends. The current form is the one on top of the stack
// or, with no event running, the newest form that waits.
std::vector<std::shared_ptr<FormInstance>>& forms()
{
    static std::vector<std::shared_ptr<FormInstance>> open;
    return open;
}

struct Running {
    std::shared_ptr<FormInstance> form;
    std::shared_ptr<script::EventData> event;
};

std::vector<Running>& running()
{
    static std::vector<Running> stack;
    return stack;
}

}  // namespace

void addOpenForm(std::shared_ptr<FormInstance> form) { forms().push_back(std::move(form)); }

void removeOpenForm(const FormInstance* form)
{
    auto& all = forms();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& f) { return f.get() == form; }), all.end());
}

const std::vector<std::shared_ptr<FormInstance>>& openForms() { return forms(); }

std::shared_ptr<FormInstance> formOfWindow(HWND window)
{
    // Climbs from the window through its parents, so a control inside a form leads to that form.
    for (HWND w = window; w != 0; w = GetParent(w))
        for (const auto& f : forms())
            if (f->window() == w) return f;
    return nullptr;
}

RunningEvent::RunningEvent(std::shared_ptr<FormInstance> form, std::shared_ptr<script::EventData> event)
{
    running().push_back({std::move(form), std::move(event)});
}

// Removes whatever is on top, so these objects must end in the reverse order of their creation, as
// locals in nested calls do.
RunningEvent::~RunningEvent() { running().pop_back(); }

std::shared_ptr<FormInstance> currentForm()
{
    if (!running().empty()) return running().back().form;
    for (auto it = forms().rbegin(); it != forms().rend(); ++it)
        if ((*it)->waiting()) return *it;
    return nullptr;
}

std::shared_ptr<script::EventData> currentEvent()
{
    return running().empty() ? nullptr : running().back().event;
}

void closeAllForms()
{
    // Works on a copy because destroying a form may take it off the list while this loop runs; the
    // copy also keeps each form alive until the end. Newest forms go first.
    std::vector<std::shared_ptr<FormInstance>> all = forms();
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->destroy();
    forms().clear();
}

}  // namespace pellam::forms
