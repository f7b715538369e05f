// WinHelp: every call recorded for tests to read; in an interactive presenter the help file opened
// with the viewer program that PELLAM_HELP_VIEWER names (win_help.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_KEY = 0x0101;

// Records the call. With HELP_QUIT, or without a viewer (PELLAM_HELP_VIEWER unset or empty, or a
// presenter that is not interactive), nothing is shown and the result is TRUE. Otherwise the
// viewer is started directly (never through a shell) with one argument, the help file's host path
// through the drive mapping; FALSE when the file is null or empty, cannot be mapped, or the viewer
// cannot be started.
// data is wide enough for a pointer, as LPARAM is here: the keyword text of HELP_KEY.
PLATFORM_API BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, LPARAM data);

namespace pellam::platform {

struct HelpCall {
    HWND window = 0;
    std::string file;
    UINT command = 0;
    std::string key;  // the keyword of HELP_KEY, else empty
};

// Every WinHelp call so far, oldest first.
PLATFORM_EXPORT std::vector<HelpCall> helpCalls();
PLATFORM_EXPORT void clearHelpCalls();

}  // namespace pellam::platform
