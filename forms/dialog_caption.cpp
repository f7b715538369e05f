// captionNextDialog: a message-filter hook that gives the next modal dialog its caption. The
// system's colour and font dialogs have fixed captions ("Color", "Font") and no title field; the
// hook renames the dialog on the first message its modal loop takes, which is the WM_NULL posted
// here, so the caption is in place before the first input and the first picture drawn after it.
#include "forms/dialog_caption.h"

#include <algorithm>
#include <string>

#include "platform/user/window_inspect.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "script/types.h"

namespace pellam::forms {

namespace {

struct PendingCaption {
    HHOOK hook = 0;
    std::string title;
    std::vector<HWND> dialogsBefore;  // the modal dialogs running when it was asked for
};

PendingCaption& pending()
{
    static PendingCaption p;
    return p;
}

void removeHook()
{
    PendingCaption& p = pending();
    if (p.hook) UnhookWindowsHookEx(p.hook);
    p.hook = 0;
    p.title.clear();
    p.dialogsBefore.clear();
}

LRESULT CALLBACK captionHook(int code, WPARAM wParam, LPARAM lParam)
{
    PendingCaption& p = pending();
    // the hooks installed before this one see the message first, while this one is still there
    const LRESULT answer = CallNextHookEx(p.hook, code, wParam, lParam);
    if (code == MSGF_DIALOGBOX && p.hook) {
        const HWND dialog = platform::activeDialog();
        if (dialog && std::find(p.dialogsBefore.begin(), p.dialogsBefore.end(), dialog) == p.dialogsBefore.end()) {
            SetWindowText(dialog, p.title.c_str());
            removeHook();
        }
    }
    return answer;
}

}  // namespace

script::Value captionNextDialog(script::Interpreter&, std::vector<script::Value>& args)
{
    removeHook();
    const std::string title = args[0].isBlank() ? "" : script::toText(args[0]);
    if (title.empty()) return script::Value();
    PendingCaption& p = pending();
    p.hook = SetWindowsHookEx(WH_MSGFILTER, captionHook, 0, 0);
    if (!p.hook) return script::Value();
    p.title = title;
    p.dialogsBefore = platform::modalDialogs();
    PostMessage(GetDesktopWindow(), WM_NULL, 0, 0);
    return script::Value();
}

}  // namespace pellam::forms
