// WinHelp: the calls recorded; the viewer program started with posix_spawnp and reaped later.
#include "platform/user/win_help.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/kernel/path_map.h"
#include "platform/user/presenter.h"

extern char** environ;

namespace pellam::platform {

namespace {

std::vector<HelpCall>& recorded()
{
    static std::vector<HelpCall> calls;
    return calls;
}

std::vector<pid_t>& viewers()
{
    static std::vector<pid_t> started;
    return started;
}

// Viewers that have ended are reaped, so none stays behind as a zombie.
void reapViewers()
{
    std::vector<pid_t>& started = viewers();
    for (auto it = started.begin(); it != started.end();) {
        int status = 0;
        if (waitpid(*it, &status, WNOHANG) != 0) it = started.erase(it);
        else ++it;
    }
}

bool startViewer(const char* viewer, const std::string& hostFile)
{
    std::string program(viewer);
    std::string argument(hostFile);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    viewers().push_back(child);
    return true;
}

}  // namespace

std::vector<HelpCall> helpCalls() { return recorded(); }
void clearHelpCalls() { recorded().clear(); }

}  // namespace pellam::platform

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, LPARAM data)
{
    using namespace pellam::platform;
    HelpCall call;
    call.window = window;
    call.file = helpFile ? helpFile : "";
    call.command = command;
    if (command == HELP_KEY && data != 0) call.key = reinterpret_cast<const char*>(data);
    recorded().push_back(call);
    reapViewers();

    const char* viewer = std::getenv("PELLAM_HELP_VIEWER");
    if (command == HELP_QUIT || !viewer || !*viewer || !currentPresenter().interactive()) return TRUE;
    if (call.file.empty()) return FALSE;
    // The mapped path is absolute, so the viewer never reads it as an option.
    const auto hostFile = mapPath(call.file);
    if (!hostFile) return FALSE;
    return startViewer(viewer, *hostFile) ? TRUE : FALSE;
}
