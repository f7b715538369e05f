// The user script: handing one over in-process (tests), the PELLAM_SCRIPT setting (hosts), and
// turning a failed script into the exit status.
//
// A script (one step a line, see script_parser.h) answers the modal dialogs that run while it is
// installed: its steps run in order whenever a modal loop waits for input. A failed expectation,
// a script error, input running out while a dialog waits, or steps that never ran make the run
// fail; each writes one line naming the script line to standard error.
//
// Tests:
//     auto script = pellam::platform::installScript("expect dialog \"Find\"\ntype \"abc\"\nkey Enter\n");
//     int result = DialogBoxParam(...);
//     ScriptResult run = script.finish();
//     EXPECT_FALSE(run.failed) << run.messages.front();
// or, in one call, runScript(text, [] { DialogBoxParam(...); }).
//
// Hosts: with PELLAM_SCRIPT naming a file, the script is installed when the library loads and
// read when the first modal loop needs input or the run ends. It must be a regular file of at
// most kMaxScriptBytes; anything else (missing, a directory, a device, a FIFO, too large) is an
// error and a failed run, and nothing is read from it.
// At the end of main a host returns through exitStatusForScript:
//     int main() { ...; return pellam::platform::exitStatusForScript(status); }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_api.h"
#include "platform/user/presenter.h"

namespace pellam::platform {

// The largest script file a host reads: 16 MB.
inline constexpr long kMaxScriptBytes = 16L << 20;

namespace script {
class ScriptPlayer;
}

struct ScriptResult {
    bool failed = false;
    std::vector<std::string> messages;  // every line written about failures, in order
    std::vector<std::string> dumps;     // the pictures the dump steps wrote
    int stepsLeft = 0;                  // steps that never ran
};

// An installed script: its player is pushed on the presenter stack through a PresenterToken
// the session holds, and leaves it at finish() or destruction. Sessions and other presenters
// nest and may end in any order: each removes only its own entry, so the current presenter is
// always one still installed (or the default one).
class PLATFORM_EXPORT ScriptSession {
public:
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // So far: whether the run failed, and what was written about it.
    bool failed() const;
    std::vector<std::string> messages() const;
    std::vector<std::string> dumps() const;
    int stepsLeft() const;

    // Ends the run: steps that never ran fail it. Its player leaves the presenter stack.
    ScriptResult finish();

private:
    friend ScriptSession installScript(std::string_view text);
    friend ScriptSession installScriptFile(const std::string& path);
    explicit ScriptSession(std::unique_ptr<script::ScriptPlayer> player);

    std::unique_ptr<script::ScriptPlayer> player_;
    PresenterToken presenter_;  // declared after player_: leaves the stack before it is deleted
    bool exhaustedBefore_ = false;
};

// Installs a script given as text; errors in it are reported at once and fail the run.
PLATFORM_EXPORT ScriptSession installScript(std::string_view text);
// Installs the script in a file, read when a modal loop first needs input.
PLATFORM_EXPORT ScriptSession installScriptFile(const std::string& path);
// Installs the script, runs `body` (which opens dialogs), and finishes.
PLATFORM_EXPORT ScriptResult runScript(std::string_view text, const std::function<void()>& body);

// The script currently installed (a session, else the one PELLAM_SCRIPT names): whether its
// run has failed so far, and what was written about it. Without any script: whether a modal
// loop ran out of input, and no messages.
PLATFORM_EXPORT bool scriptFailed();
PLATFORM_EXPORT std::vector<std::string> scriptMessages();

// (Re)reads the PELLAM_SCRIPT setting: with a file named, installs a fresh player for it
// (replacing the one from an earlier call); with none, removes that player. The library calls
// it once when it loads. Returns whether a script is set.
PLATFORM_EXPORT bool installScriptFromSetting();

// For a host's exit: finishes the PELLAM_SCRIPT run (steps never run fail it) and returns
// `status`, or 1 when `status` is 0 and the run failed or a modal loop ran out of input.
PLATFORM_EXPORT int exitStatusForScript(int status = 0);

}  // namespace pellam::platform
