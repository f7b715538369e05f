// Message-filter hooks (WH_MSGFILTER): the chain that modal loops offer every message to.
//
// SetWindowsHookEx(WH_MSGFILTER, procedure, instance, task) installs a hook for task 0 (every
// task) or GetCurrentTask() (this process's only task); other hook kinds, other tasks and a null
// procedure give 0. The newest hook is called first; CallNextHookEx(hook, ...) calls the one
// installed before `hook` and returns its answer (0 at the end of the chain, or when `hook` is
// no longer installed). A hook procedure may remove any hook, itself included, while it runs.
// A hook handle is reused only after it was removed, and the next one is taken cycling round
// 1 to 65535, so reuse is as late as possible; SetWindowsHookEx gives 0 while all 65535 are
// installed.
#pragma once

#include "platform/win_user.h"

namespace pellam::platform {

// Offers the message to the chain with `code` (MSGF_DIALOGBOX, MSGF_MESSAGEBOX); nonzero when a
// hook consumed it. lParam of the hook call points to the message.
bool callMessageFilter(MSG* msg, int code);
int installedHookCount();

}  // namespace pellam::platform
