// Posting scripted input into the queue, through the same message sequences the interactive
// presenters post for a person.
#include "platform/headless/input_poster.h"

#include "platform/render/input_messages.h"
#include "platform/win_user.h"

namespace pellam::platform::script {

namespace {

render::Modifiers held(Hold hold) { return {hold == Hold::Shift, hold == Hold::Control, false}; }

}  // namespace

void InputPoster::key(const KeyStroke& stroke)
{
    render::postKey(stroke.key, {stroke.shift, stroke.control, stroke.alt});
}

void InputPoster::text(std::string_view text)
{
    for (const char c : text) render::postCharacter(static_cast<unsigned char>(c));
}

void InputPoster::click(HWND window, int x, int y, Hold hold, bool twice)
{
    render::postClick(window, x, y, held(hold), twice);
}

void InputPoster::rightClick(HWND window, int x, int y, Hold hold)
{
    render::postRightClick(window, x, y, held(hold));
}

void InputPoster::scrollTo(HWND list, int top)
{
    PostMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(top), 0));
    PostMessage(list, WM_VSCROLL, SB_ENDSCROLL, 0);
}

}  // namespace pellam::platform::script
