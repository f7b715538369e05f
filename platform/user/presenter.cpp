// The presenter interface, the stack of installed presenters with its tokens, the default
// presenter (no input at all) and the run-out record.
#include "platform/user/presenter.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/user/window_inspect.h"

namespace pellam::platform {

namespace {

class SilentPresenter final : public Presenter {
public:
    bool supplyInput(HWND) override { return false; }
};

SilentPresenter g_silent;
bool g_exhausted = false;

// The installed presenters, the current one last; each entry named by a number never reused.
struct Entry {
    unsigned long long id;
    Presenter* presenter;
};
std::vector<Entry>& presenterStack()
{
    static auto* stack = new std::vector<Entry>;  // never destroyed: tokens may end at exit
    return *stack;
}
unsigned long long g_lastEntry = 0;

}  // namespace

Presenter::~Presenter() = default;
void Presenter::dialogShown(HWND) {}
void Presenter::dialogClosed(HWND) {}
void Presenter::windowChanged(HWND) {}
bool Presenter::interactive() const { return false; }

PresenterToken::~PresenterToken()
{
    reset();
}

PresenterToken::PresenterToken(PresenterToken&& other) noexcept
    : entry_(std::exchange(other.entry_, 0))
{
}

PresenterToken& PresenterToken::operator=(PresenterToken&& other) noexcept
{
    if (this != &other) {
        reset();
        entry_ = std::exchange(other.entry_, 0);
    }
    return *this;
}

void PresenterToken::reset()
{
    if (entry_ == 0) return;
    auto& stack = presenterStack();
    const auto it = std::find_if(stack.begin(), stack.end(),
                                 [this](const Entry& e) { return e.id == entry_; });
    if (it != stack.end()) stack.erase(it);
    entry_ = 0;
}

PresenterToken installPresenter(Presenter& presenter)
{
    presenterStack().push_back({++g_lastEntry, &presenter});
    return PresenterToken(g_lastEntry);
}

Presenter& currentPresenter()
{
    const auto& stack = presenterStack();
    return stack.empty() ? g_silent : *stack.back().presenter;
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
