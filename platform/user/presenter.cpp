// The presenter interface, the default presenter (no input at all) and the run-out record.
#include "platform/user/presenter.h"

#include <cstdio>

#include "platform/user/window_inspect.h"

namespace pellam::platform {

namespace {

class SilentPresenter final : public Presenter {
public:
    bool supplyInput(HWND) override { return false; }
};

SilentPresenter g_silent;
Presenter* g_presenter = nullptr;
bool g_exhausted = false;

}  // namespace

Presenter::~Presenter() = default;
void Presenter::dialogShown(HWND) {}
void Presenter::dialogClosed(HWND) {}
void Presenter::windowChanged(HWND) {}

Presenter* setPresenter(Presenter* presenter)
{
    Presenter* previous = g_presenter != nullptr ? g_presenter : &g_silent;
    g_presenter = presenter;
    return previous;
}

Presenter& currentPresenter()
{
    return g_presenter != nullptr ? *g_presenter : g_silent;
}

bool inputExhausted()
{
    return g_exhausted;
}

void resetInputExhausted()
{
    g_exhausted = false;
}

void reportInputExhausted(HWND dialog)
{
    g_exhausted = true;
    const std::string caption = dialogCaption(dialog);
    const std::string name = dialogTemplateName(dialog);
    if (name.empty())
        std::fprintf(stderr, "no more input while dialog \"%s\" waits\n", caption.c_str());
    else
        std::fprintf(stderr, "no more input while dialog \"%s\" (template %s) waits\n",
                     caption.c_str(), name.c_str());
}

}  // namespace pellam::platform
