// Running the steps of a user script against the waiting dialog.
#include "platform/headless/script_player.h"

#include <algorithm>
#include <cstdio>

#include "platform/kernel/ascii_case.h"
#include "platform/headless/control_reader.h"
#include "platform/headless/dialog_dump.h"
#include "platform/render/snapshots.h"
#include "platform/headless/input_poster.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"

namespace pellam::platform::script {

namespace {

// Feeds a script to dialogs one input at a time. Each supplyInput call runs steps until one has
// posted input, so the dialog can handle it before the next step looks at the result. run finds
// the window and control and returns an outcome: Done goes straight on, Posted ends the step and
// returns, Again returns but runs the same step at the next call, Failed stops the script. phase_,
// scrolled_ and stepDialog_ remember how far a repeated step has come, and endStep clears them.
// Failures collect in messages_, and finish adds a step that never got its turn.
const char* kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static: return "a static control";
    case ControlKind::Button: return "a button";
    case ControlKind::Edit: return "an edit control";
    case ControlKind::ListBox: return "a list box";
    case ControlKind::ComboBox: return "a combo box";
    case ControlKind::ScrollBar: return "a scroll bar";
    case ControlKind::Shade: return "a shade";
    case ControlKind::Other: break;
    }
    return "a control of another class";
}

// Joins texts for a failure message and cuts long lists short: with a limit of 3, five texts would
// give the first three and " ... 2 more".
std::string quotedList(const std::vector<std::string>& texts)
{
    if (texts.empty()) return "(none)";
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i == static_cast<size_t>(kDumpItemLimit)) {
            out += " ... " + std::to_string(texts.size() - i) + " more";
            break;
        }
        if (i > 0) out += ' ';
        out += quoted(texts[i]);
    }
    return out;
}

// Writes an item as the script does, #3 or quoted text, so that a message can be matched with its
// line.
std::string refText(const ItemRef& ref) { return ref.byIndex() ? "#" + std::to_string(ref.index) : quoted(ref.text); }

// The index of the item `ref` names in a list or combo box, or -1: the first item whose text is
// exactly ref's. Only the candidates are read: the list's own search (which ignores case) finds
// them, so a step costs the same whatever the length of the list.
int findItem(HWND control, bool combo, const ItemRef& ref)
{
    if (ref.byIndex()) {
        const LRESULT count = SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        return ref.index >= 0 && ref.index < count ? ref.index : -1;
    }
    // List and combo boxes answer the same questions under different message numbers; choosing
    // them once lets one loop serve both.
    const UINT findMessage = combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
    const LPARAM wanted = reinterpret_cast<LPARAM>(ref.text.c_str());
    // -1 starts the search at the first item.
    LRESULT found = SendMessage(control, findMessage, static_cast<WPARAM>(-1), wanted);
    const LRESULT first = found;
    while (found >= 0) {
        const LRESULT length = SendMessage(control, lengthMessage, static_cast<WPARAM>(found), 0);
        // A candidate that differs only in case has the right length and is read; one of another
        // length cannot match and is skipped without fetching its text.
        if (length == static_cast<LRESULT>(ref.text.size())) {
            // One byte more than the text, because the control writes a terminating null; the
            // resize below drops it again before the comparison.
            std::string text(static_cast<size_t>(length) + 1, '\0');
            SendMessage(control, textMessage, static_cast<WPARAM>(found), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(length));
            if (text == ref.text) return static_cast<int>(found);
        }
        // The search goes on after `found` and wraps round to the start: back at or before the
        // first hit, every candidate has been seen.
        const LRESULT next = SendMessage(control, findMessage, static_cast<WPARAM>(found), wanted);
        if (next <= found || next == first) break;
        found = next;
    }
    return -1;
}

// The window steps work on: the waiting modal dialog, else the innermost modal dialog, else
// the active window.
HWND targetWindow(HWND dialog)
{
    // A dialog handle can outlive its window, so it is used only while IsWindow confirms it.
    if (dialog != 0 && IsWindow(dialog)) return dialog;
    if (HWND active = activeDialog(); active != 0) return active;
    return GetActiveWindow();
}

// Decides whether messages name a control id. The kinds listed here are the ones run handles
// before it looks up a control, and the two lists have to agree.
bool needsControl(StepKind kind)
{
    switch (kind) {
    case StepKind::ExpectDialog: case StepKind::ExpectTemplate: case StepKind::Key:
    case StepKind::Type: case StepKind::Dump: case StepKind::Snapshot:
        return false;
    default: return true;
    }
}

// Gives, for example, dialog "Open" (template OPENDLG); the bracket is left out if the dialog has
// no template name.
std::string describeDialog(HWND dialog)
{
    std::string out = "dialog " + quoted(dialogCaption(dialog));
    const std::string name = dialogTemplateName(dialog);
    if (!name.empty()) out += " (template " + name + ")";
    return out;
}

}  // namespace

// Nothing is read yet: the loader runs at the first supplyInput or finish.
ScriptPlayer::ScriptPlayer(std::string origin, Loader load)
    : origin_(std::move(origin)), loader_(std::move(load))
{
}

ScriptPlayer::ScriptPlayer(std::string origin, std::string_view text) : origin_(std::move(origin))
{
    // The text is already here, so load() must not go on to the loader, which is empty in this
    // case.
    loaded_ = true;
    // origin_ and not origin, which has been moved from.
    take(parseScript(text, origin_));
}

void ScriptPlayer::take(const ParsedScript& parsed)
{
    steps_ = parsed.steps;
    for (const std::string& error : parsed.errors) report(error);
    // A script with errors runs no step at all: half a script could press the wrong keys.
    if (!parsed.ok()) stopped_ = true;
}

void ScriptPlayer::load()
{
    if (loaded_) return;
    // Set before the attempt, so a loader that fails is not called again at the next request for
    // input.
    loaded_ = true;
    std::string text;
    // The loader uses text for both results: the script on success, and on failure an explanation,
    // which may be empty and then gets a general message.
    if (!loader_ || !loader_(text)) {
        report(text.empty() ? origin_ + ": the script cannot be read" : text);
        stopped_ = true;
        return;
    }
    take(parseScript(text, origin_));
}

// The clamp keeps the unsigned subtraction from wrapping round if next_ ever lies past the end.
int ScriptPlayer::stepsLeft() const { return static_cast<int>(steps_.size() - std::min(next_, steps_.size())); }

// Any message marks the run as failed. With print false it is recorded but not written to standard
// error.
void ScriptPlayer::report(const std::string& message, bool print)
{
    failed_ = true;
    messages_.push_back(message);
    if (print) std::fprintf(stderr, "%s\n", message.c_str());
}

// The common end of a step that went wrong. It builds "ORIGIN line N: step id: reason" and stops
// the script, because later steps would act on a dialog in an unexpected state. Callers return its
// result directly.
ScriptPlayer::Outcome ScriptPlayer::fail(const Step& step, const std::string& what)
{
    std::string message = origin_ + " line " + std::to_string(step.line) + ": " + stepName(step.kind);
    if (needsControl(step.kind)) message += " " + std::to_string(step.control);
    report(message + ": " + what);
    stopped_ = true;
    return Outcome::Failed;
}

// Moves on to the next step and clears what belongs to the old one. A stale phase_ would make the
// next step believe that its input had already been given.
void ScriptPlayer::endStep()
{
    ++next_;
    phase_ = 0;
    scrolled_ = false;
    stepDialog_ = 0;
}

void ScriptPlayer::dialogClosed(HWND dialog)
{
    render::snapshotDialogClosed(dialog);
    // The step's input closed its dialog: there is nothing left to do or verify.
    if (phase_ > 0 && dialog == stepDialog_) endStep();
}

// Returns true when input has been posted or a step waits for its effect, and false when the
// script has nothing more to give. Expectations and dumps post nothing, so several may run in one
// call before the step that does.
bool ScriptPlayer::supplyInput(HWND dialog)
{
    load();
    // The step's input opened another dialog (a confirmation, say): the step is over, and the
    // steps after it answer the new dialog.
    if (phase_ > 0 && dialog != stepDialog_) endStep();
    while (!stopped_ && next_ < steps_.size()) {
        const Outcome outcome = run(steps_[next_], dialog);
        if (outcome == Outcome::Failed) {
            // Counted as run, so stepsLeft() does not include it.
            endStep();  // it ran, and failed
            break;
        }
        if (outcome == Outcome::Again) {
            // The step stays current. At the next call it sees phase_ above 0, and stepDialog_
            // shows whether it is still facing the same dialog.
            ++phase_;
            stepDialog_ = dialog;
            return true;
        }
        endStep();
        // The step has already ended here: what its input does is left for the following steps to
        // check.
        if (outcome == Outcome::Posted) return true;
    }
    // The modal loop reports the run-out on standard error; it is recorded here as well.
    if (dialog != 0 && IsWindow(dialog))
        report("no more input while " + describeDialog(dialog) + " waits", false);
    return false;
}

void ScriptPlayer::finish()
{
    // If no dialog ever asked for input, the script is still unread; loading it now brings its
    // errors and its unused steps to light.
    load();
    if (finished_) return;
    finished_ = true;
    // A stopped script has already reported its reason, so its remaining steps are not complained
    // about.
    if (stopped_ || next_ >= steps_.size()) return;
    const Step& step = steps_[next_];
    // With five steps and next_ at 2, the third never ran and 5 - 2 - 1 = 2 steps come after it.
    const size_t after = steps_.size() - next_ - 1;
    std::string message = origin_ + " line " + std::to_string(step.line) + ": " + stepName(step.kind);
    if (needsControl(step.kind)) message += " " + std::to_string(step.control);
    if (after == 0) message += " never ran";
    else if (after == 1) message += " and the step after it never ran";
    else message += " and the " + std::to_string(after) + " steps after it never ran";
    report(message + ": no dialog waited for input");
}

ScriptPlayer::Outcome ScriptPlayer::run(const Step& step, HWND dialog)
{
    // Worked out afresh for each step and each repeat, since earlier input may have opened or
    // closed windows.
    const HWND target = targetWindow(dialog);
    if (target == 0) return fail(step, "there is no dialog");
    switch (step.kind) {
    case StepKind::ExpectDialog:
    case StepKind::ExpectTemplate: return expectWindow(step, target);
    // Keys and text are not aimed at a control, yet they too need a target window to exist, as
    // tested above.
    case StepKind::Key: InputPoster::key(step.key); return Outcome::Posted;
    case StepKind::Type: InputPoster::text(step.text); return Outcome::Posted;
    case StepKind::Dump: return dump(target);
    case StepKind::Snapshot: return snapshot(step, target);
    default: break;
    }
    const HWND control = GetDlgItem(target, step.control);
    if (control == 0) return fail(step, "there is no such control in " + describeDialog(target));
    switch (step.kind) {
    case StepKind::Click:
    case StepKind::DoubleClick:
        // A double click with an item, such as dblclick 105 "Ohio", has to find the item's place;
        // without one it goes to the middle of the control.
        if (!step.items.empty()) return selectItem(step, control);
        return click(step, control);
    case StepKind::RightClick: return click(step, control);
    case StepKind::Select: return selectItem(step, control);
    case StepKind::Check: return check(step, control);
    case StepKind::ExpectItems:
    case StepKind::ExpectSelected: return expectList(step, control);
    default: return expectControl(step, control);
    }
}

ScriptPlayer::Outcome ScriptPlayer::expectWindow(const Step& step, HWND dialog)
{
    if (step.kind == StepKind::ExpectDialog) {
        const std::string caption = dialogCaption(dialog);
        // Captions must match exactly, including case, while template names below are compared
        // without regard to case.
        if (caption == step.text) return Outcome::Done;
        return fail(step, "expected " + quoted(step.text) + ", found " + describeDialog(dialog));
    }
    const std::string name = dialogTemplateName(dialog);
    if (equalsIgnoreCase(name, step.text)) return Outcome::Done;
    return fail(step, "expected template " + step.text + ", found " +
                          (name.empty() ? describeDialog(dialog) + ", made from no template"
                                        : describeDialog(dialog)));
}

ScriptPlayer::Outcome ScriptPlayer::expectControl(const Step& step, HWND control)
{
    // `actual` is the state found, and the comparison asks whether the step wants the positive
    // one. For "expect hidden" on a visible control, actual is true and the wanted value false,
    // giving "expected hidden, found visible".
    auto expectState = [&](bool actual, const char* yes, const char* no) {
        if (actual == (step.kind == StepKind::ExpectChecked || step.kind == StepKind::ExpectVisible ||
                       step.kind == StepKind::ExpectEnabled))
            return Outcome::Done;
        return fail(step, std::string("expected ") + (actual ? no : yes) + ", found " + (actual ? yes : no));
    };
    switch (step.kind) {
    case StepKind::ExpectText: {
        const std::string text = controlText(control);
        if (text == step.text) return Outcome::Done;
        // Only the lengths are given, so the contents of a password edit do not end up in messages
        // or on standard error.
        if (isPasswordEdit(control))
            return fail(step, "the password edit holds other text (" + std::to_string(text.size()) +
                                  " characters, " + std::to_string(step.text.size()) + " expected)");
        return fail(step, "expected " + quoted(step.text) + ", found " + quoted(text));
    }
    case StepKind::ExpectChecked:
    case StepKind::ExpectUnchecked: {
        const auto state = checkState(control);
        if (!state) return fail(step, "the control is " + std::string(kindName(controlKind(control))) +
                                          ", not a check box or radio button");
        // Has to come before the test for 1, or an indeterminate box would satisfy "expect
        // unchecked".
        if (*state == 2)
            return fail(step, std::string("expected ") +
                                  (step.kind == StepKind::ExpectChecked ? "checked" : "unchecked") +
                                  ", found indeterminate");
        return expectState(*state == 1, "checked", "unchecked");
    }
    case StepKind::ExpectVisible:
    case StepKind::ExpectHidden: return expectState(IsWindowVisible(control) != 0, "visible", "hidden");
    case StepKind::ExpectEnabled:
    case StepKind::ExpectDisabled: return expectState(IsWindowEnabled(control) != 0, "enabled", "disabled");
    default: return fail(step, "cannot be checked here");
    }
}

ScriptPlayer::Outcome ScriptPlayer::expectList(const Step& step, HWND control)
{
    const ControlKind kind = controlKind(control);
    if (kind != ControlKind::ListBox && kind != ControlKind::ComboBox)
        return fail(step, std::string("the control is ") + kindName(kind) + ", not a list or combo box");
    const std::vector<std::string> items = listItems(control);
    if (step.kind == StepKind::ExpectItems) {
        std::vector<std::string> expected;
        for (const ItemRef& ref : step.items) expected.push_back(ref.text);
        // Number, order and case must all agree, and a step without items passes only on an empty
        // list.
        if (expected == items) return Outcome::Done;
        return fail(step, "expected " + quotedList(expected) + ", found " + quotedList(items));
    }
    const std::vector<int> selected = selectedIndexes(control);
    // Compared pair by pair in the order selectedIndexes returns, so the script has to list the
    // items in that order. Differing counts skip the loop.
    bool same = selected.size() == step.items.size();
    for (size_t i = 0; same && i < selected.size(); ++i) {
        const ItemRef& ref = step.items[i];
        const int index = selected[i];
        same = ref.byIndex() ? ref.index == index
                             : index >= 0 && index < static_cast<int>(items.size()) &&
                                   items[static_cast<size_t>(index)] == ref.text;
    }
    if (same) return Outcome::Done;
    std::string expected, found;
    for (const ItemRef& ref : step.items) expected += (expected.empty() ? "" : " ") + refText(ref);
    // Shows index and text together, as in #0 "a" #2 "c", so that items with equal texts can be
    // told apart.
    for (int index : selected)
        found += (found.empty() ? "#" : " #") + std::to_string(index) + " " +
                 quoted(index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : "");
    return fail(step, "expected " + (expected.empty() ? std::string("(none)") : expected) + ", found " +
                          (found.empty() ? std::string("(none)") : found));
}

// Shared by click, dblclick and rclick, and by check for its single click. It aims at the middle
// of the client area: one 75 wide and 23 high is hit at 37, 11.
ScriptPlayer::Outcome ScriptPlayer::click(const Step& step, HWND control)
{
    // A person cannot click what is not shown, and a click on a disabled control does nothing:
    // either way the script has lost track of the dialog.
    if (!IsWindowVisible(control)) return fail(step, "the control is hidden");
    if (!IsWindowEnabled(control)) return fail(step, "the control is disabled");
    RECT r{};
    GetClientRect(control, &r);
    if (step.kind == StepKind::RightClick)
        InputPoster::rightClick(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2, step.hold);
    else
        InputPoster::click(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2, step.hold,
                           step.kind == StepKind::DoubleClick);
    return Outcome::Posted;
}

// May need three runs for a combo box: open the list, scroll to the item, click it. The first two
// return Again. Every run starts from the top and looks the item up again, so nothing found in an
// earlier run is relied on.
ScriptPlayer::Outcome ScriptPlayer::selectItem(const Step& step, HWND control)
{
    const ControlKind kind = controlKind(control);
    if (kind != ControlKind::ListBox && kind != ControlKind::ComboBox)
        return fail(step, std::string("the control is ") + kindName(kind) + ", not a list or combo box");
    if (!IsWindowVisible(control)) return fail(step, "the control is hidden");
    if (!IsWindowEnabled(control)) return fail(step, "the control is disabled");
    const ItemRef& ref = step.items.front();
    const int index = findItem(control, kind == ControlKind::ComboBox, ref);
    if (index < 0) return fail(step, "there is no item " + refText(ref));

    HWND list = control;
    if (kind == ControlKind::ComboBox) {
        if (step.kind == StepKind::DoubleClick)
            return fail(step, "an item of a drop-down list is selected with select, not double-clicked");
        if (!SendMessage(control, CB_GETDROPPEDSTATE, 0, 0)) {
            // The opening click was given in an earlier run, so a list that is still closed will
            // not open; failing here keeps the step from clicking for ever.
            if (phase_ > 0) return fail(step, "the combo box did not open its list");
            RECT r{};
            GetClientRect(control, &r);
            InputPoster::click(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2, Hold::None, false);
            return Outcome::Again;
        }
        // The dropped list is a window of its own with the combo box's items in the same order, so
        // from here on the index found above serves its LB_ messages too.
        list = comboDroppedList(control);
        if (list == 0 || !IsWindow(list)) return fail(step, "the combo box has no dropped list");
    }

    RECT client{}, item{};
    GetClientRect(list, &client);
    // The rectangle is in the list's client coordinates, and for an item out of view it lies
    // outside the client area, which the next test relies on.
    if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return fail(step, "the list gives no place for item " + refText(ref));
    // The item's middle decides: one from 32 to 48 is clicked at 40, so a list 44 high can take
    // the click although the item is cut off, while one 40 high has to scroll.
    const int y = (item.top + item.bottom) / 2;
    if (y < client.top || y >= client.bottom) {
        // Out of view: scroll it to the top first, as a person drags the thumb.
        if (scrolled_) return fail(step, "item " + refText(ref) + " cannot be scrolled into view");
        scrolled_ = true;
        InputPoster::scrollTo(list, index);
        return Outcome::Again;
    }
    InputPoster::click(list, (item.left + item.right) / 2, y, step.hold, step.kind == StepKind::DoubleClick);
    return Outcome::Posted;
}

// Clicks only if the state differs, then returns Again so that the next run can see whether the
// click worked. Asking for "on" when the control is already on posts nothing.
ScriptPlayer::Outcome ScriptPlayer::check(const Step& step, HWND control)
{
    const auto state = checkState(control);
    if (!state) return fail(step, std::string("the control is ") + kindName(controlKind(control)) +
                                      ", not a check box or radio button");
    const bool checked = *state == 1;
    if (checked == step.on) return Outcome::Done;
    // A click has been given and handled: the state must have followed it.
    if (phase_ > 0)
        return fail(step, std::string("still ") + (checked ? "checked" : "unchecked") + " after a click");
    // Comes after the comparison, so "off" passes for a radio button that is already off and fails
    // only when a click would be needed.
    if (!step.on && isRadioButton(control))
        return fail(step, "a radio button is unchecked by checking another of its group");
    // click returns Posted on success, which would end the step; it is turned into Again so that
    // the result is still verified.
    if (click(step, control) == Outcome::Failed) return Outcome::Failed;
    return Outcome::Again;
}

ScriptPlayer::Outcome ScriptPlayer::snapshot(const Step& step, HWND dialog)
{
    std::string error;
    if (!render::writeSnapshot(dialog, step.text, &error)) return fail(step, error);
    return Outcome::Done;
}

void ScriptPlayer::dialogShown(HWND dialog)
{
    render::snapshotDialogShown(dialog);
}

// The text is kept in dumps_ as well as written to standard error. Nothing is posted, so the
// script goes straight on to its next step.
ScriptPlayer::Outcome ScriptPlayer::dump(HWND dialog)
{
    const std::string picture = dumpDialog(dialog);
    dumps_.push_back(picture);
    std::fputs(picture.c_str(), stderr);
    return Outcome::Done;
}

}  // namespace pellam::platform::script
