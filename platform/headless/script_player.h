// The headless presenter: plays a user script's steps whenever a modal loop waits for input.
//
// Each call of supplyInput runs steps in order: checks and dumps run at once, one after the
// other; a step that posts input ends the call, so the next step sees what that input did.
// A select on an item out of view first scrolls the list, a select in a combo box first opens
// it, a check first clicks and then verifies: such a step spans several calls. When its input
// closes the dialog or opens another one, the step is over and the next one goes on.
// The first failed expectation or script error stops the script: no further input is given,
// so the waiting dialog ends with IDCANCEL rather than take keys meant for another state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/script_parser.h"
#include "platform/user/presenter.h"

namespace pellam::platform::script {

class ScriptPlayer final : public Presenter {
public:
    // Reads the script when it is first needed; `load` gives its text or, on failure, an error
    // message (returning false).
    using Loader = std::function<bool(std::string& textOrError)>;

    ScriptPlayer(std::string origin, Loader load);
    // A script given as text, parsed (and its errors reported) at once.
    ScriptPlayer(std::string origin, std::string_view text);

    bool supplyInput(HWND dialog) override;
    void dialogShown(HWND dialog) override;  // PELLAM_SNAPSHOTS pictures (render/snapshots.h)
    void dialogClosed(HWND dialog) override;

    // Ends the run: a step that never ran is a failure (reported once). Reads the script first
    // if no dialog ever asked for it.
    void finish();

    bool failed() const { return failed_; }
    const std::vector<std::string>& messages() const { return messages_; }
    const std::vector<std::string>& dumps() const { return dumps_; }
    int stepsLeft() const;

private:
    enum class Outcome { Done, Posted, Again, Failed };

    void load();
    void endStep();
    void take(const ParsedScript& parsed);
    Outcome run(const Step& step, HWND dialog);
    Outcome expectWindow(const Step& step, HWND dialog);
    Outcome expectControl(const Step& step, HWND control);
    Outcome expectList(const Step& step, HWND control);
    Outcome click(const Step& step, HWND control);
    Outcome selectItem(const Step& step, HWND control);
    Outcome check(const Step& step, HWND control);
    Outcome dump(HWND dialog);
    Outcome snapshot(const Step& step, HWND dialog);

    // Writes "ORIGIN line N: STEP ID: what" to standard error and records it.
    Outcome fail(const Step& step, const std::string& what);
    void report(const std::string& message, bool print = true);

    std::string origin_;
    Loader loader_;
    bool loaded_ = false;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int phase_ = 0;         // calls the current step has taken so far
    bool scrolled_ = false; // the current step has scrolled its list
    HWND stepDialog_ = 0;   // the dialog a step of several calls began in
    bool stopped_ = false;
    bool finished_ = false;
    bool failed_ = false;
    std::vector<std::string> messages_;
    std::vector<std::string> dumps_;
};

}  // namespace pellam::platform::script
