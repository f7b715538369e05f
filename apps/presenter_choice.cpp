// Choosing the presenter from PELLAM_PRESENTER, PELLAM_SCRIPT and the terminal.
#include "apps/presenter_choice.h"

#include <cstdlib>
#include <string>

#include "platform/render/snapshots.h"
#include "platform/tty/terminal_presenter.h"
#include "platform/x11/x11_presenter.h"

namespace {

std::string setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Headless: the script answers; without one, PELLAM_SNAPSHOTS still pictures the dialogs.
int headless()
{
    if (setting("PELLAM_SCRIPT").empty() && !setting("PELLAM_SNAPSHOTS").empty())
        pellam::platform::render::installSnapshotPresenter();
    return 0;
}

}  // namespace

int choosePresenter(std::ostream& errors)
{
    const std::string chosen = setting("PELLAM_PRESENTER");
    if (chosen == "headless") return headless();
    if (chosen == "x11") return pellam::platform::x11::installX11Presenter() ? 0 : 2;
    if (chosen == "tty") return pellam::platform::tty::installTerminalPresenter() ? 0 : 2;
    if (!chosen.empty()) {
        errors << "pellam: unknown PELLAM_PRESENTER \"" << chosen << "\" (use headless, x11 or tty)\n";
        return 2;
    }
    // The default: the script when there is one, else the display, else the terminal.
    if (!setting("PELLAM_SCRIPT").empty()) return headless();
    if (!setting("DISPLAY").empty() && pellam::platform::x11::installX11Presenter()) return 0;
    if (pellam::platform::tty::hasControllingTerminal() && pellam::platform::tty::installTerminalPresenter()) return 0;
    return headless();
}
